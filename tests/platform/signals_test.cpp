// The stop request of SIGINT and SIGTERM. A request cannot be taken back, so
// each case runs in a child process and reports on standard error.
#include "platform/signals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void Report(const char* when) {
  std::fprintf(stderr, "%s: requested %d, signal %d, status %d\n", when,
               platform::StopRequested() ? 1 : 0, platform::StopSignal(), platform::ExitStatus());
}

TEST(StopSignalsDeathTest, FirstSignalIsRecordedAndLaterOnesChangeNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::InstallStopHandlers();
        Report("before");
        std::raise(SIGTERM);  // ends the process without the handler
        Report("after SIGTERM");
        std::raise(SIGINT);
        Report("after SIGINT");
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "before: requested 0, signal 0, status 0\n"
      "after SIGTERM: requested 1, signal 15, status 143\n"
      "after SIGINT: requested 1, signal 15, status 143\n");
}

// SDL started afterwards, as the engine does, neither takes the signal over
// nor turns it into a quit event.
TEST(StopSignalsDeathTest, SdlStartedLaterLeavesTheSignalsToTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::InstallStopHandlers();
        if (SDL_Init(SDL_INIT_EVENTS) != 0) std::exit(2);
        std::raise(SIGINT);
        SDL_PumpEvents();
        std::fprintf(stderr, "quit event %d\n", SDL_HasEvent(SDL_QUIT) ? 1 : 0);
        Report("after SIGINT");
        SDL_Quit();
        std::raise(SIGTERM);  // SDL gone: still the program's handler
        Report("after SDL_Quit");
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "quit event 0\n"
      "after SIGINT: requested 1, signal 2, status 130\n"
      "after SDL_Quit: requested 1, signal 2, status 130\n");
}

}  // namespace
