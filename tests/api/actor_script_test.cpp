// Update scripts as coroutines: protocol, chaining, death rules, failures.
#include "actor_fixture.h"
#include "actors/player_select.h"
#include "actors/push_actor.h"

#include "actors/actor_call.h"
#include "actors/player.h"
#include "script/heap.h"

namespace {

using ActorScriptTest = ActorTest;

TEST_F(ActorScriptTest, ProtocolFirstResumeYieldsAndFinish) {
  Run(R"(
    log = {}
    function counter(b)
      log[#log + 1] = "start"
      local r = coroutine.yield(1)  -- ignored: the first yield never finishes
      for i = 1, 3 do
        log[#log + 1] = tostring(r)
        b.x = b.x + 1
        r = coroutine.yield(0)
      end
      return 1
    end)");
  auto a = SpawnScripted("counter");
  ASSERT_TRUE(a && a->updateScript);
  EXPECT_EQ(a->tag, "counter");
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize - 1);
  for (int f = 0; f < 4; ++f) a->StepScript();
  EXPECT_EQ(a->x, 103.0f);
  EXPECT_FALSE(a->updateScript->finished());
  a->StepScript();
  EXPECT_TRUE(a->updateScript->finished());
  a->StepScript();  // released the frame after it ended
  EXPECT_FALSE(a->updateScript);
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
  Run("assert(table.concat(log, ',') == 'start,false,false,false', table.concat(log, ','))");
}

TEST_F(ActorScriptTest, ChainedFunctionFirstRunsTwoFramesLater) {
  Run(R"(
    ran = {}
    function first(b)
      coroutine.yield(0)
      ran[#ran + 1] = "first:" .. b.frame
      b.nextupdate = "tbl.second"
      return 1
    end
    tbl = { second = function(b)
      ran[#ran + 1] = "second:" .. b.frame
      coroutine.yield(0)
      return 1
    end })");
  auto a = SpawnScripted("first");
  for (int f = 0; f < 4; ++f) Frame(*a);
  // first ends in frame 1 (k), is released in 2, second first runs in 3.
  Run("assert(table.concat(ran, ',') == 'first:1,second:3', table.concat(ran, ','))");
  EXPECT_EQ(a->tag, "tbl.second");
  EXPECT_TRUE(a->nextupdate.empty());
}

TEST_F(ActorScriptTest, OwnIsdeadGivesOneDeadOtherScriptsNone) {
  Run(R"(
    deaths = 0
    function suicide(b)
      coroutine.yield(0)
      b.isdead = true
      local dead = coroutine.yield(0)
      assert(dead == true)
      return 1
    end
    victim = nil
    function killer(b)
      coroutine.yield(0)
      victim.isdead = true
      coroutine.yield(0)
      return 1
    end
    function idle(b) while not coroutine.yield(0) do end return 1 end
    countDeath = function(b) deaths = deaths + 1 end)");
  auto self = SpawnScripted("suicide");
  lua_getglobal(L, "countDeath");
  self->funcDead = script::bind::LuaRef(L, -1);
  lua_pop(L, 1);
  auto victim = SpawnScripted("idle");
  victim->funcDead = self->funcDead;
  PushActor(L, victim.get());
  lua_setglobal(L, "victim");
  auto killer = SpawnScripted("killer");
  for (int f = 0; f < 3; ++f) {
    for (auto* a : {&self, &victim, &killer}) Frame(**a);
  }
  EXPECT_TRUE(self->isdead);
  EXPECT_TRUE(victim->isdead);
  lua_getglobal(L, "deaths");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  EXPECT_FALSE(self->updateScript);  // Dead stopped the script
}

// What a script stores on its actor belongs to the main state: it outlives
// the coroutine thread that stored it once that thread has been replaced in
// its pool slot and collected.
TEST_F(ActorScriptTest, ValuesStoredByAScriptOutliveItsReplacedThread) {
  Run(R"(
    weak = setmetatable({}, { __mode = 'v' })
    function keeper(b)
      weak.thread = coroutine.running()
      local kept = 'kept'  -- open on the thread's stack while it is suspended
      b.funcDead = function(a) deadSeen = kept .. ':' .. a.x end
      b.vars = { note = kept }
      coroutine.yield(0)
      kept = 'changed'
      return 1
    end
    function idle(b) while not coroutine.yield(0) do end return 1 end)");
  auto a = SpawnScripted("keeper");
  lua_State* first = a->updateScript->thread();
  a->StepScript();
  a->StartScript("idle");  // the suspended thread goes back and is replaced
  lua_gc(L, LUA_GCCOLLECT, 0);
  Run("assert(weak.thread == nil)");
  EXPECT_NE(a->updateScript->thread(), first);
  // The system Lua library is not instrumented, so a read through the freed
  // thread would go unseen by the sanitizer: check where the references live.
  EXPECT_EQ(a->funcDead.state(), L);
  EXPECT_EQ(a->vars.state(), L);
  const script::bind::LuaRef copy = a->funcDead;
  a->Dead();
  Run("assert(deadSeen == 'kept:100', deadSeen)");
  Run("deadSeen = nil");
  CallActorFunction(copy, a.get());
  Run("assert(deadSeen == 'kept:100', deadSeen)");
  PushActor(L, a.get());
  lua_setglobal(L, "b");
  Run("assert(b.vars.note == 'kept'); b = nil");
}

TEST_F(ActorScriptTest, DyingBeforeTheFirstResumeStillRunsToTheFirstYield) {
  Run(R"(
    seen = {}
    function early(b)
      seen[#seen + 1] = "body"
      local dead = coroutine.yield(0)
      seen[#seen + 1] = tostring(dead)
      return 1
    end)");
  auto a = SpawnScripted("early");
  a->Dead();
  Run("assert(table.concat(seen, ',') == 'body,true', table.concat(seen, ','))");
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
  EXPECT_TRUE(a->tag.empty());
}

TEST_F(ActorScriptTest, ScriptKillingItsOwnActorIsNotResumedFromInside) {
  Run(R"(
    steps = 0
    function selfkill(b)
      coroutine.yield(0)
      steps = steps + 1
      b:Dead()           -- stops the running script: deferred to its yield
      steps = steps + 1
      coroutine.yield(0)
      steps = 100
      return 1
    end)");
  auto a = SpawnScripted("selfkill");
  Frame(*a);
  Frame(*a);
  EXPECT_TRUE(a->isdead);
  EXPECT_FALSE(a->updateScript);
  lua_getglobal(L, "steps");
  EXPECT_EQ(lua_tointeger(L, -1), 2);
  lua_pop(L, 1);
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
}

TEST_F(ActorScriptTest, FailuresAreReportedAndStopOnlyThatScript) {
  Run(R"(
    function broken(b) coroutine.yield(0) error("boom") end
    function wrongvalue(b) coroutine.yield(0) coroutine.yield("x") end
    function returnsEarly(b) return 1 end
    function stubborn(b) while true do coroutine.yield(0) end end
    notatable = 5
    function fine(b) while not coroutine.yield(0) do b.x = b.x + 1 end return 1 end)");
  testing::internal::CaptureStdout();
  auto broken = SpawnScripted("broken");
  auto wrong = SpawnScripted("wrongvalue");
  auto early = SpawnScripted("returnsEarly");
  auto missing = SpawnScripted("nosuchfunction");
  auto badTable = SpawnScripted("notatable.update");
  auto fine = SpawnScripted("fine");
  for (int f = 0; f < 3; ++f) {
    for (auto* a : {&broken, &wrong, &early, &missing, &badTable, &fine}) Frame(**a);
  }
  auto stubborn = SpawnScripted("stubborn");
  Frame(*stubborn);
  stubborn->Dead();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: [string"), std::string::npos) << out;
  EXPECT_NE(out.find("boom\n\nBacktrace:\n#0 "), std::string::npos) << out;
  EXPECT_NE(out.find("not a number"), std::string::npos) << out;
  EXPECT_NE(out.find("cannot resume dead coroutine"), std::string::npos) << out;
  EXPECT_NE(out.find("attempt to call a nil value"), std::string::npos) << out;
  EXPECT_NE(out.find("attempt to index global 'notatable' (a number value)"), std::string::npos);
  EXPECT_NE(out.find("after 1000 resumes"), std::string::npos) << out;
  EXPECT_EQ(fine->x, 102.0f);  // the others go on
  EXPECT_FALSE(stubborn->updateScript);
}

TEST_F(ActorScriptTest, PoolGivesOutAtMost1024AndReleasesInOrder) {
  CoroutinePool& pool = CoroutinePool::Instance();
  std::vector<std::shared_ptr<Coroutine>> held;
  while (auto co = pool.Acquire()) held.push_back(std::move(co));
  EXPECT_EQ(held.size(), 1024u);
  EXPECT_FALSE(pool.Acquire());
  // An actor started with the pool empty lives without a script.
  auto a = SpawnScriptBullet(*Game::Instance().enemyList, 300, -1, "f", 0, 0, 0, 0);
  EXPECT_FALSE(a->updateScript);
  EXPECT_EQ(a->tag, "f");
  Coroutine* first = held[5].get();
  Coroutine* second = held[9].get();
  pool.Release(held[5]);
  pool.Release(held[9]);
  EXPECT_EQ(pool.Acquire().get(), first);
  EXPECT_EQ(pool.Acquire().get(), second);
  for (size_t i = 0; i < held.size(); ++i) pool.Release(held[i]);
}

TEST_F(ActorScriptTest, SuspendedOrFailedThreadsAreReplacedReturnedOnesReused) {
  Run(R"(
    runs = 0
    function endsByYield(b) runs = runs + 1 coroutine.yield(0) coroutine.yield(1) end
    function endsByReturn(b) runs = runs + 1 coroutine.yield(0) return 1 end
    function fails(b) runs = runs + 1 coroutine.yield(0) error("x") end)");
  CoroutinePool& pool = CoroutinePool::Instance();
  // The coroutine released last, taken back out of the pool.
  auto takeLast = [&] {
    std::vector<std::shared_ptr<Coroutine>> all;
    while (auto c = pool.Acquire()) all.push_back(std::move(c));
    std::shared_ptr<Coroutine> last = all.back();
    all.pop_back();
    for (auto& c : all) pool.Release(std::move(c));
    return last;
  };
  Bullet target;
  const int mainTop = lua_gettop(L);
  testing::internal::CaptureStdout();
  const struct {
    const char* func;
    bool replaced;
  } cases[] = {{"endsByYield", true}, {"endsByReturn", false}, {"fails", true}};
  std::shared_ptr<Coroutine> co = pool.Acquire();
  for (const auto& c : cases) {
    co->Start(c.func, &target);
    co->Step();
    co->Step();
    EXPECT_TRUE(co->finished()) << c.func;
    lua_State* before = co->thread();
    pool.Release(co);
    co = takeLast();
    EXPECT_EQ(co->thread() != before, c.replaced) << c.func;
    EXPECT_EQ(lua_status(co->thread()), 0) << c.func;
  }
  // Whatever came before, a new start runs the new function from its top.
  co->Start("endsByReturn", &target);
  co->Step();
  pool.Release(co);
  testing::internal::GetCapturedStdout();
  lua_getglobal(L, "runs");
  EXPECT_EQ(lua_tointeger(L, -1), 4);
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), mainTop);  // replacements never grow the main stack
}

TEST_F(ActorScriptTest, TypeScriptsByRankWithInitRenderDead) {
  Run(R"(
    inits = 0
    T1 = {
      update = function(b) coroutine.yield(0) b.flag = 1 return 1 end,
      updatex = function(b) coroutine.yield(0) b.flag = 2 return 1 end,
      init = function(b) inits = inits + 1; assert(b.isdead); b.speed = 7 end,
      render = function(b) end,
      dead = 5,
    }
    T2 = { updatex = function(b) coroutine.yield(0) return 1 end }
    T3 = { update = function(b) coroutine.yield(0) b.flag = 3 return 1 end }
    NotATable = 5)");
  StoreBulletSetting(3200, BulletSetting(10, 0, 0, 1, false, "T1"));
  StoreBulletSetting(3201, BulletSetting(10, 0, 0, 1, false, "T2"));
  StoreBulletSetting(3202, BulletSetting(10, 0, 0, 1, false, "NoSuchTable"));
  StoreBulletSetting(3203, BulletSetting(10, 0, 0, 1, false, "NotATable"));
  StoreBulletSetting(3204, BulletSetting(10, 0, 0, 1, false, "T3"));
  ActorList& list = *Game::Instance().enemyList;
  struct Case {
    BulletType type;
    int32_t rank;
    const char* tag;
    bool script;
    int32_t flag;
  } cases[] = {
      {3200, 0, "T1.update", true, 1},  {3200, 1, "T1.updatex", true, 2}, {3201, 0, "", false, 0},
      {3201, 1, "T2.updatex", true, 0}, {3202, 0, "", false, 0},          {3203, 0, "", false, 0},
      {3204, 1, "T3.update", true, 3},
  };
  for (const Case& c : cases) {
    Game::Instance().rank = c.rank;
    auto a = SpawnBullet(list, c.type, -1, 100, 100, 0, 1);
    EXPECT_EQ(a->tag, c.tag);
    EXPECT_EQ(static_cast<bool>(a->updateScript), c.script) << c.tag;
    Frame(*a);
    Frame(*a);
    EXPECT_EQ(a->flag, c.flag) << c.tag;
  }
  Game::Instance().rank = 0;
  auto a = SpawnBullet(list, 3200, -1, 0, 0, 0, 0);
  EXPECT_EQ(a->speed, 7.0f);  // init ran before the spawn's own settings were final
  EXPECT_TRUE(a->funcRender);
  EXPECT_FALSE(a->funcDead);
  lua_getglobal(L, "inits");
  EXPECT_EQ(lua_tointeger(L, -1), 3);
  lua_pop(L, 1);
  EXPECT_EQ(SpawnBullet(list, 0, -1, 0, 0, 0, 0)->tag, "BULLET_NONAME");
}

// A type's render function runs in a frame the renderer does not draw, and
// what it changes stays changed; only its draws are dropped.
TEST_F(ActorScriptTest, RenderFunctionRunsAndWritesInAFrameNotDrawn) {
  AnimationSetting::Instance().Register(3210, MakeAnim(0, 8, 8, 1, 1, true));
  Run(R"(
    Painted = { render = function(b)
      b.flag = b.flag + 1
      b.x = b.x + 2
      b:RenderActor(1)
    end })");
  StoreBulletSetting(3211, BulletSetting(10, 0, 0, 1, false, "Painted"));
  auto a = SpawnBullet(*Game::Instance().enemyList, 3211, 3210, 10, 10, 0, 0);
  ASSERT_TRUE(a && a->funcRender);
  for (bool drawing : {true, false}) {
    sprites.drawing = drawing;
    sprites.calls.clear();
    a->Render();
    EXPECT_EQ(sprites.calls.size(), drawing ? 1u : 0u);
  }
  EXPECT_EQ(a->flag, 2);
  EXPECT_EQ(a->x, 14.0f);
}

// What a type's dead function sees of its dying actor: already dead, its
// update script already run to its end, its children no longer naming it as
// parent, its tag still the script's, the kill not yet paid (no score pop-up
// queued). The tag is emptied after the function.
TEST_F(ActorScriptTest, DeadFunctionSeesTheActorStoppedAndDetachedButStillTagged) {
  Run(R"(
    log = {}
    Doomed = {
      update = function(b)
        while not coroutine.yield(0) do end
        log[#log + 1] = "script ended"
        return 1
      end,
      dead = function(b)
        log[#log + 1] = table.concat({tostring(b.isdead), b.tag,
                                      tostring(b:GetChild(0).parent == nil),
                                      game.ratioEffectCount}, " ")
      end,
    })");
  constexpr BulletType kDoomed = 0x1100;  // an enemy, not a boss
  StoreBulletSetting(kDoomed, BulletSetting(10, 1000, 0, 1, false, "Doomed"));
  Game& g = Game::Instance();
  g.ratio = 2;
  g.scorePopups.clear();
  auto player = std::make_shared<PlayerOA>();
  g.player = player;
  auto a = SpawnBullet(*g.enemyList, kDoomed, -1, 100, 100, 0, 0);
  ASSERT_TRUE(a);
  Frame(*a);
  Bullet child;
  a->SetChild(&child);
  a->hit = true;  // killed by the player
  a->Dead();
  Run("assert(table.concat(log, '|') == 'script ended|true Doomed.update true 0', "
      "table.concat(log, '|'))");
  EXPECT_TRUE(a->tag.empty());
  EXPECT_EQ(child.parent, nullptr);
  EXPECT_EQ(player->score, 2000);
  EXPECT_EQ(g.scorePopups.size(), 1u);
  g.scorePopups.clear();
  g.ratio = 1;
}

// A dead function that kills its own actor again, by damage and by Dead, is
// not run again from inside itself; the rest of the death repeats. Once it
// has returned, a later death runs it again.
TEST_F(ActorScriptTest, DeadFunctionKillingItsOwnActorRunsOncePerDeath) {
  Run(R"(
    deadRuns = 0
    Relapse = {
      dead = function(b)
        deadRuns = deadRuns + 1
        if deadRuns > 8 then return end  -- a bound for the fault this guards against
        b:Damage(1000)
        b:Dead()
      end,
    })");
  constexpr BulletType kRelapse = 0x1101;
  StoreBulletSetting(kRelapse, BulletSetting(10, 1000, 0, 1, false, "Relapse"));
  auto a = SpawnBullet(*Game::Instance().enemyList, kRelapse, -1, 100, 100, 0, 0);
  ASSERT_TRUE(a);
  a->Dead();
  Run("assert(deadRuns == 1, deadRuns)");
  EXPECT_TRUE(a->isdead);
  a->Dead();
  Run("assert(deadRuns == 2, deadRuns)");
}

// Updates that make one more actor of their kind when resumed dead: clearing
// their list still ends. The appended actors past the bound go back to their
// pools with their scripts unresumed, one line says so, and the list ends
// empty with every actor and coroutine back in its pool.
TEST_F(ActorScriptTest, ClearEndsWhenTheClearedActorsKeepAppending) {
  Run(R"(
    made = 0
    function Once(b)  -- one more as it ends
      while not coroutine.yield(0) do end
      made = made + 1
      Create(2, 1024, -1, "Once", 0, 0, 0, 0)
      return 1
    end
    function Always(b)  -- one more at every dead resume, never ending
      while true do
        if coroutine.yield(0) then
          made = made + 1
          Create(2, 1024, -1, "Always", 0, 0, 0, 0)
        end
      end
    end)");
  ActorList& effects = *Game::Instance().effectList;
  for (const char* update : {"Once", "Always"}) {
    SCOPED_TRACE(update);
    Run("made = 0");
    for (int i = 0; i < 3; ++i) {
      auto a = SpawnScriptBullet(effects, 1024, -1, update, 0, 0, 0, 0);
      ASSERT_TRUE(a);
      a->StepScript();
    }
    testing::internal::CaptureStdout();
    ClearActorList(effects);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(ActorPools::Instance().bullets.index(), -1);
    EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
    lua_getglobal(L, "made");
    const lua_Integer made = lua_tointeger(L, -1);
    lua_pop(L, 1);
    const std::string cut = "ERROR: the scripts of the actors being cleared appended ";
    if (std::string(update) == "Once") {
      // The three and the bound's worth of appended ones made one each; the
      // three made last never ran.
      EXPECT_EQ(made, static_cast<lua_Integer>(3 + kMaxAppendedDuringClear));
      EXPECT_EQ(out, cut + "1027 more; the last 3 were cleared without running their scripts\n\n");
    } else {
      EXPECT_GT(made, static_cast<lua_Integer>(kMaxAppendedDuringClear));
      EXPECT_NE(out.find("still runs after 1000 resumes"), std::string::npos);
      EXPECT_EQ(out.substr(out.rfind("ERROR: ")).rfind(cut, 0), 0u) << out.substr(out.size() - 300);
    }
  }
}

// With the script heap full, what the stage asks of the scripts (typing and
// starting actors, their first resume, a dead function, a new player, a
// failed script's thread replaced) fails as reported Lua errors and play goes
// on; nothing reaches Lua's panic. The failed script's coroutine, whose
// thread cannot be replaced, leaves the pool. In a child process: the pool
// stays short afterwards.
TEST_F(ActorScriptTest, FullScriptHeapFailsAsReportedErrorsAndPlayGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Run(R"(
          function Broken(b) coroutine.yield(0) error("broken") end
          function Idle(b) while not coroutine.yield(0) do end return 1 end
          Typed = { update = Idle, init = function(b) end, dead = function(b) end }
          function Fill() while true do hog = {hog} end end)");
        constexpr BulletType kTyped = 0x1102;
        StoreBulletSetting(kTyped, BulletSetting(10, 1000, 0, 1, false, "Typed"));
        auto broken = SpawnScripted("Broken");
        broken->StepScript();
        broken->StepScript();  // fails: its thread must be replaced
        auto dying = SpawnBullet(*Game::Instance().enemyList, kTyped, -1, 100, 100, 0, 0);
        script::ScriptHeap& heap = script::Script::Instance().heap();
        heap.set_limit(heap.used() + (256 << 10));
        if (luaL_loadstring(L, "Fill()") != 0 || lua_pcall(L, 0, 0, 0) != LUA_ERRMEM) std::abort();
        lua_pop(L, 1);
        auto typed = SpawnBullet(*Game::Instance().enemyList, kTyped, -1, 100, 100, 0, 0);
        auto started = SpawnScripted("Idle");
        for (int f = 0; f < 3; ++f) {
          for (auto* a : {&typed, &started}) Frame(**a);
        }
        dying->Dead();
        SelectPlayer(Game::Instance(), 0);
        const int32_t free = CoroutinePool::Instance().FreeCount();
        broken->Dead();  // its failed thread cannot be replaced
        std::fprintf(stderr, "played on; the failed coroutine left the pool: %d\n",
                     CoroutinePool::Instance().FreeCount() == free);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "played on; the failed coroutine left the pool: 1");
}

// The program's reads of globals and tables for script names, type tables and
// the `player` global run a script's raising metamethods inside protected
// calls: each failure is reported and play goes on.
class RaisingGlobalsTest : public ActorTest {
 protected:
  void TearDown() override {
    lua_pushnil(L);
    lua_setmetatable(L, LUA_GLOBALSINDEX);
    ActorTest::TearDown();
  }
};

TEST_F(RaisingGlobalsTest, LookUpsAreReportedAndPlayGoesOn) {
  Run(R"(
    Guarded = setmetatable({}, { __index = function(t, k) error('no field ' .. k, 2) end })
    function fine(b) while not coroutine.yield(0) do b.x = b.x + 1 end return 1 end
    setmetatable(_G, {
      __index = function(t, k) error('undefined ' .. k, 2) end,
      __newindex = function(t, k, v) error('read only ' .. k, 2) end,
    }))");
  StoreBulletSetting(3210, BulletSetting(10, 0, 0, 1, false, "NoTable"));
  StoreBulletSetting(3211, BulletSetting(10, 0, 0, 1, false, "Guarded"));
  ActorList& list = *Game::Instance().enemyList;
  testing::internal::CaptureStdout();
  struct Case {
    const char* name;
    std::shared_ptr<Bullet> actor;
    const char* message;
  } cases[] = {
      {"coroutine start", SpawnScripted("missing"), "ERROR: undefined missing\n"},
      {"script name table", SpawnScripted("Missing.update"), "ERROR: undefined Missing\n"},
      {"script name field", SpawnScripted("Guarded.update"), "ERROR: no field update\n"},
      {"type table", SpawnBullet(list, 3210, -1, 0, 0, 0, 0), "ERROR: undefined NoTable\n"},
      {"type table field", SpawnBullet(list, 3211, -1, 0, 0, 0, 0), "ERROR: no field update\n"},
  };
  auto fine = SpawnScripted("fine");
  for (int f = 0; f < 3; ++f) {
    for (Case& c : cases) Frame(*c.actor);
    Frame(*fine);
  }
  SelectPlayer(Game::Instance(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  for (const Case& c : cases) {
    EXPECT_NE(out.find(c.message), std::string::npos) << c.name << "\n" << out;
    EXPECT_FALSE(c.actor->updateScript) << c.name;
    EXPECT_FALSE(c.actor->isdead) << c.name;
  }
  EXPECT_NE(out.find("ERROR: read only player\n"), std::string::npos) << out;
  EXPECT_NE(dynamic_cast<PlayerOB*>(Game::Instance().player.get()), nullptr);
  EXPECT_EQ(fine->x, 102.0f);
}

}  // namespace
