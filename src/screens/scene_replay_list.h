// The replay list: the files "replay_*" (prefix in any case) of the directory
// "replay", sorted by name, sixteen to a page, each row showing the score
// name, score, player type, area and date of its header. A file that does not
// load is a disabled row reading "DAMAGED REPLAY", and so is one of a version
// too old to play back. Decide on a row plays that replay in the stage scene
// with the player type and MILD it was recorded with; QUIT returns to the
// title. The title replaces itself by this screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/menu.h"
#include "core/replay_header.h"
#include "core/scene.h"
#include "screens/record_rows.h"

inline constexpr int32_t kReplayListPageRows = 16;
// Menu ids of the rows after the replays.
inline constexpr int32_t kReplayListSeparatorId = 1024;
inline constexpr int32_t kReplayListQuitId = 1025;

// "replay/" followed by `fileName`.
std::string MakeReplayPath(const std::string& fileName);
// The names of the replay files in directory `dir`: entries that are not
// directories whose names begin with "replay_" in any case, sorted by name.
std::vector<std::string> ListReplayFiles(const std::string& dir);

class SceneSelectReplay : public Scene {
 public:
  // Lists the replay files, loads the first page and sets the controller's
  // key repeat to 20 frames, then every 2.
  SceneSelectReplay();

  // Up and down move the cursor (wrapping), left and right change the page
  // (each reloads it, cursor on the first row), decide plays a replay or
  // asks for the title. A decide in the frame of a page change is ignored.
  void Update() override;
  void PostUpdate() override { ++frame; }
  void Render() override;
  // On SCENE_TITLE: pops this screen and pushes a new title. On
  // SCENE_REPLAY: when the chosen file loads, selects its player, puts the
  // player's MILD aside for the replay's (off for an EX run), clears the run
  // counters and replaces this screen by the stage scene replaying it;
  // otherwise the page is reloaded and browsing goes on. Key repeat is turned
  // off on leaving. This scene is gone after leaving.
  void NextScene() override;

  // Reads the headers of page `p` and rebuilds the menu.
  void LoadPage(int32_t p);

  std::shared_ptr<Menu> menu;
  std::vector<std::string> fileNames;
  std::vector<ReplayRow> rows;  // the current page's, in item order
  std::string selectedPath;
  int32_t page = 0;
  int32_t pageCount = 1;
};
