// The input manager: owns the keyboard, the mouse and the joystick slots,
// takes the SDL events the core drains, and advances every device and
// controller at each poll.
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "common/factories.h"
#include "common/hooks.h"
#include "input/controller.h"
#include "input/input_script.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "input/keymap.h"
#include "input/mouse.h"

namespace Selene::impl {
namespace {

constexpr Uint32 kJoystickSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
constexpr int32_t kJoystickSlots = 8;

class InputManager final : public RefCounted<IInputManager> {
 public:
  InputManager() {
    for (JoystickSlot*& slot : slots_) slot = new JoystickSlot;
    if (!GetHooks().inputScript.empty()) script_.emplace(GetHooks().inputScript);
    joysticks_ = SDL_InitSubSystem(kJoystickSystems) == 0;
    if (!joysticks_) {
      std::fprintf(stderr, "Selene: no joystick support: %s\n", SDL_GetError());
      return;
    }
    // Pads present at start; the added events SDL may also queue for them
    // are recognised as duplicates.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Plug(i);
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
        if (!script_ && event.key.repeat == 0) {
          keyboard_->KeyDown(KeyCodeFromScancode(event.key.keysym.scancode));
        }
        break;
      case SDL_KEYUP:
        if (!script_) keyboard_->KeyUp(KeyCodeFromScancode(event.key.keysym.scancode));
        break;
      case SDL_MOUSEMOTION: mouse_->Move(event.motion.x, event.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
        mouse_->Move(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) mouse_->LeftClick();
        break;
      case SDL_JOYDEVICEADDED:
        if (joysticks_) Plug(event.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        if (joysticks_) Unplug(event.jdevice.which);
        break;
      default: break;
    }
  }

  void Update() override {
    if (script_) script_->Advance(CurrentFrame(), *keyboard_);
    keyboard_->Poll();
    mouse_->Poll();
    for (JoystickSlot* slot : slots_) slot->Poll();
    for (Controller* controller : *controllers_) {
      controller->Advance(*keyboard_, Slot(controller->PadIndex()));
    }
  }

  // The highest slot holding a pad and every slot below it; at least one.
  int32_t GetJoystickCount() override {
    int32_t count = 1;
    for (int32_t i = 0; i < kJoystickSlots; ++i) {
      if (slots_[static_cast<size_t>(i)]->IsAttached()) count = i + 1;
    }
    return count;
  }

  IJoystick* GetJoystick(int32_t index) override { return Slot(index); }
  IKeyboard* GetKeyboard() override { return keyboard_; }
  IMouse* GetMouse() override { return mouse_; }

  // A pad index outside the slots gives a controller of keys only.
  IController* CreateController(int32_t padIndex) override {
    return new Controller(controllers_, padIndex);
  }

 private:
  ~InputManager() override {
    for (JoystickSlot*& slot : slots_) {
      slot->Detach();
      SafeRelease(slot);
    }
    SafeRelease(keyboard_);
    SafeRelease(mouse_);
    if (joysticks_) SDL_QuitSubSystem(kJoystickSystems);
  }

  JoystickSlot* Slot(int32_t index) const {
    return index >= 0 && index < kJoystickSlots ? slots_[static_cast<size_t>(index)] : nullptr;
  }

  // Opens a pad into the lowest idle slot (extra pads beyond the slots are
  // left alone).
  void Plug(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    JoystickSlot* idle = nullptr;
    for (JoystickSlot* slot : slots_) {
      if (slot->InstanceId() == id) return;
      if (idle == nullptr && !slot->IsAttached()) idle = slot;
    }
    if (idle == nullptr) return;
    if (SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex)) idle->Attach(joystick);
  }

  void Unplug(SDL_JoystickID id) {
    for (JoystickSlot* slot : slots_) {
      if (slot->InstanceId() == id) slot->Detach();
    }
  }

  Keyboard* keyboard_ = new Keyboard;
  Mouse* mouse_ = new Mouse;
  std::array<JoystickSlot*, kJoystickSlots> slots_{};
  std::shared_ptr<ControllerList> controllers_ = std::make_shared<ControllerList>();
  std::optional<InputScript> script_;
  bool joysticks_ = false;
};

}  // namespace

IInputManager* CreateInputManager() { return new InputManager; }

void InputHandleEvent(IInputManager* input, const SDL_Event& event) {
  if (input != nullptr) static_cast<InputManager*>(input)->HandleEvent(event);
}

}  // namespace Selene::impl
