#include "core/input.h"

void Input::LoadConfig() {}
