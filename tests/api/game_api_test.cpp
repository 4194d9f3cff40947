// The program's own objects as scripts reach them: `game` and its members,
// the scenes, the input source, the text drawer, coroutines and `lque`.
#include <cstdint>
#include <memory>
#include <string>

#include "actor_fixture.h"
#include "actors/player.h"
#include "actors/push_actor.h"
#include "core/input.h"
#include "core/registry.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "recording_sound.h"
#include "script/bind/class.h"

namespace {

// A Scene whose four hooks do nothing. The constructor writes the inherited frame directly, so a
// test can choose the frame that scripts then read through game.frame or scene.frame.
class StubScene final : public Scene {
 public:
  StubScene(Scenes id, int32_t f) : Scene(id) { frame = f; }
  void Update() override {}
  void PostUpdate() override {}
  void Render() override {}
  void NextScene() override {}
};

// Button 3 was pushed this frame, button 4 released, button 5 is held;
// every other button is free.
class ScriptedInput final : public Input {
 public:
  bool IsPush(int32_t b) override { return b == 3; }
  bool IsPull(int32_t b) override { return b == 4; }
  bool IsHold(int32_t b) override { return b == 5; }
  // The free set is the complement of the other three answers. Scripts never reach it, because
  // IsFree is not bound to Lua.
  bool IsFree(int32_t b) override { return b < 3 || b > 5; }
};

// Each test gets its own scene list and text drawer, installed into the Game singleton. SetUp
// saves what it replaces and TearDown puts it back. Roofs and score popups are emptied at both
// ends, so no test sees another's entries.
class GameApiTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    // Ratio, settings and bgcolor are saved along with the swapped pointers because tests assign
    // them from scripts. TearDown restores them so those writes do not leak into later tests.
    saved_ = Saved{g.sceneList, g.input, g.spriteText, g.ratio, g.settings, g.bgcolor};
    g.sceneList = &scenes_;
    // With no input source, game.input reads nil until a test installs its own.
    g.input = nullptr;
    g.spriteText = &text_;
    g.roofs.clear();
    g.scorePopups.clear();
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.sceneList = saved_.sceneList;
    g.input = saved_.input;
    g.spriteText = saved_.spriteText;
    g.ratio = saved_.ratio;
    g.settings = saved_.settings;
    g.bgcolor = saved_.bgcolor;
    g.roofs.clear();
    g.scorePopups.clear();
    // Tests put the addresses of their own local fakes in these slots. Nulling every slot means a
    // later test cannot reach those objects after they are gone.
    for (auto& s : g.sounds) s = nullptr;
    for (auto& m : g.bgms) m = nullptr;
    ActorTest::TearDown();
  }

  // Runs `src`; "" on success, else the error message.
  std::string Try(const std::string& src) {
    // On failure luaL_dostring leaves the error message on the stack top. It is copied into a
    // std::string before the pop, so the text stays valid afterwards.
    if (luaL_dostring(L, src.c_str()) == 0) return "";
    std::string e = lua_tostring(L, -1);
    lua_pop(L, 1);
    return e;
  }
  // tostring() of the value of `expr`, or the error message.
  std::string Eval(const std::string& expr) {
    // Wrapping in tostring turns every result, nil included, into text for comparison. Unlike Try,
    // errors here carry an "error: " prefix, so prefix checks differ between the two helpers.
    const std::string src = "return tostring(" + expr + ")";
    if (luaL_dostring(L, src.c_str()) != 0) {
      std::string e = std::string("error: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return e;
    }
    std::string r = lua_tostring(L, -1);
    lua_pop(L, 1);
    // Both paths pop exactly one value, keeping the Lua stack balanced across the many calls made
    // in loops.
    return r;
  }
  // Sets the global `name` to a non-owning Lua object for `p`.
  template <class T>
  void Publish(const char* name, T* p) {
    // The Lua value does not own p, so the caller must keep p alive while scripts can reach it.
    // For example, the read-only test publishes a StubScene that lives on the C++ stack.
    script::bind::PushPointer(L, p);
    lua_setglobal(L, name);
  }

  SceneList scenes_;
  fake::RecordingSprites textSprites_;
  Selene::ITexture* textTextures_[kTextureSlots] = {};
  // Declared after textSprites_ and textTextures_ because members are built in declaration order
  // and text_ takes their addresses. Every texture slot starts null.
  SpriteText text_{8, 16, &textSprites_, textTextures_};

 private:
  // The Game values that SetUp replaces or that tests write. The {} zero-fills them until SetUp
  // copies the real ones in.
  struct Saved {
    SceneList* sceneList;
    Input* input;
    SpriteText* spriteText;
    int32_t ratio;
    GameSettings settings;
    Selene::ColorF bgcolor;
  } saved_{};
};

// Each case assigns through Lua, reads back through Lua, and checks the C++ member through its
// lambda. The values are exact in float, such as 1.5 and -2.25, so the double comparison holds.
// Assigning 100 to ratio stores and reads 64.
TEST_F(GameApiTest, GameReadWriteMembersStoreIntoTheGame) {
  Game& g = Game::Instance();
  const struct {
    const char* member;
    const char* assigned;
    const char* read;
    double (*stored)(const Game&);
  } cases[] = {
      {"scrollX", "1.5", "1.5", [](const Game& x) -> double { return x.scrollX; }},
      {"scrollY", "-2.25", "-2.25", [](const Game& x) -> double { return x.scrollY; }},
      {"scrollSpeed", "3", "3", [](const Game& x) -> double { return x.scrollSpeed; }},
      {"scrollAngle", "270", "270", [](const Game& x) -> double { return x.scrollAngle; }},
      {"point", "1234", "1234", [](const Game& x) -> double { return x.point; }},
      {"quake", "30", "30", [](const Game& x) -> double { return x.quake; }},
      {"rank", "1", "1", [](const Game& x) -> double { return x.rank; }},
      {"volumeBGM", "80", "80", [](const Game& x) -> double { return x.settings.volumeBGM; }},
      // The ratio is capped at 64 with no lower bound.
      {"ratio", "100", "64", [](const Game& x) -> double { return x.ratio; }},
      {"ratio", "64", "64", [](const Game& x) -> double { return x.ratio; }},
      {"ratio", "0", "0", [](const Game& x) -> double { return x.ratio; }},
      {"ratio", "-3", "-3", [](const Game& x) -> double { return x.ratio; }},
  };
  for (const auto& c : cases) {
    const std::string member = std::string("game.") + c.member;
    ASSERT_EQ(Try(member + " = " + c.assigned), "") << member;
    EXPECT_EQ(Eval(member), c.read) << member;
    EXPECT_EQ(c.stored(g), std::stod(c.read)) << member;
  }
  // The fixture does not save these members, so the test zeroes them by hand. Ratio and settings
  // are restored by TearDown instead.
  g.scrollX = g.scrollY = g.scrollSpeed = g.scrollAngle = 0.0f;
  g.point = g.quake = g.rank = 0;
  // An integer member takes numbers only.
  EXPECT_EQ(Try("game.point = '5'").rfind("No matching overload found, candidates:\n", 0), 0u);
}

// Every listed member can be read, but assigning it fails with the same "property '<name>' is read
// only" message.
TEST_F(GameApiTest, ReadOnlyMembersRefuseAssignment) {
  auto co = CoroutinePool::Instance().Acquire();
  Publish("co", co.get());
  StubScene scene(SCENE_TITLE, 0);
  Publish("scene", static_cast<Scene*>(&scene));
  // The global q exists only so the q.size and q.front cases have an object to assign to.
  ASSERT_EQ(Try("q = lque()"), "");
  const struct {
    const char* object;
    const char* member;
  } cases[] = {
      {"game", "frame"},
      {"game", "player"},
      {"game", "input"},
      {"game", "line"},
      {"game", "spriteRenderer"},
      {"game", "keyboard"},
      {"game", "spriteText"},
      {"game", "ratioEffectCount"},
      {"game", "mild"},
      {"game", "gameScene"},
      {"scene", "scene"},
      {"scene", "frame"},
      {"co", "func"},
      {"game.spriteText", "height"},
      {"q", "size"},
      {"q", "front"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Try(std::string(c.object) + "." + c.member + " = 1"),
              std::string("property '") + c.member + "' is read only")
        << c.object << "." << c.member;
  }
  // The frame is still 0, so the refused write left the C++ scene untouched.
  EXPECT_EQ(scene.frame, 0);
  CoroutinePool::Instance().Release(co);
}

// The pushes go 5, then 9, so game.frame reads 9. After the pop it reads 5. An empty stack and a
// null list both read 0 rather than raising.
TEST_F(GameApiTest, FrameIsTheTopScenesFrame) {
  Game& g = Game::Instance();
  EXPECT_EQ(Eval("game.frame"), "0");  // empty stack
  scenes_.Push(std::make_shared<StubScene>(SCENE_TITLE, 5));
  scenes_.Push(std::make_shared<StubScene>(SCENE_ACTORSTEST1, 9));
  EXPECT_EQ(Eval("game.frame"), "9");
  scenes_.Pop();
  EXPECT_EQ(Eval("game.frame"), "5");
  g.sceneList = nullptr;
  EXPECT_EQ(Eval("game.frame"), "0");
}

// Only a stage scene is a game scene: the title and the screens over it are not.
TEST_F(GameApiTest, GameSceneIsNilWithoutAStageScene) {
  EXPECT_EQ(Eval("game.gameScene"), "nil");
  scenes_.Push(std::make_shared<StubScene>(SCENE_TITLE, 118));
  EXPECT_EQ(Eval("game.gameScene"), "nil");
  scenes_.Push(std::make_shared<StubScene>(SCENE_PAUSEMENU, 3));
  EXPECT_EQ(Eval("game.gameScene"), "nil");
  // A missing list still reads nil. TearDown restores the saved list afterwards.
  Game::Instance().sceneList = nullptr;
  EXPECT_EQ(Eval("game.gameScene"), "nil");
}

TEST_F(GameApiTest, SceneMembers) {
  StubScene scene(SCENE_ACTORSTEST1, 42);
  Publish("scene", static_cast<Scene*>(&scene));
  // scene.scene reads the id given to the Scene constructor, compared as its integer text.
  EXPECT_EQ(Eval("scene.scene"), std::to_string(SCENE_ACTORSTEST1));
  EXPECT_EQ(Eval("scene.frame"), "42");
  // tostring of the metatable yields the class name, which is how these tests identify the class a
  // value reaches Lua as.
  EXPECT_EQ(Eval("getmetatable(scene)"), "Scene");
}

TEST_F(GameApiTest, CountersAndSettingsAreReadFromTheGame) {
  Game& g = Game::Instance();
  // ratioEffectCount counts the entries in scorePopups: three default entries read as "3".
  g.scorePopups.resize(3);
  g.settings.mild = 1;
  EXPECT_EQ(Eval("game.ratioEffectCount"), "3");
  EXPECT_EQ(Eval("game.mild"), "1");
  // Assigning the music volume only stores it in the settings.
  ASSERT_EQ(Try("game.volumeBGM = 20"), "");
  EXPECT_EQ(g.settings.volumeBGM, 20);
  // The sound-effect volume keeps its default, so only volumeBGM was written.
  EXPECT_EQ(g.settings.volumeSE, GameSettings().volumeSE);
}

TEST_F(GameApiTest, BackgroundColourReadsACopyAndAssignsAllFourComponents) {
  Game& g = Game::Instance();
  g.bgcolor = Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  // Reading gives a copy: changing c.r leaves the game's colour at 1, both in Lua and in C++.
  ASSERT_EQ(Try("local c = game.bgcolor; c.r = 0; assert(game.bgcolor.r == 1)"), "");
  EXPECT_EQ(g.bgcolor.r, 1.0f);
  ASSERT_EQ(Try("game.bgcolor = ColorF(0.5, 0.25, 0.125, 0)"), "");
  EXPECT_EQ(g.bgcolor.r, 0.5f);
  EXPECT_EQ(g.bgcolor.g, 0.25f);
  EXPECT_EQ(g.bgcolor.b, 0.125f);
  EXPECT_EQ(g.bgcolor.a, 0.0f);
  // Only a ColorF is accepted; a plain number is a binding error.
  EXPECT_EQ(Try("game.bgcolor = 1").rfind("No matching overload found", 0), 0u);
}

TEST_F(GameApiTest, ObjectMembersReachScriptsAsTheirClassesOrNil) {
  Game& g = Game::Instance();
  EXPECT_EQ(Eval("game.player"), "nil");
  g.player = std::make_shared<PlayerOB>();
  g.player->life = 3;
  EXPECT_EQ(Eval("getmetatable(game.player)"), "Player");
  // Writes made through a fresh game.player read are visible through the earlier local p and in
  // C++, so both refer to the same object.
  ASSERT_EQ(Try("local p = game.player; game.player.life = 5; assert(p.life == 5)"), "");
  EXPECT_EQ(g.player->life, 5);
  // The held object outlives the program's reference.
  ASSERT_EQ(Try("held = game.player"), "");
  // After the program drops its shared pointer, held still reads life 5, so the Lua value shares
  // ownership of the player.
  g.player.reset();
  EXPECT_EQ(Eval("held.life"), "5");
  // Releasing and collecting here frees the player inside this test rather than in a later one.
  ASSERT_EQ(Try("held = nil; collectgarbage()"), "");

  EXPECT_EQ(Eval("getmetatable(game.spriteText)"), "SpriteText");
  EXPECT_EQ(Eval("getmetatable(game.spriteRenderer)"), "ISpriteRenderer");
  // The input is null from SetUp; line and keyboard are never set by this fixture.
  EXPECT_EQ(Eval("game.input"), "nil");
  EXPECT_EQ(Eval("game.line"), "nil");
  EXPECT_EQ(Eval("game.keyboard"), "nil");
  g.spriteText = nullptr;
  EXPECT_EQ(Eval("game.spriteText"), "nil");
}

TEST_F(GameApiTest, SoundsAndMusicBySlotOrNil) {
  Game& g = Game::Instance();
  fake::RecordingSound sound;
  fake::RecordingStream stream;
  g.sounds[31] = &sound;
  g.bgms[5] = &stream;
  // Each Play call reaches the fakes, which count their plays.
  ASSERT_EQ(Try("game:GetSound(31):Play(0, false); game:GetBGM(5):Play(1)"), "");
  EXPECT_EQ(sound.plays, 1);
  EXPECT_EQ(stream.plays, 1);
  EXPECT_EQ(Eval("getmetatable(game:GetSound(31))"), "IStaticSound");
  EXPECT_EQ(Eval("getmetatable(game:GetBGM(5))"), "IStreamSound");
  for (const char* expr :
       {"game:GetSound(0)", "game:GetSound(-1)", "game:GetSound(32)", "game:GetSound(100000)",
        "game:GetBGM(0)", "game:GetBGM(-1)", "game:GetBGM(6)"}) {
    // Empty slots and out-of-range indexes alike read nil instead of raising.
    EXPECT_EQ(Eval(expr), "nil") << expr;
  }
}

TEST_F(GameApiTest, RoofsFromScripts) {
  Game& g = Game::Instance();
  // The 10 x 10 box is centred on the actor, so the actor at 100,100 spans 95..105 on both axes.
  AnimationInfo boxed = MakeAnim(0, 16, 16, 1, 1, true);
  boxed.collisions.push_back({0, 0, 10, 10});
  AnimationSetting::Instance().Register(3600, boxed);
  auto actor = SpawnBullet(*g.enemyList, 0, 3600, 100, 100, 0, 0);
  auto owner = SpawnBullet(*g.enemyList, 0, 3600, 50, 50, 0, 0);
  PushActor(L, actor.get());
  lua_setglobal(L, "actor");
  PushActor(L, owner.get());
  lua_setglobal(L, "owner");

  // A nil owner adds no roof at all.
  ASSERT_EQ(Try("game:AddRoof(0, 0, 1000, 1000, nil)"), "");
  EXPECT_TRUE(g.roofs.empty());
  EXPECT_EQ(Eval("game:IsInRoof(actor)"), "false");
  // A roof is centred at its owner plus x,y. The owner at 50,50 plus 50,50 gives a centre of
  // 100,100 and a span of 95..105, which overlaps the actor.
  ASSERT_EQ(Try("game:AddRoof(50, 50, 10, 10, owner)"), "");
  ASSERT_EQ(g.roofs.size(), 1u);
  EXPECT_EQ(g.roofs.front().owner, owner.get());
  EXPECT_EQ(Eval("game:IsInRoof(actor)"), "true");
  EXPECT_EQ(Eval("game:IsInRoof(nil)"), "false");
  // The owner's own box spans 45..55, well clear of its roof at 95..105.
  EXPECT_EQ(Eval("game:IsInRoof(owner)"), "false");  // its roof lies 50 px away
  // Only the five-argument form exists: the owner may be nil, but it may not be left out.
  EXPECT_EQ(Try("game:AddRoof(0, 0, 1, 1)").rfind("No matching overload found", 0), 0u);
  // Clears the globals holding actor and owner before the test's shared pointers are released.
  ASSERT_EQ(Try("actor = nil; owner = nil"), "");
}

TEST_F(GameApiTest, InputQueriesAnswerThroughTheInputSource) {
  Game& g = Game::Instance();
  ScriptedInput scripted;
  g.input = &scripted;
  EXPECT_EQ(Eval("getmetatable(game.input)"), "Input");
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {"IsPush(3)", "true"},   {"IsPush(5)", "false"},  {"IsPull(4)", "true"},
      {"IsPull(3)", "false"},  {"IsHold(5)", "true"},   {"IsHold(0)", "false"},
      {"IsPush(3.7)", "true"}, {"IsPush('3')", "true"},  // button ids are truncated numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(std::string("game.input:") + c.call), c.result) << c.call;
  }
  // With IsFree unbound, the call reaches nil and fails.
  EXPECT_EQ(Eval("game.input:IsFree(0)").rfind("error: ", 0), 0u);  // not bound
  // A boolean is not accepted as a button id, unlike a numeric string.
  EXPECT_EQ(Eval("game.input:IsPush(true)").rfind("error: No matching overload found", 0), 0u);

  // A replay's input has no class of its own: it reaches scripts as Input
  // and answers through its own queries.
  Replay replay;
  // For button 0, a ReplayInput over a default-constructed Replay answers false to all three bound
  // queries.
  ReplayInput replayInput(&replay);
  g.input = &replayInput;
  EXPECT_EQ(Eval("getmetatable(game.input)"), "Input");
  for (const char* call : {"IsPush(0)", "IsPull(0)", "IsHold(0)"}) {
    EXPECT_EQ(Eval(std::string("game.input:") + call), "false") << call;
  }
}

TEST_F(GameApiTest, CoroutineMembers) {
  auto co = CoroutinePool::Instance().Acquire();
  ASSERT_EQ(Try("function Walk(b) end"), "");
  // Starts the coroutine on the global Walk, which is why co.func compares equal to Walk.
  co->Start("Walk", nullptr);
  Publish("co", co.get());
  EXPECT_EQ(Eval("co.func == Walk"), "true");
  EXPECT_EQ(Eval("co.finished"), "false");
  ASSERT_EQ(Try("co.finished = true"), "");
  EXPECT_TRUE(co->finished());
  ASSERT_EQ(Try("co.finished = false"), "");
  EXPECT_FALSE(co->finished());
  // finished accepts booleans only; a number is a binding error.
  EXPECT_EQ(Try("co.finished = 1").rfind("No matching overload found", 0), 0u);
  // Returns the coroutine to the pool so the pool's free count is unchanged for later tests.
  CoroutinePool::Instance().Release(co);
}

TEST_F(GameApiTest, SpriteTextSizeReadsTruncatedTowardZero) {
  const struct {
    const char* assigned;
    float stored;
    const char* read;
  } cases[] = {{"1.5", 1.5f, "1"},
               {"-1.5", -1.5f, "-1"},
               {"2.99", 2.99f, "2"},
               {"0.5", 0.5f, "0"},
               {"3", 3.0f, "3"}};
  // size is stored as the exact float but read back truncated toward zero. So -1.5 reads -1 (not
  // the floor of -2), 2.99 reads 2, and 0.5 reads 0.
  for (const auto& c : cases) {
    ASSERT_EQ(Try(std::string("game.spriteText.size = ") + c.assigned), "") << c.assigned;
    EXPECT_EQ(text_.size, c.stored) << c.assigned;
    EXPECT_EQ(Eval("game.spriteText.size"), c.read) << c.assigned;
  }
  // Height reads 8, matching the first constructor argument of text_.
  EXPECT_EQ(Eval("game.spriteText.height"), "8");
  ASSERT_EQ(Try("game.spriteText.priority = 40"), "");
  EXPECT_EQ(text_.priority, 40);
  EXPECT_EQ(Eval("game.spriteText.priority"), "40");
}

// Render places glyphs on whole pixels, RenderP does not; both take the
// colour and a nil text draws nothing.
TEST_F(GameApiTest, SpriteTextRenderAndRenderPDrawInTheirStyles) {
  text_.size = 1.0f;
  // At size 1, Render rounds 10.4, 20.6 to 10, 21, while RenderP keeps 10.4.
  ASSERT_EQ(Try("local c = ColorF(1, 0.5, 0, 1)\n"
                "game.spriteText:Render('A', 10.4, 20.6, c)\n"
                "game.spriteText:RenderP('A', 10.4, 20.6, c)\n"
                "game.spriteText:Render(nil, 0, 0, c)\n"
                "game.spriteText:RenderP(nil, 0, 0, c)"),
            "");
  // Four calls produce two draws: one glyph each from the two 'A' texts, and nothing from the nil
  // texts.
  ASSERT_EQ(textSprites_.calls.size(), 2u);
  EXPECT_EQ(textSprites_.calls[0].dst.x, 10.0f);
  EXPECT_EQ(textSprites_.calls[0].dst.y, 21.0f);
  EXPECT_EQ(textSprites_.calls[1].dst.x, 10.4f);
  for (const DrawCall& call : textSprites_.calls) {
    EXPECT_EQ(call.color.g, 0.5f);
    // Neither call sets a priority, so each draw carries text_'s untouched priority of 16.
    EXPECT_EQ(call.priority, 16);
  }
  // The text argument takes no number, unlike the button ids of Input.
  EXPECT_EQ(Try("game.spriteText:Render(5, 0, 0, ColorF(1, 1, 1))")
                .rfind("No matching overload found", 0),
            0u);
}

// The registry records are read-only from scripts; `item` and `sitem` are not
// reachable, and an absent text stores the empty text.
TEST_F(GameApiTest, RegistryRecordMembers) {
  // BulletSetting takes six or seven arguments, the seventh being the display name. A nil name or
  // display name is stored as the empty text.
  ASSERT_EQ(Try("six = BulletSetting(10, 200, 3, 4, true, 'walker')\n"
                "seven = BulletSetting(-1, 0, 0, 0, false, 'boss', 'Big One')\n"
                "absent = BulletSetting(1, 2, 3, 4, false, nil, nil)\n"
                "tex = TextureSetting('chips.png')\n"
                "notex = TextureSetting(nil)"),
            "");
  const struct {
    const char* expr;
    const char* value;
  } reads[] = {
      {"six.life", "10"},
      {"six.score", "200"},
      {"six.land", "true"},
      {"six.name", "walker"},
      {"six.dispname", ""},
      {"type(six.dispname)", "string"},
      {"six.item", "nil"},
      {"six.sitem", "nil"},
      {"seven.life", "-1"},
      {"seven.land", "false"},
      {"seven.name", "boss"},
      {"seven.dispname", "Big One"},
      {"absent.name", ""},
      {"absent.dispname", ""},
      {"tex.filename", "chips.png"},
      {"notex.filename", ""},
      {"getmetatable(six)", "BulletSetting"},
      {"getmetatable(tex)", "TextureSetting"},
  };
  for (const auto& r : reads) EXPECT_EQ(Eval(r.expr), r.value) << r.expr;

  for (const char* member : {"life", "score", "land", "name", "dispname"}) {
    EXPECT_EQ(Try(std::string("six.") + member + " = 1"),
              std::string("property '") + member + "' is read only")
        << member;
  }
  EXPECT_EQ(Try("tex.filename = 'other.png'"), "property 'filename' is read only");
  // Concatenation converts life to text: 10 joined with "chips.png" gives "10chips.png".
  EXPECT_EQ(Eval("six.life .. tex.filename"), "10chips.png");

  // Wrong counts and types are binding errors.
  for (const char* call :
       {"BulletSetting(1, 2, 3, 4, true)", "BulletSetting(1, 2, 3, 4, true, 'a', 'b', 'c')",
        "BulletSetting(1, 2, 3, 4, 1, 'a')", "BulletSetting(1, 2, 3, 4, true, 5)",
        "BulletSetting('1', 2, 3, 4, true, 'a')", "TextureSetting()", "TextureSetting(3)",
        "TextureSetting('a', 'b')"}) {
    EXPECT_EQ(Eval(call).rfind("error: No matching overload found", 0), 0u) << call;
  }
  // Registering copies the record: the registry keeps it after collection.
  ASSERT_EQ(Try("RegisterBulletSetting(9100, seven); RegisterTextureSetting(9100, tex)\n"
                "six = nil; seven = nil; absent = nil; tex = nil; notex = nil; collectgarbage()"),
            "");
  EXPECT_EQ(LookupBulletSetting(9100).dispname, "Big One");
  EXPECT_EQ(LookupBulletSetting(9100).life, -1);
  EXPECT_EQ(GetTextureSettings()[9100], "chips.png");
  // Removes id 9100 so later tests never find these records.
  GetBulletSettingMap().erase(9100);
  GetTextureSettings().erase(9100);
}

// Objects of these classes come from the program only: calling the class
// makes nothing.
TEST_F(GameApiTest, ClassesWithoutConstructorsRefuseToBuild) {
  for (const char* cls :
       {"Scene", "SceneActorsTest1", "Game", "Coroutine", "Input", "SpriteText", "AnimationInfo"}) {
    // Each class name is a global table, but calling it matches no constructor.
    EXPECT_EQ(Eval(std::string("type(") + cls + ")"), "table") << cls;
    EXPECT_EQ(Eval(std::string(cls) + "()").rfind("error: No matching overload found", 0), 0u)
        << cls;
  }
  // lque, by contrast, builds from an empty argument list and refuses any argument.
  EXPECT_EQ(Eval("getmetatable(lque())"), "lque");
  EXPECT_EQ(Eval("lque(1)").rfind("error: No matching overload found", 0), 0u);
}

TEST_F(GameApiTest, LqueIsAFirstInFirstOutQueue) {
  ASSERT_EQ(Try("q = lque(); q:push(1); q:push(2); q:push(3)\n"
                "other = lque(); other:push(9)"),
            "");
  // The steps run in order, each reading the effects of the ones before it. After pushes 1, 2, 3,
  // one pop leaves front 2 and size 2.
  const struct {
    const char* expr;
    const char* value;
  } steps[] = {
      {"q.size", "3"},
      {"q.front", "1"},
      {"q:pop()", "1"},
      {"q.front", "2"},
      {"q.size", "2"},
      {"other.size", "1"},
      {"select('#', q:clear())", "0"},
      {"q.size", "0"},
      {"other.front", "9"},
  };
  for (const auto& s : steps) EXPECT_EQ(Eval(s.expr), s.value) << s.expr;
  // An empty queue reads nothing and stays empty.
  for (const char* expr : {"q:pop()", "q.front", "lque():pop()"}) {
    // Eval adds the prefix; the error raised by the queue itself is "lque is empty".
    EXPECT_EQ(Eval(expr), "error: lque is empty") << expr;
  }
  EXPECT_EQ(Eval("q.size"), "0");
  // Negative numbers round-trip: pushing -7 and popping gives -7, and the queue is empty again.
  ASSERT_EQ(Try("q:push(-7); assert(q:pop() == -7 and q.size == 0)"), "");
  // Unlike a button id, a numeric string is refused here.
  EXPECT_EQ(Try("q:push('1')").rfind("No matching overload found", 0), 0u);
  // Frees both queues inside this test.
  ASSERT_EQ(Try("q = nil; other = nil; collectgarbage()"), "");
}

}  // namespace
