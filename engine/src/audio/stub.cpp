// Placeholder until the sound manager lands.
#include "common/factories.h"
namespace Selene::impl {
ISoundManager* CreateSoundManager() { return nullptr; }
}  // namespace Selene::impl
