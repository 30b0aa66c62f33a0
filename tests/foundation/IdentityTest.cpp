// Identity mix-ins and generic fields: which constructors make a GUID, copies
// and moves, the keys they write and the rules by which they read them.
#include <gtest/gtest.h>

#include <set>

#include <brevant/foundation/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/GenericVisibleIdentified.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/impl/GenericVisibleIdentified.h>

#include "support/Written.h"

namespace Brevant {
namespace {

using Testing::written;

// Minimal entities over the mix-ins, as an entity Part builds them.
class NamedThing : public virtual GenericNamedUniquelyIdentified,
                   public virtual Impl::GenericNamedUniquelyIdentified {
 public:
  NamedThing() = default;
  // Impl::NamedUniquelyIdentified is a virtual base further up, so the most derived class has to
  // initialise it here; an initialiser in an intermediate class would be ignored for this object.
  NamedThing(std::string name, std::string guid)
      : Impl::NamedUniquelyIdentified(std::move(name), std::move(guid)) {}
  const char* getJSONType() const override { return "NamedThing"; }
  void toJSON(json& target) const override {
    // The assignment replaces the whole target, so it must come before addToJSON, whose keys it
    // would otherwise discard.
    target = createJSON();
    Brevant::GenericNamedUniquelyIdentified::addToJSON(target);
  }
  static void read(const json& document, std::string& guid, std::string& name,
                   std::map<std::string, json>& fields) {
    Brevant::GenericNamedUniquelyIdentified::fromJSON(document, guid, name, fields);
  }
};

class VisibleThing : public virtual GenericVisibleIdentified,
                     public virtual Impl::GenericVisibleIdentified {
 public:
  // As in NamedThing, the virtual base that holds the four texts is initialised from the most
  // derived class.
  VisibleThing(std::string id, std::string name, std::string token, std::string icon)
      : Impl::VisibleIdentified(std::move(id), std::move(name), std::move(token), std::move(icon)) {
  }
  const char* getJSONType() const override { return "VisibleThing"; }
  void toJSON(json& target) const override {
    target = createJSON();
    Brevant::GenericVisibleIdentified::addToJSON(target);
  }
  static void read(const json& document, std::string& id, std::string& name, std::string& token,
                   std::string& icon, std::map<std::string, json>& fields) {
    Brevant::GenericVisibleIdentified::fromJSON(document, id, name, token, icon, fields);
  }
};

// Checks which constructors generate a GUID. A copy keeps the identity of its source, while two
// default-constructed objects differ.
TEST(IdentityTest, GUIDsAreNewOnDefaultConstructionAndKeptOnCopy) {
  const Impl::UniquelyIdentified a;
  const Impl::UniquelyIdentified b;
  EXPECT_FALSE(a.getGUID().empty());
  EXPECT_NE(a.getGUID(), b.getGUID());
  const Impl::UniquelyIdentified copy(a);
  EXPECT_EQ(copy.getGUID(), a.getGUID());

  // The two classes treat an empty GUID differently: UniquelyIdentified replaces it with a new
  // one, but NamedUniquelyIdentified keeps an explicit empty string and generates one just when
  // the argument is left out.
  EXPECT_FALSE(Impl::UniquelyIdentified(std::string()).getGUID().empty());
  EXPECT_EQ(Impl::UniquelyIdentified("abc").getGUID(), "abc");

  EXPECT_EQ(Impl::NamedUniquelyIdentified("n", "").getGUID(), "");
  EXPECT_FALSE(Impl::NamedUniquelyIdentified("n").getGUID().empty());
  EXPECT_EQ(Impl::NamedUniquelyIdentified("n").getName(), "n");
}

TEST(IdentityTest, GeneratedGUIDsAreUniqueAndHoldNoColon) {
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) {
    const std::string guid = UniquelyIdentified::generateGUID();
    EXPECT_EQ(guid.find(':'), std::string::npos);
    EXPECT_LT(guid.size(), 40u);
    seen.insert(guid);
  }
  // A set drops repeats, so its size reaches 10000 only if no two generated GUIDs were equal.
  EXPECT_EQ(seen.size(), 10000u);
}

// The guid key is written even when empty, because the reader raises an error when the key is
// absent.
TEST(IdentityTest, EmptyGUIDIsWrittenAsEmptyString) {
  const NamedThing thing("n", "");
  EXPECT_EQ(written(thing), json::parse(R"({"_s11n_class_":"NamedThing","guid":"","name":"n"})"));
}

// The genericFields key appears when there are fields or when the removal flag is set. After the
// last field is removed, the flag makes an empty object appear, which distinguishes fields just
// removed from fields that never existed.
TEST(IdentityTest, GenericFieldsAreWrittenWhenPresentOrJustRemoved) {
  NamedThing thing("n", "g");
  EXPECT_FALSE(written(thing).contains("genericFields"));
  thing.addGenericField("a", 1);
  EXPECT_EQ(written(thing).at("genericFields"), json({{"a", 1}}));
  thing.addGenericField("a", "x");
  EXPECT_EQ(written(thing).at("genericFields"), json({{"a", "x"}}));
  thing.removeGenericField("a");
  EXPECT_TRUE(thing.isFieldRemoved());
  EXPECT_EQ(written(thing).at("genericFields"), json::object());
  // This removal finds no such field and thereby resets the flag, so the key disappears from the
  // written document again.
  thing.removeGenericField("a");
  EXPECT_FALSE(thing.isFieldRemoved());
  EXPECT_FALSE(written(thing).contains("genericFields"));
}

TEST(IdentityTest, AddingAFieldLeavesTheRemovalFlag) {
  NamedThing thing;
  thing.addGenericField("a", 1);
  thing.removeGenericField("a");
  // The default json is null, and a null field is stored and written like any other. The flag
  // still reports the earlier removal.
  thing.addGenericField("b", json());
  EXPECT_TRUE(thing.isFieldRemoved());
  EXPECT_EQ(written(thing).at("genericFields"), json({{"b", nullptr}}));
}

// The empty token is left out altogether instead of being written as "". Comparing the dumped text
// also shows that no other key slipped in.
TEST(IdentityTest, VisibleWritesDisplayTextsOnlyWhenNotEmpty) {
  const VisibleThing thing("id", "n", "", "i");
  EXPECT_EQ(written(thing).dump(),
            R"({"_s11n_class_":"VisibleThing","iconResource":"i","id":"id","name":"n"})");
  const VisibleThing both("id", "n", "t", "i");
  EXPECT_EQ(written(both).at("nameI18NToken"), "t");
}

// The removed field leaves one entry and a set flag in the source. The texts and fields move to
// the target, but the flag is copied, so both objects report the removal afterwards.
TEST(IdentityTest, MovesLeaveTheSourceEmptyAndKeepTheFlag) {
  NamedThing source("n", "g");
  source.addGenericField("a", 1);
  source.addGenericField("b", 2);
  source.removeGenericField("b");
  NamedThing target(std::move(source));
  EXPECT_EQ(target.getName(), "n");
  EXPECT_EQ(target.getGUID(), "g");
  EXPECT_EQ(target.getGenericFields().size(), 1u);
  EXPECT_TRUE(target.isFieldRemoved());
  // NOLINTBEGIN(bugprone-use-after-move): the moved-from state is specified
  EXPECT_EQ(source.getName(), "");
  EXPECT_EQ(source.getGUID(), "");
  EXPECT_TRUE(source.getGenericFields().empty());
  EXPECT_TRUE(source.isFieldRemoved());

  Impl::Visible visible("n", "t", "i");
  Impl::Visible movedVisible(std::move(visible));
  EXPECT_EQ(movedVisible.getNameI18NToken(), "t");
  EXPECT_EQ(visible.getName(), "");
  EXPECT_EQ(visible.getNameI18NToken(), "");
  EXPECT_EQ(visible.getIconResource(), "");
  // NOLINTEND(bugprone-use-after-move)
}

TEST(IdentityTest, CopiesAreDeep) {
  NamedThing source("n", "g");
  source.addGenericField("a", json::array({1, 2}));
  NamedThing copy(source);
  // Replacing the field in the source after the copy was made shows that the two objects do not
  // share their field map.
  source.addGenericField("a", 3);
  EXPECT_EQ(copy.getGenericFields().at("a"), json::array({1, 2}));
  EXPECT_EQ(copy.getGUID(), "g");
}

// Covers the order of reading, which differs from the order of the output arguments: name is read
// before guid, so an empty document reports name as missing.
TEST(IdentityTest, ReadersTakeKeysInOrderAndFollowTheReadingRules) {
  std::string guid, name, id, token, icon;
  std::map<std::string, json> fields;

  try {
    NamedThing::read(json::parse(R"({"name":"n"})"), guid, name, fields);
    FAIL();
  } catch (const json::out_of_range& e) {
    EXPECT_STREQ(e.what(), "[json.exception.out_of_range.403] key 'guid' not found");
  }
  try {
    NamedThing::read(json::object(), guid, name, fields);
    FAIL();
  } catch (const json::out_of_range& e) {
    EXPECT_STREQ(e.what(), "[json.exception.out_of_range.403] key 'name' not found");
  }
  try {
    NamedThing::read(json::parse(R"({"name":5,"guid":"g"})"), guid, name, fields);
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be string, but is number");
  }

  struct BadFields {
    const char* text;
    const char* message;
  };
  // A genericFields key that is present must hold an object. Null is refused here, although
  // leaving the key out is allowed, as the read after this loop shows.
  for (const BadFields& c : {BadFields{R"([1,2])", "type must be object, but is array"},
                             BadFields{"null", "type must be object, but is null"}}) {
    SCOPED_TRACE(c.text);
    json document = {{"name", "n"}, {"guid", "g"}};
    document["genericFields"] = json::parse(c.text);
    try {
      NamedThing::read(document, guid, name, fields);
      FAIL();
    } catch (const json::type_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("[json.exception.type_error.302] ") + c.message);
    }
  }

  // Clearing first ensures that the empty map seen below belongs to this read and not to the
  // earlier failing ones.
  fields.clear();
  NamedThing::read(json::parse(R"({"name":"n","guid":"g"})"), guid, name, fields);
  EXPECT_EQ(guid, "g");
  EXPECT_EQ(name, "n");
  EXPECT_TRUE(fields.empty());

  // The display token is read leniently: the number 5 gives an empty text, whereas a number as
  // name raises an error above. A generic field holding null is kept as an entry.
  VisibleThing::read(json::parse(R"({"id":"i","name":"n","nameI18NToken":5,"iconResource":"ic",
                      "genericFields":{"x":null}})"),
                     id, name, token, icon, fields);
  EXPECT_EQ(id, "i");
  EXPECT_EQ(token, "");
  EXPECT_EQ(icon, "ic");
  EXPECT_EQ(fields, (std::map<std::string, json>{{"x", nullptr}}));
}

}  // namespace
}  // namespace Brevant
