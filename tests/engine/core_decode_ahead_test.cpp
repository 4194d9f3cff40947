// Decoding ahead: results taken by equal bytes, exactly once, files held
// until then; images and sound effects through the core give what decoding
// on the spot gives, failures included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "common/decode_ahead.h"
#include "graphics_fixture.h"
#include "selene/Selene.h"

namespace {

using audio_test::MemoryFile;
using Selene::impl::DecodeAhead;

// The decoded form of some bytes: their sum.
struct Sum {
  uint64_t sum = 0;
};

uint64_t SumOf(const void* data, size_t size) {
  uint64_t sum = 0;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) sum += p[i];
  return sum;
}

// A decoder that counts its calls.
class Counting {
 public:
  DecodeAhead<Sum>::Decoder Decoder() {
    return [this](const void* data, size_t size) {
      ++calls;
      return Sum{SumOf(data, size)};
    };
  }
  std::atomic<int> calls{0};
};

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

TEST(DecodeAhead, TakesEachResultOnceByEqualBytes) {
  Counting counting;
  DecodeAhead<Sum> ahead(counting.Decoder());
  const std::vector<uint8_t> a = Bytes(1000, 1), b = Bytes(1000, 2);
  auto* fileA = new MemoryFile(a, nullptr);
  auto* fileB = new MemoryFile(b, nullptr);
  ahead.Add(fileA);
  ahead.Add(fileB);
  EXPECT_EQ(fileA->Refs(), 2);

  // Equal bytes elsewhere in memory find the result; bytes of the same size
  // that differ, or were never queued, find nothing.
  const std::vector<uint8_t> other = Bytes(1000, 3);
  EXPECT_FALSE(ahead.Take(other.data(), other.size()).has_value());
  const std::optional<Sum> fromCopy = ahead.Take(a.data(), a.size());
  ASSERT_TRUE(fromCopy.has_value());
  EXPECT_EQ(fromCopy->sum, SumOf(a.data(), a.size()));
  EXPECT_EQ(fileA->Refs(), 1) << "released once taken";
  EXPECT_FALSE(ahead.Take(a.data(), a.size()).has_value()) << "taken once";

  const std::optional<Sum> fromFile = ahead.Take(fileB->GetData(), b.size());
  ASSERT_TRUE(fromFile.has_value());
  EXPECT_EQ(fromFile->sum, SumOf(b.data(), b.size()));
  fileA->Release();
  fileB->Release();
}

TEST(DecodeAhead, ManyJobsTakenInAnyOrderAndTheRestDroppedByClear) {
  Counting counting;
  DecodeAhead<Sum> ahead(counting.Decoder());
  std::vector<std::vector<uint8_t>> bytes;
  for (int i = 0; i < 40; ++i) {
    bytes.push_back(Bytes(5000 + static_cast<size_t>(i), static_cast<uint8_t>(i)));
    auto* file = new MemoryFile(bytes.back(), nullptr);
    ahead.Add(file);
    file->Release();  // the queue holds its own reference
  }
  for (int i = 39; i >= 20; --i) {
    const std::optional<Sum> s = ahead.Take(bytes[i].data(), bytes[i].size());
    ASSERT_TRUE(s.has_value()) << i;
    EXPECT_EQ(s->sum, SumOf(bytes[i].data(), bytes[i].size())) << i;
  }
  ahead.Clear();
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(ahead.Take(bytes[i].data(), bytes[i].size()).has_value()) << i;
  }
  // Each job was decoded at most once, by a worker or by its taker.
  EXPECT_GE(counting.calls.load(), 20);
  EXPECT_LE(counting.calls.load(), 40);
}

TEST(DecodeAhead, ClearReleasesTheFilesNotTaken) {
  Counting counting;
  bool destroyed = false;
  {
    DecodeAhead<Sum> ahead(counting.Decoder());
    auto* file = new MemoryFile(Bytes(100, 9), &destroyed);
    ahead.Add(file);
    file->Release();
    EXPECT_FALSE(destroyed);
    ahead.Clear();
    EXPECT_TRUE(destroyed);
  }
  destroyed = false;
  {
    DecodeAhead<Sum> ahead(counting.Decoder());
    auto* file = new MemoryFile(Bytes(100, 9), &destroyed);
    ahead.Add(file);
    file->Release();
  }
  EXPECT_TRUE(destroyed) << "and so does the queue's end";
}

// A core with a renderer: textures from images decoded ahead draw the same
// pixels; an unreadable image fails as it would on the spot; what is left
// untaken goes with FinishStartup.
class CoreDecodeAhead : public gfxtest::GraphicsTest {};

TEST_F(CoreDecodeAhead, TexturesAndSoundsTakeTheirResults) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
  const std::vector<uint8_t> png = EncodePng(2, 2, rgba);
  std::vector<uint8_t> broken = png;
  broken.resize(broken.size() - 20);
  const std::vector<uint8_t> wav = audio_test::MakeWav(22050, 1, 16, {0, 1000, -1000, 0});
  const std::vector<uint8_t> notSound = Bytes(64, 4);
  bool leftDestroyed = false;
  for (const std::vector<uint8_t>& bytes : {png, broken}) {
    auto* file = new MemoryFile(bytes, nullptr);
    core_->DecodeImageAhead(file);
    file->Release();
  }
  for (const std::vector<uint8_t>& bytes : {wav, notSound}) {
    auto* file = new MemoryFile(bytes, nullptr);
    core_->DecodeSoundAhead(file);
    file->Release();
  }
  auto* left = new MemoryFile(Bytes(200, 5), &leftDestroyed);
  core_->DecodeImageAhead(left);
  left->Release();

  Selene::ITexture* texture =
      gm_->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
  ASSERT_NE(texture, nullptr);
  textures_.push_back(texture);
  EXPECT_EQ(texture->GetSize().x, 2);
  EXPECT_EQ(
      gm_->CreateTextureFromMemory(broken.data(), static_cast<int32_t>(broken.size()), "b", 0),
      nullptr);
  Clear({0, 0, 0, 1});
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 2, 2}, 0, {1, 1, 1, 1}, {0, 0, 2, 2}, texture, 0, 0, 0);
  sprites_->End();
  EXPECT_EQ(At(0, 0), (gfxtest::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(At(1, 0), (gfxtest::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(At(0, 1), (gfxtest::Pixel{0, 0, 255, 255}));
  EXPECT_EQ(At(1, 1), (gfxtest::Pixel{9, 9, 9, 255}));

  Selene::ISoundManager* sounds = core_->GetSoundManager();
  Selene::IStaticSound* sound =
      sounds->CreateStaticSound("s", wav.data(), static_cast<int32_t>(wav.size()), 1, 0);
  ASSERT_NE(sound, nullptr);
  sound->Release();
  EXPECT_EQ(
      sounds->CreateStaticSound("n", notSound.data(), static_cast<int32_t>(notSound.size()), 1, 0),
      nullptr);

  EXPECT_FALSE(leftDestroyed);
  core_->FinishStartup(0);
  EXPECT_TRUE(leftDestroyed);
}

}  // namespace
