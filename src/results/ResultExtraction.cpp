/*
 * Extracts the results of a solved spec as a flat list of load case entries. One walk over the
 * load cases numbers them, the recipe's steps are then put in order of preference, and a last walk
 * visits the design parts. For a part, the first step with body results supplies an entry per
 * elastic, thermal or modal result, followed by one combined entry that gathers values over all of
 * them. The numbering must be complete before the parts are visited, because entries look up their
 * position in it.
 */
#include <brevant/results/StudyResult.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ov/Assembly.h>
#include <ov/LoadCase.h>
#include <ov/Orvane.h>
#include <ov/Part.h>
#include <ov/ResultStructuralElastic.h>
#include <ov/ResultStructuralModal.h>
#include <ov/ResultThermal.h>
#include <ov/SimulateAsType.h>
#include <ov/SimulatorBodyResults.h>
#include <ov/TypedCast.h>

#include "results/CombinedLoadCase.h"
#include "results/ResultValueSources.h"

namespace Brevant {

namespace {

using Impl::CombinedValues;
using Impl::kCombinedLoadCase;
using Impl::ResultValues;
using Results = std::vector<std::shared_ptr<LoadCaseResult>>;

/// One solver type of a typed walk and what to do with an object of it.
struct TypedHandler {
  const char* typeName;
  std::function<void(OV::Handle)> handle;
};

template <class T, class Visit>
TypedHandler handlerFor(OV::Orvane* root, Visit visit) {
  // The handler keeps its own copy of `visit`, but visitors may capture locals by reference, so a
  // handler must not be used after the walk it was made for.
  return {T::getTypeName(), [root, visit](OV::Handle handle) { visit(T(root, handle)); }};
}

// Reports every child of the types named in `types` to its handler. A tested
// walk gives each object to the first type it is a kind of, skipping null
// handles and objects of none; an untested walk takes every object as the
// first type.
void forEachChildOfTypes(const OV::OrvaneObject& parent, const std::vector<TypedHandler>& types,
                         bool recursive, bool tested) {
  // The names are joined with '|': types named A and B give "A|B".
  std::string filter;
  for (const TypedHandler& type : types) {
    if (!filter.empty()) filter += '|';
    filter += type.typeName;
  }
  const OV::Orvane* const root = parent.getRoot();
  root->forEachChild(parent.getHandle(), filter.c_str(), recursive, filter.c_str(),
                     [&](OV::Handle handle) {
                       if (!tested) {
                         types.front().handle(handle);
                         return;
                       }
                       if (handle == OV::kNoHandle) return;
                       // The order of `types` matters, because an object that is of several kinds
                       // goes only to the first one listed.
                       for (const TypedHandler& type : types) {
                         if (root->isKindOf(handle, type.typeName)) {
                           type.handle(handle);
                           return;
                         }
                       }
                     });
}

std::string loadCaseName(const OV::LoadCase& loadCase, std::int32_t position) {
  const char* name = loadCase.getName();
  if (name != nullptr && *name != '\0') return name;
  char buffer[32];
  // Pads to two digits: position 3 gives "LoadCase_03" and 123 gives "LoadCase_123". Even the
  // longest 32-bit number fits the buffer.
  std::snprintf(buffer, sizeof buffer, "LoadCase_%02d", static_cast<int>(position));
  return buffer;
}

// Holds the state of one extraction. run() moves the output away and the counters are not reset,
// so an object serves for a single run.
class Extraction {
 public:
  explicit Extraction(const OV::Spec& spec) : spec_(spec), root_(spec.getRoot()) {}

  Results run() {
    forEachChildOfTypes(
        spec_,
        {handlerFor<OV::LoadCase>(
            root_, [this](const OV::LoadCase& loadCase) { visitLoadCase(loadCase); })},
        true, true);
    buildStepList();
    // Assembly is listed first with a handler that does nothing, so an object that is both an
    // Assembly and a Part is passed over instead of being visited as a design part.
    forEachChildOfTypes(
        spec_,
        {handlerFor<OV::Assembly>(root_, [](const OV::Assembly&) {}),
         handlerFor<OV::Part>(root_, [this](const OV::Part& part) { visitDesignPart(part); })},
        true, true);
    return std::move(output_);
  }

 private:
  void visitLoadCase(const OV::LoadCase& loadCase) {
    // A disabled load case takes up a position but cannot be looked up: with the second of three
    // disabled, the positions are 0 and 2 and the count is 3. For a repeated id, emplace keeps the
    // first position.
    if (!loadCase.getDisabled()) index_.emplace(std::to_string(loadCase.getAppId()), count_);
    ++count_;
  }

  // The recipe's direct child steps, the last first, then the recipe.
  void buildStepList() {
    const OV::DesignStep recipe = spec_.getRecipe();
    steps_.assign(1, recipe);
    const OV::Array<OV::DesignStep> children = recipe.childSteps();
    const std::uint64_t count = children.size();
    for (std::uint64_t i = 0; i < count; ++i) {
      const OV::OrvaneValueLoc loc(children.getRoot(), children.getParamLoc(), i);
      // Inserting at the front reverses the children: from [recipe], children A and B give [A,
      // recipe] and then [B, A, recipe].
      steps_.insert(steps_.begin(), OV::DesignStep(root_, root_->getObjectAt(loc)));
    }
  }

  void visitDesignPart(const OV::Part& part) {
    // A part that is not flexible or has no design steps gives no entry at all, not even an empty
    // combined one.
    if (part.getSimulateAs() != OV::SimulateAsType::Flexible) return;
    if (part.partDesignSteps().size() == 0) return;
    // The first step that has body results of the part gives the part's
    // entries; a part without any still gets its (empty) combined entry.
    for (const OV::DesignStep& step : steps_) {
      if (addCombinedLoadCaseResult(part, step)) return;
    }
    // The count serves as the index of combined entries, one past the last load case: with three
    // load cases they get 3.
    output_.push_back(LoadCaseResult::create(kCombinedLoadCase, count_, {}));
  }

  // Appends the step's entries and its combined entry when the part has body
  // results for the step, and tells whether it had.
  bool addCombinedLoadCaseResult(const OV::Part& part, const OV::DesignStep& step) {
    CombinedValues combined;
    bool found = false;
    forEachChildOfTypes(part,
                        {handlerFor<OV::SimulatorBodyResults>(
                            root_,
                            [&](const OV::SimulatorBodyResults& results) {
                              // The walk meets the body results of all steps, so those of other
                              // steps are skipped. Several may match, and they all feed the same
                              // combined values.
                              if (results.getForStep().getHandle() != step.getHandle()) return;
                              found = true;
                              visitBodyResults(part, step, results, combined);
                            })},
                        true, false);
    if (!found) return false;
    // Added after the walk, so the combined entry follows the entries of the single load cases it
    // sums up.
    output_.push_back(LoadCaseResult::create(kCombinedLoadCase, count_, combined.values()));
    return true;
  }

  void visitBodyResults(const OV::Part& part, const OV::DesignStep& step,
                        const OV::SimulatorBodyResults& results, CombinedValues& combined) {
    forEachChildOfTypes(
        results,
        {handlerFor<OV::ResultStructuralElastic>(root_,
                                                 [&](const OV::ResultStructuralElastic& elastic) {
                                                   collectElasticResult(part, elastic, combined);
                                                 }),
         handlerFor<OV::ResultThermal>(root_,
                                       [&](const OV::ResultThermal& thermal) {
                                         collectThermalResult(part, step, thermal, combined);
                                       }),
         handlerFor<OV::ResultStructuralModal>(
             root_,
             [&](const OV::ResultStructuralModal& modal) { collectModalResult(modal, combined); })},
        true, true);
  }

  void collectElasticResult(const OV::Part& part, const OV::ResultStructuralElastic& elastic,
                            CombinedValues& combined) {
    // Shared by all displacement states of this result, which therefore end up in one entry. That
    // entry is added even when there are no states.
    ResultValues values;
    forEachChildOfTypes(elastic,
                        {handlerFor<OV::DisplacementState>(root_,
                                                           [&](const OV::DisplacementState& state) {
                                                             Impl::collectStructuralResultValues(
                                                                 part, state, combined, values);
                                                           })},
                        true, false);
    addLoadCaseResult(OV::typedCast<OV::ResultStructuralElastic>(elastic), std::move(values));
  }

  void collectThermalResult(const OV::Part& part, const OV::DesignStep& step,
                            const OV::ResultThermal& thermal, CombinedValues& combined) {
    ResultValues values;
    Impl::collectThermalResultValues(part, step, thermal, combined, values);
    addLoadCaseResult(OV::typedCast<OV::ResultThermal>(thermal), std::move(values));
  }

  void collectModalResult(const OV::ResultStructuralModal& modal, CombinedValues& combined) {
    ResultValues values;
    Impl::collectModalFrequencies(modal, combined, values);
    addLoadCaseResult(OV::typedCast<OV::ResultStructuralModal>(modal), std::move(values));
  }

  void addLoadCaseResult(const OV::SimulationResult& result, ResultValues values) {
    const OV::LoadCase loadCase = result.getForLoadCase();
    const auto entry = index_.find(std::to_string(loadCase.getAppId()));
    // Reached when a result refers to a load case that was not numbered, for instance a disabled
    // one. The exception ends the whole extraction, and no partial list is returned.
    if (entry == index_.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
    const std::int32_t position = entry->second;
    output_.push_back(
        LoadCaseResult::create(loadCaseName(loadCase, position), position, std::move(values)));
  }

  // Only a reference, so the spec must outlive this object.
  const OV::Spec& spec_;
  OV::Orvane* const root_;
  Results output_;
  std::unordered_map<std::string, std::int32_t> index_;
  std::int32_t count_ = 0;
  std::vector<OV::DesignStep> steps_;
};

}  // namespace

std::vector<std::shared_ptr<LoadCaseResult>> StudyResult::getResultParameters(OV::Spec spec) {
  // Tested first, because the extraction takes the spec's root at once and walks from it.
  if (spec.isNull()) return {};
  return Extraction(spec).run();
}

}  // namespace Brevant
