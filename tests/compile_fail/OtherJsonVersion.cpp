// Must not compile: <nlohmann/json.hpp> is found first in a folder that
// stands for another version of the JSON library.
#include <brevant/foundation/Json.h>
