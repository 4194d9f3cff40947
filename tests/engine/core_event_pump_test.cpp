// The frame's pass over SDL's event queue: every queued event reaches the
// input manager in order, however many there are, and the quit requests
// are recognised among them.
#include <vector>

#include "input/keymap.h"
#include "input_test_support.h"

namespace input_test {
namespace {

using EventPump = InputTest;

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event KeyDown(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  return event;
}

TEST_F(EventPump, EveryQueuedEventArrivesInOrder) {
  // More events than one read of the queue takes.
  std::vector<int32_t> expected;
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) {
    const auto scancode = static_cast<SDL_Scancode>(s);
    Push(KeyDown(scancode));
    expected.push_back(Selene::impl::KeyCodeFromScancode(scancode));
  }
  ASSERT_EQ(expected.size(), 36u);
  EXPECT_FALSE(Selene::impl::PumpEvents(input));
  input->Update();
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  for (int32_t code : expected) EXPECT_EQ(keyboard->GetKeyBuffer(), code);
  EXPECT_EQ(keyboard->GetKeyBuffer(), 0);
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0)
      << "the queue is drained";
}

TEST_F(EventPump, QuitRequestsAreRecognisedAndTheOtherEventsStillArrive) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    bool quits;
  } cases[] = {
      {"nothing queued", {}, false},
      {"a key", {KeyDown(SDL_SCANCODE_X)}, false},
      {"another window event", {focus, KeyDown(SDL_SCANCODE_X)}, false},
      {"quit", {quit, KeyDown(SDL_SCANCODE_X)}, true},
      {"the window closed", {KeyDown(SDL_SCANCODE_X), close}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SDL_Event& event : c.events) Push(event);
    EXPECT_EQ(Selene::impl::PumpEvents(input), c.quits);
    input->Update();
    // Every case but the first queues one X.
    EXPECT_EQ(input->GetKeyboard()->GetKeyBuffer(),
              c.events.empty() ? 0 : Selene::impl::KeyCodeFromScancode(SDL_SCANCODE_X));
    Up(SDL_SCANCODE_X);
  }
  Push(quit);
  EXPECT_TRUE(Selene::impl::PumpEvents(nullptr)) << "without an input manager";
}

}  // namespace
}  // namespace input_test
