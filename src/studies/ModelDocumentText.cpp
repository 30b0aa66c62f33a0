#include "studies/ModelDocumentText.h"

#include <cstddef>
#include <map>

#include <brevant/studies/impl/ClientModelPLMDetails.h>

#include "foundation/DocumentWriter.h"
#include "foundation/ExactCast.h"
#include "studies/ClientModelGraph.h"

namespace Brevant::Impl {

namespace {

constexpr std::size_t kIndent = 4;
constexpr const char* kDependencies = "dependencies";

// Appends `value` as the library's writer places it `level` levels deep.
// Strings carry their line ends escaped, so each line end in a written value
// is the writer's own and the next line takes the deeper indentation.
void appendValue(std::string& out, const json& value, char fill, std::size_t level) {
  const std::string text = value.dump(static_cast<int>(kIndent), fill);
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
    out.append(text, from, end + 1 - from);
    out.append(level * kIndent, fill);
    from = end + 1;
  }
  out.append(text, from, std::string::npos);
}

// This library's models and details, whose getters cannot fail: making the
// texts model by model then raises what writing the whole document would.
bool ownClasses(const Brevant::ClientModel& model) {
  if (!isExactly<Impl::ClientModel>(model)) return false;
  const std::shared_ptr<Brevant::ClientModelPLMDetails> details = model.getPLMDetails();
  return !details || isExactly<Impl::ClientModelPLMDetails>(*details);
}

std::string wholeDocumentText(const Brevant::ClientModel& root, char fill,
                              const DocumentWriter& writer) {
  json document;
  static_cast<const JsonSerializable&>(root).toJSON(document);
  writer.check(document);
  return document.dump(static_cast<int>(kIndent), fill);
}

void appendKey(std::string& out, const std::string& key, char fill, std::size_t level) {
  out.append(level * kIndent, fill);
  out += json(key).dump();
  out += ": ";
}

}  // namespace

std::string modelDocumentText(const std::shared_ptr<const Brevant::ClientModel>& root, char fill) {
  // The document is checked as the reader checks it, in the pieces it is made of.
  const DocumentWriter writer;
  if (!ownClasses(*root)) return wholeDocumentText(*root, fill, writer);
  std::map<std::string, std::shared_ptr<Brevant::ClientModel>> all;
  // As the whole document does: a root no `std::shared_ptr` owns raises `std::bad_weak_ptr`.
  collectModelGraph(root->shared_from_this(), all);
  for (const auto& entry : all) {
    if (!ownClasses(*entry.second)) return wholeDocumentText(*root, fill, writer);
  }
  // The whole document is refused for links sharing a file name before any
  // text is made, so that refusal comes first here too.
  refuseSharedFileNames(*root, *ClientModelAccess::ownDependencies(*root));
  for (const auto& entry : all) {
    refuseSharedFileNames(*entry.second, *ClientModelAccess::ownDependencies(*entry.second));
  }
  json head;
  root->toJSONShallow(head, true);
  auto& members = head.get_ref<json::object_t&>();
  // The full document's own member takes this key's place.
  members.erase(kDependencies);
  writer.check(head);

  std::string out = "{\n";
  bool first = true;
  const auto separate = [&out, &first] {
    if (!first) out += ",\n";
    first = false;
  };
  const auto appendDependencies = [&] {
    separate();
    appendKey(out, kDependencies, fill, 1);
    if (all.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool firstEntry = true;
    for (const auto& [fileName, model] : all) {
      if (!firstEntry) out += ",\n";
      firstEntry = false;
      appendKey(out, fileName, fill, 2);
      json entry;
      model->toJSONShallow(entry, true);
      writer.check(entry, 2);
      appendValue(out, entry, fill, 2);
    }
    out += '\n';
    out.append(kIndent, fill);
    out += '}';
  };

  bool dependenciesWritten = false;
  for (const auto& [key, value] : members) {
    if (!dependenciesWritten && key > kDependencies) {
      appendDependencies();
      dependenciesWritten = true;
    }
    separate();
    appendKey(out, key, fill, 1);
    appendValue(out, value, fill, 1);
  }
  if (!dependenciesWritten) appendDependencies();
  out += "\n}";
  return out;
}

}  // namespace Brevant::Impl
