#pragma once

#include <map>
#include <string>

#include <brevant/foundation/Json.h>

namespace Brevant {

/// Plain record holding only generic fields; base of the plain records.
struct GenericEntityStruct {
  std::map<std::string, json> genericFields;
};

}  // namespace Brevant
