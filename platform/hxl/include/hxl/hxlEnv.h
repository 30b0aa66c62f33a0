#pragma once

#include <hxl/hxlString.h>

/// True, with `value` set, when the variable exists (an empty value counts as
/// set). When it does not, `value` is left as it was.
bool hxlGetEnv(const char* name, hxlString& value);

/// Well-known folder ids understood by `hxlGetKnownDir`.
enum : int { hxlKnownDirUserAppData = 7 };

/// The text of a well-known folder, or null for an unknown id or an
/// undeterminable folder. Id 7: $XDG_DATA_HOME when set and absolute, else
/// $HOME/.local/share (the password database stands in for an unset HOME).
/// The text stays valid until the process ends; the caller does not free it.
const char* hxlGetKnownDir(int which);
