#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/GenerativeClientStudy.h>

namespace Brevant {

class ClientConfiguration;
class ClientStudyResult;
class StudyVariation;

/// A study the host sets up on the client: its variations, design model,
/// solver specification, machine record, attached files and viewables, and
/// the local results of solver runs.
class BREVANT_API ClientStudy : public virtual GenerativeClientStudy {
 public:
  ClientStudy(const ClientStudy&) = default;
  ClientStudy& operator=(const ClientStudy&) = default;

  virtual void setName(std::string name) = 0;
  /// Stores `path` under `name`, replacing the path of an existing name.
  virtual void attachViewable(std::string name, std::string path) = 0;
  /// Stores `path` under `name`, replacing the path of an existing name.
  virtual void attachFile(std::string name, std::string path) = 0;
  virtual std::map<std::string, std::string> getAttachedFiles() const = 0;
  virtual std::map<std::string, std::string> getViewables() const = 0;
  /// Appends; a null variation is ignored.
  virtual void addVariation(std::shared_ptr<StudyVariation> variation) = 0;
  /// May be null.
  virtual std::shared_ptr<ClientConfiguration> getClientConfiguration() const = 0;
  /// Appends; a null result is ignored. The study and the result then hold
  /// each other.
  virtual void addLocalResult(std::shared_ptr<ClientStudyResult> result) = 0;
  virtual std::vector<std::shared_ptr<ClientStudyResult>> getLocalResults() const = 0;

 protected:
  ClientStudy() = default;
  ~ClientStudy() override = default;
};

}  // namespace Brevant
