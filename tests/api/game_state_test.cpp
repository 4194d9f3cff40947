// The state Game shares with the stage and the scripts: the ratio cap,
// roofs, the choice of player, clearing the actors, continue credits, the
// MILD backup, stage counters and ranking scores.
#include "actor_fixture.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "actors/push_actor.h"
#include "actors/roofs.h"

#include <cstring>

namespace {

class GameStateTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    g.roofs.clear();
    g.scorePopups.clear();
    // A 10 x 10 hit box whose centre lies 2 px right of the actor.
    AnimationInfo boxed = MakeAnim(0, 16, 16, 1, 1, true);
    boxed.collisions.push_back({2, 0, 10, 10});
    AnimationSetting::Instance().Register(3500, boxed);
    AnimationSetting::Instance().Register(3501, MakeAnim(0, 16, 16, 1, 1, true));
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.roofs.clear();
    g.scorePopups.clear();
    g.achievements.reset();
    g.settings = GameSettings();
    g.exMildBackup = -1;
    g.continueCredits = 1;
    for (auto& t : g.rankingTables) t.clear();
    ActorTest::TearDown();
  }
  static HiscoreEntry Entry(int64_t score, int32_t year) {
    HiscoreEntry e;
    e.score = score;
    e.year = year;
    return e;
  }
};

TEST_F(GameStateTest, RatioSetterCapsAt64WithoutLowerBound) {
  const struct {
    int32_t set, stored;
  } cases[] = {{100, 64}, {65, 64}, {64, 64}, {63, 63}, {1, 1}, {0, 0}, {-5, -5}};
  for (const auto& c : cases) {
    Game::Instance().SetRatio(c.set);
    EXPECT_EQ(Game::Instance().ratio, c.stored) << c.set;
  }
  Game::Instance().SetRatio(1);
}

TEST_F(GameStateTest, RoofsOverlapStrictlyAndMoveWithTheirOwner) {
  Game& g = Game::Instance();
  ActorList& list = *g.enemyList;
  // The actor's box spans x 97..107 and y 95..105.
  auto actor = SpawnBullet(list, 0, 3500, 100, 100, 0, 0);
  auto owner = SpawnBullet(list, 0, 3501, 50, 50, 0, 0);
  const struct {
    float x, y, w, h;
    bool in;
  } cases[] = {
      {62, 50, 10, 10, false},     // left edge of the roof on the actor's right edge
      {61.75f, 50, 10, 10, true},  // a quarter pixel into it
      {42, 50, 10, 10, false},     // right edge on the actor's left edge
      {42.25f, 50, 10, 10, true}, {52, 40, 10, 10, false},  // bottom edge on the actor's top edge
      {52, 40.5f, 10, 10, true},  {52, 60, 10, 10, false},  // top edge on the actor's bottom edge
      {52, 59.5f, 10, 10, true},  {52, 50, 1, 1, true},     // inside
      {52, 50, 100, 100, true},                             // around
  };
  for (const auto& c : cases) {
    g.roofs.clear();
    g.AddRoof(c.x, c.y, c.w, c.h, owner.get());
    EXPECT_EQ(IsInRoof(g, actor.get()), c.in) << c.x << "," << c.y << " " << c.w;
  }
  // The last roof covers the actor; it follows its owner.
  owner->x = -10.0f;
  EXPECT_FALSE(IsInRoof(g, actor.get()));
  owner->x = 50.0f;
  EXPECT_TRUE(IsInRoof(g, actor.get()));
  // The hit box is taken unscaled.
  actor->scale = 20.0f;
  actor->x = 200.0f;
  EXPECT_FALSE(IsInRoof(g, actor.get()));
}

TEST_F(GameStateTest, DeadOwnersRoofsAreIgnoredAndThenRemoved) {
  Game& g = Game::Instance();
  ActorList& list = *g.enemyList;
  auto actor = SpawnBullet(list, 0, 3500, 100, 100, 0, 0);
  auto first = SpawnBullet(list, 0, 3501, 100, 100, 0, 0);
  auto second = SpawnBullet(list, 0, 3501, 100, 100, 0, 0);
  g.AddRoof(0, 0, 4, 4, first.get());
  g.AddRoof(500, 0, 4, 4, second.get());  // far away
  EXPECT_TRUE(IsInRoof(g, actor.get()));
  first->isdead = true;
  ASSERT_EQ(g.roofs.size(), 2u);
  EXPECT_FALSE(IsInRoof(g, actor.get()));  // before RemoveDeadRoofs
  RemoveDeadRoofs(g);
  ASSERT_EQ(g.roofs.size(), 1u);
  EXPECT_EQ(g.roofs.front().owner, second.get());
}

TEST_F(GameStateTest, NilArgumentsAndActorsWithoutHitBoxesNeverCount) {
  Game& g = Game::Instance();
  ActorList& list = *g.enemyList;
  auto plain = SpawnBullet(list, 0, 3501, 100, 100, 0, 0);
  auto owner = SpawnBullet(list, 0, 3501, 100, 100, 0, 0);
  g.AddRoof(0, 0, 1000, 1000, nullptr);
  EXPECT_TRUE(g.roofs.empty());
  g.AddRoof(0, 0, 1000, 1000, owner.get());
  EXPECT_FALSE(IsInRoof(g, nullptr));
  EXPECT_FALSE(IsInRoof(g, plain.get()));  // no hit box
}

TEST_F(GameStateTest, SelectPlayerKillsTheOldOneAndSharesTheNewOneWithLua) {
  Game& g = Game::Instance();
  Run("deaths = 0");
  SelectPlayer(g, 0);
  ASSERT_NE(dynamic_cast<PlayerOA*>(g.player.get()), nullptr);
  Run("player.life = 4; player.funcDead = function(b) deaths = deaths + 1 end");
  EXPECT_EQ(g.player->life, 4);  // the global is the same object
  const std::shared_ptr<Player> old = g.player;

  for (int32_t flag : {1, 7, -1}) {
    SelectPlayer(g, flag);
    EXPECT_NE(dynamic_cast<PlayerOB*>(g.player.get()), nullptr) << flag;
  }
  EXPECT_TRUE(old->isdead);
  Run("assert(deaths == 1, deaths)");  // only the first player had a funcDead
  Run("player.bomb = 77");
  EXPECT_EQ(g.player->bomb, 77);
  SelectPlayer(g, 0);
  EXPECT_NE(dynamic_cast<PlayerOA*>(g.player.get()), nullptr);
  Run("player = nil; collectgarbage()");
}

// A replaced player lives on only as long as a Lua value holds it: the actors
// and roofs linked to it let go of it first, so none reads it once freed.
TEST_F(GameStateTest, ReplacedPlayerLeavesNoLinkToItBehind) {
  Game& g = Game::Instance();
  SelectPlayer(g, 0);
  Player* old = g.player.get();
  old->x = 40.0f;
  auto child = SpawnBullet(*g.enemyList, 300, 3500, 0, 0, 0, 0);
  auto holder = SpawnBullet(*g.enemyList, 300, -1, 0, 0, 0, 0);
  PushActor(L, child.get());
  lua_setglobal(L, "b");
  Run("b.parent = player; b.syncParentPos = 1; b.relx = 5; b = nil");
  EXPECT_EQ(child->parent, old);
  holder->SetChild(old);
  holder->hitters.push_back(old);
  g.AddRoof(0.0f, 0.0f, 100.0f, 100.0f, old);
  g.AddRoof(200.0f, 200.0f, 1.0f, 1.0f, holder.get());

  SelectPlayer(g, 1);
  Run("collectgarbage()");  // the old `player` was the old player's last owner
  // What reads the links (under the sanitizer, a read of the freed player fails).
  child->Update();
  holder->Update();
  EXPECT_EQ(child->x, 0.0f);  // no parent to follow
  EXPECT_FALSE(IsInRoof(g, child.get()));
  RemoveDeadRoofs(g);
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_TRUE(holder->children.empty());
  EXPECT_TRUE(holder->hitters.empty());
  ASSERT_EQ(g.roofs.size(), 1u);
  EXPECT_EQ(g.roofs.front().owner, holder.get());
}

TEST_F(GameStateTest, ClearActorsEmptiesEveryListAndQueue) {
  Game& g = Game::Instance();
  Run(R"(function idle(b) while not coroutine.yield(0) do end return 1 end)");
  SpawnScriptBullet(*g.enemyBulletList, 0, 3501, "idle", 1, 1, 0, 0);
  SpawnBullet(*g.enemyList, 0, 3501, 1, 1, 0, 0);
  SpawnItem(*g.itemList, 0, 3501, 1, 1, 0, 0);
  SpawnBullet(*g.effectList, 0, 3501, 1, 1, 0, 0);
  SpawnShot(*g.shotList, 3501, 1, 1, 0, 0);
  SpawnBomb(*g.bombList, BULLET_BOMB);
  g.optionList->push_back(CreateActorOfKind(POOL_OPTION));
  g.AddRoof(0, 0, 1, 1, g.enemyList->front().get());
  g.scorePopups.push_back(ScorePopupRequest{2, 0, 0, 270, 0, BULLET_EFFECT_RATIOTEXT});
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize - 1);

  ClearActors(g);
  EXPECT_TRUE(g.scorePopups.empty());
  EXPECT_TRUE(g.roofs.empty());
  for (ActorList* l : {g.enemyBulletList, g.enemyList, g.itemList, g.effectList, g.shotList,
                       g.optionList, g.bombList}) {
    EXPECT_TRUE(l->empty());
  }
  const ActorPools& p = ActorPools::Instance();
  for (int32_t index :
       {p.bullets.index(), p.items.index(), p.shots.index(), p.bombs.index(), p.options.index()}) {
    EXPECT_EQ(index, -1);
  }
}

TEST_F(GameStateTest, ContinueCreditsFromUnlockedPoints) {
  Game& g = Game::Instance();
  const struct {
    int32_t unlocked, result, credits;
  } cases[] = {{0, 0, 1},  {14, 0, 1},  {15, 1, 1},   {29, 1, 1},
               {30, 2, 2}, {149, 9, 9}, {150, 10, 10}};
  for (const auto& c : cases) {
    g.achievements = std::make_shared<Achievement>();
    auto& e = g.achievements->entries;
    e[0].points = c.unlocked;
    e[0].state = c.unlocked > 0 ? 2 : 0;  // any state but 0 is unlocked
    e[1].points = 50;                     // locked: does not count
    EXPECT_EQ(g.UpdateContinueCredits(), c.result) << c.unlocked;
    EXPECT_EQ(g.continueCredits, c.credits) << c.unlocked;
  }
  g.achievements.reset();
  EXPECT_EQ(g.UpdateContinueCredits(), 0);
  EXPECT_EQ(g.continueCredits, 1);
}

TEST_F(GameStateTest, MildBackupIsRestoredOnlyWhenItWasOn) {
  Game& g = Game::Instance();
  const struct {
    int32_t backup, mild, after;
  } cases[] = {{-1, 0, 0}, {-1, 1, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    g.exMildBackup = c.backup;
    g.settings.mild = c.mild;
    g.RestoreMild();
    EXPECT_EQ(g.settings.mild, c.after) << c.backup << "," << c.mild;
    EXPECT_EQ(g.exMildBackup, -1);
  }
}

TEST_F(GameStateTest, StageCountersClearOnlyTheMisses) {
  Game& g = Game::Instance();
  for (int i = 0; i < 7; ++i) {
    g.stageMisses[i] = i + 1;
    g.stageBombed[i] = g.stageAttacked[i] = true;
  }
  g.ClearStageCounters();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(g.stageMisses[i], 0);
    EXPECT_TRUE(g.stageBombed[i]);
    EXPECT_TRUE(g.stageAttacked[i]);
    g.stageBombed[i] = g.stageAttacked[i] = false;
  }
}

TEST_F(GameStateTest, RankingScoresInOrderWithOlderEqualScoresFirst) {
  Game& g = Game::Instance();
  for (int i = 0; i < 10; ++i) g.InsertHiscore(0, Entry(0, 0));
  g.InsertHiscore(0, Entry(500, 1));
  g.InsertHiscore(0, Entry(900, 2));
  g.InsertHiscore(0, Entry(500, 3));
  g.InsertHiscore(3, Entry(1, 4));  // no such table
  ASSERT_EQ(g.rankingTables[0].size(), 13u);
  EXPECT_EQ(g.GetRankingScore(0, 0), 900);
  EXPECT_EQ(g.rankingTables[0][1].year, 1);
  EXPECT_EQ(g.rankingTables[0][2].year, 3);
  EXPECT_EQ(g.GetRankingScore(0, 3), 0);
  EXPECT_EQ(g.GetRankingScore(0, 13), 0);
  EXPECT_EQ(g.GetRankingScore(0, -1), 0);
  EXPECT_EQ(g.GetRankingScore(3, 0), 0);
  EXPECT_EQ(g.GetRankingScore(-1, 0), 0);

  g.settings.mild = 1;
  g.InsertHiscoreForMode(Entry(40, 5));
  g.settings.mild = 0;
  g.InsertHiscoreForMode(Entry(30, 6));
  EXPECT_EQ(g.GetRankingScore(1, 0), 40);
  EXPECT_EQ(g.rankingTables[1].size(), 1u);
  EXPECT_EQ(g.rankingTables[0][3].score, 30);
  // Ten entries in a table: index 10 is past the end.
  g.rankingTables[2].assign(10, Entry(7, 0));
  EXPECT_EQ(g.GetRankingScore(2, 9), 7);
  EXPECT_EQ(g.GetRankingScore(2, 10), 0);
}

}  // namespace
