/*
 * Joins the study data of the implementation base to the client-side interface and adds no data of
 * its own; both bases are virtual, so the most-derived class constructs them.
 */
#pragma once

#include <brevant/Export.h>
#include <brevant/studies/GenerativeClientStudy.h>
#include <brevant/studies/impl/GenerativeStudy.h>

namespace Brevant::Impl {

/// Abstract implementation of a client-side study.
class BREVANT_API GenerativeClientStudy : public virtual Impl::GenerativeStudy,
                                          public virtual Brevant::GenerativeClientStudy {
 public:
  GenerativeClientStudy() = default;
  // Spelled out because the move assignment declared below would otherwise delete the implicit
  // copy operations.
  GenerativeClientStudy(const GenerativeClientStudy&) = default;
  GenerativeClientStudy(GenerativeClientStudy&&) = default;
  GenerativeClientStudy& operator=(const GenerativeClientStudy&) = default;
  /// Moves the study-base data once.
  GenerativeClientStudy& operator=(GenerativeClientStudy&& other) noexcept;
  ~GenerativeClientStudy() override = default;
};

}  // namespace Brevant::Impl
