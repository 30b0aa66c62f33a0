#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/results/StudyResult.h>
#include <brevant/variations/impl/StudyCase.h>

namespace Brevant::Impl {

/// Holds a study result; copies share the selections and messages.
class BREVANT_API StudyResult : public virtual Impl::StudyCase,
                                public virtual Brevant::StudyResult {
 public:
  /// A fresh GUID, an empty name, state Created, no selections or messages.
  StudyResult() = default;
  /// Exactly the given GUID (an empty one included) and name; state Created.
  StudyResult(std::string guid, std::string name);
  StudyResult(std::string guid, std::string name, ResultState state);
  StudyResult(const StudyResult&) = default;
  StudyResult(StudyResult&&) = default;
  StudyResult& operator=(const StudyResult& other);
  StudyResult& operator=(StudyResult&& other) noexcept;
  ~StudyResult() override = default;

  ResultState getState() const override { return state; }
  std::vector<std::shared_ptr<Brevant::Message>> getMessages() const override { return messages; }

  /// Appends a non-empty message; an empty pointer is ignored.
  void addMessage(std::shared_ptr<Brevant::Message> message);
  void setState(ResultState newState) { state = newState; }

 protected:
  ResultState state = ResultState::Created;
  std::vector<std::shared_ptr<Brevant::Message>> messages;
};

}  // namespace Brevant::Impl
