/*
 * Passing checks must let the program go on, while broken ones must end the process with a
 * message, which the death tests match in a child process.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Base/Check.h"
#include "Base/RunLoop.h"

namespace {

// The virtual destructor makes the type polymorphic, which a cast checked at run time needs.
struct Shape {
  virtual ~Shape() = default;
};
struct Circle : Shape {
  int radius = 3;
};
struct Square : Shape {};

TEST(Check, PassingChecksCostNothingVisible) {
  // Counts evaluations: the condition must run exactly once.
  int evaluated = 0;
  VT_CHECK(++evaluated == 1) << "never printed";
  EXPECT_EQ(evaluated, 1);
  Circle c;
  Shape& s = c;
  EXPECT_EQ(base::downcast<Circle>(s).radius, 3);
  EXPECT_EQ(base::downcast<Circle>(&s), &c);
  EXPECT_EQ(base::downcast<Circle>(static_cast<Shape*>(nullptr)), nullptr);
  std::vector<int> v{4, 5};
  EXPECT_EQ(base::checkedAt(v, 1), 5);
  base::RunLoop::main().bindToCurrentThread();
  EXPECT_TRUE(base::isMainThread());
  VT_CHECK_MAIN_THREAD();
}

TEST(CheckDeathTest, BrokenPromisesStopWithWhereAndWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int row = 7;
  EXPECT_DEATH(VT_CHECK(row < 3) << "row " << row, "check failed: row < 3: row 7");
  Square sq;
  Shape& s = sq;
  EXPECT_DEATH(base::downcast<Circle>(s), "is not a");
  std::vector<int> v{1};
  // The index equals the size, the first one out of range.
  EXPECT_DEATH(base::checkedAt(v, 1), "index 1 of 1");
  EXPECT_DEATH(VT_NOTREACHED(), "cannot be reached");
#ifndef NDEBUG
  EXPECT_DEATH(VT_DCHECK(row == 0), "row == 0");
#endif
}

TEST(CheckDeathTest, MainThreadObjectsStopOnAnotherThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Binds the test's own thread as the main one, so that the thread started below is certainly
  // another.
  base::RunLoop::main().bindToCurrentThread();
  EXPECT_DEATH(std::thread([] { VT_CHECK_MAIN_THREAD(); }).join(), "main thread only");
}

}  // namespace
