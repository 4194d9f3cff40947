// The test hook QV_STATE_HASH=FILE: every stage frame appends the line
// "FRAME HASH" (the stage scene's frame count after the frame and the play
// state's hash in hexadecimal) to FILE, which is made anew for each run.
#pragma once

namespace app {

// Opens the file named by QV_STATE_HASH, if set, and starts logging; a file
// that cannot be made is reported on standard error and nothing is logged.
void StartStateHashLog();
// Stops logging and closes the file.
void StopStateHashLog();

}  // namespace app
