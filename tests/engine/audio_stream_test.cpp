// Music streams on the mixer: block lists with loop points checked frame by
// frame against the decoded track, pause, volume, and the file's lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/stream_sound.h"
#include "audio_fixtures.h"

namespace {

using namespace audio_test;
using Selene::IStreamSound;
using Selene::SPlayBlock;
using Selene::impl::Mixer;

constexpr int kRate = 44100;
constexpr int kTrackFrames = 44100;  // one second

// A section [begin, end) of the track's frames.
struct Section {
  int begin, end;
};

// One encoded track shared by the tests, with its reference decoding.
struct Track {
  Ogg ogg;
  std::vector<float> pcm;
};
const Track& TheTrack() {
  static const Track track = [] {
    Track t;
    t.ogg = EncodeOgg(kRate, TestSignal(kRate, kTrackFrames));
    t.pcm = DecodeOggReference(t.ogg.bytes);
    return t;
  }();
  return track;
}

class StreamTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TheTrack().pcm.size(), 2u * kTrackFrames);
    auto* file = new MemoryFile(TheTrack().ogg.bytes, &fileDestroyed_);
    stream_ = Selene::impl::CreateOggStream(mixer_, file);
    file->Release();  // the stream keeps its own reference
    ASSERT_NE(stream_, nullptr);
  }
  void TearDown() override {
    if (stream_ != nullptr) stream_->Release();
    EXPECT_TRUE(fileDestroyed_);
  }

  // Renders `frames` frames and compares them with the track's sections
  // played one after another (silence after them), scaled by `gain`.
  void ExpectSections(int frames, const std::vector<Section>& sections, float gain = 1.0f) {
    const std::vector<float> out = Render(*mixer_, frames);
    const std::vector<float>& pcm = TheTrack().pcm;
    int at = 0;
    for (const Section& s : sections) {
      for (int f = s.begin; f < s.end && at < frames; ++f, ++at) {
        for (int c = 0; c < 2; ++c) {
          ASSERT_NEAR(out[2 * at + c], pcm[2 * f + c] * gain, 1e-4)
              << "output frame " << at << " should be track frame " << f;
        }
      }
    }
    for (; at < frames; ++at) {
      ASSERT_EQ(out[2 * at], 0.0f) << "output frame " << at << " should be silent";
    }
  }

  std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
  bool fileDestroyed_ = false;
  IStreamSound* stream_ = nullptr;
};

TEST_F(StreamTest, BlocksPlayIntroThenLoopSampleAccurately) {
  // The shape the game uses: an intro from 0.1 s, then 0.2..0.5 s forever.
  const SPlayBlock blocks[] = {{0, 0.1f, 0.5f}, {-1, 0.2f, 0.5f}};
  stream_->Play(blocks, 2);
  EXPECT_TRUE(stream_->IsPlay());
  ExpectSections(4410 * 11,
                 {{4410, 22050}, {8820, 22050}, {8820, 22050}, {8820, 22050}, {8820, 22050}});
  EXPECT_TRUE(stream_->IsPlay());
}

TEST_F(StreamTest, BlockTablesEndWhereTheyShould) {
  const struct {
    const char* name;
    std::vector<SPlayBlock> blocks;
    std::vector<Section> expected;
  } cases[] = {
      {"a block played three times",
       {{2, 0.25f, 0.3f}},
       {{11025, 13230}, {11025, 13230}, {11025, 13230}}},
      {"blocks in order",
       {{0, 0.5f, 0.6f}, {1, 0.0f, 0.05f}},
       {{22050, 26460}, {0, 2205}, {0, 2205}}},
      {"zero-length blocks are skipped",
       {{-1, 0.3f, 0.3f}, {0, 0.1f, 0.15f}, {3, 0.7f, 0.6f}},
       {{4410, 6615}}},
      {"an end past the track is clamped", {{1, 0.9f, 5.0f}}, {{39690, 44100}, {39690, 44100}}},
      {"a start past the track plays nothing", {{-1, 2.0f, 3.0f}, {0, 0.0f, 0.01f}}, {{0, 441}}},
      {"negative times mean the start", {{0, -1.0f, 0.01f}}, {{0, 441}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stream_->Play(c.blocks.data(), static_cast<int32_t>(c.blocks.size()));
    int total = 0;
    for (const Section& s : c.expected) total += s.end - s.begin;
    ExpectSections(total + 1000, c.expected);
    EXPECT_FALSE(stream_->IsPlay());
  }
}

TEST_F(StreamTest, NoTablePlaysNothing) {
  const SPlayBlock block{-1, 0.0f, 1.0f};
  for (int count : {0, -1}) {
    stream_->Play(&block, count);
    EXPECT_FALSE(stream_->IsPlay()) << count;
  }
  stream_->Play(nullptr, 2);
  EXPECT_FALSE(stream_->IsPlay());
  ExpectSections(1000, {});
}

TEST_F(StreamTest, PlayRepeatsTheWholeTrack) {
  stream_->Play(1);
  ExpectSections(3 * kTrackFrames, {{0, kTrackFrames}, {0, kTrackFrames}});
  EXPECT_FALSE(stream_->IsPlay());

  stream_->Play(-1);
  ExpectSections(3 * kTrackFrames + 5,
                 {{0, kTrackFrames}, {0, kTrackFrames}, {0, kTrackFrames}, {0, 5}});
  EXPECT_TRUE(stream_->IsPlay());
}

TEST_F(StreamTest, PauseStopAndPlayStartAfresh) {
  const SPlayBlock blocks[] = {{0, 0.0f, 0.2f}, {-1, 0.1f, 0.2f}};
  stream_->Play(blocks, 2);
  ExpectSections(5000, {{0, 5000}});
  stream_->Pause();
  EXPECT_FALSE(stream_->IsPlay()) << "paused";
  ExpectSections(2000, {});
  stream_->Play(blocks, 2);  // Play on a paused stream starts afresh
  EXPECT_TRUE(stream_->IsPlay());
  ExpectSections(5000, {{0, 5000}});

  stream_->Pause();
  stream_->Stop();
  EXPECT_FALSE(stream_->IsPlay());
  stream_->Pause();  // pausing a stopped stream changes nothing
  ExpectSections(1000, {});
  stream_->Play(blocks, 2);
  ExpectSections(3000, {{0, 3000}});
}

TEST_F(StreamTest, VolumeIsClampedAndSurvivesStopAndPlay) {
  stream_->SetVolume(50.0f);
  stream_->Play(0);
  ExpectSections(3000, {{0, 3000}}, 0.5f);
  stream_->Stop();
  stream_->Play(0);
  ExpectSections(3000, {{0, 3000}}, 0.5f);
  stream_->SetVolume(400.0f);
  ExpectSections(3000, {{3000, 6000}}, 1.0f);
  stream_->SetVolume(-3.0f);
  ExpectSections(3000, {{6000, 9000}}, 0.0f);
}

TEST_F(StreamTest, TheStreamOutlivesTheFileTheProgramReleased) {
  // SetUp released the program's reference to the file already.
  EXPECT_FALSE(fileDestroyed_);
  stream_->Play(0);
  ExpectSections(kTrackFrames + 100, {{0, kTrackFrames}});
  EXPECT_FALSE(fileDestroyed_);
  stream_->Release();
  stream_ = nullptr;
  EXPECT_TRUE(fileDestroyed_);
}

TEST(StreamCreation, OnlyReadableOggVorbisMakesAStream) {
  auto mixer = std::make_shared<Mixer>();
  const Ogg& ogg = TheTrack().ogg;
  std::vector<uint8_t> garbage(ogg.bytes.begin(), ogg.bytes.begin() + 4);
  garbage.resize(5000, 0x3C);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"WAV", MakeWav(44100, 1, 16, {1, 2, 3})},
      {"headers cut",
       std::vector<uint8_t>(ogg.bytes.begin(), ogg.bytes.begin() + ogg.headerBytes / 2)},
      {"magic then garbage", garbage},
  };
  for (const auto& c : cases) {
    auto* file = new MemoryFile(c.bytes, nullptr);
    EXPECT_EQ(Selene::impl::CreateOggStream(mixer, file), nullptr) << c.name;
    EXPECT_EQ(file->Refs(), 1) << c.name << ": no reference kept on failure";
    file->Release();
  }
  EXPECT_EQ(Selene::impl::CreateOggStream(mixer, nullptr), nullptr);
}

TEST(StreamCreation, ATrackCutShortPlaysWhatItHasAndEnds) {
  // Four seconds cut to about two: the end of the blocks is clamped to what
  // is there, and a loop inside it still loops.
  auto mixer = std::make_shared<Mixer>();
  const Ogg ogg = EncodeOgg(kRate, TestSignal(kRate, 4 * kRate));
  auto* file = new MemoryFile(
      std::vector<uint8_t>(ogg.bytes.begin(), ogg.bytes.begin() + ogg.bytes.size() / 2), nullptr);
  IStreamSound* stream = Selene::impl::CreateOggStream(mixer, file);
  file->Release();
  ASSERT_NE(stream, nullptr);
  const SPlayBlock blocks[] = {{1, 0.0f, 4.0f}, {-1, 0.5f, 0.6f}};
  stream->Play(blocks, 2);
  Render(*mixer, 5 * kRate);
  EXPECT_TRUE(stream->IsPlay());
  stream->Play(blocks, 1);
  Render(*mixer, 5 * kRate);
  EXPECT_FALSE(stream->IsPlay());
  stream->Release();
}

TEST(StreamResampling, OtherRatesPlayAtTheMixRate) {
  // A 22050 Hz track: output frame 2k is track frame k, 2k+1 lies midway.
  auto mixer = std::make_shared<Mixer>();
  const Ogg ogg = EncodeOgg(22050, TestSignal(22050, 11025));
  const std::vector<float> pcm = DecodeOggReference(ogg.bytes);
  auto* file = new MemoryFile(ogg.bytes, nullptr);
  IStreamSound* stream = Selene::impl::CreateOggStream(mixer, file);
  file->Release();
  ASSERT_NE(stream, nullptr);
  const SPlayBlock block{0, 0.1f, 0.3f};  // track frames 2205..6615
  stream->Play(&block, 1);
  const std::vector<float> out = Render(*mixer, 10000);
  for (int k = 0; k < 4000; ++k) {
    const size_t f = 2205 + k;
    ASSERT_NEAR(out[4 * k], pcm[2 * f], 1e-4) << k;
    ASSERT_NEAR(out[4 * k + 2], (pcm[2 * f] + pcm[2 * f + 2]) / 2, 1e-4) << k;
  }
  EXPECT_FALSE(stream->IsPlay());
  EXPECT_EQ(out[2 * 8900], 0.0f);
  stream->Release();
}

}  // namespace
