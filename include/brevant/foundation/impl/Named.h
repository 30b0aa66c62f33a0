/*
 * Stores an entity's name once, as a virtual base shared by the classes that combine it with other
 * pieces.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Named.h>

namespace Brevant::Impl {

/// Holds the name of an entity.
class BREVANT_API Named : public virtual Brevant::Named {
 public:
  Named() = default;
  explicit Named(std::string value) : name(std::move(value)) {}
  Named(const Named& other) = default;
  Named(Named&& other) noexcept;
  Named& operator=(const Named& other) = default;
  Named& operator=(Named&& other) noexcept;
  ~Named() override = default;

  std::string getName() const override { return name; }
  // Takes the text by value and moves it in; an empty name is accepted.
  void setName(std::string value) { name = std::move(value); }

 protected:
  std::string name;
};

}  // namespace Brevant::Impl
