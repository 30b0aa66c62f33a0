#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <brevant/cloud/ClientSessionFactory.h>
#include <brevant/cloud/CloudConnectionFactory.h>

namespace Brevant::Impl {

/// One process-wide factory list with its mutex. The mutex is held only to
/// change or copy the list, never while a host function runs.
template <class Factory>
class FactoryList {
 public:
  using Entries = std::vector<std::shared_ptr<Factory>>;

  FactoryList(Entries& entries, std::mutex& mutex) : entries_(entries), mutex_(mutex) {}

  void add(std::shared_ptr<Factory> factory) const {
    if (!factory) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(factory));
  }

  void remove(const std::shared_ptr<Factory>& factory) const {
    std::shared_ptr<Factory> released;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto found = std::find(entries_.begin(), entries_.end(), factory);
      if (found == entries_.end()) return;
      released = std::move(*found);
      entries_.erase(found);
    }
    // A host destructor runs here, outside the lock.
  }

  Entries copy() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

  /// The first factory, in list order, that accepts `text`; null when none
  /// does. The walk runs on a copy, so a host function may change the list.
  std::shared_ptr<Factory> firstAccepting(const std::string& text) const {
    for (const std::shared_ptr<Factory>& factory : copy()) {
      if (factory->canHandle(text)) return factory;
    }
    return nullptr;
  }

  std::mutex& mutex() const { return mutex_; }

 private:
  Entries& entries_;
  std::mutex& mutex_;
};

// Defined beside the class registry, in their order of construction.
FactoryList<CloudConnectionFactory> connectionFactoryList();
FactoryList<ClientSessionFactory> sessionFactoryList();

}  // namespace Brevant::Impl
