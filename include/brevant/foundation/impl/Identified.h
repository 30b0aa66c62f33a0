/*
 * Stores an entity's id as plain text behind the read-only interface; derived classes inherit it
 * virtually and so share one copy.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Identified.h>

namespace Brevant::Impl {

/// Holds the id of an entity.
class BREVANT_API Identified : public virtual Brevant::Identified {
 public:
  Identified() = default;
  explicit Identified(std::string value) : id(std::move(value)) {}
  Identified(const Identified& other) = default;
  Identified(Identified&& other) noexcept;
  Identified& operator=(const Identified& other) = default;
  Identified& operator=(Identified&& other) noexcept;
  ~Identified() override = default;

  std::string getID() const override { return id; }
  // Stores the text unchecked, so an empty id is accepted and replaces the old one.
  void setID(std::string value) { id = std::move(value); }

 protected:
  std::string id;
};

}  // namespace Brevant::Impl
