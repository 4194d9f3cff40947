// One demonstration recorded live: the game started on the engine module and
// pack of a working directory, the stage pushed as the title will play it
// (TYPE-A, a fresh start record, the demo flag on, MILD off) but live, the
// keys of an input script held, and the run saved with the replay code.
//
// The recording stops where the title's playback will stop: after the
// stage's demonstration end frame (DemoEndFrame), or earlier when the stage
// leaves by itself (the player died or the stage cleared). The file holds
// that stage's words only, as many as were played, and the other stage slots
// empty; its header has a fixed date, so one input gives one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demorec {

struct DemoRecording {
  int32_t frames = 0;       // the words recorded: the stage frames played
  int32_t titleFrames = 0;  // the words the title's playback reads at most
  bool stageLeft = false;   // the stage left before the title's end (death or clear)
  int32_t lives = 0;        // the player's lives at the end
  int64_t score = 0;
  std::vector<int32_t> deaths;   // the stage frames in which a life was lost
  std::vector<uint64_t> hashes;  // the play state's hash after each stage frame
};

// Records stage `stage` in `workDir` (which holds Selene.so and stg0.spb and
// becomes the working directory) with the keys of `keysFile` (QV_INPUT_SCRIPT
// lines whose frame 0 is the stage's first frame; a '#' anywhere starts a
// comment), and saves the replay file `outFile`. `stage`
// is one the title demonstrates (DemoEndFrame above 0). The frames listed in
// QV_CAPTURE_FRAMES (the engine's count: stage frame + 1) are captured to
// `captureDir` when it is not empty. Null, with `*error` set, when the game
// does not start or the file cannot be written.
std::optional<DemoRecording> RecordDemo(int32_t stage, const std::string& workDir,
                                        const std::string& keysFile, const std::string& outFile,
                                        const std::string& captureDir, std::string* error);

}  // namespace demorec
