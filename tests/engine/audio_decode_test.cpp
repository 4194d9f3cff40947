// Decoding of sound-effect files: WAV sample formats, rate conversion, Ogg
// Vorbis, and bytes that are not sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/decode.h"
#include "audio_fixtures.h"

namespace {

using Selene::impl::DecodeSound;
using namespace audio_test;

// Each case is built at 44100 Hz, so no rate conversion applies. Signed 16-bit samples are divided
// by 32768 (16384 → 0.5), unsigned 8-bit ones are centred on 128 (192 → 64/128 = 0.5), and a mono
// sample fills both channels.
TEST(AudioDecode, WavFormatsBecomeStereoFloat) {
  struct Case {
    const char* name;
    int channels, bits;
    std::vector<int> samples;
    std::vector<float> expected;  // interleaved stereo
  };
  const Case cases[] = {
      {"s16 stereo", 2, 16, {16384, -8192, -32768, 4096}, {0.5f, -0.25f, -1.0f, 0.125f}},
      {"s16 mono", 1, 16, {16384, -16384}, {0.5f, 0.5f, -0.5f, -0.5f}},
      {"u8 mono", 1, 8, {192, 64}, {0.5f, 0.5f, -0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> wav = MakeWav(44100, c.channels, c.bits, c.samples);
    Selene::impl::UninitVector<float> pcm;
    ASSERT_TRUE(DecodeSound(wav.data(), wav.size(), pcm));
    // Output is always stereo, so two mono samples must come out as four floats.
    ASSERT_EQ(pcm.size(), c.expected.size());
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_NEAR(pcm[i], c.expected[i], 1e-6) << i;
  }
}

// Going from 22050 to 44100 Hz doubles the frames. For example, between the source's 0 and 8192
// (0.25) the inserted frame is 0.125.
TEST(AudioDecode, OtherRatesAreInterpolatedLinearly) {
  // 22050 Hz: every other output frame is a source frame, the ones between
  // are midway.
  const std::vector<int> samples = {0, 8192, 16384, -16384, 0};
  const std::vector<uint8_t> wav = MakeWav(22050, 1, 16, samples);
  Selene::impl::UninitVector<float> pcm;
  ASSERT_TRUE(DecodeSound(wav.data(), wav.size(), pcm));
  const std::vector<float> expected = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.0f, -0.5f, -0.25f};
  // The tail past the last source frame may be cut or padded, so only the bounds are checked: at
  // least the eight expected frames, at most twice the five source frames.
  ASSERT_GE(pcm.size() / 2, expected.size());
  EXPECT_LE(pcm.size() / 2, 2 * samples.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(pcm[2 * i], expected[i], 1e-6) << i;
    // The source is mono, so both channels of every output frame must be equal.
    EXPECT_EQ(pcm[2 * i], pcm[2 * i + 1]) << i;
  }
}

TEST(AudioDecode, OggMatchesTheEncodedSignal) {
  const std::vector<float> signal = TestSignal(44100, 22050);
  const Ogg ogg = EncodeOgg(44100, signal);
  const std::vector<float> reference = DecodeOggReference(ogg.bytes);
  Selene::impl::UninitVector<float> pcm;
  ASSERT_TRUE(DecodeSound(ogg.bytes.data(), ogg.bytes.size(), pcm));
  ASSERT_EQ(pcm.size(), signal.size());
  // The decoder must match the reference decode bit for bit. The check against the source signal
  // below only allows for the codec's own loss.
  ASSERT_EQ(std::vector<float>(pcm.begin(), pcm.end()), reference);
  double worst = 0.0;
  for (size_t i = 0; i < pcm.size(); ++i)
    worst = std::max(worst, std::fabs(double(pcm[i]) - signal[i]));
  EXPECT_LT(worst, 0.05) << "codec error";
}

// Every malformed input must make DecodeSound return false rather than yield partial sound. The
// empty, text and truncated-header cases each stop at a different point in format detection.
TEST(AudioDecode, BytesThatAreNoSoundAreRefused) {
  const std::vector<uint8_t> wav = MakeWav(44100, 2, 16, std::vector<int>(64, 1000));
  const Ogg ogg = EncodeOgg(44100, TestSignal(44100, 4410));
  auto prefix = [](const std::vector<uint8_t>& v, size_t n) {
    return std::vector<uint8_t>(v.begin(), v.begin() + std::min(n, v.size()));
  };
  std::vector<uint8_t> garbageAfterMagic = prefix(ogg.bytes, 4);
  // The filler is i*37+11 wrapped into a byte, which gives a fixed pattern that follows valid Ogg
  // magic.
  for (int i = 0; i < 3000; ++i) garbageAfterMagic.push_back(static_cast<uint8_t>(i * 37 + 11));
  std::vector<uint8_t> badFormat = wav;
  badFormat[20] = 0x55;  // format tag nobody knows
  std::vector<uint8_t> zeroRate = wav;
  // Bytes 24 to 27 of a canonical WAV header hold the sample rate, and a rate of zero must be
  // refused.
  std::fill(zeroRate.begin() + 24, zeroRate.begin() + 28, 0);
  const std::string text = "just some text, long enough to look like a file";

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"RIFF only", prefix(wav, 4)},
      {"WAV header cut", prefix(wav, 30)},
      {"WAV unknown format", badFormat},
      {"WAV zero rate", zeroRate},
      {"Ogg magic only", prefix(ogg.bytes, 4)},
      {"Ogg first page cut", prefix(ogg.bytes, 40)},
      {"Ogg headers cut in half", prefix(ogg.bytes, ogg.headerBytes / 2)},
      {"Ogg headers short by one", prefix(ogg.bytes, ogg.headerBytes - 1)},
      {"Ogg magic then garbage", garbageAfterMagic},
  };
  for (const auto& c : cases) {
    Selene::impl::UninitVector<float> pcm;
    EXPECT_FALSE(DecodeSound(c.bytes.data(), c.bytes.size(), pcm)) << c.name;
  }
  Selene::impl::UninitVector<float> pcm;
  // A null buffer is refused even with a nonzero length.
  EXPECT_FALSE(DecodeSound(nullptr, 100, pcm));
}

TEST(AudioDecode, WavSizesBeyondTheFileKeepWhatIsThere) {
  // Sizes claiming gigabytes must not be believed (nor allocated).
  std::vector<uint8_t> wav = MakeWav(44100, 1, 16, {16384, -16384, 8192});
  for (size_t field : {size_t{4}, size_t{40}}) {  // the RIFF size, the data size
    // Written little-endian, the size becomes 0xDCF0F0F0, about 3.7 billion bytes, far beyond the
    // file.
    wav[field] = wav[field + 1] = wav[field + 2] = 0xF0;
    wav[field + 3] = 0xDC;
  }
  Selene::impl::UninitVector<float> pcm;
  ASSERT_TRUE(DecodeSound(wav.data(), wav.size(), pcm));
  const std::vector<float> expected = {0.5f, 0.5f, -0.5f, -0.5f, 0.25f, 0.25f};
  // Only the three real samples are decoded, doubled into six stereo floats.
  EXPECT_EQ(std::vector<float>(pcm.begin(), pcm.end()), expected);
}

TEST(AudioDecode, OggCutInTheAudioKeepsWhatIsThere) {
  // The source is four seconds long and is cut at half its bytes. Headers and page boundaries keep
  // the cut from landing exactly at two seconds, so any length between one and three seconds
  // passes.
  const Ogg ogg = EncodeOgg(44100, TestSignal(44100, 4 * 44100));
  const std::vector<uint8_t> cut(ogg.bytes.begin(), ogg.bytes.begin() + ogg.bytes.size() / 2);
  Selene::impl::UninitVector<float> pcm;
  ASSERT_TRUE(DecodeSound(cut.data(), cut.size(), pcm));
  EXPECT_GT(pcm.size() / 2, 44100u);
  EXPECT_LT(pcm.size() / 2, 3 * 44100u);
}

}  // namespace
