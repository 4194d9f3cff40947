// The textures of the pack, drawn in code: the sprite sheets of the texture
// slots and the map chip sheets. Every rectangle the program draws from a
// fixed place is drawn at that place; the layouts of the animations are in
// the script that registers them ("motion_bin_01.lua").
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace packgen {

struct Texture {
  std::string name;  // file name inside the pack
  Image image;
};

// Slots 0..12 except the fonts (3..6) and the map chips of slot 7, in slot
// order, followed by the four chip sheets.
std::vector<Texture> BuildArt();

}  // namespace packgen
