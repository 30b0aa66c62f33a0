#pragma once

// Small builders for client-model tests.

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <brevant/foundation/Exception.h>
#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelDependency.h>

#include "support/Written.h"

namespace Brevant::Testing {

/// A model named after its GUID, without tags or PLM details.
inline std::shared_ptr<ClientModel> makeModel(const std::string& guid, const std::string& fileName,
                                              const std::string& stateGUID = "") {
  return ClientModel::create(guid, guid, stateGUID, fileName, {}, nullptr);
}

inline void link(const std::shared_ptr<ClientModel>& parent,
                 const std::shared_ptr<ClientModel>& child) {
  parent->addDependency(ClientModelDependency::create(child));
}

/// The kind and text of what `action` throws, "none" when it returns.
template <class Action>
std::string thrown(Action&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return "Exception " + std::to_string(static_cast<int>(e.getErrorCode())) + ": " + e.what();
  } catch (const json::out_of_range& e) {
    return std::string("json.out_of_range: ") + e.what();
  } catch (const json::type_error& e) {
    return std::string("json.type_error: ") + e.what();
  } catch (const json::exception& e) {
    return std::string("json.exception: ") + e.what();
  } catch (const std::out_of_range& e) {
    return std::string("std::out_of_range: ") + e.what();
  } catch (const std::invalid_argument& e) {
    return std::string("std::invalid_argument: ") + e.what();
  } catch (const std::logic_error& e) {
    return std::string("std::logic_error: ") + e.what();
  } catch (const std::bad_weak_ptr&) {
    return "std::bad_weak_ptr";
  } catch (const std::bad_function_call&) {
    return "std::bad_function_call";
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  }
  return "none";
}

}  // namespace Brevant::Testing
