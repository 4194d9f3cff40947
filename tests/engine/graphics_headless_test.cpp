// Drawing-free headless runs: with QV_HEADLESS=1 only the captured frames are
// drawn, and a run that captures nothing has no renderer at all.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "graphics_fixture.h"
#include "support/read_file.h"
#include "support/temp_dir.h"

namespace gfxtest {
namespace {

namespace fs = std::filesystem;

// Sets (or, with no value, removes) environment variables for one scope and
// puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Six frames drawn as the program draws them: the window cleared, a 320x240
// target cleared and drawn on, then the target stretched onto the window.
// Every frame differs, and the states a frame leaves behind (sampling, the
// premultiplied copy made for codes 6 and 7, the selected target) change
// from frame to frame. Captures frames 3 and 6 into `dir`. Returns what the
// sprite renderer answered to IsDrawing before the first Begin, then after
// each frame's first Begin.
std::vector<bool> RunSixFrames(const fs::path& dir, const std::optional<std::string>& drawAll) {
  ScopedEnv env{{"QV_HEADLESS", "1"},
                {"QV_DRAW_ALL", drawAll},
                {"QV_UNTHROTTLED", "1"},
                {"QV_CAPTURE_DIR", dir.string()},
                {"QV_CAPTURE_FRAMES", "3,6"}};
  Selene::ICore* core = CreateCore();
  if (!core->OpenWindow("test", 640, 480, 1, 1) || !core->CreateGraphicsManager({0, 3}, false)) {
    ADD_FAILURE() << "no window or renderer";
    core->Release();
    return {};
  }
  Selene::IGraphicsManager* gm = core->GetGraphicsManager();
  Selene::ITexture* target = gm->CreateRenderTarget({320, 240}, 11, 0, "target");
  Selene::ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
  const std::vector<uint8_t> png =
      EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 200, 250, 250, 250, 60});
  Selene::ITexture* tex =
      gm->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
  EXPECT_NE(tex, nullptr);
  std::vector<bool> drawing{sprites->IsDrawing()};
  for (int frame = 1; frame <= 6 && tex != nullptr; ++frame) {
    if (!core->Run(60)) break;
    const float f = static_cast<float>(frame);
    gm->Clear(1, 0, {0, 0, 0, 1});
    core->BeginDrawing();
    gm->SetRenderTarget(target);
    gm->Clear(1, 0, {0.1f * f, 0.3f, 0.5f, 1});
    sprites->Begin();
    drawing.push_back(sprites->IsDrawing());
    for (int i = 0; i < 8; ++i) {
      const int32_t blend = (frame + i) % 8;
      const RectF dst{10.0f + 30.0f * i, 20.0f + 5.0f * f, 40, 30};
      sprites->DrawSquareRotate(dst, i % 3, {1, 1, 1, 0.9f}, {0, 0, 2, 2}, tex, (frame + i) % 2, 0,
                                blend, 0.2f * f + i, {0, 0});
      sprites->FillRect({5.0f * i, 150, 20 + f, 20}, 1, {0.2f, 0.1f * i, 0.7f, 0.5f}, blend);
    }
    sprites->End();
    gm->SetRenderTarget(nullptr);
    sprites->Begin();
    sprites->DrawSquare({f, 0, 640, 480}, 16, {1, 1, 1, 1}, {0, 0, 320, 240}, target, 0, 0, 0);
    sprites->End();
    core->EndDrawing();
    gm->EndFrame();
  }
  if (tex != nullptr) tex->Release();
  sprites->Release();
  target->Release();
  core->Release();
  EXPECT_EQ(SeleneLiveObjectCount(), 0);
  return drawing;
}

TEST(DrawingFree, CapturesEqualThoseOfARunDrawingEveryFrame) {
  const TempDir base("drawfree");
  fs::create_directories(base / "all");
  fs::create_directories(base / "free");
  // Only the captured frames draw in the drawing-free run; draws in the
  // others return at once, and nothing before the first Begin draws.
  EXPECT_EQ(RunSixFrames(base / "all", "1"),
            (std::vector<bool>{false, true, true, true, true, true, true}));
  EXPECT_EQ(RunSixFrames(base / "free", std::nullopt),
            (std::vector<bool>{false, false, false, true, false, false, true}));
  for (const char* name : {"frame-000003.png", "frame-000006.png"}) {
    const std::string all = ReadFile(base / "all" / name);
    ASSERT_FALSE(all.empty()) << name;
    EXPECT_TRUE(all == ReadFile(base / "free" / name)) << name << " differs";
  }
  EXPECT_FALSE(fs::exists(base / "free" / "frame-000002.png"));
}

// Which runs get a renderer; without one, objects keep their sizes, images
// are still checked, and drawing does nothing.
TEST(DrawingFree, OnlyARunThatNeverDrawsGoesWithoutRenderer) {
  struct Case {
    const char* what;
    std::optional<std::string> headless, drawAll, captureFrames;
    bool renderer;
    bool drawsEveryFrame;
  };
  const Case cases[] = {
      {"headless, nothing captured", "1", std::nullopt, std::nullopt, false, false},
      {"headless, a frame captured", "1", std::nullopt, "5", true, false},
      {"headless, every frame drawn", "1", "1", std::nullopt, true, true},
      {"headless turned off", "0", std::nullopt, std::nullopt, true, true},
      {"no hooks", std::nullopt, std::nullopt, std::nullopt, true, true},
  };
  const std::vector<uint8_t> png = EncodePng(3, 2, std::vector<uint8_t>(24, 128));
  const std::vector<uint8_t> broken(png.begin(), png.begin() + png.size() / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv env{{"QV_HEADLESS", c.headless},
                  {"QV_DRAW_ALL", c.drawAll},
                  {"QV_CAPTURE_DIR", fs::temp_directory_path().string()},
                  {"QV_CAPTURE_FRAMES", c.captureFrames}};
    Selene::ICore* core = CreateCore();
    ASSERT_TRUE(core->OpenWindow("test", 64, 48, 1, 1));
    ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, false));
    Selene::IGraphicsManager* gm = core->GetGraphicsManager();
    EXPECT_EQ(std::string(Selene::impl::RendererName(gm)), c.renderer ? "opengles2" : "");
    Selene::ITexture* tex =
        gm->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetSize().x, 3);
    EXPECT_EQ(tex->GetSize().y, 2);
    EXPECT_EQ(gm->CreateTextureFromMemory(broken.data(), static_cast<int32_t>(broken.size()),
                                          "broken", 0),
              nullptr);
    Selene::ITexture* target = gm->CreateRenderTarget({32, 16}, 11, 0, "rt");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetSize().x, 32);
    gm->SetRenderTarget(target);
    Selene::ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
    gm->Clear(1, 0, {1, 0, 0, 1});
    sprites->Begin();
    // Frame 0 is captured by none: only a run that draws every frame draws it.
    EXPECT_EQ(sprites->IsDrawing(), c.drawsEveryFrame);
    sprites->DrawSquare({0, 0, 8, 8}, 0, {1, 1, 1, 1}, {0, 0, 3, 2}, tex, 0, 0, 7);
    sprites->End();
    gm->SetRenderTarget(nullptr);
    sprites->Begin();
    sprites->DrawSquare({0, 0, 64, 48}, 1, {1, 1, 1, 1}, {0, 0, 32, 16}, target, 1, 0, 6);
    sprites->End();
    gm->EndFrame();
    target->Release();
    tex->Release();
    sprites->Release();
    core->Release();
    EXPECT_EQ(SeleneLiveObjectCount(), 0);
  }
}

}  // namespace
}  // namespace gfxtest
