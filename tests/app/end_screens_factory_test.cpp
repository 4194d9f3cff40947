// The program's scene factory makes the screens that end a run; the
// epilogue takes its route from the scripts' "kolven_appear".
#include <gtest/gtest.h>
#include <stdlib.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "api/api.h"
#include "app/scene_factory.h"
#include "game_fixture.h"
#include "screens/scene_epilogue.h"
#include "script/script.h"

namespace {

// Each test runs inside a fresh temporary directory, because the epilogue writes its save file
// into the current directory, and the script system is started with the program's API so the
// factory can read script globals.
class EndScreensFactory : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    char pattern[] = "/tmp/qv_end_factory_XXXXXX";  // the epilogue saves "config.dat"
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    script::Script::Instance().Init(api::ScriptApi());
  }
  void TearDown() override {
    // The old directory is restored before the temporary one is removed, so the process never
    // stays inside a deleted directory.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    GameFixture::TearDown();
  }

 private:
  std::filesystem::path dir_, old_;
};

TEST_F(EndScreensFactory, MakesEachScreenWithItsId) {
  for (Scenes id : {SCENE_FIN, SCENE_GAMEOVER, SCENE_ENDING}) {
    std::shared_ptr<Scene> scene = app::MakeProgramScene(id);
    ASSERT_NE(scene, nullptr) << id;
    EXPECT_EQ(scene->scene, id);
  }
}

TEST_F(EndScreensFactory, TheEpiloguesRouteIsKolvenAppear) {
  lua_State* L = script::Script::Instance().state();
  struct Case {
    const char* value;
    int32_t route;
  };
  // Only a Lua number becomes the route; a string that is not numeric, nil or a table gives route
  // 0.
  const Case cases[] = {{"0", 0}, {"1", 1}, {"-4", -4}, {"'x'", 0}, {"nil", 0}, {"{}", 0}};
  for (const Case& c : cases) {
    const std::string chunk = std::string("kolven_appear = ") + c.value;
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << c.value;
    auto ending = std::dynamic_pointer_cast<SceneEnding>(app::MakeProgramScene(SCENE_ENDING));
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->route, c.route) << c.value;
  }
  // Resets the global so later tests sharing this script state start from route 0.
  ASSERT_EQ(luaL_dostring(L, "kolven_appear = 0"), 0);
}

}  // namespace
