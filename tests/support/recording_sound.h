// Sound stand-ins owned by the test (their releases do nothing) that keep
// what is done to them. Each writes its calls, in order, to its own `log`;
// given a name and a shared log, it writes "<name> <entry>" there instead,
// so that the order across several sounds shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "selene/Selene.h"

namespace fake {

using SoundLog = std::vector<std::string>;

// Where a sound stand-in writes its entries.
class SoundLogWriter {
 public:
  SoundLogWriter() = default;
  SoundLogWriter(std::string name, SoundLog* shared)
      : prefix_(std::move(name) + " "), shared_(shared) {}

  // The sound's own entries; empty while it writes to a shared log.
  SoundLog log;

 protected:
  void Write(const std::string& entry) {
    if (shared_ != nullptr) {
      shared_->push_back(prefix_ + entry);
    } else {
      log.push_back(entry);
    }
  }

 private:
  std::string prefix_;
  SoundLog* shared_ = nullptr;
};

// A sound effect: "play <layer> once", "play <layer> loop", "stop <layer>".
class RecordingSound final : public Selene::IStaticSound, public SoundLogWriter {
 public:
  using SoundLogWriter::SoundLogWriter;
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Play(int32_t layer, bool loop) override {
    ++plays;
    if (stopped_ && layer == 0 && !loop) ++restarts;
    stopped_ = false;
    Write("play " + std::to_string(layer) + (loop ? " loop" : " once"));
  }
  void Stop(int32_t layer) override {
    stopped_ = layer == -1;
    Write("stop " + std::to_string(layer));
  }
  void Pause(int32_t) override {}
  bool IsPause(int32_t) override { return false; }
  bool IsPlay(int32_t) override { return false; }
  void SetVolume(int32_t, float) override {}

  int32_t plays = 0;
  // Plays of layer 0, once, right after a stop of every layer.
  int32_t restarts = 0;

 private:
  bool stopped_ = false;
};

// A music stream: "play <loops>", "play blocks <count>" (the blocks kept),
// "stop", "pause" and "volume" (the volume kept). It answers that it plays
// from a play until a stop or a pause.
class RecordingStream final : public Selene::IStreamSound, public SoundLogWriter {
 public:
  using SoundLogWriter::SoundLogWriter;
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Play(int32_t loops) override {
    ++plays;
    playing = true;
    Write("play " + std::to_string(loops));
  }
  void Play(const Selene::SPlayBlock* played, int32_t count) override {
    blocks.assign(played, played + count);
    playing = true;
    Write("play blocks " + std::to_string(count));
  }
  void Stop() override {
    playing = false;
    Write("stop");
  }
  void Pause() override {
    playing = false;
    Write("pause");
  }
  bool IsPlay() override { return playing; }
  void SetVolume(float volume) override {
    volumes.push_back(volume);
    Write("volume");
  }

  bool playing = false;
  int32_t plays = 0;  // of the looping kind
  std::vector<Selene::SPlayBlock> blocks;
  std::vector<float> volumes;
};

}  // namespace fake
