// The store operations and their encrypted twins: values, keys, what each
// writes, round trips through the file, and the encrypted store's functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"
#include "cloud/UserAppData.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Keys = std::vector<std::string>;

// Runs the plain and the encrypted app data store through the same StoreOps table, so that a
// shared expectation is checked on both, then turns to what only the encrypted store has: the
// host's encrypt and decrypt functions. Most checks compare the exact text of a store's file right
// after a write. A restart() stands before reads that have to come from the file instead of from
// memory. The fixture starts with kCipherA installed, so tests about missing functions call
// resetAppData() first.
TEST_F(AppDataTest, FreshStoreReadsNothingAndWritesNothing) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    EXPECT_TRUE(store->get("missing").is_null());
    EXPECT_THAT(store->keys(), IsEmpty());
    EXPECT_THAT(store->keysByValue(json(1)), IsEmpty());
    EXPECT_FALSE(store->has("missing"));
    EXPECT_FALSE(store->remove("missing"));
  }
  EXPECT_FALSE(fs::exists(root / "Novu"));
  restart();
  EXPECT_FALSE(fs::exists(root / "Novu")) << "a store that was only read is not written at unload";
}

// "b" is set before "a", yet the file lists "a" first: the text is compact JSON with its keys
// sorted, whatever the order of the calls. The double 2.0 keeps its fraction in the file, so it
// stays distinct from the integer 2.
TEST_F(AppDataTest, EveryOperationAndWhatItWrites) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    const json nested = json::parse(R"({"x":[1,"é"]})");
    store->set("b", 2);
    EXPECT_EQ(storedText(*store), R"({"b":2})");
    store->set("a", nested);
    store->set("c", 2.0);
    EXPECT_EQ(storedText(*store), R"({"a":{"x":[1,"é"]},"b":2,"c":2.0})");

    EXPECT_EQ(store->get("a"), nested);
    EXPECT_TRUE(store->get("z").is_null());
    EXPECT_TRUE(store->has("a"));
    EXPECT_FALSE(store->has("z"));
    EXPECT_THAT(store->keys(), ElementsAre("a", "b", "c"));
    // JSON numbers compare by value across integer and floating types, so the integer 2 finds both
    // "b" (2) and "c" (2.0).
    EXPECT_THAT(store->keysByValue(json(2)), ElementsAre("b", "c"));
    EXPECT_THAT(store->keysByValue(nested), ElementsAre("a"));
    EXPECT_THAT(store->keysByValue(json("none")), IsEmpty());

    store->set("b", "replaced");
    EXPECT_EQ(store->get("b"), "replaced");

    EXPECT_TRUE(store->remove("b"));
    EXPECT_EQ(storedText(*store), R"({"a":{"x":[1,"é"]},"c":2.0})");
    // A needless save would write the same text again, so comparing text could not reveal it. A
    // save that replaces the file gives it another inode, which this comparison does notice.
    const ino_t before = inodeOf(fileOf(*store));
    EXPECT_FALSE(store->remove("b"));
    EXPECT_EQ(inodeOf(fileOf(*store)), before) << "removing an absent key writes nothing";

    store->clear();
    EXPECT_EQ(storedText(*store), "{}");
    EXPECT_THAT(store->keys(), IsEmpty());
  }
  // Both stores share one folder, and the exact list also shows that no temporary file stays
  // behind after the saves.
  EXPECT_THAT(folderEntries(), ElementsAre("novu_app_data.enc", "novu_app_data.json"));
}

TEST_F(AppDataTest, ValuesComeBackFromTheFileUnchanged) {
  struct Case {
    const char* name;
    std::string key;
    json value;
    // The whole file after one set, not just the value. Nested objects are sorted too:
    // {"z":…,"a":…} is written with "a" first.
    std::string fileText;
  };
  const std::vector<Case> cases = {
      {"text with UTF-8 and escapes", "greeting", "Grüße \"du\"\n\t😀",
       "{\"greeting\":\"Grüße \\\"du\\\"\\n\\t😀\"}"},
      {"empty key", "", true, R"({"":true})"},
      {"null value", "nothing", nullptr, R"({"nothing":null})"},
      {"large integers", "n", json::parse("[18446744073709551615,-9223372036854775808]"),
       R"({"n":[18446744073709551615,-9223372036854775808]})"},
      {"nested object", "o", json::parse(R"({"z":{"y":[]},"a":{}})"),
       R"({"o":{"a":{},"z":{"y":[]}}})"},
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      // The previous case's entry is still in the file after its restart, and fileText expects a
      // single key.
      store->clear();
      store->set(c.key, c.value);
      EXPECT_EQ(storedText(*store), c.fileText);
      restart();
      EXPECT_TRUE(store->has(c.key));
      EXPECT_EQ(store->get(c.key), c.value);
      // Equality alone would accept 2.0 for 2. Comparing the dumps also catches a changed number
      // type, which matters for the large integers at the ends of the unsigned and signed 64-bit
      // ranges.
      EXPECT_EQ(store->get(c.key).dump(), c.value.dump());
    }
  }
}

// A file may hold valid JSON that is no object. Keys are then those that iterating over the JSON
// value gives: the indices of an array, one empty key for a single value, none for null.
TEST_F(AppDataTest, StoresThatHoldNoObject) {
  struct Case {
    const char* name;
    std::string fileText;
    Keys keys;
    // Searched for by value: 1.0 matches the integer 1 at indices 0 and 2 of [1,2,1], while 2 does
    // not match 1.5.
    json probe;
    Keys keysOfProbe;
    // Clearing keeps the JSON type and empties the value, so 5 becomes 0 and 1.5 becomes 0.0, not
    // {}.
    std::string clearedText;
    // False only for null, which turns into an object when a key is set; the other types throw
    // type_error 305.
    bool setRefused;
  };
  const std::vector<Case> cases = {
      {"array", "[1,2,1]", {"0", "1", "2"}, 1.0, {"0", "2"}, "[]", true},
      {"string", R"("abc")", {""}, "abc", {""}, R"("")", true},
      {"integer", "5", {""}, 5.0, {""}, "0", true},
      {"float", "1.5", {""}, 2, {}, "0.0", true},
      {"bool", "true", {""}, true, {""}, "false", true},
      {"null", "null", {}, nullptr, {}, "null", false},
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      // Must come before the file is written: the next operation is then the first use after a
      // restart and loads this text instead of keeping the previous case's value.
      restart();
      writeStoredText(*store, c.fileText);
      EXPECT_EQ(store->keys(), c.keys);
      EXPECT_EQ(store->keysByValue(c.probe), c.keysOfProbe);
      // keys() lists "0" for the array, but lookup and removal by key work on objects only, so an
      // index is not found.
      EXPECT_FALSE(store->has("0"));
      EXPECT_TRUE(store->get("0").is_null());
      EXPECT_FALSE(store->remove("0"));
      if (c.setRefused) {
        try {
          store->set("k", 1);
          ADD_FAILURE() << "set on a store that is no object";
        } catch (const json::type_error& error) {
          EXPECT_EQ(error.id, 305);
        }
        EXPECT_EQ(storedText(*store), c.fileText) << "a refused set writes nothing";
      }
      store->clear();
      EXPECT_EQ(storedText(*store), c.clearedText);
      if (!c.setRefused) {
        store->set("k", 1);
        EXPECT_EQ(storedText(*store), R"({"k":1})");
      }
    }
  }
}

TEST_F(AppDataTest, EncryptedOperationsNeedBothFunctionsFirst) {
  // Drops the functions that the fixture installed; with them in place none of the calls below
  // would fail.
  resetAppData();
  const char* const message =
      "Encrypted app data needs the encrypt and decrypt functions: call "
      "setEncryptDecryptMethods first";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*call)();
  };
  const std::vector<Case> cases = {
      {"get", [] { (void)Impl::getEncryptedAppDataByKey("k"); }},
      {"keys", [] { (void)Impl::getEncryptedAppDataKeys(); }},
      {"keysByValue", [] { (void)Impl::getEncryptedAppDataKeysByValue(1); }},
      {"has", [] { (void)Impl::hasEncryptedAppDataKey("k"); }},
      {"set", [] { Impl::setEncryptedAppData("k", 1); }},
      {"remove", [] { (void)Impl::removeEncryptedAppDataByKey("k"); }},
      {"clear", [] { Impl::clearEncryptedAppData(); }},
  };
  // One function alone registers nothing.
  Impl::setEncryptDecryptMethods([](std::string t) { return t; }, nullptr);
  // Together the two calls supply both halves, but halves from separate calls do not add up to a
  // pair, so every operation below still throws.
  Impl::setEncryptDecryptMethods(nullptr, [](std::string t) { return t; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  EXPECT_FALSE(fs::exists(root / "Novu"));

  // The same process recovers once both functions are given: the refused calls leave no lasting
  // error and no stray "k" behind.
  kCipherA.install();
  Impl::setEncryptedAppData("k", 1);
  EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), kCipherA.encrypt(R"({"k":1})"));
  EXPECT_FALSE(fs::exists(fileOf(kPlainStore)));
}

TEST_F(AppDataTest, OneEmptyFunctionKeepsThoseSetBefore) {
  Impl::setEncryptDecryptMethods(nullptr, [](std::string t) { return t; });
  Impl::setEncryptDecryptMethods([](std::string t) { return t; }, nullptr);
  // The saved bytes match kCipherA, so the identity encrypt function from the second call did not
  // take its place. Had it done so, the file would hold the bare JSON text.
  Impl::setEncryptedAppData("k", "v");
  EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), kCipherA.encrypt(R"({"k":"v"})"));
}

TEST_F(AppDataTest, FunctionsSetLaterServeTheNextSave) {
  Impl::setEncryptedAppData("k", 1);
  EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), kCipherA.encrypt(R"({"k":1})"));
  // The encrypt function is not bound at the first save. The next set writes the whole file with
  // kCipherB, so nothing written by kCipherA remains.
  kCipherB.install();
  Impl::setEncryptedAppData("k", 2);
  EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), kCipherB.encrypt(R"({"k":2})"));
}

TEST_F(AppDataTest, DecryptSeesTheWholeFileAndAnEmptyTextWhenThereIsNone) {
  std::vector<std::string> seen;
  resetAppData();
  Impl::setEncryptDecryptMethods([](std::string t) { return t; },
                                 [&seen](std::string t) {
                                   seen.push_back(t);
                                   return t;
                                 });
  EXPECT_THAT(Impl::getEncryptedAppDataKeys(), IsEmpty());
  // Exactly one call, with an empty text. The function returns that text unchanged, and the store
  // takes the empty result as a store without keys.
  ASSERT_THAT(seen, ElementsAre(""));

  // The explicit length keeps the bytes after the NUL: 9 for the JSON, 1 for the NUL and 4 for
  // "tail" make 14. Without it the string would end at the NUL.
  const std::string withNul("{\"k\":\"a\"}\0tail", 14);
  writeBytes(fileOf(kEncryptedStore), withNul);
  // Forgets the empty store loaded above, so that the next read loads the new file. The functions
  // are forgotten as well and have to be set again.
  resetAppData();
  Impl::setEncryptDecryptMethods([](std::string t) { return t; },
                                 [&seen](const std::string& t) {
                                   seen.push_back(t);
                                   // A fixed answer, because the bytes with the NUL and the tail
                                   // would not parse as JSON.
                                   return std::string(R"({"k":"a"})");
                                 });
  EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "a");
  EXPECT_EQ(seen.back(), withNul) << "the text is not cut at a NUL byte";
}

TEST_F(AppDataTest, ValuesTooDeepToReadBackAreRefused) {
  // Builds `levels` arrays inside each other. The loop starts at 1 because the innermost array
  // already counts: 1 gives [] and 3 gives [[[]]].
  auto nestedArrays = [](int levels) {
    json value = json::array();
    for (int i = 1; i < levels; ++i) value = json::array({std::move(value)});
    return value;
  };
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    // The store's own object adds one level around the value. A value of kMaxAppDataNesting levels
    // would make the file one level too deep, while one level less, used below, just fits.
    EXPECT_THROW(store->set("deep", nestedArrays(Impl::kMaxAppDataNesting)), std::invalid_argument);
    EXPECT_FALSE(store->has("deep"));
    EXPECT_FALSE(fs::exists(fileOf(*store)));

    const json deepest = nestedArrays(Impl::kMaxAppDataNesting - 1);
    store->set("deep", deepest);
    restart();
    EXPECT_EQ(store->get("deep"), deepest) << "the deepest value allowed is read back";
  }
}

}  // namespace
}  // namespace Brevant::Testing
