// Exception: its code, operation and message through copies and moves.
#include <gtest/gtest.h>

#include <brevant/foundation/Exception.h>

namespace Brevant {
namespace {

// Checks that Exception carries its code, operation and message through default construction,
// copying, moving, slicing and a catch by base reference. Moves are the special case: the message
// leaves the source, while the two codes remain in it.
TEST(ExceptionTest, DefaultObjectIsCodeZeroOperationZeroEmptyMessage) {
  const Exception e;
  EXPECT_EQ(e.getErrorCode(), CloudErrorCode::None);
  EXPECT_EQ(e.getCloudOp(), CloudOperation::None);
  EXPECT_STREQ(e.what(), "");
}

TEST(ExceptionTest, CopiesKeepEverythingMovesTakeTheMessage) {
  const Exception original(CloudErrorCode(7), CloudOperation(3), "x");
  Exception copy(original);
  EXPECT_EQ(copy.getErrorCode(), CloudErrorCode(7));
  EXPECT_EQ(copy.getCloudOp(), CloudOperation(3));
  EXPECT_STREQ(copy.what(), "x");

  // After this the source must have an empty message but still give code 7 and operation 3. The
  // same is then checked for move assignment.
  Exception moved(std::move(copy));
  EXPECT_STREQ(moved.what(), "x");
  EXPECT_STREQ(copy.what(),
               "");  // NOLINT(bugprone-use-after-move): the moved-from state is specified
  EXPECT_EQ(copy.getErrorCode(), CloudErrorCode(7));
  EXPECT_EQ(copy.getCloudOp(), CloudOperation(3));

  Exception assigned;
  assigned = std::move(moved);
  EXPECT_STREQ(assigned.what(), "x");
  EXPECT_STREQ(moved.what(), "");  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.getErrorCode(), CloudErrorCode(7));

  Exception copyAssigned;
  copyAssigned = original;
  EXPECT_STREQ(copyAssigned.what(), "x");
  EXPECT_EQ(copyAssigned.getCloudOp(), CloudOperation(3));
}

TEST(ExceptionTest, SlicedCopyKeepsNoMessage) {
  const Exception original(CloudErrorCode(7), CloudOperation(3), "x");
  // Copying into a plain std::exception keeps just the base part. The expected text is taken from
  // a fresh std::exception because it differs between standard libraries.
  const std::exception sliced(original);  // NOLINT(cppcoreguidelines-slicing)
  EXPECT_STREQ(sliced.what(), std::exception().what());
}

TEST(ExceptionTest, CaughtAsStdException) {
  try {
    throw Exception(CloudErrorCode::ReadFailed, CloudOperation::None, "read failed");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "read failed");
  }
}

}  // namespace
}  // namespace Brevant
