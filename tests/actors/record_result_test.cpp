// The player's run handed to Game::RecordResult.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "actors/player.h"
#include "actors/record_result.h"
#include "core/game.h"
#include "core/replay.h"
#include "platform/files.h"
#include "record_files.h"

namespace {

// A Player the test can construct, with Fire overridden to do nothing; RecordPlayerResult reads
// its score, result state, secret and variant.
class RunPlayer final : public Player {
 public:
  void Fire() override {}
};

}  // namespace

TEST_F(RecordFiles, RecordResultEntersThePlayersRunAndSavesItsReplay) {
  // The replay is saved under replay/, where the test later looks for replay_*.dat.
  std::filesystem::create_directory("replay");
  Replay replay;
  game.replayData = &replay;
  auto player = std::make_shared<RunPlayer>();
  player->score = 4321;
  player->resultstate = 17;  // the extra stage's result
  player->secret = 3;
  player->playerVariant = 1;
  game.player = player;
  game.settings.mild = 1;

  RecordPlayerResult(game);
  // game.replayData points at the local replay, so both links are dropped before the checks run
  // and the locals go out of scope.
  game.player.reset();
  game.replayData = nullptr;

  ASSERT_EQ(game.rankingTables[kTableEx].size(), 1u);
  const HiscoreEntry& entry = game.rankingTables[kTableEx][0];
  EXPECT_EQ(entry.score, 4321);
  EXPECT_EQ(entry.resultState, 17);
  EXPECT_EQ(entry.secret, 3);
  EXPECT_EQ(entry.playerType, 1);
  // The saved hiscore.dat has a fixed size of 1448 bytes.
  EXPECT_EQ(Read("hiscore.dat").size(), 1448u);
  const std::vector<std::string> replays = platform::ListFiles("replay/replay_*.dat");
  ASSERT_EQ(replays.size(), 1u);
  Replay saved;
  // ListFiles gives bare names, so the directory is joined back on before loading.
  ASSERT_TRUE(saved.Load("replay/" + replays[0]));
  EXPECT_EQ(saved.header.score, 4321);
  EXPECT_EQ(saved.header.resultState, 17);
  EXPECT_EQ(saved.header.playerType, 1);
  EXPECT_EQ(saved.header.mild, 1);
}
