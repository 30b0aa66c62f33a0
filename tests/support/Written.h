#pragma once

#include <brevant/foundation/JsonSerializable.h>

namespace Brevant::Testing {

/// The document `entity` writes.
inline json written(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document;
}

}  // namespace Brevant::Testing
