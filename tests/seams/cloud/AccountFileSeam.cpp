#include "cloud/AccountFileSeam.h"

#include <fcntl.h>

#include <mutex>

#include "cloud/AccountFileCalls.h"

namespace Brevant::Testing {

namespace {

std::mutex accountFileMutex;
std::string accountFile;

}  // namespace

void useAccountFile(const std::string& path) {
  const std::lock_guard<std::mutex> lock(accountFileMutex);
  accountFile = path;
}

}  // namespace Brevant::Testing

namespace Brevant::Impl::AccountFileCalls {

int openAccountFile() {
  const std::lock_guard<std::mutex> lock(Testing::accountFileMutex);
  const char* path = Testing::accountFile.empty() ? "/etc/passwd" : Testing::accountFile.c_str();
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

}  // namespace Brevant::Impl::AccountFileCalls
