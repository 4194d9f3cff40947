#include "audio/stream_sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "audio/ogg_reader.h"
#include "audio/resampler.h"
#include "common/object.h"

namespace Selene::impl {
namespace {

// Play rules: every Play starts afresh (a paused stream too); Stop clears a
// pause; a paused stream is not playing; the volume belongs to the stream and
// outlives Stop and Play. Block times are turned into frames of the track
// and clamped to it; blocks left empty are dropped.
class StreamSound final : public RefCounted<IStreamSound>, private Voice {
 public:
  StreamSound(std::shared_ptr<Mixer> mixer, IFile* file, std::unique_ptr<OggReader> reader)
      : mixer_(std::move(mixer)), file_(file), reader_(std::move(reader)) {
    file_->AddRef();
    if (reader_->Rate() != kMixRate) resampler_.emplace(reader_->Rate(), kMixRate);
    mixer_->Attach(this);
  }

  ~StreamSound() override {
    mixer_->Detach(this);
    reader_.reset();
    file_->Release();
  }

  void Play(int32_t loops) override {
    Start({Block{0, reader_->Frames(), loops < 0 ? -1 : loops}});
  }

  void Play(const SPlayBlock* blocks, int32_t count) override {
    std::vector<Block> list;
    for (int32_t i = 0; blocks != nullptr && i < count; ++i) {
      list.push_back(Block{FrameAt(blocks[i].StartTime), FrameAt(blocks[i].EndTime),
                           blocks[i].LoopCount < 0 ? -1 : blocks[i].LoopCount});
    }
    Start(std::move(list));
  }

  void Stop() override {
    std::lock_guard lock(mixer_->Mutex());
    state_ = State::kStopped;
  }

  void Pause() override {
    std::lock_guard lock(mixer_->Mutex());
    if (state_ == State::kPlaying) state_ = State::kPaused;
  }

  bool IsPlay() override {
    std::lock_guard lock(mixer_->Mutex());
    return state_ == State::kPlaying;
  }

  void SetVolume(float volume) override {
    std::lock_guard lock(mixer_->Mutex());
    gain_ = VolumeToGain(volume);
  }

 private:
  enum class State { kStopped, kPlaying, kPaused };
  struct Block {
    int64_t start, end;  // frames of the track
    int32_t loops;       // passes after the first; -1 forever
  };
  static constexpr int kChunkFrames = 1024;

  int64_t FrameAt(float seconds) const {
    if (!(seconds > 0.0f)) return 0;
    const double frame = std::round(static_cast<double>(seconds) * reader_->Rate());
    return frame >= static_cast<double>(reader_->Frames()) ? reader_->Frames()
                                                           : static_cast<int64_t>(frame);
  }

  void Start(std::vector<Block> blocks) {
    std::erase_if(blocks, [](const Block& b) { return b.end <= b.start; });
    std::lock_guard lock(mixer_->Mutex());
    blocks_ = std::move(blocks);
    block_ = 0;
    loopsLeft_ = blocks_.empty() ? 0 : blocks_[0].loops;
    seekPending_ = true;
    if (resampler_) resampler_->Reset();
    state_ = blocks_.empty() ? State::kStopped : State::kPlaying;
  }

  // Fills up to `frames` frames of the track following the block list; fewer
  // once the list is done. With `out` null the track is not read: the frames
  // are counted as a whole track (OggReader::IsWhole) gives them.
  int ReadTrack(float* out, int frames) {
    int done = 0;
    while (done < frames && block_ < blocks_.size()) {
      const Block& b = blocks_[block_];
      if (seekPending_) {
        if (out != nullptr && pos_ != b.start && !reader_->Seek(b.start)) {
          block_ = blocks_.size();
          break;
        }
        pos_ = b.start;
        seekPending_ = false;
      }
      if (pos_ >= b.end) {
        NextPass();
        continue;
      }
      const int want = static_cast<int>(std::min<int64_t>(frames - done, b.end - pos_));
      const int got = out != nullptr ? reader_->Read(out + done * kMixChannels, want) : want;
      if (got <= 0) {
        // The data ends before the block does: leave the block.
        loopsLeft_ = 0;
        pos_ = -1;
        NextPass();
        continue;
      }
      pos_ += got;
      done += got;
    }
    return done;
  }

  void NextPass() {
    if (loopsLeft_ != 0) {
      if (loopsLeft_ > 0) --loopsLeft_;
    } else if (++block_ < blocks_.size()) {
      loopsLeft_ = blocks_[block_].loops;
    }
    seekPending_ = true;
  }

  void MixInto(float* out, int frames) override { Mix(out, frames); }
  void Skip(int frames) override { Mix(nullptr, frames); }

  // Plays `frames` frames, added into `out` unless it is null. Unheard, the
  // track is read only when its data may give out before its stated length,
  // as only reading finds where.
  void Mix(float* out, int frames) {
    if (state_ != State::kPlaying) return;
    const bool read = out != nullptr || !reader_->IsWhole();
    float* chunk = read ? chunk_.data() : nullptr;
    int done = 0;
    while (done < frames) {
      const int want = std::min(frames - done, kChunkFrames);
      const int got =
          resampler_ ? resampler_->Render(chunk, want,
                                          [this](float* dst, int n) { return ReadTrack(dst, n); })
                     : ReadTrack(chunk, want);
      if (out != nullptr) {
        float* dst = out + done * kMixChannels;
        for (int i = 0; i < got * kMixChannels; ++i) dst[i] += chunk_[i] * gain_;
      }
      done += got;
      if (got < want) {
        state_ = State::kStopped;
        break;
      }
    }
  }

  std::shared_ptr<Mixer> mixer_;
  IFile* file_;  // one reference held: the reader decodes its bytes
  std::unique_ptr<OggReader> reader_;
  std::optional<LinearResampler> resampler_;  // when the track's rate is not kMixRate

  // Guarded by the mixer's mutex.
  State state_ = State::kStopped;
  float gain_ = 1.0f;
  std::vector<Block> blocks_;
  size_t block_ = 0;
  int32_t loopsLeft_ = 0;
  int64_t pos_ = -1;  // the reader's position in frames (where it would be
                      // when the track is not read); -1 unknown
  bool seekPending_ = false;
  std::array<float, kChunkFrames * kMixChannels> chunk_{};
};

}  // namespace

IStreamSound* CreateOggStream(std::shared_ptr<Mixer> mixer, IFile* file) {
  if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0) return nullptr;
  auto reader = std::make_unique<OggReader>();
  if (!reader->Open(file->GetData(), static_cast<size_t>(file->GetSize()))) return nullptr;
  return new StreamSound(std::move(mixer), file, std::move(reader));
}

}  // namespace Selene::impl
