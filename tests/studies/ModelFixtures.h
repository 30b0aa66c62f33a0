#pragma once

// Small builders for client-model tests.

#include <memory>
#include <string>

#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelDependency.h>

#include "support/Thrown.h"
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

}  // namespace Brevant::Testing
