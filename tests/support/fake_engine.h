// A recording stand-in for the engine module: every engine object the
// program gets is made here, counts as live until its last release, and
// writes what is done to it into the engine's log. The pack is a map of
// names to bytes; the sprite renderer keeps every draw.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine_library.h"
#include "selene/Selene.h"

namespace fake {

// One draw. A quad draw (`quad`) keeps its corners and vertex colours as
// given and leaves `dst`, `color` and `angle` empty.
struct SpriteCall {
  bool fill = false;  // FillRect rather than DrawSquare
  Selene::RectF dst;
  int32_t priority = 0;
  Selene::ColorF color;
  Selene::RectF src;
  Selene::ITexture* texture = nullptr;
  int32_t blend = 0;
  int32_t filter = 0;
  float angle = 0.0f;  // radians; rotated sprites only
  bool quad = false;
  std::array<Selene::Point2DF, 4> corners{};
  std::array<Selene::ColorF, 4> colors{};
};

class Engine;

// An ISpriteRenderer that keeps its draws; also usable on its own.
class RecordingSprites final : public Selene::ISpriteRenderer {
 public:
  explicit RecordingSprites(Engine* engine = nullptr, std::string name = "sprites");
  ~RecordingSprites() override;
  int32_t AddRef() override;
  int32_t Release() override;
  void Begin() override;
  void End() override;
  bool IsDrawing() override { return drawing; }
  void DrawSquare(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                  const Selene::RectF& src, Selene::ITexture* texture, int32_t filter, int32_t arg,
                  int32_t blend) override;
  void DrawSquareRotate(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                        const Selene::RectF& src, Selene::ITexture* texture, int32_t filter,
                        int32_t arg, int32_t blend, float angle,
                        const Selene::Point2DF& centre) override;
  void DrawQuad(const Selene::Point2DF corners[4], int32_t priority, const Selene::ColorF colors[4],
                const Selene::RectF& src, Selene::ITexture* texture, int32_t filter, int32_t arg,
                int32_t blend) override;
  void FillRect(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                int32_t blend) override;

  std::vector<SpriteCall> calls;
  // What IsDrawing answers; draws are kept either way.
  bool drawing = true;

 private:
  Engine* engine_;
  std::string name_;
  int32_t refs_ = 1;
};

// A texture that only has a name; for tests that fill Game's slots by hand.
Selene::ITexture* NewTexture(Engine* engine, const std::string& name);

class Engine {
 public:
  Engine();
  ~Engine();

  // What the engine does.
  std::map<std::string, std::string> pack;  // name -> bytes; "stg0.spb" present when packPresent
  bool packPresent = true;
  bool openWindowOk = true;
  bool graphicsOk = true;
  bool renderTargetOk = true;
  int32_t joystickCount = 1;
  int32_t framesToRun = 0;        // the frame pump answers true this many times
  std::deque<int32_t> keyBuffer;  // keys the keyboard hands out, in order
  std::set<int32_t> pushed;       // controller buttons reported pushed

  // What was done. `log` holds calls in order, e.g. "release se:shot.wav",
  // "graphics vsync=1", "run", "draw"; `live` counts objects not destroyed.
  std::vector<std::string> log;
  int32_t live = 0;
  RecordingSprites* sprites = nullptr;  // the last sprite renderer created

  void Record(std::string entry) { log.push_back(std::move(entry)); }
  // How many log entries equal `entry`.
  int32_t Count(const std::string& entry) const;
  // The log entries that start with `prefix`, in order.
  std::vector<std::string> Entries(const std::string& prefix) const;

  // A library whose CreateCore makes a core of this engine.
  std::unique_ptr<EngineLibrary> Library(bool loads = true, bool hasExport = true);
};

}  // namespace fake
