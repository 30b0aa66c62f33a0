/*
 * Makes 16-byte ids, renders them as text and inspects the result; both calls under test answer 0
 * on success and non-zero on refusal. A helper chains them, generating into a zeroed buffer and
 * formatting that, and feeds the shape and uniqueness tests. The remaining tests drive one call
 * directly with fixed bytes, short buffers, null pointers or another version number.
 */
#include <hxl/hxlUniId.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string newGuid() {
  unsigned char id[16] = {};
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(hxlUniIdGen14(id, 4, 0), 0);
  char text[40] = {};
  EXPECT_EQ(hxlUniIdFormat(text, sizeof text, 0, id, 0, 0), 0);
  return text;
}

}  // namespace

TEST(hxlUniIdTest, TextHasGuidShape) {
  for (int round = 0; round < 64; ++round) {
    const std::string guid = newGuid();
    SCOPED_TRACE(guid);
    ASSERT_EQ(guid.size(), 36u);
    for (std::size_t i = 0; i < guid.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(guid[i], '-');
      } else {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[i])));
        EXPECT_FALSE(std::isupper(static_cast<unsigned char>(guid[i])));
      }
    }
    EXPECT_EQ(guid.find(':'), std::string::npos);
    EXPECT_EQ(guid[14], '4');
    // This digit is the upper half of byte 8, whose top two bits are 10 in a standard GUID,
    // leaving 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos);
  }
}

TEST(hxlUniIdTest, FormatWritesBytesInOrder) {
  const unsigned char id[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x4C, 0xDE,
                                0x8F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xFF};
  // An exact fit: 32 digits, 4 dashes and the terminator.
  char text[37];
  ASSERT_EQ(hxlUniIdFormat(text, sizeof text, 0, id, 0, 0), 0);
  EXPECT_STREQ(text, "01234567-89ab-4cde-8f00-1122334455ff");
}

TEST(hxlUniIdTest, FormatRefusesShortBufferAndWritesNothing) {
  const unsigned char id[16] = {};
  char text[40];
  std::memset(text, 'Q', sizeof text);
  // 36 bytes would hold the characters but not the terminator.
  EXPECT_NE(hxlUniIdFormat(text, 36, 0, id, 0, 0), 0);
  EXPECT_NE(hxlUniIdFormat(text, 0, 0, id, 0, 0), 0);
  for (char c : text) EXPECT_EQ(c, 'Q');
  EXPECT_NE(hxlUniIdFormat(nullptr, 40, 0, id, 0, 0), 0);
  EXPECT_NE(hxlUniIdFormat(text, 40, 0, nullptr, 0, 0), 0);
}

TEST(hxlUniIdTest, GenerateRefusesNullAndOtherVersions) {
  unsigned char id[16] = {};
  EXPECT_NE(hxlUniIdGen14(nullptr, 4, 0), 0);
  EXPECT_NE(hxlUniIdGen14(id, 1, 0), 0);
  for (unsigned char byte : id) EXPECT_EQ(byte, 0);
}

TEST(hxlUniIdTest, ManyIdsAreDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(seen.insert(newGuid()).second) << "repeated after " << i;
  }
}

TEST(hxlUniIdTest, ThreadsProduceDistinctIds) {
  constexpr std::size_t kThreads = 8;
  constexpr int kPerThread = 2000;
  std::vector<std::vector<std::string>> results(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&results, t] {
      // Each thread appends to its own inner list and the outer vector keeps its size, so no lock
      // is needed.
      for (int i = 0; i < kPerThread; ++i) results[t].push_back(newGuid());
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> all;
  for (const auto& list : results) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), kThreads * static_cast<std::size_t>(kPerThread));
}
