/*
 * Keeps a flat record whose three own strings are filled by the constructor, read as copies and,
 * having no setters, changed from outside by assigning a whole record.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/variations/VariationOptionDetails.h>

namespace Brevant::Impl {

/// Holds one option-details record.
class BREVANT_API VariationOptionDetails : public virtual Impl::GenericNamedUniquelyIdentified,
                                           public virtual Brevant::VariationOptionDetails {
 public:
  // A subclass must initialise the virtual identity base itself, because the initialiser given
  // here is skipped when this class is not the most derived one.
  VariationOptionDetails(std::string guid, std::string id, std::string name, std::string nodeType,
                         std::string parentNode);
  VariationOptionDetails(const VariationOptionDetails&) = default;
  VariationOptionDetails(VariationOptionDetails&&) = default;
  VariationOptionDetails& operator=(const VariationOptionDetails& other);
  VariationOptionDetails& operator=(VariationOptionDetails&& other) noexcept;
  ~VariationOptionDetails() override = default;

  std::string getId() const override { return id; }
  std::string getNodeType() const override { return nodeType; }
  std::string getParentNode() const override { return parentNode; }

 protected:
  std::string nodeType;
  std::string parentNode;
  // Initialised after the two node strings, whatever the argument order, because members follow
  // declaration order.
  std::string id;
};

}  // namespace Brevant::Impl
