// Parsed documents through the class registry and each class's own reader.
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

#include "EntityTargets.h"
#include "JsonMutator.h"
#include "StreamTargets.h"

namespace {

// One entry per class with a `create(const json&)`.
using DirectReaders = Brevant::Fuzz::ClassList<
    Brevant::Value, Brevant::StudyParameter, Brevant::ParameterValue, Brevant::VariationOption,
    Brevant::VariationOptionList, Brevant::ParameterVariationList, Brevant::ParameterVariationRange,
    Brevant::ParameterValueSelection, Brevant::VariationOptionSelection, Brevant::StudyCase,
    Brevant::VariationOptionDetails, Brevant::ClientConfiguration, Brevant::ClientModelPLMDetails,
    Brevant::ClientModel, Brevant::BrevantStudyBase, Brevant::GenerativeStudyBase,
    Brevant::LoadCaseResult, Brevant::LocalGenerationDetails, Brevant::Message,
    Brevant::StudyResult>;

}  // namespace

BREVANT_FUZZ_JSON_MUTATOR

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // libFuzzer calls this hook once, before the first input, so what is set up here serves the
  // whole run and is not repeated for each document.
  Brevant::Fuzz::initStreamTarget();
  return 0;
}

// libFuzzer calls this for each input within one process, so state left behind by one document
// would still be there for the next. The bytes are not ended by a zero and size may be 0, so data
// can be read only together with its length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The temporary matters for its type, which carries the class list, so a class added to
  // DirectReaders reaches this call without a change here. The result goes back to libFuzzer
  // unchanged, where 0 is the usual answer and -1 keeps the input out of the corpus.
  return Brevant::Fuzz::fuzzDocument(DirectReaders{}, data, size);
}
