// Public interface of the Selene engine module (Selene.so).
//
// The program loads the module at run time with dlopen and calls its one C
// export, CreateCore, which hands back the core with one reference. Every
// engine object is a reference-counted interface: AddRef adds a reference,
// Release drops one and destroys the object at zero. Objects that an accessor
// merely lends (the managers of the core, the keyboard, joysticks and mouse)
// must not be released by the caller.
//
// Geometry is in pixels: rectangles are (x, y, w, h), y grows downwards, angles
// are radians turning clockwise. Colours are ColorF components in 0..1.
#pragma once

#include <cstdint>

namespace Selene {

// ---------------------------------------------------------------- value types

struct Point2DF {
  float x = 0.0f, y = 0.0f;
};
struct Point2DI {
  int32_t x = 0, y = 0;
};
struct RectF {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
struct RectI {
  int32_t x = 0, y = 0, w = 0, h = 0;
};
struct ColorF {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};
struct ColorU {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};
// One entry of a stream's play list: the section [StartTime, EndTime) seconds
// is played once and then LoopCount more times (-1: forever).
struct SPlayBlock {
  int32_t LoopCount = 0;
  float StartTime = 0.0f;
  float EndTime = 0.0f;
};
struct SLineVertex {
  Point2DF Pos;
  ColorF Color;
};

// Blend codes of the sprite renderer. a = source alpha after the colour,
// s = source colour, d = destination colour; destination alpha is kept.
enum eBlendType : int32_t {
  AB_OPACITY = 0,  // d = s
  AB_BLEND = 1,    // d = s*a + d*(1-a)
  AB_ADD = 2,      // d = d + s*a
  AB_SUB = 4,      // d = d - s*a
  AB_MUL = 6,      // d = d*(s*a + 1 - a)
  AB_SCREEN = 7,   // d = d + s*a*(1 - d)
};

// Buttons of the virtual controller: 0..9 and the four directions.
enum eControllerButton : int32_t {
  CONTROLLER_BUTTON_01 = 0,
  CONTROLLER_BUTTON_10 = 9,
  CONTROLLER_BUTTON_UP = 16,
  CONTROLLER_BUTTON_DOWN = 17,
  CONTROLLER_BUTTON_LEFT = 18,
  CONTROLLER_BUTTON_RIGHT = 19,
};

// State of a controller button in the current frame; exactly one holds.
enum eInputState : int32_t {
  BUTTON_STATE_FREE = 0,  // up
  BUTTON_STATE_PULL = 1,  // released this frame
  BUTTON_STATE_PUSH = 2,  // pressed this frame (or an auto-repeat tick)
  BUTTON_STATE_HOLD = 3,  // held down
};

// Joystick input codes beyond the raw buttons 0..31: the stick (axes 0/1 and
// hat 0) as pseudo buttons.
enum eJoystickCode : int32_t {
  PAD_STICK_LEFT = 32,
  PAD_STICK_RIGHT = 33,
  PAD_STICK_UP = 40,
  PAD_STICK_DOWN = 41,
};

// Key codes follow the DirectInput keyboard scan codes (a few listed here;
// every value 1..255 is a valid code).
enum eKeyCode : int32_t {
  KEY_NONE = 0,
  KEY_ESCAPE = 1,
  KEY_Q = 16,
  KEY_W = 17,
  KEY_RETURN = 28,
  KEY_A = 30,
  KEY_S = 31,
  KEY_D = 32,
  KEY_Z = 44,
  KEY_X = 45,
  KEY_C = 46,
  KEY_LMENU = 56,  // the left Alt key
  KEY_SPACE = 57,
  KEY_RMENU = 184,  // the right Alt key
  KEY_UP = 200,
  KEY_LEFT = 203,
  KEY_RIGHT = 205,
  KEY_DOWN = 208,
};

// ---------------------------------------------------------------- interfaces

class IInterface {
 public:
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;  // returns the references left

 protected:
  virtual ~IInterface() = default;
};

class ITexture : public IInterface {
 public:
  virtual Point2DI GetSize() = 0;
};

// A system font. Nothing draws with it; it exists because the program creates
// one at start-up.
class IFont : public IInterface {};

// Draws are queued between Begin and End and submitted at End to the target
// selected then, ordered by priority (higher on top) with call order kept
// within a priority. Colours multiply the texture (alpha included) and are
// clamped to 0..1. A null texture draws nothing. `filter` non-zero samples
// linearly, zero picks the nearest texel; `arg` is accepted and ignored.
class ISpriteRenderer : public IInterface {
 public:
  virtual void Begin() = 0;
  virtual void End() = 0;
  // Whether draws made now can show: true from a Begin in a frame that is
  // drawn. In a frame a drawing-free run does not draw (and before the first
  // Begin) it is false, and every draw returns at once, so a caller may skip
  // the work of preparing its draws; work that changes anything besides the
  // picture must still be done.
  virtual bool IsDrawing() = 0;
  virtual void DrawSquare(const RectF& dst, int32_t priority, const ColorF& color, const RectF& src,
                          ITexture* texture, int32_t filter, int32_t arg, int32_t blend) = 0;
  // Turns the sprite by `angle` radians (clockwise) about the destination's
  // centre moved by `centre`.
  virtual void DrawSquareRotate(const RectF& dst, int32_t priority, const ColorF& color,
                                const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                                int32_t blend, float angle, const Point2DF& centre) = 0;
  // Corners top-left, top-right, bottom-left, bottom-right; triangles (0,1,2)
  // and (2,1,3).
  virtual void DrawQuad(const Point2DF corners[4], int32_t priority, const ColorF colors[4],
                        const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                        int32_t blend) = 0;
  virtual void FillRect(const RectF& dst, int32_t priority, const ColorF& color, int32_t blend) = 0;
};

class ILineRenderer : public IInterface {
 public:
  virtual void Begin(int32_t mode) = 0;
  virtual void End() = 0;
};

class IGraphicsManager : public IInterface {
 public:
  // Clears the selected target.
  virtual void Clear(int32_t flags, int32_t unused, const ColorF& color) = 0;
  virtual ITexture* CreateRenderTarget(const Point2DI& size, int32_t format, int32_t flags,
                                       const char* name) = 0;
  // Selects the drawing target: a render target, or null for the window.
  virtual void SetRenderTarget(ITexture* target) = 0;
  virtual ISpriteRenderer* CreateSpriteRenderer() = 0;
  virtual ILineRenderer* CreateLineRenderer() = 0;
  virtual IFont* CreateFont(const char* face, int32_t size, int32_t a, int32_t b) = 0;
  // Decodes a PNG image (alpha kept; at most 8192 pixels a side); the bytes
  // are copied.
  virtual ITexture* CreateTextureFromMemory(const void* data, int32_t size, const char* name,
                                            int32_t options) = 0;
  // Ends the frame: presents the window.
  virtual void EndFrame() = 0;
};

// A file read whole from the pack (or the pack file itself).
class IFile : public IInterface {
 public:
  virtual const void* GetData() = 0;
  virtual int32_t GetSize() = 0;
  virtual const char* GetName() = 0;  // handed on to texture and sound creation
};

// Looks a name up as "<current directory>/<name>" first, then "<name>" at the
// pack's root. Names that would escape the pack (absolute, "..") are refused.
class IPackReader : public IInterface {
 public:
  virtual bool IsExist(const char* name) = 0;
  virtual IFile* Open(const char* name) = 0;  // null when missing or unreadable
};

class IFileManager : public IInterface {
 public:
  virtual void SetRootDirectories(const char* const* dirs, int32_t count) = 0;
  virtual void SetCurrentDirectory(const char* dir) = 0;
  // Opens a pack file from the root directories; null when missing or not a
  // pack.
  virtual IFile* OpenPack(const char* name, int32_t flags) = 0;
  // The reader holds its own reference to the pack.
  virtual IPackReader* CreatePackReader(IFile* pack) = 0;
};

// A sound effect with a fixed number of layers that play independently and
// mix together. Layers outside the range are ignored (-1 means all layers
// for Stop only); volumes are 0..100.
class IStaticSound : public IInterface {
 public:
  virtual void Play(int32_t layer, bool loop) = 0;
  virtual void Stop(int32_t layer) = 0;
  virtual void Pause(int32_t layer) = 0;
  virtual bool IsPause(int32_t layer) = 0;
  virtual bool IsPlay(int32_t layer) = 0;
  virtual void SetVolume(int32_t layer, float volume) = 0;
};

class IStreamSound : public IInterface {
 public:
  // Plays the whole track once and then `loops` more times (negative: forever).
  virtual void Play(int32_t loops) = 0;
  // Plays the blocks in order; a null table plays nothing.
  virtual void Play(const SPlayBlock* blocks, int32_t count) = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual bool IsPlay() = 0;  // false while paused
  virtual void SetVolume(float volume) = 0;
};

class ISoundManager : public IInterface {
 public:
  virtual void SetPluginDirectory(const char* dir) = 0;
  // WAV or Ogg Vorbis, told apart by their magic bytes; the bytes are copied.
  virtual IStaticSound* CreateStaticSound(const char* name, const void* data, int32_t size,
                                          int32_t a, int32_t b) = 0;
  // The stream keeps its own reference to `file`. Decoder "OggVorbis".
  virtual IStreamSound* CreateStreamSound(IFile* file, const char* decoder, int32_t a) = 0;
  virtual void Update() = 0;
};

class IKeyboard : public IInterface {
 public:
  // Next key pressed since the last poll (eKeyCode), 0 when none.
  virtual int32_t GetKeyBuffer() = 0;
  virtual bool GetKeyData(int32_t key) = 0;
};

class IJoystick : public IInterface {
 public:
  // Raw button 0..31 or stick code (eJoystickCode): 0 up, 1 held,
  // 2 pushed this frame.
  virtual int32_t GetButton(int32_t code) = 0;
};

class IMouse : public IInterface {
 public:
  virtual int32_t GetPosX() = 0;  // window pixels
  virtual int32_t GetPosY() = 0;
  virtual int32_t GetClickL() = 0;  // 1 when clicked this frame
};

// Maps joystick codes and key codes (two separate namespaces) onto buttons.
class IController : public IInterface {
 public:
  virtual void BindPad(int32_t button, int32_t padCode) = 0;
  virtual void UnbindPad(int32_t button, int32_t padCode) = 0;
  virtual void BindKey(int32_t button, int32_t keyCode) = 0;
  virtual void UnbindKey(int32_t button, int32_t keyCode) = 0;
  virtual eInputState GetState(int32_t button) = 0;
  // Auto-repeat of push while held: first delay and interval in frames;
  // (0, 0) turns it off.
  virtual void SetRepeat(int32_t first, int32_t interval) = 0;
};

class IInputManager : public IInterface {
 public:
  virtual void Update() = 0;  // per-frame poll
  virtual int32_t GetJoystickCount() = 0;
  virtual IJoystick* GetJoystick(int32_t index) = 0;            // lent; null out of range
  virtual IKeyboard* GetKeyboard() = 0;                         // lent
  virtual IMouse* GetMouse() = 0;                               // lent
  virtual IController* CreateController(int32_t padIndex) = 0;  // new, owned by the caller
};

class ICore : public IInterface {
 public:
  virtual bool OpenWindow(const char* title, int32_t width, int32_t height, int32_t a,
                          int32_t b) = 0;
  // Preparation steps of the start-up (1, 2, 3) and its closing call.
  virtual void Prepare(int32_t step) = 0;
  virtual void FinishStartup(int32_t arg) = 0;
  // Start decoding the bytes of `file` (a PNG image; a WAV or Ogg Vorbis
  // sound effect) on worker threads while start-up goes on. A later
  // CreateTextureFromMemory (CreateStaticSound) given the same bytes takes
  // the result, a failure included, instead of decoding them again. The core
  // keeps a reference to the file until then; FinishStartup drops the
  // results not taken.
  virtual void DecodeImageAhead(IFile* file) = 0;
  virtual void DecodeSoundAhead(IFile* file) = 0;
  virtual bool CreateGraphicsManager(const Point2DI& mode, bool vsync) = 0;
  virtual IGraphicsManager* GetGraphicsManager() = 0;  // lent
  virtual IFileManager* GetFileManager() = 0;          // lent
  virtual ISoundManager* GetSoundManager() = 0;        // lent
  virtual IInputManager* GetInputManager() = 0;        // lent
  // Pumps events and paces to `frameRate`; false when the program should quit
  // (a quit event or a closed window). SIGINT and SIGTERM are no quit events:
  // the engine installs no signal handler and leaves them to the host.
  virtual bool Run(int32_t frameRate) = 0;
  virtual void BeginDrawing() = 0;
  virtual void EndDrawing() = 0;
  virtual int32_t GetFPS() = 0;  // measured over the last second
};

}  // namespace Selene

extern "C" {
// The module's entry point: a new core with one reference.
Selene::ICore* CreateCore();
using CreateCoreFn = Selene::ICore* (*)();
// Engine objects alive right now; zero after the last release of the core.
int32_t SeleneLiveObjectCount();
}
