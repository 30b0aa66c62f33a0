/*
 * Converts a search entry, which names a study and a model with a state for each, to JSON and
 * back. Its six named keys are required on reading, so an entry without "modelName", the last one
 * read, throws after the other five have been stored.
 */
#include <brevant/studies/SearchField.h>

#include "foundation/RecordJson.h"

namespace Brevant {

void to_json(json& j, const SearchField& field) {
  json target = Impl::recordJSON(field);
  target["studyGUID"] = field.studyGUID;
  target["studyStateGUID"] = field.studyStateGUID;
  target["studyName"] = field.studyName;
  target["modelGUID"] = field.modelGUID;
  target["modelStateGUID"] = field.modelStateGUID;
  target["modelName"] = field.modelName;
  j = std::move(target);
}

void from_json(const json& j, SearchField& field) {
  using Impl::readRequired;
  Impl::readRecordFields(j, field);
  readRequired(j, "studyGUID", field.studyGUID);
  readRequired(j, "studyStateGUID", field.studyStateGUID);
  readRequired(j, "studyName", field.studyName);
  readRequired(j, "modelGUID", field.modelGUID);
  readRequired(j, "modelStateGUID", field.modelStateGUID);
  readRequired(j, "modelName", field.modelName);
}

}  // namespace Brevant
