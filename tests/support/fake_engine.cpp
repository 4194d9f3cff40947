/*
 * Implements the engine behind the library interface. Library hands out CreateFakeCore, which
 * builds a Core that owns graphics, file, sound and input managers, all tied to one Engine. While
 * they exist, these objects count themselves in Engine::live and write what the program asks of
 * them into the engine's log, which Count and Entries query. The engine's fields decide how calls
 * answer: the startup flags, the pack entries, the frames left to run, the joystick count, the
 * queued keys and the pushed buttons. FindCreateCore must run before CreateFakeCore, because it
 * sets the global engine that the core is built for.
 */
#include "fake_engine.h"

#include <algorithm>

namespace fake {
namespace {

// Base of the fakes. The reference count starts at 1 and the object deletes itself when it reaches
// 0. With a null engine, nothing is counted or logged.
template <class I>
class Obj : public I {
 public:
  Obj(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {
    if (engine_ != nullptr) ++engine_->live;
  }
  ~Obj() override {
    if (engine_ != nullptr) --engine_->live;
  }
  int32_t AddRef() override { return ++refs_; }
  // Logs the release, then drops the reference.
  int32_t Release() override {
    Record("release " + name_);
    return Drop();
  }
  // A release made by another engine object, not by the program.
  int32_t Drop() {
    const int32_t left = --refs_;
    // Each fake here is created with new, which this deletion relies on.
    if (left == 0) delete this;
    return left;
  }
  const std::string& name() const { return name_; }

 protected:
  void Record(std::string entry) {
    if (engine_ != nullptr) engine_->Record(std::move(entry));
  }
  Engine* engine_;

 private:
  std::string name_;
  int32_t refs_ = 1;
};

class Texture final : public Obj<Selene::ITexture> {
 public:
  using Obj::Obj;
  // The size is the same whatever data the texture was made from.
  Selene::Point2DI GetSize() override { return Selene::Point2DI{320, 240}; }
};

class Font final : public Obj<Selene::IFont> {
 public:
  using Obj::Obj;
};

class Lines final : public Obj<Selene::ILineRenderer> {
 public:
  using Obj::Obj;
  void Begin(int32_t mode) override { Record("line begin"); }
  void End() override { Record("line end"); }
};

class File final : public Obj<Selene::IFile> {
 public:
  File(Engine* engine, std::string name, std::string bytes)
      : Obj(engine, "file:" + name), fileName_(std::move(name)), bytes_(std::move(bytes)) {}
  const void* GetData() override { return bytes_.data(); }
  int32_t GetSize() override { return static_cast<int32_t>(bytes_.size()); }
  const char* GetName() override { return fileName_.c_str(); }

 private:
  std::string fileName_;
  std::string bytes_;
};

class Reader final : public Obj<Selene::IPackReader> {
 public:
  // Takes a reference on the pack file, so the file outlives a program-side release for as long as
  // the reader lives. directory_ points into the Files object, so later SetCurrentDirectory calls
  // change where the reader looks.
  Reader(Engine* engine, File* pack, const std::string* directory)
      : Obj(engine, "reader"), pack_(pack), directory_(directory) {
    pack_->AddRef();
  }
  ~Reader() override { pack_->Drop(); }
  bool IsExist(const char* name) override { return !Find(name).empty(); }
  Selene::IFile* Open(const char* name) override {
    const std::string key = Find(name);
    if (key.empty()) return nullptr;
    // The new file carries the name as it was asked for, not the key that was found.
    return new File(engine_, name, engine_->pack.at(key));
  }

 private:
  std::string Find(const std::string& name) const {
    if (name.empty()) return std::string();
    // The current directory is tried first, then the bare name: after cd "img", asking for "a.png"
    // looks up "img/a.png" and then "a.png".
    for (const std::string& key : {*directory_ + "/" + name, name}) {
      if (engine_->pack.count(key) != 0) return key;
    }
    return std::string();
  }
  File* pack_;
  const std::string* directory_;
};

class Files final : public Obj<Selene::IFileManager> {
 public:
  using Obj::Obj;
  void SetRootDirectories(const char* const* dirs, int32_t count) override {
    // Only the count and the first root are logged.
    Record("roots " + std::to_string(count) + " '" + (count > 0 ? dirs[0] : "") + "'");
  }
  void SetCurrentDirectory(const char* dir) override {
    directory_ = dir;
    Record(std::string("cd ") + dir);
  }
  Selene::IFile* OpenPack(const char* name, int32_t flags) override {
    // Only this one pack name opens, and only while packPresent is set. The pack file itself is
    // empty, and its entries come from the engine's pack map.
    if (!engine_->packPresent || std::string(name) != "stg0.spb") return nullptr;
    return new File(engine_, "stg0.spb", std::string());
  }
  Selene::IPackReader* CreatePackReader(Selene::IFile* pack) override {
    // Assumes the pack came from OpenPack.
    return new Reader(engine_, static_cast<File*>(pack), &directory_);
  }

 private:
  std::string directory_;
};

class StaticSound final : public Obj<Selene::IStaticSound> {
 public:
  using Obj::Obj;
  void Play(int32_t layer, bool loop) override {
    // Play(2, true) on a sound created as "x" logs "se:x play 2 1".
    Record(name() + " play " + std::to_string(layer) + " " + std::to_string(loop));
  }
  void Stop(int32_t layer) override { Record(name() + " stop " + std::to_string(layer)); }
  void Pause(int32_t layer) override {}
  bool IsPause(int32_t layer) override { return false; }
  bool IsPlay(int32_t layer) override { return false; }
  void SetVolume(int32_t layer, float volume) override {
    // The volume is truncated to an int: 0.75 logs as 0.
    Record(name() + " volume " + std::to_string(layer) + " " +
           std::to_string(static_cast<int>(volume)));
  }
};

class StreamSound final : public Obj<Selene::IStreamSound> {
 public:
  // Holds a reference on its file until destroyed. A file opened as "a.ogg" gives the stream the
  // name "bgm:a.ogg", because GetName has no "file:" prefix.
  StreamSound(Engine* engine, File* file)
      : Obj(engine, "bgm:" + std::string(file->GetName())), file_(file) {
    file_->AddRef();
  }
  ~StreamSound() override { file_->Drop(); }
  void Play(int32_t loops) override {}
  void Play(const Selene::SPlayBlock* blocks, int32_t count) override {}
  void Stop() override {}
  void Pause() override {}
  bool IsPlay() override { return false; }
  void SetVolume(float volume) override {}

 private:
  File* file_;
};

class Sounds final : public Obj<Selene::ISoundManager> {
 public:
  using Obj::Obj;
  void SetPluginDirectory(const char* dir) override { Record(std::string("plugins ") + dir); }
  Selene::IStaticSound* CreateStaticSound(const char* name, const void* data, int32_t size,
                                          int32_t a, int32_t b) override {
    return new StaticSound(engine_, std::string("se:") + name);
  }
  Selene::IStreamSound* CreateStreamSound(Selene::IFile* file, const char* decoder,
                                          int32_t a) override {
    return new StreamSound(engine_, static_cast<File*>(file));
  }
  void Update() override { Record("sound update"); }
};

class Keyboard final : public Obj<Selene::IKeyboard> {
 public:
  using Obj::Obj;
  // Hands out queued keys first in, first out, and 0 once the queue is empty.
  int32_t GetKeyBuffer() override {
    if (engine_->keyBuffer.empty()) return 0;
    const int32_t key = engine_->keyBuffer.front();
    engine_->keyBuffer.pop_front();
    return key;
  }
  bool GetKeyData(int32_t key) override { return false; }
};

class Joystick final : public Obj<Selene::IJoystick> {
 public:
  using Obj::Obj;
  int32_t GetButton(int32_t code) override { return 0; }
};

class Mouse final : public Obj<Selene::IMouse> {
 public:
  using Obj::Obj;
  int32_t GetPosX() override { return 0; }
  int32_t GetPosY() override { return 0; }
  int32_t GetClickL() override { return 0; }
};

class Controller final : public Obj<Selene::IController> {
 public:
  using Obj::Obj;
  void BindPad(int32_t button, int32_t padCode) override {}
  void UnbindPad(int32_t button, int32_t padCode) override {}
  void BindKey(int32_t button, int32_t keyCode) override {}
  void UnbindKey(int32_t button, int32_t keyCode) override {}
  Selene::eInputState GetState(int32_t button) override {
    // Buttons in pushed read as pushed and all others as free; no other state is ever reported.
    return engine_->pushed.contains(button) ? Selene::BUTTON_STATE_PUSH : Selene::BUTTON_STATE_FREE;
  }
  void SetRepeat(int32_t first, int32_t interval) override {
    engine_->Record("repeat " + std::to_string(first) + " " + std::to_string(interval));
  }
};

class Inputs final : public Obj<Selene::IInputManager> {
 public:
  // The keyboard, both joysticks and the mouse are deleted directly in the destructor, not
  // released, so they never log a release. Their live counts still drop through Obj's destructor.
  explicit Inputs(Engine* engine)
      : Obj(engine, "input"),
        keyboard_(new Keyboard(engine, "keyboard")),
        joysticks_{new Joystick(engine, "joystick:0"), new Joystick(engine, "joystick:1")},
        mouse_(new Mouse(engine, "mouse")) {}
  ~Inputs() override {
    delete keyboard_;
    for (Joystick* j : joysticks_) delete j;
    delete mouse_;
  }
  void Update() override {}
  int32_t GetJoystickCount() override { return engine_->joystickCount; }
  Selene::IJoystick* GetJoystick(int32_t index) override {
    // The index must be below joystickCount and below 2, the number of joysticks built.
    return index >= 0 && index < engine_->joystickCount && index < 2 ? joysticks_[index] : nullptr;
  }
  Selene::IKeyboard* GetKeyboard() override { return keyboard_; }
  Selene::IMouse* GetMouse() override { return mouse_; }
  Selene::IController* CreateController(int32_t padIndex) override {
    // Each call builds a new controller with its own reference.
    return new Controller(engine_, "controller:" + std::to_string(padIndex));
  }

 private:
  Keyboard* keyboard_;
  Joystick* joysticks_[2];
  Mouse* mouse_;
};

class Graphics final : public Obj<Selene::IGraphicsManager> {
 public:
  using Obj::Obj;
  void Clear(int32_t flags, int32_t unused, const Selene::ColorF& color) override {
    Record("clear");
  }
  Selene::ITexture* CreateRenderTarget(const Selene::Point2DI& size, int32_t format, int32_t flags,
                                       const char* name) override {
    Record("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) + " " + name);
    // The request is logged even when renderTargetOk makes it fail with null.
    return engine_->renderTargetOk ? new Texture(engine_, "target") : nullptr;
  }
  void SetRenderTarget(Selene::ITexture* target) override {
    Record(target != nullptr ? "select target" : "select window");
  }
  Selene::ISpriteRenderer* CreateSpriteRenderer() override {
    // Kept on the engine so tests can read the recorded draws; a second call replaces the pointer.
    engine_->sprites = new RecordingSprites(engine_);
    return engine_->sprites;
  }
  Selene::ILineRenderer* CreateLineRenderer() override { return new Lines(engine_, "line"); }
  Selene::IFont* CreateFont(const char* face, int32_t size, int32_t a, int32_t b) override {
    return new Font(engine_, "font");
  }
  Selene::ITexture* CreateTextureFromMemory(const void* data, int32_t size, const char* name,
                                            int32_t options) override {
    // Data that is exactly the three bytes "bad" fails; any other data gives a texture named
    // "tex:" plus its name.
    if (std::string(static_cast<const char*>(data), static_cast<size_t>(size)) == "bad") {
      return nullptr;
    }
    return new Texture(engine_, std::string("tex:") + name);
  }
  void EndFrame() override { Record("end frame"); }
};

class Core final : public Obj<Selene::ICore> {
 public:
  // Owns its four managers and deletes them directly when destroyed.
  explicit Core(Engine* engine)
      : Obj(engine, "core"),
        graphics_(new Graphics(engine, "graphics")),
        files_(new Files(engine, "files")),
        sounds_(new Sounds(engine, "sound")),
        inputs_(new Inputs(engine)) {}
  ~Core() override {
    delete graphics_;
    delete files_;
    delete sounds_;
    delete inputs_;
  }
  bool OpenWindow(const char* title, int32_t width, int32_t height, int32_t a, int32_t b) override {
    Record(std::string("window '") + title + "' " + std::to_string(width) + "x" +
           std::to_string(height));
    // The window is logged even when openWindowOk makes it fail.
    return engine_->openWindowOk;
  }
  void Prepare(int32_t step) override { Record("prepare " + std::to_string(step)); }
  void FinishStartup(int32_t arg) override { Record("finish " + std::to_string(arg)); }
  void DecodeImageAhead(Selene::IFile* file) override {
    Record(std::string("ahead img:") + file->GetName());
  }
  void DecodeSoundAhead(Selene::IFile* file) override {
    Record(std::string("ahead se:") + file->GetName());
  }
  bool CreateGraphicsManager(const Selene::Point2DI& mode, bool vsync) override {
    Record(std::string("graphics vsync=") + (vsync ? "1" : "0"));
    return engine_->graphicsOk;
  }
  Selene::IGraphicsManager* GetGraphicsManager() override { return graphics_; }
  Selene::IFileManager* GetFileManager() override { return files_; }
  Selene::ISoundManager* GetSoundManager() override { return sounds_; }
  Selene::IInputManager* GetInputManager() override { return inputs_; }
  bool Run(int32_t frameRate) override {
    Record("run " + std::to_string(frameRate));
    // Post-decrement: with framesToRun 3, three calls return true and every later one returns
    // false.
    return engine_->framesToRun-- > 0;
  }
  void BeginDrawing() override { Record("begin drawing"); }
  void EndDrawing() override { Record("end drawing"); }
  int32_t GetFPS() override { return 60; }

 private:
  Graphics* graphics_;
  Files* files_;
  Sounds* sounds_;
  Inputs* inputs_;
};

// Set by FindCreateCore; cleared by the engine it points to when that engine is destroyed.
Engine* g_engine = nullptr;

Selene::ICore* CreateFakeCore() { return new Core(g_engine); }

class Library final : public EngineLibrary {
 public:
  Library(Engine* engine, bool loads, bool hasExport)
      : engine_(engine), loads_(loads), hasExport_(hasExport) {}
  bool Load() override {
    engine_->Record("load library");
    return loads_;
  }
  CreateCoreFn FindCreateCore() override {
    // Sets the global engine even when the export is missing.
    g_engine = engine_;
    return hasExport_ ? &CreateFakeCore : nullptr;
  }
  void Unload() override { engine_->Record("unload library"); }

 private:
  Engine* engine_;
  bool loads_;
  bool hasExport_;
};

}  // namespace

// Counts and logs like Obj, with its own reference count starting at 1.
RecordingSprites::RecordingSprites(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)) {
  if (engine_ != nullptr) ++engine_->live;
}

RecordingSprites::~RecordingSprites() {
  if (engine_ != nullptr) --engine_->live;
}

int32_t RecordingSprites::AddRef() { return ++refs_; }

int32_t RecordingSprites::Release() {
  if (engine_ != nullptr) engine_->Record("release " + name_);
  const int32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

void RecordingSprites::Begin() {
  if (engine_ != nullptr) engine_->Record("sprites begin");
}

void RecordingSprites::End() {
  if (engine_ != nullptr) engine_->Record("sprites end");
}

void RecordingSprites::DrawSquare(const Selene::RectF& dst, int32_t priority,
                                  const Selene::ColorF& color, const Selene::RectF& src,
                                  Selene::ITexture* texture, int32_t filter, int32_t arg,
                                  int32_t blend) {
  // The rotating and non-rotating forms are recorded alike apart from the angle; arg and the
  // centre are not recorded.
  calls.push_back(SpriteCall{false, dst, priority, color, src, texture, blend, filter});
}

void RecordingSprites::DrawSquareRotate(const Selene::RectF& dst, int32_t priority,
                                        const Selene::ColorF& color, const Selene::RectF& src,
                                        Selene::ITexture* texture, int32_t filter, int32_t arg,
                                        int32_t blend, float angle,
                                        const Selene::Point2DF& centre) {
  calls.push_back(SpriteCall{false, dst, priority, color, src, texture, blend, filter, angle});
}

void RecordingSprites::DrawQuad(const Selene::Point2DF corners[4], int32_t priority,
                                const Selene::ColorF colors[4], const Selene::RectF& src,
                                Selene::ITexture* texture, int32_t filter, int32_t arg,
                                int32_t blend) {
  // A quad keeps its four corners and colours; dst and the single colour stay empty.
  SpriteCall call{false, {}, priority, {}, src, texture, blend, filter};
  call.quad = true;
  std::copy(corners, corners + 4, call.corners.begin());
  std::copy(colors, colors + 4, call.colors.begin());
  calls.push_back(call);
}

void RecordingSprites::FillRect(const Selene::RectF& dst, int32_t priority,
                                const Selene::ColorF& color, int32_t blend) {
  // The leading true marks a plain fill, which has no source rectangle and no texture.
  calls.push_back(SpriteCall{true, dst, priority, color, Selene::RectF{}, nullptr, blend});
}

Selene::ITexture* NewTexture(Engine* engine, const std::string& name) {
  return new Texture(engine, name);
}

Engine::Engine() = default;
Engine::~Engine() {
  if (g_engine == this) g_engine = nullptr;
}

int32_t Engine::Count(const std::string& entry) const {
  // Counts entries that match exactly, not by prefix.
  return static_cast<int32_t>(std::count(log.begin(), log.end(), entry));
}

std::vector<std::string> Engine::Entries(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& entry : log) {
    // rfind at position 0 is a prefix test; an empty prefix returns the whole log.
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
  }
  return out;
}

std::unique_ptr<EngineLibrary> Engine::Library(bool loads, bool hasExport) {
  // The library is bound to this engine, so the core it later creates counts and logs here.
  return std::make_unique<fake::Library>(this, loads, hasExport);
}

}  // namespace fake
