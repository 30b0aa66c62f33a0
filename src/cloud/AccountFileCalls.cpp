/*
 * Hands its caller a descriptor to close, or -1 with errno set.
 */
#include "cloud/AccountFileCalls.h"

#include <fcntl.h>

namespace Brevant::Impl::AccountFileCalls {

int openAccountFile() { return ::open("/etc/passwd", O_RDONLY | O_CLOEXEC); }

}  // namespace Brevant::Impl::AccountFileCalls
