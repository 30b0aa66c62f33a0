// The umbrella header compiles on its own, as a host includes it.
#include <brevant/brevant.h>

#include <gtest/gtest.h>

TEST(UmbrellaHeaderTest, GivesTheWholeInterface) {
  EXPECT_STREQ(Brevant::StudyCase::JSON_TYPE, "StudyCase");
  EXPECT_STREQ(Brevant::Value::JSON_TYPE, "Value");
}
