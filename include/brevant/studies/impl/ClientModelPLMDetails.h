/*
 * Keeps three texts and a local-modification flag beside the generic fields of a shared virtual
 * base. The getters return copies, so a text obtained earlier does not follow a later setter call.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/studies/ClientModelPLMDetails.h>

namespace Brevant::Impl {

/// Holds the PLM details of a client model.
class BREVANT_API ClientModelPLMDetails : public virtual Impl::GenericEntity,
                                          public virtual Brevant::ClientModelPLMDetails {
 public:
  // Declaring this constructor suppresses the implicit default one, so new details cannot be
  // created without a value for the flag.
  ClientModelPLMDetails(std::string name, std::string revisionId, std::string iterationId,
                        bool modifiedLocally);
  ClientModelPLMDetails(const ClientModelPLMDetails&) = default;
  ClientModelPLMDetails(ClientModelPLMDetails&&) = default;
  ClientModelPLMDetails& operator=(const ClientModelPLMDetails&) = default;
  /// Moves the generic fields once (a defaulted one could move a virtual base twice).
  ClientModelPLMDetails& operator=(ClientModelPLMDetails&& other) noexcept;
  ~ClientModelPLMDetails() override = default;

  std::string getName() const override { return name; }
  std::string getRevisionId() const override { return revisionId; }
  std::string getIterationId() const override { return iterationId; }
  bool getModifiedLocally() const override { return modifiedLocally; }

  // The text setters take their argument by value and move it in, storing it unchecked, so an
  // empty text is kept as given.
  void setName(std::string text) { name = std::move(text); }
  void setRevisionId(std::string text) { revisionId = std::move(text); }
  void setIterationId(std::string text) { iterationId = std::move(text); }
  void setModifiedLocally(bool modified) { modifiedLocally = modified; }

 protected:
  std::string name;
  std::string revisionId;
  std::string iterationId;
  // Has no initialiser here, so a constructor added later must set it before anything reads it.
  bool modifiedLocally;
};

}  // namespace Brevant::Impl
