// The test hook QV_STATE_HASH=FILE, made anew for each run. Three kinds of
// line, in the order they happen:
//   FRAME HASH    after every stage frame: the stage scene's frame count and
//                 the play state's hash in hexadecimal;
//   scenes ID...  whenever the scene stack changed over a frame (and once at
//                 the start): the ids on the stack, bottom first;
//   end STAGE FRAMES SCORE LIVES SECRET RESULTSTATE MILD STATE DRAWS
//                 when a stage ends by its route, the end of a demonstration
//                 or a game over: the stage id, its frame count, the player's
//                 score, lives, secrets and area, the MILD setting, and the
//                 generator's state (hexadecimal) and draws since the stage
//                 started.
#pragma once

class SceneList;

namespace app {

// Opens the file named by QV_STATE_HASH, if set, and starts logging; a file
// that cannot be made is reported on standard error and nothing is logged.
void StartStateHashLog();
// Logs the stack when it differs from the one last logged (other scenes,
// even with the same ids); nothing while not logging. The frame loop calls
// it after every frame.
void LogSceneStack(const SceneList& scenes);
// Stops logging and closes the file.
void StopStateHashLog();

}  // namespace app
