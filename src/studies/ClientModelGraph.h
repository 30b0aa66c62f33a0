#pragma once

// Walks over a graph of client models that visit each model once, without
// recursion, and stop at a cycle.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <brevant/studies/impl/ClientModel.h>

namespace Brevant::Impl {

using ModelDependencies = Brevant::ClientModel::Dependencies;

/// What the library's own code reaches inside `Impl::ClientModel`.
class ClientModelAccess {
 public:
  /// The dependency map of exactly `Impl::ClientModel`, read in place; null
  /// for any other class, a subclass among them, whose `getDependencies()`
  /// may answer otherwise.
  static const ModelDependencies* ownDependencies(const Brevant::ClientModel& model);
  /// The member of any `Impl::ClientModel`, subclasses included: what its
  /// hashes read.
  static const ModelDependencies* memberDependencies(const Brevant::ClientModel& model);
  /// The model a link of this library holds, read in place; null for a link
  /// of another class.
  static const std::shared_ptr<Brevant::ClientModel>* heldModel(
      const Brevant::ClientModelDependency& link);
  /// Inserts without the cycle test (the caller has made sure); an entry
  /// already under `key` stays.
  static void insertDependency(Impl::ClientModel& model, const std::string& key,
                               std::shared_ptr<Brevant::ClientModelDependency> dependency);
};

enum class ModelHash { Structure, State };

/// The hash of `root` over `rootDependencies`, each sub-model hashed once.
/// Raises `std::logic_error` on a cycle.
std::uint64_t hashModelGraph(const Brevant::ClientModel& root,
                             const ModelDependencies& rootDependencies, ModelHash kind);

/// Whether `wanted` is `from` or one of the models below it.
bool reachesModel(const Brevant::ClientModel& from, const Brevant::ClientModel& wanted);

/// Every model below `root`, keyed by its file name, each visited once; of
/// distinct models with one file name, the one a depth-first visit of every
/// path would meet last. Entries of `models` under those names are replaced.
/// Raises `std::bad_weak_ptr` for a model no `std::shared_ptr` owns and
/// `std::logic_error` on a cycle.
void collectModelGraph(const std::shared_ptr<const Brevant::ClientModel>& root,
                       std::map<std::string, std::shared_ptr<Brevant::ClientModel>>& models);

/// The file names the dependency models of `model` carry now, in ascending
/// order: the names under which a full document holds them. Raises
/// `std::logic_error` when two of them carry one file name, since a document
/// keys them by it and could hold only one.
json dependencyNamesOf(const Brevant::ClientModel& model, const ModelDependencies& dependencies);

/// Raises what `dependencyNamesOf` raises, without making the names where
/// every link's model still carries the name it was added under.
void refuseSharedFileNames(const Brevant::ClientModel& model,
                           const ModelDependencies& dependencies);

[[noreturn]] void throwDependencyCycle(const Brevant::ClientModel& model);

}  // namespace Brevant::Impl
