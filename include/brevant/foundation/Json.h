#pragma once

#include <nlohmann/json.hpp>

namespace Brevant {

/// The JSON value of every document: objects keep their keys in ascending byte order.
using json = nlohmann::json;

}  // namespace Brevant
