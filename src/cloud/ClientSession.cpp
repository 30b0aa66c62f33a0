/*
 * Finds the models of a session that match a given one, and makes sessions from text. Both
 * searches share one filter and differ only in the comparison they pass. Creation goes through the
 * process-wide factory list, where the first factory to accept the text builds the session, so the
 * order of registration decides.
 */
#include <brevant/cloud/ClientSession.h>

#include <brevant/cloud/ClientSessionFactory.h>
#include <brevant/foundation/Exception.h>
#include <brevant/studies/ClientModel.h>

#include "cloud/FactoryList.h"

namespace Brevant {

namespace {

using Models = std::vector<std::shared_ptr<ClientModel>>;

template <class Same>
Models filterModels(ClientSession& session, const std::shared_ptr<ClientModel>& model, Same same) {
  // A null model gives an empty result, and the session is not asked for its models.
  Models matching;
  if (!model) return matching;
  for (std::shared_ptr<ClientModel>& candidate : session.getModels()) {
    // The comparison takes its pointer by value and so works on a copy; the candidate is still set
    // when it is moved into the result.
    if (same(*model, candidate)) matching.push_back(std::move(candidate));
  }
  return matching;
}

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
Models ClientSession::getModelsByStructure(std::shared_ptr<ClientModel> model) {
  return filterModels(*this, model,
                      [](const ClientModel& mine, std::shared_ptr<ClientModel> other) {
                        return mine.sameStructureAs(std::move(other));
                      });
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
Models ClientSession::getModelsByState(std::shared_ptr<ClientModel> model) {
  return filterModels(*this, model,
                      [](const ClientModel& mine, std::shared_ptr<ClientModel> other) {
                        return mine.sameStateAs(std::move(other));
                      });
}

std::shared_ptr<ClientSession> ClientSession::create(std::string text) {
  const std::shared_ptr<ClientSessionFactory> factory =
      Impl::sessionFactoryList().firstAccepting(text);
  if (!factory) throw Exception();
  // The text can be moved here because the search handed out only copies of it.
  return factory->createSession(std::move(text));
}

}  // namespace Brevant
