// Material for end-to-end runs of the real program: a temporary directory
// holding the program and its engine module, a pack made on the fly (Ogg
// Vorbis music, WAV sounds, PNG font textures), and a headless run of the
// program in such a directory (or any other, a test pack's included), to its
// end or in the background, with its standard output, standard error and
// exit code.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/read_file.h"
#include "support/temp_dir.h"

namespace e2e {

using Bytes = std::vector<uint8_t>;

// A short Ogg Vorbis track (mono, silence with a faint tone).
Bytes MakeOgg();
// A short 8-bit mono WAV sound.
Bytes MakeWav();
// A PNG bitmap font of 16 × rows cells of cellW × cellH: in every cell the
// top row and the left column are opaque white, and so is one marker pixel
// at (1 + column mod 5, 1 + row) that tells the cells apart; the rest is
// transparent.
Bytes MakeFontPng(int cellW, int cellH, int rows);

// The whole content of a file (tests/support); empty when it cannot be read.
using ::ReadFile;

// Where a capture is kept for a person to look at, under `name`: in the
// directory QV_KEEP_CAPTURES names (made when missing) when it is set,
// otherwise in a temporary directory of this test program's own, removed
// when the program ends. Never a fixed name another run could share.
std::string KeptCapture(const std::string& name);
// The mean brightness (0..255) of a PNG capture, or -1 when it cannot be read.
double Brightness(const std::filesystem::path& png);

// A QV_INPUT_SCRIPT built tap by tap from frame `frame`: each tap holds its
// key for two frames, taps four frames apart.
class Keys {
 public:
  explicit Keys(int frame) : frame_(frame) {}
  Keys& Tap(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      text_ += std::to_string(frame_) + " " + std::to_string(key) + "\n" +
               std::to_string(frame_ + 2) + "\n";
      frame_ += 4;
    }
    return *this;
  }
  // Holds `key` for `frames` frames from now.
  Keys& Hold(int key, int frames) {
    text_ += std::to_string(frame_) + " " + std::to_string(key) + "\n" +
             std::to_string(frame_ + frames) + "\n";
    frame_ += frames;
    return *this;
  }
  Keys& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  int frame() const { return frame_; }
  const std::string& text() const { return text_; }

 private:
  int frame_;
  std::string text_;
};

// Writes a zip archive of the entries (name -> bytes).
void WriteZip(const std::string& path, const std::map<std::string, Bytes>& entries);

// The fixture pack: the six music streams, two sound effects and a font
// texture, by their names in the pack.
std::map<std::string, Bytes> FixturePack();

// What a run of the program left: its exit code (-1 when it did not exit
// normally), standard output and standard error.
struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program `dir`/quorveltan to its end, headless (offscreen video,
// dummy audio, QV_HEADLESS=1) and started from "/": the program makes its own
// directory current, so relative paths in `env` ("NAME=value" pairs) are
// `dir`'s. Its outputs pass through "stdout.txt" and "stderr.txt" in `dir`,
// removed afterwards.
Result Run(const std::string& dir, const std::vector<std::string>& env = {},
           const std::vector<std::string>& args = {});

// A fresh temporary directory with the program, the engine module unless
// `withModule` is false, and the demonstrations the build made in "replay/"
// (copies). Removed by the destructor.
class ProgramDir {
 public:
  explicit ProgramDir(bool withModule = true);
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::string& path() const { return path_; }  // ends in '/'
  bool Exists(const std::string& name) const;

  using Result = e2e::Result;
  // The program run here by e2e::Run.
  Result Run(const std::vector<std::string>& env = {},
             const std::vector<std::string>& args = {}) const {
    return e2e::Run(path_, env, args);
  }

  // A run of the program in the background, started like Run. A process still
  // running when the object goes is killed (SIGKILL) and reaped.
  class Background {
   public:
    Background(const ProgramDir& dir, const std::vector<std::string>& env);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Polls its standard output until it holds `text`; false when the process
    // ended first or `limit` passed.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
    void Signal(int signal) const;
    // Waits up to `limit` for the process to end; false when it still runs.
    // Afterwards `result()` holds its outputs and exit code (-1 when it was
    // ended by a signal).
    bool WaitForExit(std::chrono::milliseconds limit);
    const Result& result() const { return result_; }

   private:
    bool Reap(bool block);

    const ProgramDir& dir_;
    pid_t pid_ = -1;
    Result result_;
  };

 private:
  TempDir dir_;
  std::string path_;
};

}  // namespace e2e
