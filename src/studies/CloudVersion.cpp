/*
 * Converts a cloud version record to JSON and back. Writing puts out the named members even when
 * they are empty, while reading treats their keys as optional, so a document that lacks some of
 * them is still accepted.
 */
#include <brevant/studies/CloudVersion.h>

#include "foundation/RecordJson.h"

namespace Brevant {

void to_json(json& j, const CloudVersion& version) {
  json target = Impl::recordJSON(version);
  target["name"] = version.name;
  target["description"] = version.description;
  target["docId"] = version.docId;
  target["wsId"] = version.wsId;
  target["appElmId"] = version.appElmId;
  target["vId"] = version.vId;
  target["mId"] = version.mId;
  target["transactionId"] = version.transactionId;
  // Assigned last, so `j` keeps its old value when an earlier step throws.
  j = std::move(target);
}

void from_json(const json& j, CloudVersion& version) {
  using Impl::getOptionalField;
  Impl::readRecordFields(j, version);
  getOptionalField(j, "name", version.name);
  getOptionalField(j, "description", version.description);
  getOptionalField(j, "docId", version.docId);
  getOptionalField(j, "wsId", version.wsId);
  getOptionalField(j, "appElmId", version.appElmId);
  getOptionalField(j, "vId", version.vId);
  getOptionalField(j, "mId", version.mId);
  getOptionalField(j, "transactionId", version.transactionId);
}

}  // namespace Brevant
