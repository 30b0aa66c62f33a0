// The study update: construction from its cloud study, the merge of a change
// into the working copy, the option edits and their records, and the JSON.
#include <brevant/studies/impl/StudyUpdate.h>

#include <cstdint>
#include <stdexcept>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/ClientModel.h>
#include <brevant/studies/CloudStudy.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/impl/VariationOptionList.h>

#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/EnumTables.h"
#include "foundation/WalkPath.h"

namespace Brevant {

namespace {

// Starts as an array, so an empty list is written as [] and not as null.
json guidArray(const std::vector<std::string>& guids) {
  json list = json::array();
  for (const std::string& guid : guids) list.push_back(guid);
  return list;
}

}  // namespace

void StudyUpdate::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  NamedUniquelyIdentified::addToJSON(document);
  StudyUpdate::addToJSON(document);
  writer.handOver(document, target);
}

void StudyUpdate::addToJSON(json& target) const {
  target["stateGUID"] = getStateGUID();
  // This key and the next two appear only when the matching update function has marked the value
  // as changed; a new update that merely copied them from its cloud study leaves them out.
  if (isUnitSystemUpdated()) target["unitSystem"] = getUnitsSystem();
  if (isClientVersionInfoUpdated()) to_json(target["clientVersionInfo"], getClientVersion());
  if (isOVVersionUpdated()) target["ovVersionInfo"] = getOrvaneVersion();
  Impl::writeEntityOrNull(target["cloudStudy"], getCloudStudy());
  json& types = target["changeTypes"];
  // Without this an update that has no change types would write null.
  types = json::array();
  for (StudyChangeType type : getChangeTypes()) types.push_back(type);
  target["changeInfo"] = getDetailedChangeInfo();
  target["isFundamentalChange"] = isFundamentalChange();
  target["updatedVariations"] = guidArray(getUpdatedVariationGUIDs());
  target["removedVariations"] = guidArray(getRemovedVariationGUIDs());
  Impl::writeEntityArray(target["updatedVariationOptions"], getUpdatedVariationOptions());
  Impl::writeEntityArray(target["removedVariationOptions"], getRemovedVariationOptions());
  Impl::writeEntityArray(target["addedVariationOptions"], getAddedVariationOptions());
}

namespace Impl {

namespace {

using VariationPtr = std::shared_ptr<Brevant::StudyVariation>;
using OptionPtr = std::shared_ptr<Brevant::VariationOption>;

// Runs in the constructor's initializer list, so a null study is refused before the constructor
// body reads from it.
std::shared_ptr<Brevant::CloudStudy> requireStudy(std::shared_ptr<Brevant::CloudStudy> study) {
  if (!study) throw std::invalid_argument("StudyUpdate: an update needs a cloud study, not null");
  return study;
}

/// What one change looks for below the top level.
struct Search {
  // The references point to values of the running mergeUpdates call, so a Search must not outlive
  // that call.
  const VariationPtr& variation;
  const std::string& guid;
  const std::function<void(VariationPtr, std::string)>& edit;
  // True takes the match out of the tree, false puts `variation` in its place.
  bool remove;
  WalkPath& path;
};

// Declared ahead because the two functions call each other, one level of the tree per pair of
// calls.
bool mergeInVariation(const VariationPtr& held, const Search& search);

// True when the change found at this option would act on, or put there, an
// option list one level past the bound: a full path makes the option's own
// lists that deep.
bool reachesTooDeep(const OptionPtr& option, const Search& search) {
  if (search.path.size() < kMaxOptionListNesting) return false;
  const auto isList = [](const VariationPtr& variation) {
    return std::dynamic_pointer_cast<Brevant::VariationOptionList>(variation) != nullptr;
  };
  const bool placesList = !search.remove && isList(search.variation);
  for (const VariationPtr& dependent : option->getDependentVariations()) {
    if (dependent && dependent->getGUID() == search.guid && (placesList || isList(dependent))) {
      return true;
    }
  }
  return false;
}

// The option's own dependent variations first, then below each of them.
bool mergeInOption(const OptionPtr& option, const Search& search) {
  const std::string name = option->getName();
  // Refused as every walk refuses that tree, before anything is changed or recorded.
  if (reachesTooDeep(option, search)) throwTreeTooDeep(WalkedTree::Variations);
  if (search.remove) {
    if (VariationPtr removed = option->removeDependentVariation(search.variation)) {
      search.edit(std::move(removed), name);
      return true;
    }
  } else {
    const bool replaced =
        option->replaceDependentVariation(search.variation, [&](const VariationPtr& old) {
          search.edit(old, name);
          return search.variation;
        });
    if (replaced) return true;
  }
  for (const VariationPtr& dependent : option->getDependentVariations()) {
    if (dependent && mergeInVariation(dependent, search)) return true;
  }
  return false;
}

// Only the library's own option lists are descended into.
bool mergeInVariation(const VariationPtr& held, const Search& search) {
  const auto* list = dynamic_cast<const Impl::VariationOptionList*>(held.get());
  if (!list) return false;
  // A tree that contains itself would make a search for a missing GUID endless.
  const PathEntry entry(
      search.path, list,
      [list] {
        return "StudyUpdate: the variation tree contains itself: option list '" + list->getGUID() +
               "' is reachable from its own options";
      },
      WalkedTree::Variations);
  for (const OptionPtr& option : list->getOptions()) {
    if (option && mergeInOption(option, search)) return true;
  }
  return false;
}

// Describes one option edit by its list, its option and the parent node. A null option gives an
// empty ID and name, while the list's GUID and name are still recorded.
std::shared_ptr<Brevant::VariationOptionDetails> record(const Brevant::VariationOptionList& list,
                                                        const OptionPtr& option,
                                                        const std::string& parentNode) {
  return Brevant::VariationOptionDetails::create(list.getGUID(), option ? option->getID() : "",
                                                 option ? option->getName() : "", list.getName(),
                                                 parentNode);
}

/// Accepts the options whose ID equals `id`.
std::function<bool(const OptionPtr&)> sameID(std::string id) {
  // The function owns its copy of the ID, so it does not depend on the option it was made from.
  // Null entries in a list do not match.
  return [id = std::move(id)](const OptionPtr& held) { return held && held->getID() == id; };
}

/// The first option of the list with the ID of `option`.
OptionPtr findByID(const Brevant::VariationOptionList& list, const OptionPtr& option) {
  // `option` must not be null; both callers return early when it is.
  const std::string id = option->getID();
  for (OptionPtr& held : list.getOptions()) {
    if (held && held->getID() == id) return std::move(held);
  }
  return nullptr;
}

/// Clears the flag when the scope ends, also on an exception.
class FlagScope {
 public:
  // Keeps a reference, so the flag must outlive the scope.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  // A copy would clear the flag when it ends, while the first scope is still running.
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// Copies identity, analysis types, versions and units from the cloud study. Its variations are not
// fetched here; populateOriginalVariations does that when the first change needs them.
StudyUpdate::StudyUpdate(std::shared_ptr<Brevant::CloudStudy> study)
    : cloudStudy(requireStudy(std::move(study))) {
  setGUID(cloudStudy->getGUID());
  Impl::ClientStudy::setName(cloudStudy->getName());
  for (std::string& type : cloudStudy->getAnalysisTypes()) {
    Impl::GenerativeStudyBase::addAnalysisType(std::move(type));
  }
  // The plain set functions are used and not the update ones, because values taken over from the
  // cloud study must not count as updated.
  setOrvaneVersion(cloudStudy->getOrvaneVersion());
  setClientVersionInfo(cloudStudy->getClientVersion());
  setUnitsSystem(cloudStudy->getUnitsSystem());
}

void StudyUpdate::addChangeType(StudyChangeType type) {
  // The numeric value of the enumerator decides: 8 marks the update as fundamental, 9 leaves the
  // flag as it was. Nothing here clears the flag again, so one such type is enough. Renumbering
  // the enum would change which types count.
  if (static_cast<std::int32_t>(type) < 9) setFundamentalChange(true);
  changeTypes.insert(type);
}

void StudyUpdate::updateClientModel(std::shared_ptr<Brevant::ClientModel> value) {
  setModel(std::move(value));
}

void StudyUpdate::updateClientConfiguration(
    std::shared_ptr<Brevant::ClientConfiguration> configuration) {
  setClientConfiguration(std::move(configuration));
}

void StudyUpdate::updateSpec(OV::Spec value) { setSpec(value); }

// Unlike the model, configuration and spec updates above, this one and the two below also raise a
// flag, on which the value's place in the JSON depends. The flag comes after the set call, so a
// set that throws leaves it as it was.
void StudyUpdate::updateUnitsSystem(StudyUnitsSystem units) {
  setUnitsSystem(units);
  unitSystemUpdated = true;
}

void StudyUpdate::updateClientVersionInfo(const ClientVersionInfo& info) {
  setClientVersionInfo(info);
  clientVersionInfoUpdated = true;
}

void StudyUpdate::updateOrvaneVersion(const OV::VersionInfo& info) {
  setOrvaneVersion(info);
  ovVersionUpdated = true;
}

// GUIDs are read at the time of the call from the variations kept by updateVariation, which lets
// no null in. A variation updated twice is listed twice.
std::vector<std::string> StudyUpdate::getUpdatedVariationGUIDs() const {
  std::vector<std::string> guids;
  guids.reserve(updatedVariations.size());
  for (const VariationPtr& variation : updatedVariations) guids.push_back(variation->getGUID());
  return guids;
}

std::vector<std::string> StudyUpdate::getRemovedVariationGUIDs() const {
  std::vector<std::string> guids;
  guids.reserve(removedVariations.size());
  for (const VariationPtr& variation : removedVariations) guids.push_back(variation->getGUID());
  return guids;
}

void StudyUpdate::addVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  if (!variation) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  // Must come before the append: the fill assigns the whole working copy and would wipe out a
  // variation added earlier.
  populateOriginalVariations();
  // Appended without a look at its GUID. If that GUID is already held, a later merge finds the
  // earlier entry first.
  workingVariations.push_back(std::move(variation));
}

// Gives the working copy as it stands and does not start the fill. The vector is a copy but its
// pointers are shared, so changing a variation through them also changes the one held here.
std::vector<std::shared_ptr<Brevant::StudyVariation>> StudyUpdate::getVariations() {
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  return workingVariations;
}

// Fetches the cloud study's variations into the working copy, once. The functions that change
// variations come through here first, directly or by way of mergeUpdates.
void StudyUpdate::populateOriginalVariations() {
  // Callers hold this mutex already; it is recursive so that the same thread can lock it again.
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  if (variationsPopulated) return;
  // Only this thread can be here while the fill waits: the host's start
  // function called back into the update. A second fill would fetch again
  // and leave the first change on objects the cache no longer holds.
  if (populating) {
    throw std::logic_error(
        "StudyUpdate: a change reached the update while its first fill was waiting for the "
        "cloud study's variations");
  }
  // When the fetch throws, the scope clears `populating` and `variationsPopulated` is still false,
  // so the next change can try the fill again.
  const FlagScope scope(populating);
  std::vector<VariationPtr> fetched = cloudStudy->getVariations();
  // If the working copy was filled during the fetch, the fetched list is dropped, so that changes
  // made to it are not overwritten.
  if (!variationsPopulated) {
    workingVariations = std::move(fetched);
    variationsPopulated = true;
  }
}

// Finds the held variation that `variation` stands for, replaces or removes it, and passes the old
// one to `edit` with the name of the option it hung from. Top-level entries are compared by GUID
// first; only without a match there are the option lists searched. At most one match is handled,
// and the result tells whether there was one. `variation` must not be null.
bool StudyUpdate::mergeUpdates(const std::shared_ptr<Brevant::StudyVariation>& variation,
                               const Edit& edit, bool remove) {
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  populateOriginalVariations();
  const std::string guid = variation->getGUID();
  for (std::size_t i = 0; i < workingVariations.size(); ++i) {
    if (!workingVariations[i] || workingVariations[i]->getGUID() != guid) continue;
    // Keeps the old variation alive after the erase, since `edit` still needs it.
    VariationPtr old = workingVariations[i];
    workingVariations.erase(workingVariations.begin() + static_cast<std::ptrdiff_t>(i));
    // The replacement goes to the end, not to the old place: with A, B, C held, updating B leaves
    // A, C and the new B. Code that relies on positions must allow for this.
    if (!remove) workingVariations.push_back(variation);
    // The working copy has already changed here, so an exception from `edit` does not undo the
    // swap.
    edit(std::move(old), std::string());
    return true;
  }
  WalkPath path;
  const Search search{variation, guid, edit, remove, path};
  // A copy: an edit may change the working copy while the search runs.
  const std::vector<VariationPtr> topLevel = workingVariations;
  for (const VariationPtr& held : topLevel) {
    if (held && mergeInVariation(held, search)) return true;
  }
  // No match: `edit` was not called and the caller gets no error, only false.
  return false;
}

// Runs `edit` on the option list that the working copy held under the GUID of `variation`. The
// merge is a replacement, so `variation` takes the held one's place; when the caller passes the
// very object that is held, both are the same list. The result is dropped, so a variation that is
// not found gives neither an edit nor an error.
void StudyUpdate::mergeListEdit(const std::shared_ptr<Brevant::StudyVariation>& variation,
                                const ListEdit& edit) {
  mergeUpdates(
      variation,
      [&edit](const VariationPtr& old, const std::string& parentNode) {
        const auto list = std::dynamic_pointer_cast<Brevant::VariationOptionList>(old);
        // For a variation of another kind the replacement stands and only the edit is skipped.
        if (list) edit(list, parentNode);
      },
      false);
}

void StudyUpdate::updateVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  if (!variation) return;
  // Held over the merge and the record together, so no other thread that takes this mutex comes
  // between them.
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  // The whole variation is exchanged, so there is nothing to do with the old one.
  if (mergeUpdates(
          variation, [](const VariationPtr&, const std::string&) {}, false)) {
    // Recorded only after a successful merge; an unknown variation leaves no trace in the update.
    updatedVariations.push_back(std::move(variation));
  }
}

void StudyUpdate::removeVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  if (!variation) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  if (mergeUpdates(
          variation, [](const VariationPtr&, const std::string&) {}, true)) {
    // Keeps the variation that was passed in, not the one taken out; getRemovedVariationGUIDs
    // later reads its GUID.
    removedVariations.push_back(std::move(variation));
  }
}

void StudyUpdate::addVariationOption(
    std::shared_ptr<Brevant::StudyVariation> variation,
    std::vector<std::shared_ptr<Brevant::VariationOption>> options) {
  if (!variation) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation,
                [this, &options](const std::shared_ptr<Brevant::VariationOptionList>& list,
                                 const std::string& parentNode) {
                  for (const OptionPtr& option : options) {
                    if (!option) continue;
                    list->addOption(option);
                    // Recorded after the list has taken the option, so an addOption that throws
                    // leaves no record. Null options are skipped without one.
                    addedVariationOptions.push_back(record(*list, option, parentNode));
                  }
                });
}

void StudyUpdate::updateVariationOption(
    std::shared_ptr<Brevant::StudyVariation> variation,
    std::vector<std::shared_ptr<Brevant::VariationOption>> options) {
  if (!variation) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation,
                [this, &options](const std::shared_ptr<Brevant::VariationOptionList>& list,
                                 const std::string& parentNode) {
                  for (const OptionPtr& option : options) {
                    if (!option) continue;
                    // The callback makes the record, so an option whose ID matches nothing in the
                    // list leaves none.
                    list->replaceOption(sameID(option->getID()), [&](const OptionPtr& old) {
                      // Describes the option being replaced: if the held option with ID "7" is
                      // named "a" and the new one "b", the record says "a".
                      updatedVariationOptions.push_back(record(*list, old, parentNode));
                      return option;
                    });
                  }
                });
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
void StudyUpdate::updateVariationOption(std::shared_ptr<Brevant::StudyVariation> variation,
                                        OptionMatch match, OptionUpdater updater) {
  if (!variation) return;
  // `match` and `updater` run with this mutex held. They may call back into the update on the same
  // thread, but other threads wait until they return.
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation, [&](const std::shared_ptr<Brevant::VariationOptionList>& list,
                               const std::string& parentNode) {
    // Wrapped: the list calls nothing for an empty function, while an empty
    // one given here must fail as soon as it would be called.
    list->replaceOption([&match](const OptionPtr& held) { return match(held); },
                        [&](const OptionPtr& old) {
                          OptionPtr replacement = updater(old);
                          // A null replacement is handed back to the list without a record.
                          if (replacement) {
                            updatedVariationOptions.push_back(record(*list, old, parentNode));
                          }
                          return replacement;
                        });
  });
}

void StudyUpdate::removeVariationOption(
    std::shared_ptr<Brevant::StudyVariation> variation,
    std::vector<std::shared_ptr<Brevant::VariationOption>> options) {
  if (!variation) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation,
                [this, &options](const std::shared_ptr<Brevant::VariationOptionList>& list,
                                 const std::string& parentNode) {
                  for (const OptionPtr& option : options) {
                    if (!option) continue;
                    list->removeOption(sameID(option->getID()));
                    // Built from the option passed in, so it carries that option's name even if
                    // the held one with the same ID is named differently. It does not depend on
                    // what removeOption finds.
                    removedVariationOptions.push_back(record(*list, option, parentNode));
                  }
                });
}

void StudyUpdate::addParameterValue(std::shared_ptr<Brevant::StudyVariation> variation,
                                    std::shared_ptr<Brevant::VariationOption> option,
                                    std::vector<std::shared_ptr<Brevant::ParameterValue>> values) {
  if (!variation || !option) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation, [&](const std::shared_ptr<Brevant::VariationOptionList>& list,
                               const std::string& parentNode) {
    // The values go to the option the list holds under this ID, which need not be the object
    // passed in.
    const OptionPtr found = findByID(*list, option);
    if (!found) return;
    for (const auto& value : values) found->addParameterValue(value);
    // One record per call, however many values there are, even for an empty `values`.
    updatedVariationOptions.push_back(record(*list, found, parentNode));
  });
}

void StudyUpdate::removeParameterValue(
    std::shared_ptr<Brevant::StudyVariation> variation,
    std::shared_ptr<Brevant::VariationOption> option,
    std::function<bool(const std::shared_ptr<Brevant::ParameterValue>&)> predicate) {
  // An empty predicate is turned away here, before the merge can touch the working copy.
  if (!variation || !option || !predicate) return;
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  mergeListEdit(variation, [&](const std::shared_ptr<Brevant::VariationOptionList>& list,
                               const std::string& parentNode) {
    const OptionPtr found = findByID(*list, option);
    // Unlike addParameterValue, this records the option only when a value was really removed.
    if (found && found->removeParameterValue(predicate)) {
      updatedVariationOptions.push_back(record(*list, found, parentNode));
    }
  });
}

}  // namespace Impl
}  // namespace Brevant
