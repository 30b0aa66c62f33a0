#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace hxl {
namespace __implementation {

/// Scope guard on the one process-wide lock shared by all subscriptions; a
/// thread holding it may take it again.
class _synchronizer {
 public:
  _synchronizer();
  ~_synchronizer();
  _synchronizer(const _synchronizer&) = delete;
  _synchronizer& operator=(const _synchronizer&) = delete;
};

/// Non-template part of a subscription's data block.
class _subscription_data {
 public:
  _subscription_data();
  virtual ~_subscription_data();
  _subscription_data(const _subscription_data&) = delete;
  _subscription_data& operator=(const _subscription_data&) = delete;

  /// 0 new, 1 started, 2 resolved; owned by the derived template, which
  /// reads and writes it under `_synchronizer`.
  int state = 0;

  /// Runs `run` on the calling thread while holding `self` alive.
  static void start(const std::shared_ptr<_subscription_data>& self,
                    const std::function<void()>& run);

  /// Installs the error handler, replacing an earlier one.
  void handleException(std::function<void(std::exception&)> handler);

  /// Hands `error` to the handler (called without any lock held). Only the
  /// first reject that finds a handler is delivered; one with no handler is
  /// dropped. An exception from the handler reaches the caller.
  void reject(std::exception& error);

  /// Returns this part to its new condition: handler dropped, a later reject
  /// deliverable again. `state` is left as it is.
  void clear();

 private:
  std::mutex mutex_;
  std::function<void(std::exception&)> handler_;
  bool rejected_ = false;
};

}  // namespace __implementation
}  // namespace hxl
