#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/UniquelyIdentified.h>

namespace Brevant::Impl {

/// Holds the guid of an entity.
class BREVANT_API UniquelyIdentified : public virtual Brevant::UniquelyIdentified {
 public:
  /// A new GUID.
  UniquelyIdentified();
  /// The given GUID; an empty one is replaced by a new GUID.
  explicit UniquelyIdentified(std::string guid);
  UniquelyIdentified(const UniquelyIdentified& other) = default;
  UniquelyIdentified(UniquelyIdentified&& other) noexcept;
  UniquelyIdentified& operator=(const UniquelyIdentified& other) = default;
  UniquelyIdentified& operator=(UniquelyIdentified&& other) noexcept;
  ~UniquelyIdentified() override = default;

  std::string getGUID() const override { return guid; }
  void setGUID(std::string value) { guid = std::move(value); }

 protected:
  /// Exactly the given GUID, an empty one included, without making a new one
  /// first: for the most-derived classes of hot paths.
  struct ExactGUID {};
  UniquelyIdentified(std::string text, ExactGUID) : guid(std::move(text)) {}

  std::string guid;
};

}  // namespace Brevant::Impl
