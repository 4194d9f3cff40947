// The core: SDL start-up and shut-down, the window, the managers of every
// area and the frame pump. CreateCore is the module's entry point.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "common/export.h"
#include "common/factories.h"
#include "common/hooks.h"
#include "common/object.h"
#include "core/event_pump.h"
#include "core/frame_pacer.h"

namespace Selene::impl {
namespace {

class Core final : public RefCounted<ICore> {
 public:
  Core() {
    ReloadHooks();
    SetCurrentFrame(0);
    // Without a renderer nothing reads an image's pixels.
    imageAhead_ = MakeImageAhead(GetHooks().NeedsRenderer());
    soundAhead_ = MakeSoundAhead();
    // SIGINT and SIGTERM belong to the host program: SDL must not take them
    // over and turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdlReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!sdlReady_) std::fprintf(stderr, "SDL start-up failed: %s\n", SDL_GetError());
    // Neither is required: without them input has no pads and sound is silent.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    files_ = CreateFileManager();
    sound_ = CreateSoundManager(soundAhead_);
    if (sdlReady_) input_ = CreateInputManager();
  }

  bool OpenWindow(const char* title, int32_t width, int32_t height, int32_t, int32_t) override {
    if (window_ != nullptr) return true;
    if (!sdlReady_ || width <= 0 || height <= 0) return false;
    window_ = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return window_ != nullptr;
  }

  void Prepare(int32_t) override {}
  void FinishStartup(int32_t) override {
    imageAhead_->Clear();
    soundAhead_->Clear();
  }
  void DecodeImageAhead(IFile* file) override { imageAhead_->Add(file); }
  void DecodeSoundAhead(IFile* file) override { soundAhead_->Add(file); }

  bool CreateGraphicsManager(const Point2DI&, bool vsync) override {
    if (graphics_ != nullptr) return true;
    if (window_ == nullptr) return false;
    // An unthrottled run must not wait for the display either.
    graphics_ = impl::CreateGraphicsManager(window_, vsync && !GetHooks().unthrottled, imageAhead_);
    if (graphics_ == nullptr) std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
    return graphics_ != nullptr;
  }

  IGraphicsManager* GetGraphicsManager() override { return graphics_; }
  IFileManager* GetFileManager() override { return files_; }
  ISoundManager* GetSoundManager() override { return sound_; }
  IInputManager* GetInputManager() override { return input_; }

  bool Run(int32_t frameRate) override {
    const int64_t frame = CurrentFrame() + 1;
    SetCurrentFrame(frame);
    const Hooks& hooks = GetHooks();
    if (hooks.maxFrames >= 0 && frame > hooks.maxFrames) return false;

    FramePacer::Clock::time_point now = FramePacer::Clock::now();
    if (!hooks.unthrottled) {
      const FramePacer::Clock::time_point start = pacer_.Schedule(now, frameRate);
      if (start > now) {
        std::this_thread::sleep_until(start);
        now = FramePacer::Clock::now();
      }
    }
    pacer_.CountFrame(now);

    if (sdlReady_ && PumpEvents(input_)) quit_ = true;
    return !quit_;
  }

  void BeginDrawing() override {}
  void EndDrawing() override {}
  int32_t GetFPS() override { return pacer_.FramesPerSecond(); }

 private:
  // The last release closes everything SDL holds, so the module can be
  // unloaded afterwards.
  ~Core() override {
    imageAhead_->Clear();
    soundAhead_->Clear();
    SafeRelease(graphics_);
    SafeRelease(input_);
    SafeRelease(sound_);
    SafeRelease(files_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  std::shared_ptr<ImageAhead> imageAhead_;
  std::shared_ptr<SoundAhead> soundAhead_;
  bool sdlReady_ = false;
  bool quit_ = false;
  SDL_Window* window_ = nullptr;
  IGraphicsManager* graphics_ = nullptr;
  IFileManager* files_ = nullptr;
  ISoundManager* sound_ = nullptr;
  IInputManager* input_ = nullptr;
  FramePacer pacer_;
};

}  // namespace
}  // namespace Selene::impl

extern "C" SELENE_EXPORT Selene::ICore* CreateCore() { return new Selene::impl::Core; }
