#include "foundation/DocumentWriter.h"

#include <utility>

#include "foundation/JsonNesting.h"

namespace Brevant::Impl {

namespace {

thread_local int writersAtWork = 0;

}  // namespace

DocumentWriter::DocumentWriter() noexcept : outermost_(writersAtWork++ == 0) {}

DocumentWriter::~DocumentWriter() { --writersAtWork; }

void DocumentWriter::check(const json& document, int levelsAbove) const {
  if (outermost_) requireBoundedNesting(document, levelsAbove);
}

void DocumentWriter::handOver(json& document, json& target) const {
  check(document);
  target = std::move(document);
}

}  // namespace Brevant::Impl
