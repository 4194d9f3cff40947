// The objects of a session over a started engine (app::Initialize): the live
// input with its key configuration, the replay and its input source, the
// text drawer, the stage event holder, the achievements (loaded), the
// player, the actor lists and pools and an empty scene stack. The program
// makes them once after its start-up; the demonstration recorder makes them
// for each of its recordings. app::Finalize frees them.
#pragma once

class Game;

namespace app {

void MakeSessionObjects(Game& game);

}  // namespace app
