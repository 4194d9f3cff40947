// Objects the graphics manager hands out that never draw anything.
#pragma once

#include "selene/Selene.h"

namespace Selene::impl {

IFont* CreateInertFont();
ILineRenderer* CreateInertLineRenderer();

}  // namespace Selene::impl
