#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

namespace Brevant::Testing {

/// Takes every free file descriptor of the process for its lifetime, under a
/// lowered soft limit, so the next open fails with EMFILE; then gives
/// `leftFree` of them back.
class DescriptorsExhausted {
 public:
  explicit DescriptorsExhausted(std::size_t leftFree = 0) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      taken_.push_back(fd);
    }
    exhausted_ = errno == EMFILE && taken_.size() >= leftFree;
    for (; leftFree > 0 && !taken_.empty(); --leftFree) {
      ::close(taken_.back());
      taken_.pop_back();
    }
  }
  ~DescriptorsExhausted() {
    for (const int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  DescriptorsExhausted(const DescriptorsExhausted&) = delete;
  DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

  bool exhausted() const { return exhausted_; }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
  bool exhausted_ = false;
};

}  // namespace Brevant::Testing
