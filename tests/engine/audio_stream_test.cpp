// Music streams on the mixer: block lists with loop points checked frame by
// frame against the decoded track, pause, volume, the file's lifetime, and
// silent playback, which must keep every stream where rendering would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/ogg_reader.h"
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

// The same stream on a mixer that is rendered and on one that is only
// advanced (silent playback), moved on together in uneven steps.
class SilentTwin {
 public:
  explicit SilentTwin(const std::vector<uint8_t>& ogg) {
    for (size_t i = 0; i < 2; ++i) {
      auto* file = new MemoryFile(ogg, nullptr);
      streams_[i] = Selene::impl::CreateOggStream(mixers_[i], file);
      file->Release();
      EXPECT_NE(streams_[i], nullptr);
    }
  }
  ~SilentTwin() {
    for (IStreamSound* s : streams_) {
      if (s != nullptr) s->Release();
    }
  }
  bool Ready() const { return streams_[0] != nullptr && streams_[1] != nullptr; }

  void Play(const std::vector<SPlayBlock>& blocks) {
    for (IStreamSound* s : streams_) s->Play(blocks.data(), static_cast<int32_t>(blocks.size()));
  }
  void Pause() {
    for (IStreamSound* s : streams_) s->Pause();
  }
  void Stop() {
    for (IStreamSound* s : streams_) s->Stop();
  }

  // Moves both on by `frames`; after every step both must be playing or
  // neither. Returns whether they play at the end.
  bool Run(int frames) {
    static constexpr int kSteps[] = {1, 97, 733, 1024, 4096, 3, 5000, 441, 2};
    std::vector<float> out;
    for (size_t i = 0; done_ < frames; ++i) {
      const int n = std::min(frames - done_, kSteps[i % std::size(kSteps)]);
      out.resize(2 * static_cast<size_t>(n));
      mixers_[0]->Render(out.data(), n);
      mixers_[1]->Advance(n);
      done_ += n;
      if (streams_[1]->IsPlay() != streams_[0]->IsPlay()) {
        ADD_FAILURE() << "silent playback " << (streams_[1]->IsPlay() ? "plays" : "stopped")
                      << " after frame " << done_ << " and rendering not";
        break;
      }
    }
    done_ = 0;
    return streams_[0]->IsPlay();
  }

 private:
  std::shared_ptr<Mixer> mixers_[2] = {std::make_shared<Mixer>(), std::make_shared<Mixer>()};
  IStreamSound* streams_[2] = {};
  int done_ = 0;
};

// How many frames a stream playing `blocks` plays before it has stopped,
// moved on one frame at a time, rendered or silent; -1 past `limit`.
int StopFrame(const std::vector<uint8_t>& track, const std::vector<SPlayBlock>& blocks, bool silent,
              int limit) {
  auto mixer = std::make_shared<Mixer>();
  auto* file = new MemoryFile(track, nullptr);
  IStreamSound* stream = Selene::impl::CreateOggStream(mixer, file);
  file->Release();
  if (stream == nullptr) return -2;
  stream->Play(blocks.data(), static_cast<int32_t>(blocks.size()));
  int frame = 0;
  float out[2];
  for (; frame <= limit && stream->IsPlay(); ++frame) {
    if (silent) {
      mixer->Advance(1);
    } else {
      mixer->Render(out, 1);
    }
  }
  stream->Release();
  return frame <= limit ? frame : -1;
}

// Both moved on together in uneven steps, and the exact frame at which the
// stream stops; a stream whose blocks loop forever plays on in both.
TEST(StreamSilent, BlockListsEndWhereRenderingEndsThem) {
  const std::vector<uint8_t>& ogg = TheTrack().ogg.bytes;
  const std::vector<uint8_t> slow = EncodeOgg(22050, TestSignal(22050, 11025)).bytes;
  const Ogg long4 = EncodeOgg(kRate, TestSignal(kRate, 4 * kRate));
  const std::vector<uint8_t> cut(long4.bytes.begin(), long4.bytes.begin() + long4.bytes.size() / 2);
  const struct {
    const char* name;
    const std::vector<uint8_t>& track;
    std::vector<SPlayBlock> blocks;
    int frames;
    bool playsOn;
  } cases[] = {
      {"an intro, then a loop forever", ogg, {{0, 0.1f, 0.5f}, {-1, 0.2f, 0.5f}}, 200000, true},
      {"a block played three times", ogg, {{2, 0.25f, 0.3f}}, 20000, false},
      {"blocks in order, empty ones dropped",
       ogg,
       {{-1, 0.3f, 0.3f}, {0, 0.5f, 0.6f}, {1, 0.0f, 0.05f}},
       20000,
       false},
      {"an end past the track clamped", ogg, {{1, 0.9f, 5.0f}}, 20000, false},
      {"a start past the track", ogg, {{-1, 2.0f, 3.0f}, {0, 0.0f, 0.01f}}, 2000, false},
      {"the whole track twice", ogg, {{1, 0.0f, 1.0f}}, 100000, false},
      {"a track cut short", cut, {{1, 0.0f, 4.0f}, {2, 0.5f, 0.6f}}, 5 * kRate, false},
      {"a track cut short, then a loop", cut, {{1, 0.0f, 4.0f}, {-1, 0.5f, 0.6f}}, 5 * kRate, true},
      {"another rate, resampled", slow, {{0, 0.1f, 0.3f}}, 10000, false},
      {"another rate, four passes", slow, {{3, 0.0f, 0.5f}}, 100000, false},
      {"another rate, looped", slow, {{3, 0.0f, 0.5f}, {-1, 0.1f, 0.2f}}, 200000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SilentTwin twin(c.track);
    ASSERT_TRUE(twin.Ready());
    twin.Play(c.blocks);
    EXPECT_EQ(twin.Run(c.frames), c.playsOn);
    if (!c.playsOn) {
      const int rendered = StopFrame(c.track, c.blocks, false, c.frames);
      EXPECT_GT(rendered, 0);
      EXPECT_EQ(StopFrame(c.track, c.blocks, true, c.frames), rendered);
    }
  }
}

TEST(StreamSilent, PauseStopAndPlayAgainKeepTheTwinsTogether) {
  SilentTwin twin(TheTrack().ogg.bytes);
  ASSERT_TRUE(twin.Ready());
  const std::vector<SPlayBlock> blocks = {{0, 0.0f, 0.2f}, {1, 0.1f, 0.2f}};
  twin.Play(blocks);
  EXPECT_TRUE(twin.Run(6000));
  twin.Pause();
  EXPECT_FALSE(twin.Run(3000));
  twin.Play(blocks);  // afresh
  EXPECT_TRUE(twin.Run(9000));
  twin.Stop();
  EXPECT_FALSE(twin.Run(1000));
  twin.Play(blocks);
  EXPECT_FALSE(twin.Run(30000));  // 0.2 s, then 0.1 s twice
}

// Tracks whose data gives out before their stated length: damaged inside
// (a stretch of bytes lost, one byte changed) or several tracks chained.
std::vector<uint8_t> Damaged(const std::vector<uint8_t>& track, size_t headerBytes, int how) {
  std::vector<uint8_t> bytes = track;
  const size_t middle = (headerBytes + bytes.size()) / 2;
  if (how == 0) {
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(middle - 1000),
              bytes.begin() + static_cast<std::ptrdiff_t>(middle + 1000), 0);
  } else if (how == 1) {
    bytes[middle] ^= 0x10;
  } else {
    bytes.insert(bytes.end(), track.begin(), track.end());
  }
  return bytes;
}

TEST(StreamReader, OnlyATrackThatDecodesToItsLengthIsWhole) {
  const Ogg ogg = EncodeOgg(kRate, TestSignal(kRate, 4 * kRate));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool whole;
  } cases[] = {
      {"intact", ogg.bytes, true},
      {"mono at another rate", EncodeOgg(22050, TestSignal(22050, 11025)).bytes, true},
      {"cut short (its length is what is left)",
       std::vector<uint8_t>(ogg.bytes.begin(), ogg.bytes.begin() + ogg.bytes.size() / 2), true},
      {"bytes lost inside", Damaged(ogg.bytes, ogg.headerBytes, 0), false},
      {"one byte changed inside", Damaged(ogg.bytes, ogg.headerBytes, 1), false},
      {"two tracks chained", Damaged(ogg.bytes, ogg.headerBytes, 2), false},
  };
  for (const auto& c : cases) {
    Selene::impl::OggReader reader;
    ASSERT_TRUE(reader.Open(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_EQ(reader.IsWhole(), c.whole) << c.name;
    EXPECT_EQ(reader.IsWhole(), c.whole) << c.name << ", asked again";
  }
  Selene::impl::OggReader closed;
  EXPECT_FALSE(closed.IsWhole());
}

// A track that is not whole is read even when nobody hears it, so it still
// stops where its data gives out.
TEST(StreamSilent, ADamagedTrackStopsWhereRenderingStopsIt) {
  const Ogg ogg = EncodeOgg(kRate, TestSignal(kRate, 4 * kRate));
  for (int how : {0, 1, 2}) {
    SCOPED_TRACE(how);
    const std::vector<uint8_t> track = Damaged(ogg.bytes, ogg.headerBytes, how);
    const std::vector<SPlayBlock> blocks = {{0, 0.0f, 8.0f}, {-1, 0.5f, 3.5f}};
    SilentTwin twin(track);
    ASSERT_TRUE(twin.Ready());
    twin.Play(blocks);
    twin.Run(12 * kRate);
    EXPECT_EQ(StopFrame(track, blocks, true, 12 * kRate),
              StopFrame(track, blocks, false, 12 * kRate));
  }
}

}  // namespace
