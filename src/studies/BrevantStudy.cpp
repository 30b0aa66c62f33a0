/*
 * Move assignment that hands all its work to BrevantStudyBase, self-assignment check included.
 */
#include <brevant/studies/impl/BrevantStudy.h>

namespace Brevant::Impl {

BrevantStudy& BrevantStudy::operator=(BrevantStudy&& other) noexcept {
  Impl::BrevantStudyBase::operator=(std::move(other));
  return *this;
}

}  // namespace Brevant::Impl
