// Writing a model tree through the stream function gives byte for byte the
// text of its whole document, whatever the tree holds, and fails as writing
// that document fails.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <brevant/studies/Streams.h>
#include <brevant/studies/impl/ClientModel.h>
#include <brevant/studies/impl/ClientModelPLMDetails.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::link;
using Testing::makeModel;
using Testing::thrown;

// Classes of a host: a tree holding them is written through its whole document.
class HostModel : public Impl::ClientModel {
 public:
  using Impl::ClientModel::ClientModel;
};

class HostDetails : public Impl::ClientModelPLMDetails {
 public:
  using Impl::ClientModelPLMDetails::ClientModelPLMDetails;
};

std::shared_ptr<Impl::ClientModel> ownModel(const std::shared_ptr<ClientModel>& model) {
  return std::dynamic_pointer_cast<Impl::ClientModel>(model);
}

// a -> {b, c}, b -> {d}, c -> {d}: d is shared; the fields hold texts the
// writer escapes, nested values and keys on either side of "dependencies".
std::shared_ptr<ClientModel> richTree() {
  const auto a = makeModel("ga", "a.prt", "sa");
  const auto b = makeModel("gb", "b \"quoted\".prt", "sb");
  const auto c = makeModel("gc", "c\u00e9\n.prt", "sc");
  const auto d = makeModel("gd", "d.prt", "sd");
  link(b, d);
  link(c, d);
  link(a, b);
  link(a, c);
  ownModel(a)->setCompatibilityTags({{"cad", "v1"}, {"os", "tab\there"}});
  ownModel(d)->setPLMDetails(ClientModelPLMDetails::create("part", "B", "2", true));
  a->addGenericField("colour", "red");
  a->addGenericField("nested", json{{"list", {1, 2.5, "x", nullptr}}, {"empty", json::object()}});
  d->addGenericField("a", json::array());
  return a;
}

std::string streamText(const std::shared_ptr<ClientModel>& model, char fill) {
  std::ostringstream out;
  out.fill(fill);
  Impl::serialize(out, model);
  return out.str();
}

std::string documentText(const std::shared_ptr<ClientModel>& model, char fill) {
  json document;
  model->toJSON(document);
  return document.dump(4, fill);
}

TEST(ClientModelTextTest, TheStreamTextIsTheWholeDocumentsText) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<ClientModel>()> make;
  };
  const std::vector<Case> cases = {
      {"a model without dependencies", [] { return makeModel("g", "only.prt"); }},
      {"shared sub-models, escaped texts and generic fields", richTree},
      {"a model renamed after it was added",
       [] {
         const auto a = makeModel("ga", "a.prt");
         const auto b = makeModel("gb", "b.prt");
         link(a, b);
         ownModel(b)->setFileName("renamed.prt");
         return a;
       }},
      {"a host model below",
       [] {
         const auto a = makeModel("ga", "a.prt");
         link(a, std::make_shared<HostModel>("gh", "h", "sh", "h.prt",
                                             std::map<std::string, std::string>{}, nullptr));
         return a;
       }},
      {"a host model on top",
       [] {
         const auto top = std::make_shared<HostModel>(
             "gh", "h", "sh", "h.prt", std::map<std::string, std::string>{}, nullptr);
         std::shared_ptr<ClientModel> asModel = top;
         link(asModel, makeModel("gb", "b.prt"));
         return asModel;
       }},
      {"host details below",
       [] {
         const auto a = makeModel("ga", "a.prt");
         const auto b = makeModel("gb", "b.prt");
         ownModel(b)->setPLMDetails(std::make_shared<HostDetails>("p", "r", "i", false));
         link(a, b);
         return a;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto model = c.make();
    for (const char fill : {' ', '\t'}) {
      EXPECT_EQ(streamText(model, fill), documentText(model, fill));
    }
  }
}

TEST(ClientModelTextTest, AnInvalidTextFailsAsTheWholeDocumentFailsAndWritesNothing) {
  // The document's writer meets the root's tags before the dependencies and
  // its "name" after them; the first invalid text it meets names the error.
  struct Case {
    const char* name;
    std::function<void(ClientModel& root, ClientModel& below)> spoil;
  };
  const std::vector<Case> cases = {
      {"in a model below",
       [](ClientModel&, ClientModel& below) { below.addGenericField("f", "\xff"); }},
      {"in the root before the dependencies and below",
       [](ClientModel& root, ClientModel& below) {
         ownModel(root.shared_from_this())->setCompatibilityTags({{"t", "\xfe"}});
         below.addGenericField("f", "\xff");
       }},
      {"below and in the root after the dependencies",
       [](ClientModel& root, ClientModel& below) {
         ownModel(root.shared_from_this())->setName("\xfd");
         below.addGenericField("f", "\xff");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto root = makeModel("ga", "a.prt");
    const auto below = makeModel("gb", "b.prt");
    link(root, below);
    c.spoil(*root, *below);
    const std::string expected = thrown([&] { (void)documentText(root, ' '); });
    EXPECT_NE(expected, "none");
    std::ostringstream out;
    EXPECT_EQ(thrown([&] { Impl::serialize(out, root); }), expected);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace Brevant
