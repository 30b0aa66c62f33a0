// Writing a model tree through the stream function gives byte for byte the
// text of its whole document, whatever the tree holds, and fails as writing
// that document fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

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

// A graph made from `seed`: up to 40 models, each linked to some made after it
// (so there is no cycle), sub-models shared, file names shared by distinct
// models, models renamed after they were linked, texts the writer escapes,
// PLM details, tags and generic fields of every JSON kind; in some graphs a
// host's models or details, which make the whole graph written as a document.
std::shared_ptr<ClientModel> generatedGraph(unsigned seed) {
  std::mt19937 random(seed);
  const auto below = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const auto chance = [&below](std::size_t percent) { return below(100) < percent; };
  const std::vector<std::string> pieces = {"a",  "part",         "\"q\"",  "\\",   "\n",
                                           "\t", "\u00e9",       "\u2603", "\x01", "/",
                                           " ",  "dependencies", "~"};
  const auto text = [&] {
    std::string made;
    for (std::size_t n = below(4); n > 0; --n) made += pieces[below(pieces.size())];
    return made;
  };
  const auto value = [&] {
    const std::vector<json> values = {nullptr,
                                      true,
                                      0,
                                      -7,
                                      2.5,
                                      1e300,
                                      -0.0,
                                      std::numeric_limits<std::uint64_t>::max(),
                                      json::array(),
                                      json::object(),
                                      json{{"list", {1, "x", nullptr}}, {"", false}},
                                      json(text())};
    return values[below(values.size())];
  };

  const bool hostClasses = chance(25);
  const std::size_t count = 1 + below(40);
  std::vector<std::shared_ptr<ClientModel>> models(count);
  for (std::size_t i = count; i-- > 0;) {
    std::shared_ptr<ClientModelPLMDetails> details;
    if (hostClasses && chance(10)) {
      details = std::make_shared<HostDetails>(text(), text(), text(), chance(50));
    } else if (chance(30)) {
      details = ClientModelPLMDetails::create(text(), text(), text(), chance(50));
    }
    std::map<std::string, std::string> tags;
    for (std::size_t n = below(3); n > 0; --n) tags[text()] = text();
    const std::string fileName = chance(20) ? "shared.prt" : text() + std::to_string(i) + ".prt";
    if (hostClasses && chance(5)) {
      models[i] = std::make_shared<HostModel>(text(), text(), text(), fileName, tags, details);
    } else {
      models[i] = ClientModel::create(text(), text(), text(), fileName, tags, details);
    }
    for (std::size_t n = below(3); n > 0; --n) models[i]->addGenericField(text(), value());
    for (std::size_t j = i + 1; j < count; ++j) {
      if (chance(15)) link(models[i], models[j]);
    }
  }
  for (const auto& model : models) {
    if (chance(10)) ownModel(model)->setFileName(text() + ".renamed");
  }
  return models.front();
}

TEST(ClientModelTextTest, GeneratedGraphsWriteTheirWholeDocumentsText) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto model = generatedGraph(seed);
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
