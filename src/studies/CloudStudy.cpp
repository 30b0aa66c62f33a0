#include <brevant/studies/impl/CloudStudy.h>

#include <stdexcept>

#include <brevant/studies/ClientModel.h>
#include <brevant/studies/impl/StudyUpdate.h>
#include <brevant/variations/StudyVariation.h>

#include "foundation/TakeOver.h"

namespace Brevant::Impl {

namespace {

// Waits on the host's subscription unless the cache is filled. A fetch whose
// start function re-entered the getter and filled the cache first keeps that
// value, so every caller shares one set of objects.
template <class T, class Fetch>
const T& fetchOnce(bool& fetched, T& cache, Fetch&& fetch) {
  if (!fetched) {
    T value = fetch().get();
    if (!fetched) {
      cache = std::move(value);
      fetched = true;
    }
  }
  return cache;
}

}  // namespace

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes these by value
CloudStudy::CloudStudy(std::string, std::string, std::string, const OV::VersionInfo&,
                       const ClientVersionInfo&, const std::map<std::string, std::string>&,
                       const std::vector<std::string>&, StudyUnitsSystem) {}

CloudStudy& CloudStudy::operator=(CloudStudy&& other) noexcept {
  if (this != &other) {
    Impl::BrevantStudyBase::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    modelFetched = other.modelFetched;
    model = std::move(other.model);
    specFetched = other.specFetched;
    spec = other.spec;
    variationsFetched = other.variationsFetched;
    variations = takeOverContents(other.variations);
  }
  return *this;
}
// NOLINTEND(performance-unnecessary-value-param)

std::shared_ptr<Brevant::ClientModel> CloudStudy::getModel() {
  return fetchOnce(modelFetched, model, [this] { return fetchModel(); });
}

OV::Spec CloudStudy::getSpec() {
  return fetchOnce(specFetched, spec, [this] { return fetchSpec(); });
}

std::vector<std::shared_ptr<Brevant::StudyVariation>> CloudStudy::getVariations() {
  return fetchOnce(variationsFetched, variations, [this] { return fetchVariations(); });
}

StudyState CloudStudy::getLatestState() {
  setState(fetchState().get());
  return getState();
}

std::vector<std::string> CloudStudy::getLatestPermissions() {
  setPermissions(fetchPermissions().get());
  return getPermissions();
}

std::shared_ptr<Brevant::StudyUpdate> CloudStudy::startUpdate() {
  std::shared_ptr<Brevant::CloudStudy> self = getSharedThis();
  if (!self) {
    throw std::invalid_argument("CloudStudy::startUpdate: getSharedThis() gave no study");
  }
  if (self.get() != static_cast<Brevant::CloudStudy*>(this)) {
    throw std::invalid_argument(
        "CloudStudy::startUpdate: getSharedThis() gave another study than this one");
  }
  return std::make_shared<Impl::StudyUpdate>(std::move(self));
}

}  // namespace Brevant::Impl
