// The engine's types as the script API binds them: the value types scripts
// construct, and the sound interface reaching the sound's own operations.
#include <cstdint>
#include <string>

#include "lua_fixture.h"
#include "script/bind/class.h"
#include "selene/Selene.h"

namespace {

class EngineTypesTest : public LuaFixture {};

TEST_F(EngineTypesTest, ValueTypes) {
  EXPECT_EQ(Eval("ColorF(1, 0, 0).a"), "1");
  EXPECT_EQ(Eval("ColorF(1, 0, 0, 0.5).a"), "0.5");
  EXPECT_EQ(Eval("ColorU(255, 0, 0).a"), "255");
  EXPECT_EQ(Eval("ColorU(256, 0, 0).r"), "0");
  EXPECT_EQ(Eval("Point2DF().x + Point2DF().y"), "0");
  EXPECT_EQ(Eval("Point2DI(3, 4).y"), "4");
  EXPECT_EQ(Eval("RectF(1, 2, 3, 4).h"), "4");
  EXPECT_EQ(Eval("RectI(1, 2, 3)").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("RectF(1, 2, 3)").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("SPlayBlock()").rfind("error: No matching overload found", 0), 0u);
  // No operators are bound.
  EXPECT_EQ(Eval("ColorF(1, 1, 1) + ColorF(1, 1, 1)").rfind("error: ", 0), 0u);
}

// The values scripts make by the thousand own nothing, so the collector runs
// no finalizer for them; the records holding text or a queue have one.
TEST_F(EngineTypesTest, OnlyValuesThatOwnSomethingHaveAFinalizer) {
  struct Case {
    const char* object;
    const char* rawGc;  // type(rawget(metatable, "__gc"))
  };
  const Case cases[] = {
      {"ColorF(1, 0, 0)", "nil"},
      {"ColorU(1, 0, 0)", "nil"},
      {"Point2DF(1, 2)", "nil"},
      {"Point2DI(1, 2)", "nil"},
      {"RectF(1, 2, 3, 4)", "nil"},
      {"RectI(1, 2, 3, 4)", "nil"},
      {"BulletSetting(1, 2, 3, 4, false, 'n')", "function"},
      {"lque()", "function"},
  };
  for (const Case& c : cases) {
    const std::string mt = std::string("debug.getmetatable(") + c.object + ")";
    EXPECT_EQ(Eval("type(rawget(" + mt + ", '__gc'))"), c.rawGc) << c.object;
  }
}

// Writes each operation done to it; it answers that it plays or pauses on
// layer 1 only.
struct LoggingSound final : Selene::IStaticSound {
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Play(int32_t layer, bool loop) override {
    log = "play " + std::to_string(layer) + (loop ? " loop" : " once");
  }
  void Stop(int32_t layer) override { log = "stop " + std::to_string(layer); }
  void Pause(int32_t layer) override { log = "pause " + std::to_string(layer); }
  bool IsPause(int32_t layer) override {
    log = "is pause " + std::to_string(layer);
    return layer == 1;
  }
  bool IsPlay(int32_t layer) override {
    log = "is play " + std::to_string(layer);
    return layer == 1;
  }
  void SetVolume(int32_t layer, float volume) override {
    log = "volume " + std::to_string(layer) + " " + std::to_string(volume);
  }
  std::string log;
};

TEST_F(EngineTypesTest, SoundMethodsReachTheirOwnOperations) {
  static LoggingSound sound;
  script::bind::Function(L, "GetSound", []() -> Selene::IStaticSound* { return &sound; });
  ASSERT_EQ(Run("s = GetSound()"), "");
  struct Case {
    const char* code;
    const char* log;
  };
  const Case cases[] = {
      {"s:Play(2, true)", "play 2 loop"},
      {"s:Play(0, false)", "play 0 once"},
      {"s:Stop(-1)", "stop -1"},
      {"s:Pause(3)", "pause 3"},
      {"assert(s:IsPause(1) and not s:IsPause(2))", "is pause 2"},
      {"assert(s:IsPlay(1) and not s:IsPlay(0))", "is play 0"},
      {"s:SetVolume(1, 0.5)", "volume 1 0.500000"},
  };
  for (const Case& c : cases) {
    sound.log.clear();
    EXPECT_EQ(Run(c.code), "") << c.code;
    EXPECT_EQ(sound.log, c.log) << c.code;
  }
}

}  // namespace
