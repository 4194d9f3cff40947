// Shared set-up of the input tests: SDL with events (as the core starts it),
// one input manager, helpers that play the core's event pump, and a check
// that every engine object is gone at the end.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/factories.h"
#include "common/hooks.h"
#include "common/object.h"
#include "core/event_pump.h"

namespace input_test {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Selene::impl::SetCurrentFrame(0);
    Start();
  }
  void TearDown() override {
    Selene::impl::SafeRelease(input);
    SDL_Quit();
    EXPECT_EQ(Selene::impl::LiveObjects().load(), 0);
  }

  // (Re)creates the manager; hooks are read at creation.
  void Start() {
    Selene::impl::SafeRelease(input);
    input = Selene::impl::CreateInputManager();
    ASSERT_NE(input, nullptr);
  }

  // What the core does once per frame: count the frame, pump the events.
  void Pump() {
    Selene::impl::SetCurrentFrame(Selene::impl::CurrentFrame() + 1);
    Selene::impl::PumpEvents(input);
  }
  // A frame in which the game polls.
  void Frame() {
    Pump();
    input->Update();
  }

  void Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    Selene::impl::InputHandleEvent(input, event);
  }
  void Down(SDL_Scancode scancode) { Key(SDL_KEYDOWN, scancode); }
  void Up(SDL_Scancode scancode) { Key(SDL_KEYUP, scancode); }

  Selene::IInputManager* input = nullptr;
};

}  // namespace input_test
