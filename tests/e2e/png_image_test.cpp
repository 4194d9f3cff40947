// The tests' PNG reader and writer: pixels come back where they were put,
// through bytes and through a file, and what is not a PNG gives nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

// A 3 x 2 image of six different pixels, alpha included: an odd width, so a
// reader that steps rows by anything but the width puts them wrong.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 200,  // top row
    10,  20, 30, 40,  50, 60,  70, 255, 90, 91, 92,  0,    // bottom row
};

void ExpectSamePixels(const PngImage& image) {
  ASSERT_EQ(image.w, 3);
  ASSERT_EQ(image.h, 2);
  EXPECT_EQ(image.rgba, kPixels);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = image.At(x, y);
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p[k], kPixels[static_cast<size_t>((y * 3 + x) * 4 + k)])
            << x << "," << y << " byte " << k;
      }
    }
  }
}

TEST(PngImage, PixelsComeBackThroughBytesAndThroughAFile) {
  const std::vector<uint8_t> png = EncodePng(3, 2, kPixels);
  ASSERT_FALSE(png.empty());
  const std::optional<PngImage> fromBytes = ReadPngBytes(png.data(), png.size());
  ASSERT_TRUE(fromBytes) << IMG_GetError();
  ExpectSamePixels(*fromBytes);

  const TempDir dir("png_image");
  const std::string path = (dir.path() / "saved.png").string();
  ASSERT_TRUE(SavePng(*fromBytes, path)) << IMG_GetError();
  const std::optional<PngImage> fromFile = ReadPng(path);
  ASSERT_TRUE(fromFile) << IMG_GetError();
  ExpectSamePixels(*fromFile);
}

TEST(PngImage, WhatIsNotAPngGivesNothing) {
  const TempDir dir("png_image");
  EXPECT_FALSE(ReadPng((dir.path() / "missing.png").string()));
  const std::string text = (dir.path() / "text.png").string();
  std::ofstream(text) << "not an image";
  EXPECT_FALSE(ReadPng(text));

  std::vector<uint8_t> png = EncodePng(3, 2, kPixels);
  EXPECT_FALSE(ReadPngBytes(png.data(), 0));
  png.resize(png.size() / 2);
  EXPECT_FALSE(ReadPngBytes(png.data(), png.size()));
}

}  // namespace
