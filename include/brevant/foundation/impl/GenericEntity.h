/*
 * Keeps an entity's extra JSON values in a map keyed by field name, next to a flag that is read
 * separately from the map.
 */
#pragma once

#include <map>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>

namespace Brevant::Impl {

/// Holds the generic fields of an entity.
class BREVANT_API GenericEntity : public virtual Brevant::GenericEntity {
 public:
  GenericEntity() = default;
  GenericEntity(const GenericEntity&) = default;
  GenericEntity(GenericEntity&& other) noexcept;
  GenericEntity& operator=(const GenericEntity&) = default;
  GenericEntity& operator=(GenericEntity&& other) noexcept;
  ~GenericEntity() override = default;

  // Returns a copy of the map, so changes to the result do not reach the entity.
  std::map<std::string, json> getGenericFields() const override { return genericFields; }
  void addGenericField(std::string name, json value) override;
  void removeGenericField(std::string name) override;
  bool isFieldRemoved() const override { return fieldRemoved; }

 protected:
  std::map<std::string, json> genericFields;
  // An empty map alone cannot show whether a field was erased.
  bool fieldRemoved = false;
};

}  // namespace Brevant::Impl
