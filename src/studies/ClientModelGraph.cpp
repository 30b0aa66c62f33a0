#include "studies/ClientModelGraph.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <brevant/studies/impl/ClientModelDependency.h>

#include "foundation/ExactCast.h"
#include "studies/Fnv1a.h"

namespace Brevant::Impl {

using Model = Brevant::ClientModel;

namespace {

// The members read in place (see foundation/ExactCast.h).
struct ModelMembers : Impl::ClientModel {
  using Impl::ClientModel::dependencies;
  using Impl::ClientModel::fileName;
};
struct LinkMembers : Impl::ClientModelDependency {
  using Impl::ClientModelDependency::model;
};

}  // namespace

const std::shared_ptr<Model>* ClientModelAccess::heldModel(
    const Brevant::ClientModelDependency& link) {
  // Exactly this library's link: a subclass may answer getModel() otherwise.
  const auto* own = exactCast<Impl::ClientModelDependency>(link);
  return own != nullptr ? &(own->*&LinkMembers::model) : nullptr;
}

const ModelDependencies* ClientModelAccess::ownDependencies(const Model& model) {
  // Exactly this library's model: a subclass may answer getDependencies() otherwise.
  const auto* own = exactCast<Impl::ClientModel>(model);
  return own != nullptr ? &(own->*&ModelMembers::dependencies) : nullptr;
}

const ModelDependencies* ClientModelAccess::memberDependencies(const Model& model) {
  const auto* own = dynamic_cast<const Impl::ClientModel*>(&model);
  return own != nullptr ? &(own->*&ModelMembers::dependencies) : nullptr;
}

// NOLINTBEGIN(performance-unnecessary-value-param): try_emplace moves it (missed by the check)
void ClientModelAccess::insertDependency(
    Impl::ClientModel& model, const std::string& key,
    std::shared_ptr<Brevant::ClientModelDependency> dependency) {
  (model.*&ModelMembers::dependencies).try_emplace(key, std::move(dependency));
}
// NOLINTEND(performance-unnecessary-value-param)

void throwDependencyCycle(const Model& model) {
  throw std::logic_error("ClientModel: the dependencies of \"" + model.getFileName() +
                         "\" form a cycle");
}

json dependencyNamesOf(const Model& model, const ModelDependencies& dependencies) {
  std::vector<std::string> names;
  names.reserve(dependencies.size());
  for (const auto& entry : dependencies) {
    const std::shared_ptr<Model> linked = entry.second ? entry.second->getModel() : nullptr;
    if (linked) names.push_back(linked->getFileName());
  }
  // Unless a model was renamed after it was added, these are the keys
  // themselves, already in order.
  if (std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) != names.end()) {
    std::sort(names.begin(), names.end());
    const auto shared = std::adjacent_find(names.begin(), names.end());
    if (shared != names.end()) {
      throw std::logic_error("ClientModel: two dependencies of model \"" + model.getName() +
                             "\" (file \"" + model.getFileName() + "\") carry the file name \"" +
                             *shared +
                             "\"; a document keys dependencies by file name and cannot hold both");
    }
  }
  json array = json::array();
  auto& elements = array.get_ref<json::array_t&>();
  elements.reserve(names.size());
  for (std::string& name : names) elements.emplace_back(std::move(name));
  return array;
}

void refuseSharedFileNames(const Model& model, const ModelDependencies& dependencies) {
  for (const auto& [key, link] : dependencies) {
    if (!link) continue;
    const std::shared_ptr<Model>* held = ClientModelAccess::heldModel(*link);
    const std::shared_ptr<Model> asked = held == nullptr ? link->getModel() : nullptr;
    const Model* linked = held != nullptr ? held->get() : asked.get();
    if (linked == nullptr) continue;
    const auto* own = exactCast<Impl::ClientModel>(*linked);
    // The keys are distinct: only a renamed model can share a name.
    const bool renamed =
        own != nullptr ? own->*&ModelMembers::fileName != key : linked->getFileName() != key;
    if (renamed) {
      (void)dependencyNamesOf(model, dependencies);
      return;
    }
  }
}

namespace {

// Links read in place, or a copy of those the getter answers.
struct DependencyView {
  const ModelDependencies* map = nullptr;
  std::unique_ptr<ModelDependencies> copy;
};

// Which links a walk reads: those `getDependencies()` answers (the member in
// place for exactly this library's model), or the member of any of this
// library's models, subclasses included, as their hashes do.
enum class Links { Answered, Member };

DependencyView viewOf(const Model& model, Links links) {
  DependencyView view;
  view.map = links == Links::Member ? ClientModelAccess::memberDependencies(model)
                                    : ClientModelAccess::ownDependencies(model);
  if (view.map == nullptr) {
    view.copy = std::make_unique<ModelDependencies>(model.getDependencies());
    view.map = view.copy.get();
  }
  return view;
}

std::shared_ptr<Model> modelOf(const std::shared_ptr<Brevant::ClientModelDependency>& link) {
  return link ? link->getModel() : nullptr;
}

// The model behind a link of a map that lives for the whole walk. A link of
// this library then holds its model for as long, so the model is read in
// place; any other model is kept in `kept`, so that no address is reused
// during the walk.
const Model* walkedModel(const std::shared_ptr<Brevant::ClientModelDependency>& link,
                         bool mapOutlivesWalk, std::shared_ptr<Model>& kept) {
  if (!link) return nullptr;
  if (mapOutlivesWalk) {
    if (const std::shared_ptr<Model>* held = ClientModelAccess::heldModel(*link)) {
      return held->get();
    }
  }
  kept = link->getModel();
  return kept.get();
}

std::uint64_t ownHash(const Model& model, ModelHash kind) {
  return fnv1a64(kind == ModelHash::Structure ? model.getGUID() : model.getStateGUID());
}

}  // namespace

std::uint64_t hashModelGraph(const Model& root, const ModelDependencies& rootDependencies,
                             ModelHash kind) {
  struct Entry {
    bool done = false;
    std::uint64_t hash = 0;
    std::shared_ptr<Model> keep;  // so that no address is reused during the walk
  };
  struct Frame {
    const Model* model;
    DependencyView view;
    ModelDependencies::const_iterator next;
    std::uint64_t hash;
    Entry* entry;  // the memo's nodes stay where they are
  };
  std::unordered_map<const Model*, Entry> memo;
  std::vector<Frame> stack;
  Entry& rootEntry = memo[&root];
  stack.push_back(Frame{&root, DependencyView{&rootDependencies, nullptr}, rootDependencies.begin(),
                        ownHash(root, kind), &rootEntry});
  for (;;) {
    Frame& top = stack.back();
    if (top.next == top.view.map->end()) {
      const std::uint64_t hash = top.hash;
      top.entry->done = true;
      top.entry->hash = hash;
      stack.pop_back();
      if (stack.empty()) return hash;
      stack.back().hash ^= hash;
      continue;
    }
    // The root's map and the maps read in place live for the whole walk.
    const bool mapOutlivesWalk = top.view.copy == nullptr;
    std::shared_ptr<Model> kept;
    const Model* child = walkedModel(top.next->second, mapOutlivesWalk, kept);
    ++top.next;
    if (child == nullptr) continue;
    const auto [found, inserted] = memo.try_emplace(child);
    if (!inserted) {
      if (!found->second.done) throwDependencyCycle(*child);
      top.hash ^= found->second.hash;
      continue;
    }
    DependencyView view = viewOf(*child, Links::Member);
    const auto begin = view.map->begin();
    const std::uint64_t own = ownHash(*child, kind);
    found->second.keep = std::move(kept);
    stack.push_back(Frame{child, std::move(view), begin, own, &found->second});
  }
}

bool reachesModel(const Model& from, const Model& wanted) {
  if (&from == &wanted) return true;
  std::unordered_set<const Model*> seen{&from};
  std::vector<std::shared_ptr<Model>> keep;
  std::vector<const Model*> pending{&from};
  while (!pending.empty()) {
    const Model* model = pending.back();
    pending.pop_back();
    const DependencyView view = viewOf(*model, Links::Answered);
    for (const auto& entry : *view.map) {
      std::shared_ptr<Model> child = modelOf(entry.second);
      if (!child) continue;
      if (child.get() == &wanted) return true;
      if (seen.insert(child.get()).second) {
        pending.push_back(child.get());
        keep.push_back(std::move(child));
      }
    }
  }
  return false;
}

void collectModelGraph(const std::shared_ptr<const Model>& root,
                       std::map<std::string, std::shared_ptr<Model>>& models) {
  // A visit of every path meets each model last where a walk over the
  // mirrored graph (links in reverse order, a model after its own links)
  // meets it first; that walk may skip a model it has seen, so it stays
  // linear and still finds, per file name, the model met last.
  struct Frame {
    std::shared_ptr<const Model> self;  // holds the links read in place
    DependencyView view;
    ModelDependencies::const_reverse_iterator next;
    std::shared_ptr<Model> emitted;  // empty for the root
  };
  std::unordered_map<const Model*, bool> finished;
  std::vector<std::shared_ptr<Model>> mirroredOrder;
  std::vector<Frame> stack;

  auto push = [&stack](std::shared_ptr<const Model> self, std::shared_ptr<Model> emitted) {
    DependencyView view = viewOf(*self, Links::Answered);
    const auto next = view.map->crbegin();
    stack.push_back(Frame{std::move(self), std::move(view), next, std::move(emitted)});
  };
  finished.emplace(root.get(), false);
  push(root, nullptr);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.view.map->crend()) {
      finished[top.self.get()] = true;
      std::shared_ptr<Model> emitted = std::move(top.emitted);
      stack.pop_back();
      if (emitted) mirroredOrder.push_back(std::move(emitted));
      continue;
    }
    std::shared_ptr<Model> child = modelOf(top.next->second);
    ++top.next;
    if (!child) continue;
    const auto [found, inserted] = finished.try_emplace(child.get(), false);
    if (!inserted) {
      if (!found->second) throwDependencyCycle(*child);
      continue;
    }
    std::shared_ptr<const Model> self = child->shared_from_this();
    push(std::move(self), std::move(child));
  }

  // Sorted as one block rather than inserted one by one: of equal names the
  // first in the mirrored order stays, and the map is then filled in order.
  std::vector<std::pair<std::string, std::shared_ptr<Model>>> named;
  named.reserve(mirroredOrder.size());
  for (auto& model : mirroredOrder) {
    std::string fileName = model->getFileName();
    named.emplace_back(std::move(fileName), std::move(model));
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::map<std::string, std::shared_ptr<Model>> lastMet;
  for (auto& [fileName, model] : named) {
    if (!lastMet.empty() && lastMet.rbegin()->first == fileName) continue;
    lastMet.emplace_hint(lastMet.end(), std::move(fileName), std::move(model));
  }
  if (models.empty()) {
    models.swap(lastMet);
    return;
  }
  for (auto& [fileName, model] : lastMet) models.insert_or_assign(fileName, std::move(model));
}

}  // namespace Brevant::Impl
