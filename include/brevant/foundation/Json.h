#pragma once

#include <nlohmann/json.hpp>

#include <brevant/JsonVersion.h>

// `json` crosses the library's interface by value and by reference. Built
// against another JSON library version or JSON_DIAGNOSTICS setting, a host
// could still link some of the library's functions and misbehave at run time,
// so it is refused here, at compile time.
#define BREVANT_JSON_TEXT_(x) #x
#define BREVANT_JSON_TEXT(x) BREVANT_JSON_TEXT_(x)
#define BREVANT_JSON_VERSION_HERE                                           \
  BREVANT_JSON_TEXT(NLOHMANN_JSON_VERSION_MAJOR)                            \
  "." BREVANT_JSON_TEXT(NLOHMANN_JSON_VERSION_MINOR) "." BREVANT_JSON_TEXT( \
      NLOHMANN_JSON_VERSION_PATCH)
#if defined(JSON_DIAGNOSTICS) && JSON_DIAGNOSTICS
#define BREVANT_JSON_DIAGNOSTICS_HERE 1
#else
#define BREVANT_JSON_DIAGNOSTICS_HERE 0
#endif
#define BREVANT_JSON_BUILT_DIAGNOSTICS BREVANT_JSON_TEXT(BREVANT_JSON_DIAGNOSTICS)
#define BREVANT_JSON_DIAGNOSTICS_TEXT BREVANT_JSON_TEXT(BREVANT_JSON_DIAGNOSTICS_HERE)
static_assert(NLOHMANN_JSON_VERSION_MAJOR == BREVANT_JSON_VERSION_MAJOR &&
                  NLOHMANN_JSON_VERSION_MINOR == BREVANT_JSON_VERSION_MINOR &&
                  NLOHMANN_JSON_VERSION_PATCH == BREVANT_JSON_VERSION_PATCH,
              "Brevant was built with nlohmann_json " BREVANT_JSON_VERSION
              ", this translation unit includes nlohmann_json " BREVANT_JSON_VERSION_HERE
              ": use the same version");
static_assert(BREVANT_JSON_DIAGNOSTICS_HERE == BREVANT_JSON_DIAGNOSTICS,
              "Brevant was built with JSON_DIAGNOSTICS=" BREVANT_JSON_BUILT_DIAGNOSTICS
              ", this translation unit has JSON_DIAGNOSTICS=" BREVANT_JSON_DIAGNOSTICS_TEXT
              ": set it the same way");
#undef BREVANT_JSON_DIAGNOSTICS_TEXT
#undef BREVANT_JSON_BUILT_DIAGNOSTICS
#undef BREVANT_JSON_DIAGNOSTICS_HERE
#undef BREVANT_JSON_VERSION_HERE
#undef BREVANT_JSON_TEXT
#undef BREVANT_JSON_TEXT_

namespace Brevant {

/// The JSON value of every document: objects keep their keys in ascending byte order.
using json = nlohmann::json;

}  // namespace Brevant
