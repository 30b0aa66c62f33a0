// The solver-object library's object text: an accepted text must give,
// written, read and written again, the same text twice.
#include <sstream>
#include <string>

#include <ov/Orvane.h>
#include <ov/OrvaneObject.h>

#include "FuzzSupport.h"
#include "StreamTargets.h"

namespace {

using Brevant::Fuzz::finding;
using Brevant::Fuzz::kCommonErrors;
using Brevant::Fuzz::kSolverErrors;
using Brevant::Fuzz::refusedCleanly;

// Frees what a read made, so one input cannot reach the next.
struct Owned {
  // Copying is deleted because a copy would destroy the same object a second time. If a read
  // throws, this keeps its default value, and destroy is still called on it.
  OV::OrvaneObject object;
  Owned() = default;
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  // A destructor is noexcept by default, so an exception leaving it would end the process through
  // std::terminate. Catching it here reports a finding with its own text.
  ~Owned() {
    try {
      object.destroy();
    } catch (...) {
      finding("an object just read cannot be destroyed");
    }
  }
};

// The assignment happens only once deserialize has returned, so a refused text leaves the target
// as it was.
void read(const std::string& text, Owned& into) {
  std::istringstream in(text);
  into.object = OV::OrvaneObject::deserialize(in);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Brevant::Fuzz::initStreamTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OV::Orvane& root = Brevant::Fuzz::objectRoot();
  // Taken before anything is read, since both later checks compare with it.
  const auto liveBefore = root.counters().live;
  {
    Owned first;
    // A refusal is a normal outcome for raw input and ends the run early. From here on the text
    // comes from the library itself, so a refusal in any later step is a finding.
    if (!refusedCleanly(kSolverErrors,
                        [&] { read(std::string(Brevant::Fuzz::asText(data, size)), first); })) {
      if (root.counters().live != liveBefore) finding("a refused text left objects behind");
      return 0;
    }
    std::string text;
    if (!refusedCleanly(kCommonErrors, [&] { text = first.object.str(); })) {
      finding("an accepted text does not write");
    }
    Owned second;
    if (!refusedCleanly(kSolverErrors, [&] { read(text, second); })) {
      finding("a written text does not read", text);
    }
    std::string again;
    if (!refusedCleanly(kCommonErrors, [&] { again = second.object.str(); })) {
      finding("a read-back text does not write");
    }
    // Compares the two written texts and not the input, which may differ from them in form and
    // still be accepted.
    if (text != again) finding("write, read, write changed the text", text + "\n---\n" + again);
  }
  // This has to stand after the block, where both Owned objects have been destroyed; inside it
  // their objects would still count as live.
  if (root.counters().live != liveBefore) finding("objects outlived their text");
  return 0;
}
