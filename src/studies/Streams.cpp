#include <brevant/studies/Streams.h>

#include <brevant/studies/ClientModel.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/studies/StudyUpdate.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os, const std::shared_ptr<Brevant::ClientModel>& model) {
  return writeEntity(os, model);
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

std::ostream& serialize(std::ostream& os, const std::shared_ptr<Brevant::StudyUpdate>& update) {
  return writeEntity(os, update);
}

}  // namespace Brevant::Impl
