#pragma once

// The system's account file, which the group rule lists. The shared library
// links the plain call (AccountFileCalls.cpp, beside the store files' calls);
// a test program links one of its own that can name another file.

namespace Brevant::Impl::AccountFileCalls {

/// open(2) of the system's account file for reading, closed on exec.
int openAccountFile();

}  // namespace Brevant::Impl::AccountFileCalls
