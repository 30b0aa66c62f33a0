/*
 * Writes client models and study bases to streams and reads them back. Models take their own path
 * on writing, where modelDocumentText makes the text; the other three functions go through the
 * shared entity helpers.
 */
#include <brevant/studies/Streams.h>

#include <stdexcept>

#include <brevant/studies/ClientModel.h>
#include <brevant/studies/GenerativeStudyBase.h>

#include "foundation/StreamCore.h"
#include "studies/ModelDocumentText.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os, const std::shared_ptr<Brevant::ClientModel>& model) {
  if (!model) throw std::invalid_argument("serialize: null entity");
  const std::shared_ptr<const Brevant::ClientModel> held = model;
  // The stream's fill character does the indenting. The text is complete before writing starts, so
  // a failure in making it leaves the stream untouched.
  writeText(os, modelDocumentText(held, os.fill()));
  return os;
}

std::istream& deserialize(std::istream& is, std::shared_ptr<Brevant::ClientModel>& model) {
  return readEntity(is, model);
}

std::ostream& serialize(std::ostream& os,
                        const std::shared_ptr<Brevant::GenerativeStudyBase>& study) {
  return writeEntity(os, study);
}

std::istream& deserialize(std::istream& is, std::shared_ptr<Brevant::GenerativeStudyBase>& study) {
  return readEntity(is, study);
}

}  // namespace Brevant::Impl
