// The engine's value types and interfaces as the scripts see them. The
// interfaces reach scripts only as pointers held by the game; Lua never owns
// them.
#include "api/api.h"
#include "script/bind/class.h"
#include "selene/Selene.h"

namespace api {

namespace bind = script::bind;

// The value types get constructors so scripts can make them. The sound, renderer and keyboard
// interfaces get no constructors, so scripts can only call methods on pointers the game hands
// them.
void RegisterEngineTypes(lua_State* L) {
  using namespace Selene;
  using bind::Class;

  // Point2DF and Point2DI can be built with no arguments or with both coordinates.
  Class<Point2DF>(L, "Point2DF")
      .Constructor<>()
      .Constructor<float, float>()
      .Property("x", &Point2DF::x)
      .Property("y", &Point2DF::y);
  Class<Point2DI>(L, "Point2DI")
      .Constructor<>()
      .Constructor<int32_t, int32_t>()
      .Property("x", &Point2DI::x)
      .Property("y", &Point2DI::y);
  // The rectangles have only the four-argument constructor.
  Class<RectF>(L, "RectF")
      .Constructor<float, float, float, float>()
      .Property("x", &RectF::x)
      .Property("y", &RectF::y)
      .Property("w", &RectF::w)
      .Property("h", &RectF::h);
  Class<RectI>(L, "RectI")
      .Constructor<int32_t, int32_t, int32_t, int32_t>()
      .Property("x", &RectI::x)
      .Property("y", &RectI::y)
      .Property("w", &RectI::w)
      .Property("h", &RectI::h);
  Class<ColorF>(L, "ColorF")
      .Constructor<float, float, float, float>()
      .Factory([](float r, float g, float b) {
        return ColorF{r, g, b, 1.0f};
      })
      .Property("r", &ColorF::r)
      .Property("g", &ColorF::g)
      .Property("b", &ColorF::b)
      .Property("a", &ColorF::a);
  Class<ColorU>(L, "ColorU")
      .Constructor<uint8_t, uint8_t, uint8_t, uint8_t>()
      .Factory([](uint8_t r, uint8_t g, uint8_t b) {
        // The byte colour made from three components gets alpha 255, the opaque value.
        return ColorU{r, g, b, 255};
      })
      .Property("r", &ColorU::r)
      .Property("g", &ColorU::g)
      .Property("b", &ColorU::b)
      .Property("a", &ColorU::a);
  Class<IStaticSound>(L, "IStaticSound")
      .Method("Play", &IStaticSound::Play)
      .Method("Stop", &IStaticSound::Stop)
      .Method("Pause", &IStaticSound::Pause)
      .Method("IsPause", &IStaticSound::IsPause)
      .Method("IsPlay", &IStaticSound::IsPlay)
      .Method("SetVolume", &IStaticSound::SetVolume);
  Class<SPlayBlock>(L, "SPlayBlock")
      .Property("LoopCount", &SPlayBlock::LoopCount)
      .Property("StartTime", &SPlayBlock::StartTime)
      .Property("EndTime", &SPlayBlock::EndTime);
  Class<IStreamSound>(L, "IStreamSound")
      .Method("Play", static_cast<void (IStreamSound::*)(int32_t)>(&IStreamSound::Play))
      // Without a block table nothing is played.
      .Method("Play",
              [](IStreamSound& s, const SPlayBlock* blocks, int32_t count) {
                if (blocks != nullptr) s.Play(blocks, count);
              })
      .Method("Stop", &IStreamSound::Stop)
      .Method("Pause", &IStreamSound::Pause)
      .Method("IsPlay", &IStreamSound::IsPlay)
      .Method("SetVolume", &IStreamSound::SetVolume);
  // The vertex type and the line and sprite renderers are bound without members: scripts can hold
  // and pass them but not use them directly.
  Class<SLineVertex>(L, "SLineVertex");
  Class<ILineRenderer>(L, "ILineRenderer");
  Class<ISpriteRenderer>(L, "ISpriteRenderer");
  Class<IKeyboard>(L, "IKeyboard")
      .Method("GetKeyBuffer", [](IKeyboard& k) { return static_cast<eKeyCode>(k.GetKeyBuffer()); })
      .Method("GetKeyData", [](IKeyboard& k, eKeyCode key) { return k.GetKeyData(key); });
}

}  // namespace api
