#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <brevant/foundation/JsonSerializable.h>

namespace Brevant::Impl {

using JsonFactory = std::function<std::shared_ptr<JsonSerializable>(const json&)>;
using FactoryRegistry = std::map<std::string, JsonFactory, std::less<>>;

/// Reads deeper than this are refused, so that a hostile document cannot
/// exhaust the stack through nested entities.
constexpr int kMaxEntityNesting = 256;

/// The process-wide registry, complete before the first call.
const FactoryRegistry& factoryRegistry();

/// Every row, in one table (`src/ClassTable.cpp`, above the subsystems).
FactoryRegistry buildFactoryRegistry();

/// Creates the entity of the class the document names, through that class's
/// row of `registry`: the reader behind `JsonSerializable::fromJSON`.
std::shared_ptr<JsonSerializable> createFromRegistry(const FactoryRegistry& registry,
                                                     const json& document);

}  // namespace Brevant::Impl
