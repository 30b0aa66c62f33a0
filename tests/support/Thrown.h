#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/Json.h>

namespace Brevant::Testing {

/// The kind and text of what `action` throws, "none" when it returns.
template <class Action>
std::string thrown(Action&& action) {
  // The handlers go from derived to base because the first match wins: with std::logic_error ahead
  // of std::out_of_range, an out_of_range would be reported as a logic_error. An exception that
  // matches no handler passes through to the caller.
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
  } catch (const std::length_error& e) {
    return std::string("std::length_error: ") + e.what();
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

/// A refusal wrapped once per level of a document, cut down to its outermost
/// part and its innermost text: "...: For Class: X Error: ...<innermost>".
inline std::string outermostAndInnermost(const std::string& error) {
  const std::string separator = " Error: ";
  return error.substr(0, error.find(separator) + separator.size()) + "..." +
         error.substr(error.rfind(separator) + separator.size());
}

}  // namespace Brevant::Testing
