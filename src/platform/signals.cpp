#include "platform/signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

// Written by the handler, possibly on another thread than the one polling:
// a lock-free atomic is both async-signal-safe and visible across threads.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal) {
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void InstallStopHandlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action = {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume: the flag is polled, not waited for.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stopSignal.load() != 0; }

int StopSignal() { return stopSignal.load(); }

int ExitStatus() {
  const int signal = StopSignal();
  return signal != 0 ? 128 + signal : 0;
}

}  // namespace platform
