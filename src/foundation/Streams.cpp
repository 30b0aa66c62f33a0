/*
 * Carries JSON documents between text streams and memory, and gives lists of parameter values
 * their wrapper key.
 */
#include <brevant/foundation/Streams.h>

#include <brevant/foundation/ParameterValue.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

void writeDocument(std::ostream& os, const json& document) {
  writeText(os, document.dump(4, os.fill()));
}

void writeText(std::ostream& os, const std::string& text) {
  // The unformatted write below neither uses nor resets the width, so a pending setw would
  // otherwise act on the next formatted output.
  os.width(0);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

json readDocument(std::istream& is) {
  json document;
  is >> document;
  return document;
}

std::ostream& serialize(std::ostream& os, const std::vector<std::shared_ptr<Brevant::ParameterValue>>& list) {
  return writeList(os, "_parameter_values", list);
}

std::istream& deserialize(std::istream& is, std::vector<std::shared_ptr<Brevant::ParameterValue>>& list) {
  return readList(is, "_parameter_values", list);
}

}  // namespace Brevant::Impl
