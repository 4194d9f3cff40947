// A stage map through the real engine and the real sample pack: the engine
// start-up loads the pack (its background-object animations included), the
// forest chip sheet goes into the map's texture slot, and a test scene
// scrolls a map made in memory, drawing its background and the items its
// spawn cells place. A capture of a frame is checked and kept as
// qv_map_capture.png (e2e::KeptCapture).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actors/actor_passes.h"
#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "capture_run.h"
#include "core/game.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "game_start.h"
#include "platform/files.h"
#include "program_fixture.h"
#include "stage/fmf_reader.h"
#include "stage/map_background.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 18, kHeight = 40;
constexpr int32_t kFrames = 120;
constexpr int32_t kCaptureFrame = 100;

// Three layers: ground chips in bands, a path of other chips with the
// animated chip along it, and spawn cells in a diagonal line.
std::vector<uint8_t> MapBytes() {
  std::vector<uint8_t> out = {'F', 'M', 'F', '_', 0, 0, 0, 0};
  for (uint32_t v : {uint32_t{kWidth}, uint32_t{kHeight}}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  out.insert(out.end(), {16, 16, 3, 8});
  for (int32_t i = 0; i < kHeight; ++i) {
    for (int32_t c = 0; c < kWidth; ++c)
      out.push_back(static_cast<uint8_t>(16 * (i / 8 % 3) + (c + i) % 4));
  }
  for (int32_t i = 0; i < kHeight; ++i) {
    for (int32_t c = 0; c < kWidth; ++c) {
      const int32_t path = 8 + (i / 5) % 3;
      out.push_back(c == path ? 96 : c == path + 1 ? 0x25 : 255);
    }
  }
  for (int32_t i = 0; i < kHeight; ++i) {
    for (int32_t c = 0; c < kWidth; ++c) out.push_back(c == i % kWidth && i % 3 == 0 ? 0x10 : 255);
  }
  return out;
}

int32_t itemsPlaced = 0;

class MapRunScene final : public Scene {
 public:
  MapRunScene() : Scene(SCENE_TEST) {}

  void Update() override {
    Game& g = Game::Instance();
    g.scrollSpeed = 1.0f;
    g.scrollAngle = 0.0f;
    UpdateActorList(*g.itemList);
  }
  void PostUpdate() override {
    Game& g = Game::Instance();
    PostUpdateActorList(*g.itemList);
    RemoveDeadActors(*g.itemList);
    g.scrollY += g.scrollSpeed;
    ++frame;
  }
  void Render() override {
    Game& g = Game::Instance();
    const size_t before = g.itemList->size();
    DrawBackground(g, 0, MapView{g.scrollX, g.scrollY, frame}, *g.spriteRenderer);
    itemsPlaced += static_cast<int32_t>(g.itemList->size() - before);
    DrawActorList(*g.itemList);
  }
  void NextScene() override {
    if (frame >= kFrames) Game::Instance().sceneList->Pop();
  }
};

TEST(MapCapture, AScrollingMapDrawsItsChipsAndPlacesItsObjects) {
  const char* bin = std::getenv("QV_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_TRUE(fs::exists(fs::path(bin) / "stg0.spb"));
  // The program's files in a directory of their own: the build's own
  // records are neither read nor written.
  const e2e::ProgramDir home;
  fs::copy_file(fs::path(bin) / "stg0.spb", home.path() + "stg0.spb");
  const CaptureRun capture(kFrames + 10, kCaptureFrame);

  const fs::path oldDir = fs::current_path();
  Game& game = Game::Instance();
  ASSERT_TRUE(StartGameInProcess(game, home.path()));
  ASSERT_TRUE(game.LoadTexture("mapchip.png", kTextureMapChips));
  const std::vector<uint8_t> bytes = MapBytes();
  std::optional<StageMap> map = ParseFmf(bytes.data(), bytes.size());
  ASSERT_TRUE(map);
  game.stageMap = new StageMap(std::move(*map));
  game.scrollX = 8.0f;
  game.scrollY = 0.0f;
  game.bgcolor = {0.1f, 0.1f, 0.4f, 0.3f};  // a bluish tint; the default white covers all
  game.sceneList->Push(std::make_shared<MapRunScene>());
  app::RunFrameLoop(game);
  app::Finalize(game);
  fs::current_path(oldDir);
  EXPECT_EQ(game.stageMap, nullptr);  // deleted at shut-down

  // The spawn cells lie in the map rows 0, 3, ..., 39. The last frame drawn
  // has scroll y 119, so rows up to 7 + 16 have been in view: 0 to 21.
  EXPECT_EQ(itemsPlaced, 8);

  const std::optional<PngImage> shot = capture.Frame(kCaptureFrame);
  ASSERT_TRUE(shot) << IMG_GetError();
  ASSERT_EQ(shot->w, 640);
  ASSERT_EQ(shot->h, 480);
  // The field (512 by 480 pixels at scale 2) is covered by chips. The 19
  // columns drawn reach x 16 * 18 - 8 = 280, into the side panel's place,
  // which the stage covers; right of them the target stays dark.
  int64_t fieldLit = 0, panelLit = 0;
  for (int y = 0; y < shot->h; ++y) {
    for (int x = 0; x < shot->w; ++x) {
      const uint8_t* p = shot->At(x, y);
      const bool lit = p[0] + p[1] + p[2] > 60;
      if (x < 512) fieldLit += lit;
      if (x >= 560) panelLit += lit;
    }
  }
  EXPECT_GT(fieldLit, 512 * 480 * 9 / 10);
  EXPECT_EQ(panelLit, 0);
  SavePng(*shot, e2e::KeptCapture("qv_map_capture.png"));
}

}  // namespace
