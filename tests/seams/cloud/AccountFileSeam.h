#pragma once

// The account file that the group rule lists, for the test programs: they
// link the definition of AccountFileSeam.cpp in place of the library's.

#include <string>

namespace Brevant::Testing {

/// The group rule lists `path` in place of the system's account file; an
/// empty path goes back to the system's.
void useAccountFile(const std::string& path);

}  // namespace Brevant::Testing
