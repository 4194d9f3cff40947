// The screens' common menu step: the cursor follows one push of up or down.
#pragma once

class Input;
class Menu;

// Moves the cursor a step up on a push of up, else a step down on a push of
// down (wrapping at both ends); true when it moved, so the caller can play
// its cursor sound.
bool StepMenuCursor(Menu& menu, Input& input);
