// Must not compile: the JSON library is included with the other
// JSON_DIAGNOSTICS setting than the library's build.
#undef JSON_DIAGNOSTICS
#define JSON_DIAGNOSTICS BREVANT_OTHER_JSON_DIAGNOSTICS

#include <brevant/foundation/Json.h>
