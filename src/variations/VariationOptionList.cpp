// Option lists: JSON, creation and the edit operations on their options.
#include <brevant/variations/impl/VariationOptionList.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DeferredRelease.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"
#include "foundation/WalkPath.h"
#include "variations/EditOperations.h"

namespace Brevant {

namespace {

// The lists being written on this thread, outermost first.
thread_local Impl::WalkPath listsBeingWritten;
// How many lists are being read on this thread, one inside another.
thread_local std::size_t listsBeingRead = 0;

// `Options` is a vector for one factory and an initializer list for the other, so both share this
// loop. Order is kept and empty pointers are left out by `addOption`: the options {a, empty, b}
// give a list of a and b.
template <class Options>
std::shared_ptr<VariationOptionList> makeList(std::string guid, std::string name,
                                              const Options& options, std::string token,
                                              std::string icon) {
  auto created = std::make_shared<Impl::VariationOptionList>(std::move(guid), std::move(name),
                                                             std::move(token), std::move(icon));
  for (const auto& option : options) created->addOption(option);
  return created;
}

}  // namespace

void VariationOptionList::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  // A list inside one of the options is written by a nested `toJSON` call, which receives nothing
  // but its target. The path kept per thread is how that call knows which lists are already open
  // around it. The entry must therefore stand before the options are written, or a list reachable
  // from itself would recurse without end.
  const Impl::PathEntry entry(
      listsBeingWritten, this,
      [this] {
        return "VariationOptionList::toJSON: the variation tree contains itself: option list '" +
               getGUID() + "' is reachable from its own options";
      },
      Impl::WalkedTree::Variations);
  // Made aside: a tree refused further down leaves the target as it was.
  json document = createJSON();
  UniquelyIdentified::addToJSON(document);
  GenericEntity::addToJSON(document);
  Visible::addToJSON(document);
  Impl::writeEntityArray(document["options"], getOptions());
  writer.handOver(document, target);
}

void VariationOptionList::fromJSON(const json& document,
                                   std::vector<std::shared_ptr<VariationOption>>& options) {
  Impl::appendEntityArray(document, "options", options);
}

std::shared_ptr<VariationOptionList> VariationOptionList::create(
    std::string guid, std::string name,
    const std::vector<std::shared_ptr<VariationOption>>& options, std::string nameI18NToken,
    std::string iconResource) {
  return makeList(std::move(guid), std::move(name), options, std::move(nameI18NToken),
                  std::move(iconResource));
}

std::shared_ptr<VariationOptionList> VariationOptionList::create(
    std::string guid, std::string name,
    std::initializer_list<std::shared_ptr<VariationOption>> options, std::string nameI18NToken,
    std::string iconResource) {
  return makeList(std::move(guid), std::move(name), options, std::move(nameI18NToken),
                  std::move(iconResource));
}

std::shared_ptr<VariationOptionList> VariationOptionList::create(const json& document) {
  const Impl::DocumentReader reader(document);
  // Counts nesting, not the number of lists: while list B inside an option of list A is read, the
  // depth is 2, and a sibling of B read afterwards is again at 2.
  const Impl::ReadDepth depth(listsBeingRead, Impl::WalkedTree::Variations);
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, genericFields);
  std::string nameI18NToken;
  std::string iconResource;
  Impl::getOptionalField(document, "nameI18NToken", nameI18NToken);
  Impl::getOptionalField(document, "iconResource", iconResource);
  std::vector<std::shared_ptr<VariationOption>> options;
  fromJSON(document, options);
  // `options` is a vector here, which selects the vector overload. The new list shares the options
  // just read instead of cloning them, and the local pointers go away on return.
  auto created = create(std::move(guid), std::move(name), options, std::move(nameI18NToken),
                        std::move(iconResource));
  // Generic fields are no parameter of the factory, so they can be added only once the object
  // exists.
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

namespace Impl {

VariationOptionList::VariationOptionList(std::string guidText, std::string nameText,
                                         std::string token, std::string icon) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
  setNameI18NToken(std::move(token));
  setIconResource(std::move(icon));
}

// A tree of any depth is released one level after another, not nested.
VariationOptionList::~VariationOptionList() {
  // Left to the vector's own destruction, the last pointer to an option would destroy that option,
  // its dependent variations and their lists inside this destructor, using more stack with each
  // level of the tree.
  for (auto& option : options) releaseDeferred(std::move(option));
}

VariationOptionList& VariationOptionList::operator=(VariationOptionList&& other) noexcept {
  // A list assigned to itself skips both steps and so keeps its base part and its options.
  if (this != &other) {
    Impl::VisibleStudyVariation::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    options = takeOverContents(other.options);
  }
  return *this;
}

// An empty pointer is dropped without an error. Nothing compares the options, so adding the same
// one twice lists it twice. Nor is a cycle looked for here; a list that comes to contain itself is
// noticed when it is written or visited.
void VariationOptionList::addOption(std::shared_ptr<Brevant::VariationOption> option) {
  if (option) options.push_back(std::move(option));
}

bool VariationOptionList::replaceOption(
    std::function<bool(const std::shared_ptr<Brevant::VariationOption>&)> match,
    std::function<
        std::shared_ptr<Brevant::VariationOption>(const std::shared_ptr<Brevant::VariationOption>&)>
        replacer) {
  // Calling an empty `std::function` throws `std::bad_function_call`, so a missing callback is
  // answered with false beforehand and the options stay as they were.
  if (!match || !replacer) return false;
  return replaceMatching(options, match, replacer);
}

bool VariationOptionList::removeOption(
    std::function<bool(const std::shared_ptr<Brevant::VariationOption>&)> match) {
  return removeMatching(options, match);
}

}  // namespace Impl
}  // namespace Brevant
