#pragma once

// Single-result asynchronous operation handed from a host to its caller.

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <hxl/hxlSubscriptionBase.h>

namespace hxl {
namespace __implementation {

template <class Data>
class SubscriptionWait;

template <class Data>
void rejectSubscription(Data& data, std::exception& error);

/// Data block shared by the copies of one subscription.
template <class T, class ValueHandler, class StartFunction>
class _subscription_data_t : public _subscription_data {
 public:
  using value_type = T;
  using ResolveFunction = std::function<void(const T&)>;
  using RejectFunction = std::function<void(std::exception&)>;
  using HandlerList = std::vector<ValueHandler>;

  _subscription_data_t() = default;

  ~_subscription_data_t() override {
    {
      _synchronizer lock;
      handlers_.reset();
    }
    clear();
  }

  /// Replaces the stored start function.
  void setStartFunction(StartFunction start) {
    _synchronizer lock;
    start_ = std::move(start);
  }

  /// Moves the stored start function out, leaving none.
  StartFunction takeStartFunction() {
    _synchronizer lock;
    StartFunction start = std::move(start_);
    start_ = nullptr;
    return start;
  }

  /// Arms the block for its first waiter; false when it was armed before.
  bool prepareGet(ValueHandler valueBridge, RejectFunction errorBridge) {
    _synchronizer lock;
    if (state != 0) return false;
    // Taken first: a failure here leaves the block as it was.
    std::future<T> future = promise_.get_future();
    std::unique_ptr<HandlerList> handlers =
        handlers_ ? std::move(handlers_) : std::make_unique<HandlerList>();
    handlers->push_back(std::move(valueBridge));
    handlers_ = std::move(handlers);
    handleException(std::move(errorBridge));
    future_ = std::move(future);
    state = 1;
    return true;
  }

  /// Moves the waiter's future out; raises no_state when it was taken before.
  std::future<T> takeFuture() {
    _synchronizer lock;
    if (!future_.valid()) throw std::future_error(std::future_errc::no_state);
    return std::move(future_);
  }

  /// The callback given to the host for the value.
  static ResolveFunction resolveCallback(const std::shared_ptr<_subscription_data_t>& self) {
    return [self](const T& value) { self->deliverValue(value); };
  }

  /// Hands the value to the handlers when it is the first answer; any later
  /// answer is ignored.
  void deliverValue(const T& value) {
    std::unique_ptr<HandlerList> handlers;
    if (!claimAnswer(handlers)) return;
    try {
      if (handlers) {
        for (ValueHandler& handler : *handlers) handler(value);
      }
    } catch (...) {
      // A value that cannot be handed over must still wake the waiter.
      failWaiter(std::current_exception());
      releaseHandlers(std::move(handlers));
      throw;
    }
    releaseHandlers(std::move(handlers));
  }

  /// Destroys handlers taken by the answer, then resets the imported part.
  void releaseHandlers(std::unique_ptr<HandlerList> handlers) {
    {
      _synchronizer lock;
      handlers.reset();
    }
    clear();
  }

 private:
  template <class Data>
  friend class SubscriptionWait;
  template <class Data>
  friend void rejectSubscription(Data& data, std::exception& error);

  // Resolve, reject and a throwing start all compete here; only one wins.
  bool claimAnswer(std::unique_ptr<HandlerList>& handlers) {
    _synchronizer lock;
    if (state != 1) return false;
    state = 2;
    handlers = std::move(handlers_);
    return true;
  }

  void failWaiter(std::exception_ptr error) noexcept {
    try {
      promise_.set_exception(std::move(error));
    } catch (const std::future_error&) {
      // The waiter already has its result.
    }
  }

  // Destruction order is the reverse: handlers, start function, future,
  // promise (broken when it holds no result).
  std::promise<T> promise_;
  std::future<T> future_;
  StartFunction start_;
  std::unique_ptr<HandlerList> handlers_;
};

/// The reject callback's work: hands the host's error to the installed error
/// bridge when it is the first answer; any later answer is ignored.
template <class Data>
void rejectSubscription(Data& data, std::exception& error) {
  std::unique_ptr<typename Data::HandlerList> handlers;
  if (!data.claimAnswer(handlers)) return;
  try {
    data.reject(error);
  } catch (...) {
    data.failWaiter(std::current_exception());
    data.releaseHandlers(std::move(handlers));
    throw;
  }
  data.releaseHandlers(std::move(handlers));
}

/// The callbacks that a waiting get() makes; each holds the data block.
template <class Data>
class SubscriptionWait {
 public:
  using value_type = typename Data::value_type;

  explicit SubscriptionWait(std::shared_ptr<Data> data) : data_(std::move(data)) {}

  /// Value bridge: stores the value; a second result raises
  /// promise_already_satisfied.
  void setValue(value_type value) const { data_->promise_.set_value(std::move(value)); }

  /// Error bridge: keeps the host error's text; its type, and anything it
  /// holds beyond the text, stay with the host.
  void setException(std::exception& error) const {
    data_->promise_.set_exception(std::make_exception_ptr(std::runtime_error(error.what())));
  }

  /// Start callback: runs the stored start function once. Whatever it
  /// throws before an answer becomes the waiter's error, so the waiter is
  /// never left without one.
  void start() const {
    auto startFunction = data_->takeStartFunction();
    try {
      if (!startFunction) throw std::bad_function_call();
      const std::shared_ptr<Data>& data = data_;
      std::function<void()> unused =
          startFunction(Data::resolveCallback(data),
                        [data](std::exception& error) { rejectSubscription(*data, error); });
      static_cast<void>(unused);
    } catch (...) {
      std::unique_ptr<typename Data::HandlerList> handlers;
      if (data_->claimAnswer(handlers)) {
        data_->failWaiter(std::current_exception());
        data_->releaseHandlers(std::move(handlers));
      }
    }
  }

 private:
  std::shared_ptr<Data> data_;
};

template <class F, class Resolve, class Reject>
constexpr bool isStartFunction() {
  using Fn = std::decay_t<F>;
  if constexpr (!std::is_copy_constructible_v<Fn> || !std::is_invocable_v<Fn&, Resolve, Reject>) {
    return false;
  } else {
    using Result = std::invoke_result_t<Fn&, Resolve, Reject>;
    return std::is_void_v<Result> || std::is_convertible_v<Result, std::function<void()>>;
  }
}

}  // namespace __implementation

/// A single-result asynchronous operation. The host's start function gets a
/// resolve and a reject callback; the first of them called gives the result,
/// later calls are ignored. Copies share one data block.
template <class T>
class subscription {
 public:
  using value_type = T;
  using ResolveFunction = std::function<void(const T&)>;
  using RejectFunction = std::function<void(std::exception&)>;
  using ValueHandler = std::function<void(T)>;
  using StartFunction = std::function<std::function<void()>(ResolveFunction, RejectFunction)>;
  using VoidStartFunction = std::function<void(ResolveFunction, RejectFunction)>;
  using data_type = __implementation::_subscription_data_t<T, ValueHandler, StartFunction>;

  /// No data block: get() raises std::future_error (no_state).
  subscription() noexcept = default;

  /// From a callable taking (resolve, reject) that returns a function (never
  /// called) or nothing.
  template <class F,
            std::enable_if_t<
                __implementation::isStartFunction<F, ResolveFunction, RejectFunction>(), int> = 0>
  explicit subscription(F&& start) {
    makeData();
    using Result = std::invoke_result_t<std::decay_t<F>&, ResolveFunction, RejectFunction>;
    if constexpr (std::is_void_v<Result>) {
      adaptVoidStartFunction(VoidStartFunction(std::forward<F>(start)));
    } else {
      data_->setStartFunction(StartFunction(std::forward<F>(start)));
    }
  }

  /// Starts the operation on the first call and blocks until the host
  /// answers; gives the value or raises the error. A second call, or a call
  /// without a data block, raises std::future_error (no_state).
  T get() {
    if (!data_) throw std::future_error(std::future_errc::no_state);
    const std::shared_ptr<data_type> data = data_;
    const __implementation::SubscriptionWait<data_type> wait(data);
    ValueHandler valueBridge = [wait](T value) { wait.setValue(std::move(value)); };
    if (data->prepareGet(std::move(valueBridge),
                         [wait](std::exception& error) { wait.setException(error); })) {
      __implementation::_subscription_data::start(data, [wait] { wait.start(); });
    }
    std::future<T> future = data->takeFuture();
    return future.get();
  }

  /// Gives this subscription a fresh data block; its copies keep the old one.
  void makeData() { data_ = std::make_shared<data_type>(); }

  /// Stores a start function that returns nothing; it is called with copies
  /// of the two callbacks. Raises std::future_error (no_state) without a
  /// data block.
  void adaptVoidStartFunction(VoidStartFunction start) {
    if (!data_) throw std::future_error(std::future_errc::no_state);
    data_->setStartFunction(
        [start = std::move(start)](ResolveFunction resolve, RejectFunction reject) {
          start(resolve, reject);
          return std::function<void()>();
        });
  }

 private:
  std::shared_ptr<data_type> data_;
};

}  // namespace hxl
