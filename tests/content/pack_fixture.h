// Reads the built content pack (QV_BIN_DIR/stg0.spb) for the content tests:
// entries by name, PNG decoding (the lint's own) and Ogg Vorbis decoding.
#pragma once

#include <string>
#include <vector>

#include "pack_files.h"

namespace content_test {

using packlint::DecodePng;
using packlint::PackEntry;
using packlint::Picture;
using packlint::ReadPack;

std::string BinDir();
std::string SourceDir();
std::string PackPath();

// The entries of the built pack, read once.
const std::vector<PackEntry>& Pack();
const std::string* Find(const std::string& name);

// Decodes a whole Ogg Vorbis stream to mono float samples; empty on error.
std::vector<float> DecodeOgg(const std::string& bytes, int* rate);

}  // namespace content_test
