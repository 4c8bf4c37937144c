#include <windows.h>

#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ts {
void InstallIsolation();
}

namespace {
// The seed of the order the tests ran in (the unit test moves on to the next seed once they ran).
class SeedOfTheRun : public ::testing::EmptyTestEventListener {
 public:
  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override { seed = unit.random_seed(); }
  int seed = 0;
};

// The tests that ran: a test that never started counts as passed in GoogleTest's own tallies.
class TestsThatRan : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { ++count; }
  int count = 0;
};
}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::testing::InitGoogleMock(&argc, argv);
  ts::InstallIsolation();
  auto* seed = new SeedOfTheRun;
  ::testing::UnitTest::GetInstance()->listeners().Append(seed);  // the listeners own it
  auto* ran = new TestsThatRan;
  ::testing::UnitTest::GetInstance()->listeners().Append(ran);
  int failed = RUN_ALL_TESTS();
  // A program that ran none of its tests (a filter, a shard or a repeat count chose none) tested
  // nothing, and says so rather than pass.
  if (!GTEST_FLAG_GET(list_tests) && ran->count == 0) {
    printf("No test of this program ran (of %d).\n", ::testing::UnitTest::GetInstance()->total_test_count());
    fflush(stdout);
    return 1;
  }
  if (failed && GTEST_FLAG_GET(shuffle)) {
    // The order may be what failed: name the seed that repeats it.
    printf("The tests ran shuffled with seed %d; GTEST_RANDOM_SEED=%d runs them in this order again.\n",
           seed->seed, seed->seed);
    fflush(stdout);
  }
  return failed;
}
