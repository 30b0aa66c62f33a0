/*
 * Collects the fields of a study-base document into one plain struct by running the readers of the
 * class layers in turn, so that creating an object can wait until the reading has succeeded.
 */
#include "studies/StudyBaseFields.h"

#include <brevant/studies/GenerativeStudyBase.h>

namespace Brevant::Impl {

namespace {

// Derives only to reach the readers each layer keeps for its subclasses; never made.
struct LayerReaders : Brevant::GenerativeStudyBase {
  // Static, so the readers are reached without an object of this type.
  static void read(const json& document, StudyBaseFields& fields) {
    Brevant::NamedUniquelyIdentified::fromJSON(document, fields.guid, fields.name);
    Brevant::GenericEntity::fromJSON(document, fields.genericFields);
    Brevant::GenerativeSetup::fromJSON(document, fields.orvaneVersion, fields.clientVersion,
                                       fields.compatibilityTags);
    Brevant::GenerativeStudyBase::fromJSON(document, fields.stateGUID, fields.analysisTypes,
                                           fields.unitsSystem);
  }
};

}  // namespace

StudyBaseFields readStudyBaseFields(const json& document) {
  StudyBaseFields fields;
  LayerReaders::read(document, fields);
  return fields;
}

}  // namespace Brevant::Impl
