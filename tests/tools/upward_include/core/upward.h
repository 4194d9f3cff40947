// A core header that reaches up into the screens: the floor check must refuse it.
#pragma once

#include "screens/title.h"
