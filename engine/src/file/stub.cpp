// Placeholder until the pack file manager lands.
#include "common/factories.h"
namespace Selene::impl {
IFileManager* CreateFileManager() { return nullptr; }
}  // namespace Selene::impl
