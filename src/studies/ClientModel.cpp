#include <brevant/studies/impl/ClientModel.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <unordered_set>

#include <brevant/studies/ClientModelDependency.h>
#include <hxl/hxlJSON.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DeferredRelease.h"
#include "foundation/DocumentWriter.h"
#include "foundation/JsonReading.h"
#include "studies/ClientModelGraph.h"

namespace Brevant {

// --- hashes and comparisons -------------------------------------------------

unsigned long long ClientModel::getModelGUIDHash() const {
  return getModelGUIDHash(getDependencies());
}

// Takes the links as an argument so that a class which stores them can pass its own map, as
// Impl::ClientModel does.
unsigned long long ClientModel::getModelGUIDHash(const Dependencies& dependencies) const {
  return Impl::hashModelGraph(*this, dependencies, Impl::ModelHash::Structure);
}

unsigned long long ClientModel::getStateHash() const { return getStateHash(getDependencies()); }

unsigned long long ClientModel::getStateHash(const Dependencies& dependencies) const {
  return Impl::hashModelGraph(*this, dependencies, Impl::ModelHash::State);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
bool ClientModel::sameStructureAs(std::shared_ptr<ClientModel> other) const {
  // A null model matches nothing. Otherwise the two hashes are compared, not the graphs
  // themselves.
  if (!other) return false;
  const unsigned long long theirs = other->getModelGUIDHash();
  return theirs == getModelGUIDHash();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
bool ClientModel::sameStateAs(std::shared_ptr<ClientModel> other) const {
  if (!other) return false;
  // Uses the state hash, where sameStructureAs uses the structure hash.
  const unsigned long long theirs = other->getStateHash();
  return theirs == getStateHash();
}

// --- walks -------------------------------------------------------------------

void ClientModel::visitDependencies(Visitor visitor, bool recursive) const {
  // One level per model on the current path, each with its own copy of the
  // visitor and of the model's links, as a recursive visit would have.
  struct Level {
    // Shared ownership keeps the model alive until its level is left, even if the visitor drops
    // other references to it.
    std::shared_ptr<const ClientModel> self;
    Dependencies dependencies;
    // Points into this level's own `dependencies`, so a visitor that changes the model's links
    // does not disturb the iteration.
    Dependencies::const_iterator next;
    Visitor visitor;
  };
  std::deque<Level> levels;  // stable references while levels are added
  std::unordered_set<const ClientModel*> onPath;
  auto enter = [&levels, &onPath](std::shared_ptr<const ClientModel> self, Visitor levelVisitor) {
    // A failed insert means that the model is already on the current path, which is a cycle.
    // Models leave the set again with their level, so a diamond is allowed: if A links to B and C
    // and both link to D, D is reached twice without an error.
    if (!onPath.insert(self.get()).second) Impl::throwDependencyCycle(*self);
    Level& level = levels.emplace_back();
    // The level is filled in place and the iterator taken only after the map has been stored,
    // because an iterator into any other copy would not belong to this one.
    level.dependencies = self->getDependencies();
    level.next = level.dependencies.cbegin();
    level.self = std::move(self);
    level.visitor = std::move(levelVisitor);
  };
  auto leave = [&levels, &onPath] {
    // The erase reads the level's model, so it has to come before the pop.
    onPath.erase(levels.back().self.get());
    levels.pop_back();
  };

  // shared_from_this requires that a shared_ptr already owns this model; otherwise it throws
  // std::bad_weak_ptr.
  enter(shared_from_this(), std::move(visitor));
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.dependencies.cend()) {
      leave();
      continue;
    }
    const std::shared_ptr<ClientModelDependency> link = level.next->second;
    // Advanced before the visitor runs and before a deeper level is entered, so the walk goes on
    // with the following link when it returns here.
    ++level.next;
    std::shared_ptr<ClientModel> model = link ? link->getModel() : nullptr;
    if (!model) continue;
    // A false result ends this level only: the model's remaining links are skipped and the walk
    // resumes with the next link of the model above.
    if (!level.visitor(level.self, link)) {
      leave();
      continue;
    }
    // The new level gets a copy of the visitor as it is now. State held inside the visitor is thus
    // passed down but not back up; results have to go through references or pointers.
    if (recursive) enter(model->shared_from_this(), level.visitor);
  }
}

void ClientModel::collectDependencies(std::map<std::string, std::shared_ptr<ClientModel>>& models,
                                      bool recursive) const {
  const std::shared_ptr<const ClientModel> self = shared_from_this();
  // The full graph is left to collectModelGraph; the loop below handles direct dependencies only.
  if (recursive) {
    Impl::collectModelGraph(self, models);
    return;
  }
  for (const auto& entry : getDependencies()) {
    std::shared_ptr<ClientModel> model = entry.second ? entry.second->getModel() : nullptr;
    // The key is the model's present file name, not the key of the link. std::move is only a cast
    // here, so getFileName still has a valid pointer when it is called. A model already in the map
    // under that name is replaced.
    if (model) models.insert_or_assign(model->getFileName(), std::move(model));
  }
}

// --- writing -----------------------------------------------------------------

void ClientModel::toJSONShallow(json& target, bool withDependencyNames) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  if (withDependencyNames) {
    // Exactly this library's model is read in place, without a copy of its
    // links; a subclass may answer getDependencies() otherwise.
    const Dependencies* own = Impl::ClientModelAccess::ownDependencies(*this);
    document["dependencyNames"] = own != nullptr
                                      ? Impl::dependencyNamesOf(*this, *own)
                                      : Impl::dependencyNamesOf(*this, getDependencies());
  }
  document["stateGUID"] = getStateGUID();
  document["filename"] = getFileName();
  if (const std::shared_ptr<ClientModelPLMDetails> details = getPLMDetails()) {
    details->toJSON(document["plmDetails"]);
  }
  json& tags = document["compatibilityTags"];
  tags = json::object();
  for (auto& [key, text] : getCompatibilityTags()) tags.emplace(key, std::move(text));
  writer.handOver(document, target);
}

void ClientModel::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  std::map<std::string, std::shared_ptr<ClientModel>> all;
  collectDependencies(all, true);
  json document;
  toJSONShallow(document, true);
  json& dependencies = document["dependencies"];
  dependencies = json::object();
  auto& entries = dependencies.get_ref<json::object_t&>();
  for (const auto& [fileName, model] : all) {
    json& entry = entries.emplace_hint(entries.end(), fileName, json())->second;
    model->toJSONShallow(entry, true);
  }
  writer.handOver(document, target);
}

// --- reading -----------------------------------------------------------------

void ClientModel::fromJSON(const json& document, std::string& fileName, std::string& stateGUID,
                           std::shared_ptr<ClientModelPLMDetails>& plmDetails,
                           std::map<std::string, std::string>& compatibilityTags,
                           std::vector<std::string>& dependencyNames) {
  // These keys and the tags are required, and at() throws if one is absent. Without "plmDetails"
  // the caller's pointer stays unchanged.
  fileName = document.at("filename").get<std::string>();
  stateGUID = document.at("stateGUID").get<std::string>();
  dependencyNames = document.at("dependencyNames").get<std::vector<std::string>>();
  if (hxl::JSON::hasField(document, "plmDetails")) {
    plmDetails = Impl::fromJSONAs<ClientModelPLMDetails>(document.at("plmDetails"));
  }
  compatibilityTags = document.at("compatibilityTags").get<std::map<std::string, std::string>>();
}

// Returns a model that has no links yet, together with the names of the models it depends on. The
// caller has to resolve them, since the other models may not have been read.
std::tuple<std::shared_ptr<ClientModel>, std::vector<std::string>>
ClientModel::toClientModelShallow(const json& document) {
  std::string guid;
  std::string name;
  std::map<std::string, json> fields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, fields);
  std::string fileName;
  std::string stateGUID;
  std::shared_ptr<ClientModelPLMDetails> plmDetails;
  std::map<std::string, std::string> tags;
  std::vector<std::string> dependencyNames;
  fromJSON(document, fileName, stateGUID, plmDetails, tags, dependencyNames);
  std::shared_ptr<ClientModel> model =
      create(std::move(guid), std::move(name), std::move(stateGUID), std::move(fileName), tags,
             std::move(plmDetails));
  Impl::forEachAddGenericField(*model, fields);
  return {std::move(model), std::move(dependencyNames)};
}

namespace {

// One model on its way from the document to the graph: `names` holds the dependency names as read,
// and `targets` the positions of those models in the ordered list that create builds.
struct ReadModel {
  std::shared_ptr<ClientModel> model;
  std::vector<std::string> names;
  std::vector<std::size_t> targets;
};

using ReadModels = std::map<std::string, ReadModel>;

// Refuses names that form a cycle, wherever in the document they are.
void refuseNameCycles(const std::vector<ReadModels::value_type*>& order) {
  // Unseen models have not been entered, OnPath models are being followed, and Done models have
  // had all their targets examined without meeting a cycle.
  enum : unsigned char { Unseen, OnPath, Done };
  std::vector<unsigned char> state(order.size(), Unseen);
  std::vector<std::pair<std::size_t, std::size_t>> path;  // model, next target
  // Starts from each model in turn, since some may not be reachable from the first one.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (state[start] != Unseen) continue;
    state[start] = OnPath;
    path.emplace_back(start, 0);
    while (!path.empty()) {
      const std::size_t current = path.back().first;
      const std::vector<std::size_t>& targets = order[current]->second.targets;
      if (path.back().second == targets.size()) {
        state[current] = Done;
        path.pop_back();
        continue;
      }
      // The position is advanced before anything is pushed, because growing `path` may move its
      // elements.
      const std::size_t target = targets[path.back().second++];
      // With a naming b and b naming a, the walk enters a, then b, and finds a still OnPath, so
      // the error names a.
      if (state[target] == OnPath) {
        throw std::logic_error("ClientModel::create: the dependency names form a cycle through \"" +
                               order[target]->first + "\"");
      }
      // A Done target is passed over, so a model shared by many others is followed only once.
      if (state[target] == Unseen) {
        state[target] = OnPath;
        path.emplace_back(target, 0);
      }
    }
  }
}

}  // namespace

std::shared_ptr<ClientModel> ClientModel::create(const json& document) {
  const Impl::DocumentReader reader(document);
  ReadModels models;
  auto [root, rootNames] = toClientModelShallow(document);
  const std::string rootFileName = root->getFileName();
  models.insert_or_assign(rootFileName, ReadModel{std::move(root), std::move(rootNames), {}});
  for (const json& element : document.at("dependencies")) {
    auto [model, names] = toClientModelShallow(element);
    std::string fileName = model->getFileName();
    models.insert_or_assign(std::move(fileName), ReadModel{std::move(model), std::move(names), {}});
  }

  // Resolve every name, then refuse cycles, before any link exists: a
  // refused document leaves nothing behind.
  std::vector<ReadModels::value_type*> order;
  order.reserve(models.size());
  std::map<std::string_view, std::size_t> indexOf;
  for (auto& entry : models) {
    indexOf.emplace_hint(indexOf.end(), entry.first, order.size());
    order.push_back(&entry);
  }
  for (ReadModels::value_type* entry : order) {
    ReadModel& read = entry->second;
    read.targets.reserve(read.names.size());
    for (const std::string& name : read.names) {
      const auto found = indexOf.find(name);
      if (found == indexOf.end()) {
        throw std::out_of_range(
            "ClientModel::create: no model of the document has the file name \"" + name + "\"");
      }
      read.targets.push_back(found->second);
    }
  }
  refuseNameCycles(order);

  for (ReadModels::value_type* entry : order) {
    ReadModel& read = entry->second;
    auto* model = dynamic_cast<Impl::ClientModel*>(read.model.get());
    for (const std::size_t target : read.targets) {
      const ReadModels::value_type& linked = *order[target];
      auto link = ClientModelDependency::create(linked.second.model);
      if (model != nullptr) {
        Impl::ClientModelAccess::insertDependency(*model, linked.first, std::move(link));
      } else {
        read.model->addDependency(std::move(link));
      }
    }
  }
  return models.at(rootFileName).model;
}

std::shared_ptr<ClientModel> ClientModel::create(
    std::string guid, std::string name, std::string stateGUID, std::string fileName,
    const std::map<std::string, std::string>& compatibilityTags,
    std::shared_ptr<ClientModelPLMDetails> plmDetails) {
  return std::make_shared<Impl::ClientModel>(std::move(guid), std::move(name), std::move(stateGUID),
                                             std::move(fileName), compatibilityTags,
                                             std::move(plmDetails));
}

// --- implementation ----------------------------------------------------------

namespace Impl {

ClientModel::ClientModel(std::string guid, std::string name, std::string state, std::string file,
                         const std::map<std::string, std::string>& tags,
                         std::shared_ptr<Brevant::ClientModelPLMDetails> details)
    : stateGUID(std::move(state)),
      fileName(std::move(file)),
      plmDetails(std::move(details)),
      compatibilityTags(tags) {
  // The GUID and the name belong to the base, so they are set through its setters and not in the
  // initializer list.
  setGUID(std::move(guid));
  setName(std::move(name));
}

// Without the self check, moving the members onto themselves could lose their contents.
ClientModel& ClientModel::operator=(ClientModel&& other) noexcept {
  if (this != &other) {
    // NOLINTBEGIN(bugprone-use-after-move): the base takes only its own part
    Impl::GenericNamedUniquelyIdentified::operator=(std::move(other));
    stateGUID = std::move(other.stateGUID);
    fileName = std::move(other.fileName);
    dependencies = std::move(other.dependencies);
    plmDetails = std::move(other.plmDetails);
    compatibilityTags = std::move(other.compatibilityTags);
    // NOLINTEND(bugprone-use-after-move)
  }
  return *this;
}

ClientModel::~ClientModel() {
  // Each link is handed over instead of being left to the map's destructor, under which a long
  // chain of models with single owners would be destroyed by nested calls, one level per model.
  for (auto& entry : dependencies) releaseDeferred(std::move(entry.second));
}

// Passes the stored map directly, so no call to getDependencies is needed.
unsigned long long ClientModel::getModelGUIDHash() const {
  return Brevant::ClientModel::getModelGUIDHash(dependencies);
}

unsigned long long ClientModel::getStateHash() const {
  return Brevant::ClientModel::getStateHash(dependencies);
}

// Stores the link under the file name that its model has at this moment; a later rename does not
// change the key. Null is ignored, but a link without a model is an error.
void ClientModel::addDependency(std::shared_ptr<Brevant::ClientModelDependency> dependency) {
  if (!dependency) return;
  const std::shared_ptr<Brevant::ClientModel> model = dependency->getModel();
  if (!model) throw std::invalid_argument("ClientModel::addDependency: the link holds no model");
  std::string key = model->getFileName();
  // The first link under a name stays, and a second one is dropped silently. This comes before the
  // cycle check, so a link with a name already present never throws for a cycle.
  if (dependencies.find(key) != dependencies.end()) return;
  const Brevant::ClientModel& self = *this;
  // Only a model that some link holds can be reached from another one.
  if (model.get() == &self ||
      (linkMark.linked.load(std::memory_order_relaxed) && reachesModel(*model, self))) {
    // If A already depends on B, adding A to B ends here, because B can be reached from A. Adding
    // a model to itself is caught by the pointer comparison. Nothing has been stored at this
    // point.
    throw std::logic_error("ClientModel::addDependency: a dependency on \"" + key +
                           "\" would close a cycle");
  }
  dependencies.emplace(std::move(key), std::move(dependency));
}

}  // namespace Impl
}  // namespace Brevant
