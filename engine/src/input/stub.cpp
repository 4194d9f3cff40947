// Placeholder until the input manager lands.
#include "common/factories.h"
namespace Selene::impl {
IInputManager* CreateInputManager() { return nullptr; }
void InputHandleEvent(IInputManager*, const SDL_Event&) {}
}  // namespace Selene::impl
