// Every class `JsonSerializable::fromJSON` reads, in one table. It names every
// subsystem, so it sits at the root rather than in foundation.
// LibraryStatics.cpp builds it first; it uses no static of its own, so it may
// run during static initialisation.
#include "foundation/ClassRegistry.h"

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>
#include <brevant/results/Message.h>
#include <brevant/results/StudyResult.h>
#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelPLMDetails.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>

namespace Brevant::Impl {

namespace {

// Adds the row that maps T's JSON_TYPE to a function creating a T from a document, returned as a
// pointer to the common base. The lambda captures nothing, so a row depends on no object that
// could be destroyed before it.
template <class T>
void addRow(FactoryRegistry& registry) {
  // JSON_TYPE must be unique among the classes, since a second row with the same key would replace
  // the first. It is read during static initialisation, so it must not rely on a static in another
  // file having been constructed already.
  registry[T::JSON_TYPE] = [](const json& document) -> std::shared_ptr<JsonSerializable> {
    return T::create(document);
  };
}

}  // namespace

// Called once, to initialise the constant registry in LibraryStatics.cpp. Classes do not register
// themselves: a new one needs its include and a row here before it can be found by its type name,
// and the order of the rows has no effect as long as the keys differ.
FactoryRegistry buildFactoryRegistry() {
  FactoryRegistry registry;
  addRow<Value>(registry);
  addRow<StudyParameter>(registry);
  addRow<ParameterValue>(registry);
  addRow<VariationOption>(registry);
  addRow<VariationOptionList>(registry);
  addRow<ParameterVariationList>(registry);
  addRow<ParameterVariationRange>(registry);
  addRow<ParameterValueSelection>(registry);
  addRow<VariationOptionSelection>(registry);
  addRow<StudyCase>(registry);
  addRow<VariationOptionDetails>(registry);
  addRow<ClientConfiguration>(registry);
  addRow<ClientModelPLMDetails>(registry);
  addRow<ClientModel>(registry);
  addRow<BrevantStudyBase>(registry);
  addRow<GenerativeStudyBase>(registry);
  addRow<LoadCaseResult>(registry);
  addRow<LocalGenerationDetails>(registry);
  addRow<Message>(registry);
  addRow<StudyResult>(registry);
  return registry;
}

}  // namespace Brevant::Impl
