#pragma once

#include <new>
#include <utility>

namespace hxl {
namespace detail {

/// Holds a T that is built on first use and never destroyed, so that code
/// running during static destruction (logging, id text) can still reach it.
template <class T>
class Immortal {
 public:
  template <class... Args>
  explicit Immortal(Args&&... args) {
    ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
  }
  Immortal(const Immortal&) = delete;
  Immortal& operator=(const Immortal&) = delete;

  T& get() noexcept { return *std::launder(reinterpret_cast<T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace detail
}  // namespace hxl
