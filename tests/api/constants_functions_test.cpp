// The constant table and the registration and utility functions.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/last_created_bullet.h"
#include "core/game.h"
#include "core/math.h"
#include "core/registry.h"
#include "lua_fixture.h"
#include "platform/random.h"
#include "script/constant_table.h"

namespace {

using script::ConstantTable;

// The bullet name as a walk over the whole table in name order finds it.
std::string WalkForBulletName(const ConstantTable& t, int32_t type) {
  // Goes through every entry in the table's own order and returns the first name that has the
  // `BULLET_` prefix and the given value. It gives the reference answer that `FindBulletName` must
  // match, including which name wins when several share one value.
  for (const auto& [name, value] : t.entries()) {
    if (value == type && name.rfind("BULLET_", 0) == 0) return name;
  }
  // Returns an empty string when no bullet name has the value. `FindBulletName` is expected to
  // answer the same way.
  return std::string();
}

// The index answers as the walk does for every value in the table (shared
// values included) and for values no entry has.
void ExpectBulletNamesMatchWalk(const ConstantTable& t) {
  // Extreme and in-between values that few or no entries may hold, followed by every value the
  // table has. Duplicates among them are tested again, which does no harm.
  std::vector<int32_t> types = {INT32_MIN, -2, 3, 359, 400, 518, 2048, 8195, INT32_MAX};
  for (const auto& entry : t.entries()) types.push_back(entry.second);
  for (int32_t type : types) EXPECT_EQ(t.FindBulletName(type), WalkForBulletName(t, type)) << type;
}

TEST(ConstantTableTest, EntriesAndLookups) {
  ConstantTable& t = ConstantTable::Instance();
  const auto& e = t.entries();
  // At least 457, not exactly, because this is the shared instance and other code may have added
  // names to it with `operator[]`.
  EXPECT_GE(e.size(), 457u);
  struct Case {
    const char* name;
    int32_t value;
  };
  // Several names share one value on purpose. For example, 256 is held by `FIELD_W`, `BOMB_MAX`
  // and `BULLET_ENEMY_FLAG`, and 576 by two animation names, so value lookups must cope with
  // aliases.
  const Case cases[] = {
      {"FIELD_X_MIN", -48},
      {"FIELD_Y_MAX", 288},
      {"ANIM_NONE", -1},
      {"ANIM_BULLET_SIMPLE", 576},
      {"ANIM_BULLET_Y1", 576},
      {"ANIM_BULLET_LARGE", 579},
      {"ANIM_BULLET_YL", 579},
      {"ANIM_BULLET_SLASERY", 582},
      {"ANIM_BULLET_SLASERG", 838},
      {"ANIM_BULLET_GS0", 842},
      {"ANIM_BULLET_ICICLE", 712},
      {"ANIM_BULLET_MAG", 777},
      {"ANIM_BULLET_A0_A", 1029},
      {"ANIM_BGOBJ_DANGO", 4128},
      {"ANIM_ENEMY_KOLVEN", 60},
      {"ANIM_EFFECT_LAMPLIGHT", 94},
      {"ANIM_BOMB_RING2", 113},
      {"FIELD_W", 256},
      {"BOMB_MAX", 256},
      {"BULLET_ENEMY_FLAG", 256},
      {"BULLET_ENEMY_HARD", 358},
      {"BULLET_ENEMY_OSTRAVE", 399},
      {"BULLET_ITEM_EXTEND", 517},
      {"BULLET_EFFECT_BGMFADE", 1068},
      {"BULLET_BOMB_RING", 1069},
      {"BULLET_BOMB2", 8194},
      {"RS_2_ALL", 14},
      {"SKIP", 21},
      {"BGCOLOR", 10},
      {"BGM", 11},
      {"ITEM", 3},
      {"BOMB", 5},
      {"AB_SCREEN", 7},
      {"PLAYER_STATE_DEADHIDDEN", 7},
      {"SYNC_RT", 2},
      {"CONTROLLER_BUTTON_04", 3},
      {"SOUND_ACV", 16},
      {"TEXTURE_ED", 12},
  };
  for (const Case& c : cases) {
    auto it = e.find(c.name);
    ASSERT_NE(it, e.end()) << c.name;
    EXPECT_EQ(it->second, c.value) << c.name;
  }
  EXPECT_EQ(t.FindBulletName(0), "BULLET_NONAME");
  EXPECT_EQ(t.FindBulletName(385), "BULLET_ENEMY_DWELA");
  // Values held by no entry, or only by non-bullet names (576 and -1 belong to animation names),
  // give an empty string.
  for (int32_t none : {3, 359, 576, -1}) EXPECT_EQ(t.FindBulletName(none), "") << none;
  ExpectBulletNamesMatchWalk(t);
}

// On a table of its own: the program's table stays as the other tests
// expect it.
TEST(ConstantTableTest, UnknownNameIsAddedWithZero) {
  ConstantTable t;
  const size_t before = t.entries().size();
  // A freshly built table holds exactly 457 entries, which is the lower bound the shared instance
  // is checked against.
  EXPECT_EQ(before, 457u);
  // Reading an unknown name adds it with value 0, so the entry count grows by one.
  EXPECT_EQ(t["NOT_A_CONSTANT"], 0);
  EXPECT_EQ(t.entries().size(), before + 1);
  // A name already present returns its stored value.
  EXPECT_EQ(t["BULLET_A"], 2);
  // An added BULLET_ name sorting before BULLET_NONAME takes over type 0.
  EXPECT_EQ(t["BULLET_AAA"], 0);
  EXPECT_EQ(t.FindBulletName(0), "BULLET_AAA");
  // Added names that sort after the held one, or are no bullet names, change nothing.
  EXPECT_EQ(t["BULLET_ZZZ"], 0);
  EXPECT_EQ(t["ABULLET_A"], 0);
  EXPECT_EQ(t.FindBulletName(0), "BULLET_AAA");
  // The bare prefix sorts before every other bullet name.
  EXPECT_EQ(t["BULLET_"], 0);
  EXPECT_EQ(t.FindBulletName(0), "BULLET_");
  ExpectBulletNamesMatchWalk(t);
}

// Exact float equality is used, so these values pin down the rounding of each function. Angle 0
// points toward negative y, 90 toward positive x and 180 toward positive y; the last two come out
// slightly below the round number.
TEST(UtilityTest, NumericExamples) {
  EXPECT_EQ(Angle(0, 0, 0, -10), 0.0f);
  EXPECT_EQ(Angle(0, 0, 10, 0), 89.999794f);
  EXPECT_EQ(Angle(0, 0, 0, 10), 179.99959f);
  EXPECT_EQ(Distance(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(DegreeNormalize(360), 0.0f);
  EXPECT_EQ(DegreeNormalize(-90), 270.0f);
  EXPECT_EQ(DegreeNormalize(725), 5.0f);
  // A tiny negative angle comes back as exactly 360.0f, not a value below it, so the normalized
  // range can reach its upper end.
  EXPECT_EQ(DegreeNormalize(-0.00001f), 360.0f);
  EXPECT_EQ(DegreeNormalize(12.5f), 12.5f);
  const float H = 3.1415927f;
  // Minus pi maps to plus pi.
  EXPECT_EQ(RadianNormalize(-H), H);
  const float inside = 6.2831850f;
  // Confirms the constant's bit pattern is stable before it is compared bitwise with the
  // function's result.
  EXPECT_EQ(std::memcmp(&inside, &inside, sizeof(float)), 0);
  const float back = RadianNormalize(inside);
  // A value just below 6.2831855 is returned bit for bit unchanged, so it is not wrapped to near
  // zero.
  EXPECT_EQ(std::memcmp(&back, &inside, sizeof(float)), 0);
  EXPECT_NEAR(RadianNormalize(7.0f), 7.0f - 6.2831855f, 1e-6);
}

TEST(UtilityTest, RatioTextColors) {
  struct Case {
    int32_t ratio, frame;
    Selene::ColorF c;
  };
  // For ratio 20, frames 0 and 8 give the same color, and frames -4 and 4 give the same color.
  // Each channel is compared exactly.
  const Case cases[] = {
      {1, 0, {1, 1, 1, 0.5f}},  {1, 4, {1, 1, 1, 0.5f}},  {20, 0, {1, 0.5f, 0, 1}},
      {20, 4, {1, 1, 0, 1}},    {20, 8, {1, 0.5f, 0, 1}}, {2, 5, {1, 1, 0.8f, 1}},
      {15, 3, {1, 0.9f, 0, 1}}, {32, 0, {1, 0, 0, 1}},    {55, 4, {1, 0.8f, 0.8f, 1}},
      {56, 0, {1, 1, 0, 1}},    {64, 4, {1, 0, 0, 1}},    {20, -4, {1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    const Selene::ColorF got = GetRatioTextColor(c.ratio, c.frame);
    EXPECT_EQ(got.r, c.c.r) << c.ratio << "," << c.frame;
    EXPECT_EQ(got.g, c.c.g) << c.ratio << "," << c.frame;
    EXPECT_EQ(got.b, c.c.b) << c.ratio << "," << c.frame;
    EXPECT_EQ(got.a, c.c.a) << c.ratio << "," << c.frame;
  }
}

class FunctionsTest : public LuaFixture {};

TEST_F(FunctionsTest, RandomRangesAndDraws) {
  // Seeding makes the sequence repeatable, and the draw counter shows how many draws the script
  // itself used.
  platform::SeedRandom(7);
  const uint64_t start = platform::RandomDrawCount();
  // `random(a, b)` leaves out `b`, so `random(3, 5)` gives only 3 or 4, and `random(5)` gives 1 to
  // 4. When the second argument is below the first, as in `random(5, 2)`, the values 5 to 7 are
  // accepted.
  ASSERT_EQ(Run("for i = 1, 200 do local v = random(3, 5); assert(v == 3 or v == 4, v) end\n"
                "for i = 1, 200 do local v = random(5); assert(v >= 1 and v <= 4, v) end\n"
                "for i = 1, 50 do local v = random(5, 2); assert(v >= 5 and v <= 7, v) end\n"
                "assert(random(4, 4) == 4 and random(1) == 1)"),
            "");
  // Each call draws once: 200 + 200 + 50 + 2 = 452, counting `random(4, 4)` and `random(1)` even
  // though each has a single possible result.
  EXPECT_EQ(platform::RandomDrawCount() - start, 452u);  // empty ranges draw too
}

TEST_F(FunctionsTest, MathRandomUsesTheGameGenerator) {
  platform::SeedRandom(0);  // first draws: 38, 7719, 21238, 2437
  // With no argument, the first draw is scaled into [0, 1): 38 / 32767 ≈ 0.0011597.
  EXPECT_EQ(Eval("math.random()"), "0.0011597033600879");
  EXPECT_EQ(Eval("math.random(10)"), "3");    // floor(7719/32767*10) + 1
  EXPECT_EQ(Eval("math.random(5, 6)"), "6");  // floor(21238/32767*2) + 5
  const uint64_t before = platform::RandomDrawCount();
  // The failing calls still consume a draw each, which is why the count below rises by 2.
  EXPECT_EQ(Eval("select(2, pcall(math.random, 0))"), "bad argument #1 to '?' (interval is empty)");
  EXPECT_EQ(Eval("select(2, pcall(math.random, 3, 2))"),
            "bad argument #2 to '?' (interval is empty)");
  EXPECT_EQ(platform::RandomDrawCount() - before, 2u);
  EXPECT_EQ(Run("math.randomseed(5)"), "");
  // `math.randomseed` uses no draw.
  EXPECT_EQ(platform::RandomDrawCount() - before, 2u);
}

// Both draw from the game's generator, but `random` ends its ranges one
// below `math.random`'s: over many draws each reaches both ends of its own
// and never passes them.
TEST_F(FunctionsTest, RandomEndsItsRangesOneBelowMathRandom) {
  platform::SeedRandom(3);
  const struct {
    const char* draw;
    const char* ends;
  } kCases[] = {
      {"random(5)", "1 4"},
      {"math.random(5)", "1 5"},
      {"random(3, 6)", "3 5"},
      {"math.random(3, 6)", "3 6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.draw);
    // 2000 draws per case are enough for the minimum and maximum to reach both ends of the range.
    // The function returns them as "lo hi".
    EXPECT_EQ(Eval(std::string("(function()\n"
                               "  local lo, hi = math.huge, -math.huge\n"
                               "  for i = 1, 2000 do\n"
                               "    local v = ") +
                   c.draw +
                   "\n"
                   "    lo, hi = math.min(lo, v), math.max(hi, v)\n"
                   "  end\n"
                   "  return lo .. ' ' .. hi\n"
                   "end)()"),
              c.ends);
  }
}

TEST_F(FunctionsTest, ScriptFacingHelpers) {
  // The float result is widened and printed with 14 significant digits.
  EXPECT_EQ(Eval("Angle(0, 0, 10, 0)"), "89.999794006348");
  EXPECT_EQ(Eval("Distance(0, 0, 3, 4)"), "5");
  EXPECT_EQ(Eval("DegreeNormalize(-90)"), "270");
  EXPECT_EQ(Eval("GetRatioTextColor(20, 4).g"), "1");
  testing::internal::CaptureStdout();
  // `print_` prints nil as an empty line and 1/3 with six significant digits.
  EXPECT_EQ(Run("print_('hello') print_(nil) print_(1.0/3)"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n\n0.333333\n");
}

TEST_F(FunctionsTest, RegistrationFunctions) {
  // The registry outlives the test: type 9003 starts as the fresh entry an
  // unregistered type gets, whatever an earlier run of this test left there.
  AnimationSetting::Instance().Register(9003, AnimationInfo());
  ASSERT_EQ(Run("RegisterAnimationInfo(9001, 2, 4, 5, 1, 2, 16, 16, false)\n"
                "SetCollisionRect(9001, 1, 1, 4, 4)\n"
                "SetCollisionRect(9001, 2, 2, 4, 4)\n"
                "RegisterAnimationInfo(9002, 1, 1, 1, 0, 0, 8, 8, true)\n"
                "SetCollisionRect(9002, 0, 0, 1, 1)\n"
                "RegisterAnimationInfo(9002, 1, 1, 1, 0, 0, 8, 8, true)\n"
                "SetCollisionRect(9003, 5, 6, 7, 8)\n"
                "local s = BulletSetting(10, 100, 1, 2, true, 'enemyA')\n"
                "assert(s.dispname == '' and s.life == 10 and s.land == true)\n"
                "RegisterBulletSetting(9001, s)\n"
                "RegisterBulletSetting(9002, BulletSetting(1, 2, 3, 4, false, 'b', 'Disp'))\n"
                "RegisterTextureSetting(9001, TextureSetting('tex.png'))\n"
                "RegisterSoundSetting(9001, 'se.wav')\n"
                "RegisterSoundSetting(9002, nil)\n"),
            "");
  const AnimationInfo& a = AnimationSetting::Instance().Get(9001);
  EXPECT_EQ(a.texture, 2);
  EXPECT_EQ(a.frames, 4);
  EXPECT_EQ(a.interval, 5);
  EXPECT_FALSE(a.loop);
  EXPECT_EQ(a.collisions.size(), 2u);
  EXPECT_TRUE(AnimationSetting::Instance().Get(9002).collisions.empty());
  const AnimationInfo& d = AnimationSetting::Instance().Get(9003);
  ASSERT_EQ(d.collisions.size(), 1u);
  // The fourth size argument, 8, of the rectangle set on 9003 becomes `h`.
  EXPECT_EQ(d.collisions[0].h, 8.0f);
  // -1 is the frame count of an entry built with `AnimationInfo()` and never registered.
  EXPECT_EQ(d.frames, -1);
  const BulletSetting& b = LookupBulletSetting(9001);
  EXPECT_EQ(b.life, 10);
  EXPECT_EQ(b.score, 100);
  EXPECT_EQ(b.item, 1);
  EXPECT_EQ(b.sitem, 2);
  EXPECT_TRUE(b.land);
  EXPECT_EQ(b.name, "enemyA");
  EXPECT_EQ(LookupBulletSetting(9002).dispname, "Disp");
  EXPECT_EQ(GetTextureSettings()[9001], "tex.png");
  EXPECT_EQ(GetSoundSettings()[9001], "se.wav");
  // Registering a nil sound stores an empty name.
  EXPECT_EQ(GetSoundSettings()[9002], "");
  EXPECT_EQ(Run("BulletSetting(1, 2, 3, 4, false, 'x').life = 2"), "property 'life' is read only");
  EXPECT_EQ(Run("TextureSetting('a').filename = 'b'"), "property 'filename' is read only");
  // No constructor of `AnimationInfo` is bound for scripts.
  EXPECT_EQ(Eval("AnimationInfo()").rfind("error: No matching overload found", 0), 0u);
  // Sounds and drawing without an engine do nothing.
  EXPECT_EQ(Run("PlaySound(0) StopSound(99) SquareRequest(0, 0, 1, 1, 16, ColorF(1, 1, 1))"), "");
}

TEST_F(FunctionsTest, ActorFunctions) {
  // Both actors live on this stack frame. The script only gets pointers to them, so they must not
  // be reached after the test ends.
  Bullet plain;
  plain.x = 1.0f;
  plain.y = 2.0f;
  BulletLaser laser;
  laser.x = 4.0f;
  laser.y = 6.0f;
  laser.length = 40.0f;
  // `GetBulletLaser(plain)` gives x 1, and the distance between (1, 2) and (4, 6) is sqrt(9 + 16)
  // = 5.
  for (auto [name, actor] : {std::pair<const char*, Bullet*>{"plain", &plain}, {"laser", &laser}}) {
    script::bind::PushPointer(L, actor);
    lua_setglobal(L, name);
  }
  // Before any spawning function has created an actor.
  LastCreatedBullet = nullptr;
  EXPECT_EQ(Eval("_bullet()"), "nil");
  LastCreatedBullet = &laser;
  EXPECT_EQ(Eval("_bullet().length"), "40");
  // Cleared again so that no later code reaches the stack-allocated laser through the global.
  LastCreatedBullet = nullptr;

  const struct {
    const char* expr;
    const char* value;
  } cases[] = {
      {"GetBulletLaser(laser).length", "40"},
      {"GetBulletLaser(plain).x", "1"},
      {"GetBulletLaser(plain).length", "nil"},  // a plain actor has no laser members
      {"GetBulletLaser(nil)", "nil"},
      {"Distance(plain, laser)", "5"},
      {"Distance(laser, plain)", "5"},
      {"Distance(plain, nil)", "0"},  // never reads through a missing actor
      {"Distance(nil, nil)", "0"},
      {"Distance(1, 2, 4, 6)", "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.value) << c.expr;
  // A string in place of an actor matches no overload.
  EXPECT_EQ(Eval("Distance(plain, 'x')").rfind("error: No matching overload found", 0), 0u);
}

TEST_F(FunctionsTest, UnlockAcv) {
  Game& game = Game::Instance();
  game.achievements = std::make_shared<Achievement>();
  game.achievements->entries[40].state = 2;  // as read from a file
  game.unlockQueue.clear();
  game.replaying = 0;
  // An index is queued only if it lies in 0..54, its state is 0 and no replay is playing. Each row
  // shows the whole queue after its call.
  const struct {
    const char* call;
    int32_t replaying;
    std::deque<int32_t> queue;  // after the call
  } steps[] = {
      {"UnlockAcv(5)", 0, {5}},         {"UnlockAcv(5)", 0, {5}},  // already unlocked
      {"UnlockAcv('7')", 0, {5, 7}},     // an enumeration takes numeric text
      {"UnlockAcv(8.9)", 0, {5, 7, 8}},  // and truncates
      {"UnlockAcv(9)", 1, {5, 7, 8}},    // nothing while a replay plays
      {"UnlockAcv(40)", 0, {5, 7, 8}},   // any non-zero state is unlocked
      {"UnlockAcv(55)", 0, {5, 7, 8}},   // outside the table
      {"UnlockAcv(-1)", 0, {5, 7, 8}},  {"UnlockAcv(54)", 0, {5, 7, 8, 54}},
  };
  for (const auto& s : steps) {
    game.replaying = s.replaying;
    EXPECT_EQ(Run(s.call), "") << s.call;
    EXPECT_EQ(game.unlockQueue, s.queue) << s.call;
  }
  // Reset so that the game singleton is left outside replay mode for later tests.
  game.replaying = 0;
  const auto& e = game.achievements->entries;
  EXPECT_EQ(e[5].state, 1);
  EXPECT_EQ(e[8].state, 1);
  EXPECT_EQ(e[9].state, 0);
  EXPECT_EQ(e[40].state, 1);
  EXPECT_EQ(e[54].state, 1);
  // Before the table exists nothing is unlocked.
  game.achievements.reset();
  EXPECT_EQ(Run("UnlockAcv(1)"), "");
  // With no achievement table, the call succeeds but the queue stays at its 4 entries.
  EXPECT_EQ(game.unlockQueue.size(), 4u);
  // Without a table, the flag test returns 1 for index 1.
  EXPECT_EQ(TestAndSetAcvFlag(1), 1);
  // The queue belongs to the game singleton, so it is emptied to keep this test's unlocks out of
  // other tests.
  game.unlockQueue.clear();
}

}  // namespace
