/*
 * Drains SDL's event queue once per frame, hands each event to input and reports whether any of
 * them asked to quit.
 */
#include "core/event_pump.h"

#include <SDL.h>

#include "common/factories.h"

namespace Selene::impl {

bool PumpEvents(IInputManager* input) {
  SDL_PumpEvents();
  constexpr int kBatch = 16;
  SDL_Event events[kBatch];
  bool quit = false;
  int count = 0;
  // Batches repeat only while a call filled all 16 slots: 20 queued events come as 16 then 4, and
  // exactly 16 take one more call that returns 0.
  do {
    count = SDL_PeepEvents(events, kBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) {
      const SDL_Event& event = events[i];
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // A quit request does not stop the drain, so the remaining events still reach input.
        quit = true;
      }
      if (input != nullptr) InputHandleEvent(input, event);
    }
  } while (count == kBatch);
  return quit;
}

}  // namespace Selene::impl
