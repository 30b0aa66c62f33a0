#pragma once

// A writer hands over only what the readers take back: the outermost writer
// at work on a thread checks the document it made aside with the readers' own
// nesting guard before anything reaches its target or its stream. The writers
// it encloses (an entity writing the entities it holds) leave the check to
// it, so a document is walked once, not once per level.

#include <brevant/foundation/Json.h>

namespace Brevant::Impl {

/// One writer at work on this thread, for its scope.
class DocumentWriter {
 public:
  DocumentWriter() noexcept;
  ~DocumentWriter();
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  /// Raises what the readers raise for `document`, placed `levelsAbove`
  /// levels deep in what is written, nested deeper than they take (the JSON
  /// library's out_of_range 408); an enclosed writer checks nothing.
  void check(const json& document, int levelsAbove = 0) const;

  /// Checks `document`, then moves it into `target`: a refusal leaves the
  /// target as it was.
  void handOver(json& document, json& target) const;

 private:
  bool outermost_;
};

}  // namespace Brevant::Impl
