// Study cases are counted before anything is made: variations that give more
// cases than can be numbered are refused at once, without building their
// values or alternatives first, on every road that makes cases; and the count
// is what the generation then makes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <brevant/results/ClientStudyResult.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/studies/impl/StudyUpdate.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/impl/ParameterVariationList.h>
#include <brevant/variations/impl/StudyCase.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "studies/TestCloudStudy.h"
#include "support/Thrown.h"
#include "variations/CaseGeneration.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::numbers;
using Testing::option;
using Testing::options;
using Testing::thrown;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

const std::string kTooManyCases =
    "std::length_error: the variations give more than 2147483647 study cases";

std::shared_ptr<ParameterVariationRange> range(const std::string& name, double min, double max,
                                               double step) {
  return ParameterVariationRange::create(
      "guid-" + name, name, StudyParameter::create(name, OV::ParameterType::Double, "", {}),
      Value::create(min), Value::create(max), Value::create(step));
}

// Lists "L1" (outermost) to "L<depth>", each with one option holding a list
// of two values and, but for the deepest, the next list.
std::shared_ptr<VariationOptionList> optionChain(int depth) {
  std::shared_ptr<VariationOptionList> next;
  for (int level = depth; level >= 1; --level) {
    const std::string index = std::to_string(level);
    Variations dependents = {numbers("M" + index, 2)};
    if (next) dependents.push_back(next);
    next = options("L" + index, {option("o" + index, dependents)});
  }
  return next;
}

// How much more address space the child may take: far less than any of the
// refused shapes would take to build, far more than the count needs.
constexpr rlim_t kAddressSpaceHeadroom = rlim_t{1} << 30;

// Limits the address space to what is mapped now plus the headroom. Relative
// to what is mapped, so that a sanitizer's reserved shadow memory still fits.
void limitAddressSpace() {
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages == 0) ::_exit(3);
  const rlim_t mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = mapped + kAddressSpaceHeadroom;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
  }
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
}

// What `call` raises in a child process under the address-space limit, with
// how long it took when that is not well under a second; a child that is
// killed, crashes or runs past its alarm says so.
std::string raisedInChild(const std::function<void()>& call) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(10);
    limitAddressSpace();
    const auto start = std::chrono::steady_clock::now();
    std::string text = thrown(call);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() >= 0.5) text += " after " + std::to_string(took.count()) + " s";
    (void)!::write(fds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got = 0; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    text += " (the child ended with status " + std::to_string(status) + ")";
  }
  return text;
}

TEST(CaseCountTest, TooManyCasesAreRefusedOnEveryRoadBeforeAnythingIsBuilt) {
  // 2.4e9 cases from 8e8 stepped values, 2^31 from alternatives nested 31
  // deep, 2.5e9 from two ranges, of which the first alone takes 5e6 values.
  const Variations rangeAndList = {range("R", 0, 8e8, 1), numbers("A", 3)};
  const Variations nested = {optionChain(31)};
  const Variations twoRanges = {range("R", 0, 5e6, 1), range("S", 0, 500, 1)};

  const auto clientStudy = [](const Variations& variations) {
    auto study = std::make_shared<Impl::ClientStudy>();
    for (const auto& variation : variations) study->addVariation(variation);
    return study;
  };
  const auto withO = clientStudy({options("O", {option("X")}), rangeAndList[0], rangeAndList[1]});
  // The update's working copy: the fetched range, then the one it adds.
  const auto update = [&twoRanges] {
    const auto study = Testing::TestCloudStudy::make();
    study->onFetchVariations = [&twoRanges] {
      return Testing::answering(Variations{twoRanges[0]});
    };
    auto made = study->startUpdate();
    made->addVariation(twoRanges[1]);
    return made;
  }();

  struct Row {
    const char* name;
    std::function<void()> call;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"a range of 8e8 values crossed with a list of 3", [&] { StudyCase::create(rangeAndList); },
       kTooManyCases},
      {"31 nested option lists, each option with a list of 2 and the next list",
       [&] { StudyCase::create(nested); }, kTooManyCases},
      {"the same, admitted through a filter naming the deepest option",
       [&] {
         OptionFilter filter = {{"guid-L31", {"o31"}}};
         StudyCase::create(nested, filter);
       },
       kTooManyCases},
      {"two top-level ranges of 5e6 and 500 values", [&] { StudyCase::create(twoRanges); },
       kTooManyCases},
      {"a study update's cases of those ranges", [&] { update->getStudyCases(); }, kTooManyCases},
      {"a client study's cases of the range and the list",
       [&] { clientStudy(rangeAndList)->getStudyCases(); }, kTooManyCases},
      {"a result for O/X in a study of O, the range and the list",
       [&] {
         ClientStudyResult::create(
             "", "run", withO, OVTaskRunInfo(),
             std::make_shared<Impl::VariationOptionSelection>("guid-O:O:X", "X"));
       },
       kTooManyCases},
      {"the case selections of the range and the list",
       [&] {
         std::vector<Impl::SelectionList> cases;
         Impl::createCaseSelections(rangeAndList, {}, true, cases);
       },
       kTooManyCases},
      // The walk meets the level past the bound before it counts the
      // alternatives below it: the depth is what is refused.
      {"a chain too deep that would give too many cases too",
       [] { StudyCase::create(Variations{optionChain(128)}); },
       "std::length_error: variation tree nested deeper than 127 option lists"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(raisedInChild(row.call), row.expected);
  }
}

// A host's list whose getter answers other values than the list holds.
class HostList : public Impl::ParameterVariationList {
 public:
  HostList() : Impl::ParameterVariationList("guid-H", "H") {
    setParameter(StudyParameter::create("H", OV::ParameterType::Double, "", {}));
    addValue(Value::create(1));
  }
  std::vector<std::shared_ptr<Value>> getValues() const override {
    return {Value::create(1), Value::create(2)};
  }
};

TEST(CaseCountTest, TheCountIsWhatTheGenerationMakes) {
  const auto fillet = options("Fillet", {option("r1"), option("r2")});
  const auto shape = options(
      "Shape", {option("box"), option("rod", {fillet, numbers("M", 2)}), option("tube", {fillet}),
                option("bar", {numbers("M", 3), range("Q", 0, 1, 0.25)})});
  const auto emptyOptions = options("Empty", {});
  struct Row {
    const char* name;
    Variations variations;
    OptionFilter filter;
    bool acceptAll;
  };
  const std::vector<Row> rows = {
      {"nothing", {}, {}, true},
      {"the worked example",
       {numbers("L", 2), options("O", {option("X"), option("Y", {numbers("M", 2)})}),
        range("R", 1, 3, 1)},
       {},
       true},
      {"options crossed inside an option, a shared list", {shape, numbers("T", 3)}, {}, true},
      {"empty lists, ranges and option lists",
       {numbers("E", 0), range("Z", 5, 5, 1), emptyOptions,
        options("N", {option("n", {emptyOptions})}), numbers("T", 2)},
       {},
       true},
      {"ranges stepping by repeated addition",
       {range("R", 0, 1, 0.1), range("S", 0, 1, 0.25)},
       {},
       true},
      {"only options", {shape, fillet}, {}, true},
      {"a filter admitting a top-level option",
       {shape, numbers("T", 3)},
       {{"guid-Shape", {"bar"}}},
       false},
      {"a filter admitting a nested option",
       {shape, numbers("T", 3)},
       {{"guid-Fillet", {"r2"}}},
       false},
      {"a filter admitting nothing", {shape, numbers("T", 3)}, {{"other", {"bar"}}}, false},
      {"a host list answering through its getter",
       {std::make_shared<HostList>(), numbers("T", 3)},
       {},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OptionFilter filter = row.filter;
    std::vector<std::shared_ptr<StudyCase>> made;
    Impl::StudyCase::create(row.variations, filter, row.acceptAll, made);
    EXPECT_EQ(Impl::countCases(row.variations, row.filter, row.acceptAll), made.size());
    EXPECT_EQ(Impl::CaseEnumerator(row.variations, row.filter, row.acceptAll).size(), made.size());
  }
}

}  // namespace
}  // namespace Brevant
