#pragma once

// A host's cloud study for tests: each fetch operation returns whatever
// subscription a test-configured function makes and counts its calls, and
// answers that a test releases from a host thread of their own.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <brevant/studies/impl/CloudStudy.h>
#include <hxl/hxlSubscription.h>

#include "studies/StudyFixtures.h"

namespace Brevant::Testing {

using VariationList = std::vector<std::shared_ptr<StudyVariation>>;

/// Makes the subscription one fetch returns.
template <class T>
using Fetch = std::function<hxl::subscription<T>()>;

/// Answers `value` inside the start function, before `get()` waits.
template <class T>
hxl::subscription<T> answering(T value) {
  return hxl::subscription<T>([value](std::function<void(const T&)> resolve,
                                      std::function<void(std::exception&)>) { resolve(value); });
}

/// Rejects with a host error whose text is `text`.
template <class T>
hxl::subscription<T> failing(std::string text) {
  return hxl::subscription<T>(
      [text](std::function<void(const T&)>, std::function<void(std::exception&)> reject) {
        std::runtime_error error(text);
        reject(error);
      });
}

/// A fetch that answers the given values one call after the other; the last
/// one again once they run out.
template <class T>
Fetch<T> answeringInTurn(std::vector<T> values) {
  auto next = std::make_shared<std::size_t>(0);
  return [values = std::move(values), next] {
    const T& value = values[std::min(*next, values.size() - 1)];
    ++*next;
    return answering(value);
  };
}

/// A host that answers from a thread of its own once the test releases it,
/// as an answer coming back over the network would. Its threads are joined
/// when it is destroyed, so it must outlive every subscription it made.
template <class T>
class LatchedAnswer {
 public:
  /// Resolves with `value`, or rejects with `errorText` when that is not empty.
  explicit LatchedAnswer(T value, std::string errorText = "")
      : value_(std::move(value)), errorText_(std::move(errorText)) {}
  LatchedAnswer(const LatchedAnswer&) = delete;
  LatchedAnswer& operator=(const LatchedAnswer&) = delete;
  ~LatchedAnswer() {
    release();
    for (std::thread& thread : threads_) thread.join();
  }

  /// Each start spawns a host thread that answers after `release()`.
  hxl::subscription<T> subscription() {
    return hxl::subscription<T>(
        [this](std::function<void(const T&)> resolve, std::function<void(std::exception&)> reject) {
          std::lock_guard<std::mutex> lock(mutex_);
          threads_.emplace_back([this, resolve, reject] {
            released_.wait();
            if (errorText_.empty()) {
              resolve(value_);
            } else {
              std::runtime_error error(errorText_);
              reject(error);
            }
          });
          ++starts_;
          startedChanged_.notify_all();
        });
  }

  /// Blocks until `count` subscriptions were started.
  void waitForStarts(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    startedChanged_.wait(lock, [&] { return starts_ >= count; });
  }

  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!releasedOnce_) {
      releasedOnce_ = true;
      releasePromise_.set_value();
    }
  }

 private:
  const T value_;
  const std::string errorText_;
  std::promise<void> releasePromise_;
  std::shared_future<void> released_ = releasePromise_.get_future().share();
  std::mutex mutex_;
  std::condition_variable startedChanged_;
  int starts_ = 0;
  bool releasedOnce_ = false;
  std::vector<std::thread> threads_;
};

/// How often each fetch operation was called; copies of a study share it.
struct FetchCounts {
  std::atomic<int> model{0};
  std::atomic<int> spec{0};
  std::atomic<int> variations{0};
  std::atomic<int> state{0};
  std::atomic<int> permissions{0};
};

/// A cloud study as a host completes one. It builds every virtual base (as
/// the most-derived class must), owns itself through `std::shared_ptr`, and
/// answers each fetch with the configured function; an unconfigured fetch
/// fails with "no answer configured".
class TestCloudStudy : public Impl::CloudStudy,
                       public std::enable_shared_from_this<TestCloudStudy> {
 public:
  /// GUID "C1", state GUID "cs1", name "Wing", the sample versions and tags,
  /// analysis types "static" and "modal", state `Created`, the sample cloud
  /// version, permission "read" and context "ctx".
  explicit TestCloudStudy(StudyUnitsSystem units = StudyUnitsSystem::SI_UNITS)
      : Impl::BrevantStudyBase("C1", "cs1", "Wing", sampleOrvaneVersion(), sampleClientVersion(),
                               sampleTags(), {"static", "modal"}, units, StudyState::Created,
                               sampleCloudVersion(), {"read"}, "ctx") {}
  TestCloudStudy(const TestCloudStudy&) = default;
  TestCloudStudy(TestCloudStudy&&) = default;
  TestCloudStudy& operator=(const TestCloudStudy&) = default;
  TestCloudStudy& operator=(TestCloudStudy&& other) noexcept {
    Impl::CloudStudy::operator=(std::move(other));
    onFetchModel = std::move(other.onFetchModel);
    onFetchSpec = std::move(other.onFetchSpec);
    onFetchVariations = std::move(other.onFetchVariations);
    onFetchState = std::move(other.onFetchState);
    onFetchPermissions = std::move(other.onFetchPermissions);
    onGetSharedThis = std::move(other.onGetSharedThis);
    counts = other.counts;
    return *this;
  }
  ~TestCloudStudy() override = default;

  static std::shared_ptr<TestCloudStudy> make(StudyUnitsSystem units = StudyUnitsSystem::SI_UNITS) {
    return std::make_shared<TestCloudStudy>(units);
  }

  hxl::subscription<std::shared_ptr<ClientModel>> fetchModel() override {
    ++counts->model;
    return answerOf(onFetchModel);
  }
  hxl::subscription<OV::Spec> fetchSpec() override {
    ++counts->spec;
    return answerOf(onFetchSpec);
  }
  hxl::subscription<VariationList> fetchVariations() override {
    ++counts->variations;
    return answerOf(onFetchVariations);
  }
  hxl::subscription<StudyState> fetchState() override {
    ++counts->state;
    return answerOf(onFetchState);
  }
  hxl::subscription<std::vector<std::string>> fetchPermissions() override {
    ++counts->permissions;
    return answerOf(onFetchPermissions);
  }

  std::shared_ptr<Brevant::CloudStudy> getSharedThis() override {
    if (onGetSharedThis) return onGetSharedThis();
    return shared_from_this();
  }

  Fetch<std::shared_ptr<ClientModel>> onFetchModel;
  Fetch<OV::Spec> onFetchSpec;
  Fetch<VariationList> onFetchVariations;
  Fetch<StudyState> onFetchState;
  Fetch<std::vector<std::string>> onFetchPermissions;
  /// Replaces what `getSharedThis` gives when set.
  std::function<std::shared_ptr<Brevant::CloudStudy>()> onGetSharedThis;
  std::shared_ptr<FetchCounts> counts = std::make_shared<FetchCounts>();

 private:
  template <class T>
  static hxl::subscription<T> answerOf(const Fetch<T>& fetch) {
    return fetch ? fetch() : failing<T>("no answer configured");
  }
};

}  // namespace Brevant::Testing
