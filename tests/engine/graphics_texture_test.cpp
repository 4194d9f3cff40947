// Textures from image bytes: alpha kept, bad bytes refused, lifetimes.
#include <png.h>

#include <algorithm>
#include <vector>

#include "common/factories.h"
#include "graphics_fixture.h"

namespace gfxtest {
namespace {

using TextureTest = GraphicsTest;

// The source rect {0, 0, 2, 1} covers both texels and the destination is 20 by 10, so each texel
// spans 10 pixels across: (5, 5) samples the left texel and (15, 5) the right one.
TEST_F(TextureTest, PngKeepsItsColoursAndAlpha) {
  // Left texel opaque red, right texel green at alpha 0.4.
  Selene::ITexture* tex = MakeTexture(2, 1, {255, 0, 0, 255, 0, 255, 0, 102});
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->GetSize().x, 2);
  EXPECT_EQ(tex->GetSize().y, 1);
  Clear({0, 0, 1, 1});
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 20, 10}, 0, {1, 1, 1, 1}, {0, 0, 2, 1}, tex, 0, 0, 1);
  sprites_->End();
  EXPECT_TRUE(Near(At(5, 5), {255, 0, 0, 255}));
  // Green at alpha 102/255 = 0.4 over the blue clear blends to green 255 * 0.4 = 102 and blue 255
  // * 0.6 = 153, so this checks that the alpha was kept and blended rather than dropped.
  EXPECT_TRUE(Near(At(15, 5), {0, 102, 153, 255}));
}

TEST_F(TextureTest, BadBytesGiveNull) {
  // A valid 4 by 4 RGBA image (64 bytes, all 200) whose prefixes and damaged copy make several of
  // the cases below.
  const std::vector<uint8_t> png = EncodePng(4, 4, std::vector<uint8_t>(64, 200));
  // The file must be well past the 8-byte signature so that "signature only" and "truncated"
  // really cut it short.
  ASSERT_GT(png.size(), 40u);
  std::vector<uint8_t> garbage(300);
  // A fixed pattern that wraps modulo 256 through the cast, so the input is the same on every run.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> badCrc = png;
  // Inverts every bit of the middle byte; the length stays the same, so only the damage makes this
  // case differ from the valid file.
  badCrc[png.size() / 2] ^= 0xFF;
  // A well-formed image in another format, and a well-formed PNG too wide.
  std::vector<uint8_t> bmp(4096);
  {
    // A 4 by 4 32-bit surface is saved as BMP into the 4096-byte buffer; SDL_RWFromMem cannot grow
    // it, so the buffer must hold the whole file.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(s, rw, 0), 0);
    // Shrinks the buffer to the bytes actually written, so no trailing zeros follow the BMP.
    bmp.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    // SDL_SaveBMP_RW was given 0 for freedst, so the stream is closed here by hand before the
    // surface is freed.
    SDL_FreeSurface(s);
  }
  // One pixel past the 8192 side that AcceptsSidesUpTo8192 accepts.
  const std::vector<uint8_t> tooWide = EncodePng(8193, 1, std::vector<uint8_t>(8193 * 4, 9));
  // The encoder must succeed, so that this case tests the width limit and not empty input.
  ASSERT_FALSE(tooWide.empty());
  struct Case {
    const char* what;
    const void* data;
    int32_t size;
  };
  // Every case must make CreateTextureFromMemory return null; the name is streamed into the
  // failure message.
  const Case cases[] = {
      {"null data", nullptr, 100},
      {"empty", png.data(), 0},
      {"negative size", png.data(), -5},
      {"signature only", png.data(), 8},
      {"truncated", png.data(), static_cast<int32_t>(png.size() / 2)},
      {"corrupted", badCrc.data(), static_cast<int32_t>(badCrc.size())},
      {"garbage", garbage.data(), static_cast<int32_t>(garbage.size())},
      {"BMP", bmp.data(), static_cast<int32_t>(bmp.size())},
      {"8193 pixels wide", tooWide.data(), static_cast<int32_t>(tooWide.size())},
  };
  for (const Case& c : cases) {
    Selene::ITexture* t = gm_->CreateTextureFromMemory(c.data, c.size, "bad", 0);
    EXPECT_EQ(t, nullptr) << c.what;
    // Releases a texture that was wrongly created, so that a failing case does not leak it.
    if (t != nullptr) t->Release();
  }
}

TEST_F(TextureTest, TextureKeepsItsPixelsAfterTheBytesAreGone) {
  // The encoded bytes are owned on the heap so that they can be wiped and freed before the texture
  // is drawn.
  auto bytes = std::make_unique<std::vector<uint8_t>>(EncodePng(1, 1, {10, 200, 30, 255}));
  Selene::ITexture* tex =
      gm_->CreateTextureFromMemory(bytes->data(), static_cast<int32_t>(bytes->size()), "t", 0);
  ASSERT_NE(tex, nullptr);
  textures_.push_back(tex);
  // Zeroing before the free means a texture still reading the caller's bytes would draw black, the
  // clear colour, instead of the expected green.
  std::fill(bytes->begin(), bytes->end(), 0);
  bytes.reset();
  Clear({0, 0, 0, 1});
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 10, 10}, 0, {1, 1, 1, 1}, {0, 0, 1, 1}, tex, 0, 0, 0);
  sprites_->End();
  EXPECT_TRUE(Near(At(5, 5), {10, 200, 30, 255}));
}

// Textures reach the renderer on their first draw, which may come after
// draws of other textures already queued in the same batch, or never.
TEST_F(TextureTest, TexturesFirstDrawnInOneBatchEachShowTheirOwnPixels) {
  // The blue texture is made but never drawn, covering the texture that never reaches the
  // renderer.
  Selene::ITexture* red = MakeTexture(1, 1, {255, 0, 0, 255});
  Selene::ITexture* never = MakeTexture(1, 1, {0, 0, 255, 255});
  Selene::ITexture* green = MakeTexture(1, 1, {0, 255, 0, 255});
  ASSERT_NE(red, nullptr);
  ASSERT_NE(never, nullptr);
  ASSERT_NE(green, nullptr);
  const RectF texel{0, 0, 1, 1};
  // In frame 0 each texture is drawn for the first time; frame 1 repeats the same draws with
  // textures that have been drawn before.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame == 0 ? "first draws" : "drawn before");
    Clear({0, 0, 0, 1});
    sprites_->Begin();
    // Red, green, then red again in one batch, so the batch must switch to green and then back to
    // red.
    sprites_->DrawSquare({0, 0, 10, 10}, 0, {1, 1, 1, 1}, texel, red, 0, 0, 1);
    sprites_->DrawSquare({10, 0, 10, 10}, 0, {1, 1, 1, 1}, texel, green, 0, 0, 1);
    sprites_->DrawSquare({20, 0, 10, 10}, 0, {1, 1, 1, 1}, texel, red, 0, 0, 1);
    sprites_->End();
    EXPECT_TRUE(Near(At(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(15, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(25, 5), {255, 0, 0, 255}));
  }
}

// A texture and a sprite renderer released after the core are still safe.
TEST(TextureLifetime, ObjectsReleasedAfterTheCoreDoNothingHarmful) {
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 64, 1, 1));
  ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, false));
  Selene::IGraphicsManager* gm = core->GetGraphicsManager();
  const std::vector<uint8_t> png = EncodePng(1, 1, {1, 2, 3, 255});
  Selene::ITexture* tex =
      gm->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
  ASSERT_NE(tex, nullptr);
  // Drawing needs a render target, so one is set before the sprite batch begins.
  Selene::ITexture* target = gm->CreateRenderTarget({32, 32}, 11, 0, "rt");
  gm->SetRenderTarget(target);
  Selene::ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
  sprites->Begin();
  sprites->DrawSquare({0, 0, 4, 4}, 0, {1, 1, 1, 1}, {0, 0, 1, 1}, tex, 0, 0, 0);
  // The core is released while the batch is open and the texture, target and sprite renderer are
  // still held.
  core->Release();
  // Drawing and ending the batch after the core is gone must not crash.
  sprites->DrawSquare({0, 0, 4, 4}, 0, {1, 1, 1, 1}, {0, 0, 1, 1}, tex, 1, 0, 0);
  sprites->End();
  EXPECT_EQ(tex->GetSize().x, 1);
  tex->Release();
  target->Release();
  sprites->Release();
  // After every object is released, none may remain alive.
  EXPECT_EQ(SeleneLiveObjectCount(), 0);
}

TEST(DecodeImage, AcceptsSidesUpTo8192) {
  // One pixel wide and 8192 tall, exactly at the limit, so the output is 1 * 8192 * 4 bytes.
  const std::vector<uint8_t> png = EncodePng(1, 8192, std::vector<uint8_t>(8192 * 4, 7));
  int w = 0, h = 0;
  Selene::impl::ByteBuffer out;
  ASSERT_TRUE(Selene::impl::DecodeImage(png.data(), png.size(), w, h, out));
  EXPECT_EQ(h, 8192);
  EXPECT_EQ(out.size(), 8192u * 4);
}

TEST(DecodeImage, GivesRgbaRowsTopToBottom) {
  // Three pixels per row, two rows: bytes 1 to 12 are the top row and 13 to 24 the bottom one.
  const std::vector<uint8_t> rgba = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                     13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const std::vector<uint8_t> png = EncodePng(3, 2, rgba);
  int w = 0, h = 0;
  Selene::impl::ByteBuffer out;
  ASSERT_TRUE(Selene::impl::DecodeImage(png.data(), png.size(), w, h, out));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // An exact byte match shows the rows were not flipped and the channels not reordered.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), rgba);
}

// A PNG that ends right after an ancillary chunk with a bad checksum: a reader
// that ignores short reads sees the same chunk again and again and never
// returns. It must be refused.
TEST(DecodeImage, TruncatedAfterADamagedChunkIsRefusedNotLooped) {
  std::vector<uint8_t> png = EncodePng(1, 1, {10, 20, 30, 255});
  // Keep the signature and IHDR (8 + 25 bytes), then a tRNS chunk with a
  // wrong CRC and nothing after it.
  png.resize(33);
  // Length 6 as a big-endian word, the type, six data bytes and four CRC bytes: 4 + 4 + 6 + 4 = 18
  // bytes.
  const uint8_t trns[] = {0, 0, 0, 6, 't', 'R', 'N', 'S', 0, 1, 0, 2, 0, 3, 0xDE, 0xAD, 0xBE, 0xEF};
  png.insert(png.end(), std::begin(trns), std::end(trns));
  int w = 0, h = 0;
  Selene::impl::ByteBuffer out;
  EXPECT_FALSE(Selene::impl::DecodeImage(png.data(), png.size(), w, h, out));
}

// The pixel-free check of a run without a renderer must give DecodeImage's
// verdict and size on every file: each format libpng writes, cut at every
// length, with every byte damaged, with bytes after the end.
TEST(CheckImage, GivesDecodeImagesVerdictAndSizeOnDamagedFiles) {
  // Bytes per pixel are those libpng reads for each format: 16-bit linear RGBA is 4 channels of 2
  // bytes, so 8, and the colour-mapped format takes one index byte.
  const struct {
    const char* name;
    png_uint_32 format;
    int bytesPerPixel;
  } formats[] = {{"gray", PNG_FORMAT_GRAY, 1},
                 {"rgb", PNG_FORMAT_RGB, 3},
                 {"rgba", PNG_FORMAT_RGBA, 4},
                 {"rgba 16-bit", PNG_FORMAT_LINEAR_RGB_ALPHA, 8},
                 {"palette", PNG_FORMAT_RGBA_COLORMAP, 1}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 5;
    image.height = 3;
    image.format = f.format;
    image.colormap_entries = 4;
    std::vector<uint8_t> pixels(5 * 3 * static_cast<size_t>(f.bytesPerPixel));
    // i * 37 % 4 keeps every value in 0 to 3, so each palette index falls within the 4 colormap
    // entries.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 % 4);
    // Four RGBA entries of 4 bytes each, matching colormap_entries.
    const std::vector<uint8_t> colormap = {0, 0,   0, 255, 255, 0, 0,   128,
                                           0, 255, 0, 255, 0,   0, 255, 0};
    std::vector<uint8_t> png(4096);
    // size goes in as the buffer capacity and comes back as the length libpng wrote.
    png_alloc_size_t size = png.size();
    ASSERT_NE(
        png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, colormap.data()),
        0)
        << image.message;
    png.resize(size);

    std::vector<std::vector<uint8_t>> variants;
    // Every prefix from 0 bytes up to and including the whole file, so at least the full-length
    // prefix decodes.
    for (size_t n = 0; n <= png.size(); ++n) variants.emplace_back(png.begin(), png.begin() + n);
    // Damage starts at byte 8, after the signature, and each copy has exactly one byte changed by
    // XOR 0x55.
    for (size_t i = 8; i < png.size(); ++i) {
      variants.push_back(png);
      variants.back()[i] ^= 0x55;
    }
    variants.push_back(png);
    // The whole file followed by nine extra bytes.
    variants.back().insert(variants.back().end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    int valid = 0;
    for (size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE(v);
      const std::vector<uint8_t>& bytes = variants[v];
      // Starting at -1 means that a size left unset by one call still shows up as a mismatch
      // against the other.
      int dw = -1, dh = -1, cw = -1, ch = -1;
      Selene::impl::ByteBuffer rgba;
      const bool decoded = Selene::impl::DecodeImage(bytes.data(), bytes.size(), dw, dh, rgba);
      // ASSERT stops at the first disagreement, so SCOPED_TRACE reports exactly which variant it
      // was.
      ASSERT_EQ(Selene::impl::CheckImage(bytes.data(), bytes.size(), cw, ch), decoded);
      if (decoded) {
        ++valid;
        EXPECT_EQ(cw, dw);
        EXPECT_EQ(ch, dh);
      }
    }
    // More than one variant must decode, so the size comparison covers accepted altered files and
    // not only the undamaged one.
    EXPECT_GT(valid, 1);
  }
}

}  // namespace
}  // namespace gfxtest
