/*
 * Supplies fixed version, cloud version and tag values together with the helpers that turn studies
 * into text and back. `streamed` and `readStudy` go through string streams and the library's own
 * `Impl::serialize` and `Impl::deserialize`, so tests can compare exact text or restore a study
 * from it. `without` and `with` derive altered documents from a valid one. The copy-and-move check
 * takes a factory and a describing function, and compares descriptions rather than objects.
 */
#pragma once

// Sample set-up values, stream helpers and a copy-and-move check shared by
// the study tests.

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <brevant/studies/ClientVersionInfo.h>
#include <brevant/studies/CloudVersion.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/studies/Streams.h>
#include <ov/VersionInfo.h>

#include "studies/ModelFixtures.h"

namespace Brevant::Testing {

inline OV::VersionInfo sampleOrvaneVersion() { return OV::VersionInfo(2, 5, 1, "b7"); }

inline ClientVersionInfo sampleClientVersion() {
  // The four numbers are written under the keys V, R, M and C in that order, so 1, 2, 3, 4 become
  // "V": 1 up to "C": 4 in `kClientVersionText`. Changing one here means changing that text too.
  ClientVersionInfo version("cg", "Host", "semver", 1, 2, 3, 4);
  version.patch = "p";
  return version;
}

/// The document `sampleClientVersion()` writes, at the indentation of a study member.
constexpr const char* kClientVersionText = R"({
        "C": 4,
        "M": 3,
        "R": 2,
        "V": 1,
        "clientGUID": "cg",
        "clientName": "Host",
        "compatibilityTags": {},
        "genericFields": {},
        "patch": "p",
        "pre_release": "",
        "scheme": "semver"
    })";

inline CloudVersion sampleCloudVersion() {
  CloudVersion version;
  version.name = "v1";
  version.docId = "doc";
  version.wsId = "ws";
  version.transactionId = "tx";
  return version;
}

inline const std::map<std::string, std::string>& sampleTags() {
  static const std::map<std::string, std::string> tags{{"k", "v"}};
  return tags;
}

inline std::string streamed(const std::shared_ptr<GenerativeStudyBase>& study) {
  std::ostringstream os;
  Impl::serialize(os, study);
  return os.str();
}

inline std::shared_ptr<GenerativeStudyBase> readStudy(const std::string& text) {
  std::istringstream is(text);
  std::shared_ptr<GenerativeStudyBase> study;
  Impl::deserialize(is, study);
  return study;
}

/// The document without the keys named.
inline json without(json document, std::initializer_list<const char*> keys) {
  // The document was taken by value, so the caller's copy keeps its keys. Naming a key it lacks
  // has no effect.
  for (const char* key : keys) document.erase(key);
  return document;
}

/// The document with `key` holding `value`.
inline json with(json document, const char* key, json value) {
  document[key] = std::move(value);
  return document;
}

/// Each copy and move, constructing and assigning, gives an object that
/// `describe` finds equal to a freshly made source.
template <class T>
void expectCopiesAndMovesKeepEverything(const std::function<std::unique_ptr<T>()>& make,
                                        const std::function<std::string(T&)>& describe) {
  // Taken from an object of its own, so no case can disturb the expected text.
  const std::string expected = describe(*make());
  struct Case {
    const char* name;
    std::function<std::string(T&)> apply;
  };
  const std::vector<Case> cases = {
      {"copy construction",
       [&](T& source) {
         T target(source);
         return describe(target);
       }},
      {"move construction",
       [&](T& source) {
         T target(std::move(source));
         return describe(target);
       }},
      {"copy assignment",
       [&](T& source) {
         // Assignment needs an existing target, so `T` must be default constructible.
         T target;
         target = source;
         return describe(target);
       }},
      {"move assignment",
       [&](T& source) {
         T target;
         target = std::move(source);
         return describe(target);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new source, because a move may leave the previous one emptied.
    const std::unique_ptr<T> source = make();
    EXPECT_EQ(c.apply(*source), expected);
  }
}

}  // namespace Brevant::Testing
