/*
 * Checks the headless virtual clock. Idle advances one tick, and a hooked tick handler runs once
 * per tick until the previous one is restored. Retrace waits pace about 70 per second, and the
 * tick rate matches the PC timer's. Waiting past a tick limit ends the run with code 3 and a
 * console message.
 */
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "support/headlessTest.h"

namespace {

class ClockTest : public HeadlessTest {};

std::string calls;
platform::TickHandler previousHandler = nullptr;
// Calls the replaced handler unconditionally, so previousHandler must be set before this handler
// is installed.
void hookedHandler() {
  calls += "h";
  previousHandler();
}

TEST_F(ClockTest, IdleMovesTheVirtualClockOneTick) {
  EXPECT_EQ(platform::tickCount(), 0u);
  platform::idle();
  EXPECT_EQ(platform::tickCount(), 1u);
  platform::idle();
  platform::idle();
  EXPECT_EQ(platform::tickCount(), 3u);
}

TEST_F(ClockTest, HookedHandlerRunsOncePerTickAndPassesItOn) {
  calls.clear();
  previousHandler = platform::tickHandler();
  EXPECT_EQ(previousHandler, &platform::systemTickHandler);
  platform::setTickHandler(hookedHandler);
  headless::advanceTicks(4);
  EXPECT_EQ(calls, "hhhh");
  platform::setTickHandler(previousHandler);
  headless::advanceTicks(2);
  EXPECT_EQ(calls, "hhhh");
  EXPECT_EQ(platform::tickCount(), 6u);
}

TEST_F(ClockTest, RetraceWaitsAboutOneSeventiethOfASecond) {
  int retraces = 0;
  while (platform::tickCount() < 91) {  // 91 ticks is five seconds
    platform::waitVerticalRetrace();
    ++retraces;
  }
  // Five seconds at 70 retraces a second is 350.
  EXPECT_NEAR(retraces, 350, 2);
}

TEST_F(ClockTest, TickRateIsThePcTimers) {
  EXPECT_NEAR(double(platform::timerCyclesPerSecond) / platform::timerCyclesPerTick, 18.2065, 0.0001);
}

TEST_F(ClockTest, WaitingPastTheTickLimitEndsTheRun) {
  headless::setTickLimit(10);
  const int code = exitCodeOf([] {
    for (;;) platform::idle();
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(platform::tickCount(), 10u);
  EXPECT_NE(console().find("still waiting"), std::string::npos);
}

}  // namespace
