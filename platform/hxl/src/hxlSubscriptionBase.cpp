#include <hxl/hxlSubscriptionBase.h>

#include <utility>

#include "Immortal.h"

namespace hxl {
namespace __implementation {

namespace {
std::recursive_mutex& processLock() {
  // Data blocks may be released by other statics at exit; the lock must
  // outlive them.
  static detail::Immortal<std::recursive_mutex> lock;
  return lock.get();
}
}  // namespace

_synchronizer::_synchronizer() { processLock().lock(); }
_synchronizer::~_synchronizer() { processLock().unlock(); }

_subscription_data::_subscription_data() = default;
_subscription_data::~_subscription_data() = default;

void _subscription_data::start(const std::shared_ptr<_subscription_data>& self,
                               const std::function<void()>& run) {
  // The caller's reference may be the last one and go away inside run.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::shared_ptr<_subscription_data> keepAlive = self;
  run();
}

void _subscription_data::handleException(std::function<void(std::exception&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

void _subscription_data::reject(std::exception& error) {
  std::function<void(std::exception&)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rejected_ || !handler_) return;
    rejected_ = true;
    handler = handler_;
  }
  // Called unlocked: the handler may re-enter this object or block.
  handler(error);
}

void _subscription_data::clear() {
  std::function<void(std::exception&)> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(handler_);
    rejected_ = false;
  }
  // `dropped` dies here, outside the lock, in case its captures re-enter.
}

}  // namespace __implementation
}  // namespace hxl
