#pragma once

// A subscription that fails with a fixed error as soon as it is started.

#include <functional>

#include <brevant/foundation/Exception.h>
#include <hxl/hxlSubscription.h>

namespace Brevant::Impl {

/// The waiter receives `error` through the subscription's error bridge.
template <class T>
hxl::subscription<T> makeFailingSubscription(const Exception& error) {
  hxl::subscription<T> failing;
  failing.makeData();
  failing.adaptVoidStartFunction([error](const std::function<void(const T&)>& /*resolve*/,
                                         const std::function<void(std::exception&)>& reject) {
    Exception delivered(error);
    reject(delivered);
  });
  return failing;
}

}  // namespace Brevant::Impl
