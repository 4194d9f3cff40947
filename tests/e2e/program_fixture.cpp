/*
 * Builds what the end-to-end tests run on: a directory for kept captures, a PNG brightness
 * measure, small made-up Ogg, WAV and font files zipped into a fixture pack, and a program
 * directory holding the built binary and its recorded demos. The program runs headless in one of
 * two ways. Run goes through the shell and waits for it to finish. Background forks and execs it
 * directly, and the child keeps running until Reap, WaitForExit or the destructor collects it.
 * Both send stdout and stderr to files in the program directory and read them back into a Result.
 */
#include "program_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ogg_encode.h"
#include "support/png_image.h"

namespace e2e {
namespace fs = std::filesystem;

namespace {

// The directory of KeptCapture, made on first use: $QV_KEEP_CAPTURES, kept
// after the run, or else a temporary directory of its own.
class KeptCaptureDir {
 public:
  KeptCaptureDir() {
    // An empty QV_KEEP_CAPTURES counts as unset. A failing create_directories is ignored, so a bad
    // path only shows up when a capture is written there.
    if (const char* keep = std::getenv("QV_KEEP_CAPTURES"); keep != nullptr && *keep != '\0') {
      path_ = keep;
      std::error_code ec;
      fs::create_directories(path_, ec);
      return;
    }
    // temp_ owns the temporary directory, so it lasts as long as this object and path_ stays
    // valid.
    temp_.emplace("captures");
    path_ = temp_->path();
  }
  const fs::path& path() const { return path_; }

 private:
  std::optional<TempDir> temp_;
  fs::path path_;
};

}  // namespace

std::string KeptCapture(const std::string& name) {
  // A function-local static: made on the first call only and shared by every later call in the
  // process.
  static const KeptCaptureDir dir;
  return (dir.path() / name).string();
}

// The mean of R, G and B over all pixels on a 0..255 scale, with alpha ignored; -1 marks an
// unreadable file. For example, one white and one black pixel sum to 765 over 6 channels, giving
// 127.5.
double Brightness(const fs::path& png) {
  const std::optional<PngImage> s = ReadPng(png.string());
  if (!s) return -1.0;
  double sum = 0.0;
  for (size_t i = 0; i < s->rgba.size(); i += 4)
    sum += s->rgba[i] + s->rgba[i + 1] + s->rgba[i + 2];
  return sum / (3.0 * s->w * s->h);
}

Bytes MakeOgg() {
  constexpr int kRate = 8000;
  constexpr int kFrames = 2000;
  std::vector<float> samples(kFrames);
  // 2000 samples at 8000 Hz make a quarter second of a quiet sine with amplitude 0.05.
  for (int i = 0; i < kFrames; ++i) samples[i] = 0.05f * std::sin(0.1f * static_cast<float>(i));
  return test_support::EncodeVorbis(kRate, 1, 0.1f, samples).bytes;
}

Bytes MakeWav() {
  const int samples = 800;
  Bytes out;
  auto put = [&out](const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
  };
  auto le = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put("RIFF");
  // The RIFF size counts the 36 header bytes after it plus the data: 36 + 800 = 836.
  le(36 + samples, 4);
  put("WAVE");
  put("fmt ");
  le(16, 4);
  le(1, 2);     // PCM
  le(1, 2);     // mono
  le(8000, 4);  // rate
  le(8000, 4);  // bytes a second
  le(1, 2);     // block align
  le(8, 2);     // bits
  put("data");
  le(samples, 4);
  // 8-bit unsigned samples around 128: a sawtooth from 120 to 135 that repeats every 16 samples.
  for (int i = 0; i < samples; ++i) out.push_back(static_cast<uint8_t>(128 + (i % 16) - 8));
  return out;
}

Bytes MakeFontPng(int cellW, int cellH, int rows) {
  const int w = 16 * cellW, h = rows * cellH;
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int cx = x % cellW, cy = y % cellH;
      const int column = x / cellW, row = y / cellH;
      // Each cell of the 16-column grid gets a white top row and left column, plus one dot at (1 +
      // column % 5, 1 + row) so the cells differ. With 6 × 8 cells and 8 rows the image is 96 ×
      // 64, and the cell at column 7, row 2 has its dot at (3, 3).
      if (cx == 0 || cy == 0 || (cx == 1 + column % 5 && cy == 1 + row)) {
        uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    }
  }
  Bytes out = EncodePng(w, h, rgba);
  if (out.empty()) throw std::runtime_error("EncodePng");
  return out;
}

void WriteZip(const std::string& path, const std::map<std::string, Bytes>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("zip_open");
  for (const auto& [name, bytes] : entries) {
    // With freep 0 libzip neither copies nor frees the buffer; it reads it at zip_close, so the
    // caller's map must outlive this call, which it does.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      // A source that was not added still belongs to us, so it is freed. zip_discard then drops
      // the archive without writing it.
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("zip_file_add");
    }
  }
  // The entries are only read and written here; a failure at this point leaves no finished
  // archive.
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
}

std::map<std::string, Bytes> FixturePack() {
  const Bytes ogg = MakeOgg();
  std::map<std::string, Bytes> pack;
  for (const char* music :
       {"hoozuki_rc2.ogg", "bgm2.ogg", "bgm3_2.ogg", "bgm3_1.ogg", "bgm4.ogg", "bgmED.ogg"}) {
    pack[std::string("snd/") + music] = ogg;
  }
  pack["snd/se0.wav"] = MakeWav();
  pack["snd/se1.wav"] = MakeWav();
  pack["img/font.png"] = MakeFontPng(6, 8, 8);
  return pack;
}

ProgramDir::ProgramDir(bool withModule) : dir_("e2e"), path_(dir_.prefix()) {
  const char* bin = std::getenv("QV_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("QV_BIN_DIR not set");
  std::vector<const char*> files{"quorveltan"};
  if (withModule) files.push_back("Selene.so");
  for (const char* file : files) {
    std::error_code ec;
    fs::create_hard_link(fs::path(bin) / file, path_ + file, ec);
    // Hard linking avoids a copy; when it fails, for example across filesystems, the file is
    // copied instead.
    if (ec) fs::copy_file(fs::path(bin) / file, path_ + file);
  }
  // The title's demonstrations the build recorded, copied: tests write over them.
  for (const char* demo : {"demo0.dat", "demo.dat", "demo2.dat"}) {
    const fs::path from = fs::path(bin) / "replay" / demo;
    // Demos the build did not record are skipped. The others are copied rather than linked, so
    // what the tests write never reaches the build's own files.
    if (!fs::exists(from)) continue;
    fs::create_directories(path_ + "replay");
    fs::copy_file(from, path_ + "replay/" + demo);
  }
}

bool ProgramDir::Exists(const std::string& name) const { return fs::exists(path_ + name); }

Result Run(const std::string& dir, const std::vector<std::string>& env,
           const std::vector<std::string>& args) {
  // home always ends in a slash, so file names can be appended to it directly.
  const std::string home = !dir.empty() && dir.back() != '/' ? dir + "/" : dir;
  // With cd / the program cannot depend on the test's working directory; every path it is given
  // starts from home.
  std::string command = "cd / && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QV_HEADLESS=1";
  for (const std::string& kv : env) command += " '" + kv + "'";
  command += " '" + home + "quorveltan'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + home + "stdout.txt' 2>'" + home + "stderr.txt'";
  const int status = std::system(command.c_str());
  Result result;
  // A run ended by a signal reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(home + "stdout.txt");
  result.err = ReadFile(home + "stderr.txt");
  fs::remove(home + "stdout.txt");
  fs::remove(home + "stderr.txt");
  return result;
}

ProgramDir::Background::Background(const ProgramDir& dir, const std::vector<std::string>& env)
    : dir_(dir) {
  // Everything the child needs is built before the fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> vars;
  // The child gets the parent's environment, then the headless settings, then the caller's
  // variables.
  for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
  for (const char* headless :
       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QV_HEADLESS=1"}) {
    vars.emplace_back(headless);
  }
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> envp;
  // envp points into the strings in vars, so vars must not change from here on.
  for (std::string& var : vars) envp.push_back(var.data());
  envp.push_back(nullptr);
  std::string program = dir.path() + "quorveltan";
  char* argv[] = {program.data(), nullptr};
  const std::string out = dir.path() + "stdout.txt";
  const std::string err = dir.path() + "stderr.txt";

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // The child clears the signal mask it inherited, so signals sent by Signal reach the program
    // even when the test has blocked them.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir("/") != 0) {
      // Any failure in setup exits with 127, like a shell's command-not-found.
      _exit(127);
    }
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
}

ProgramDir::Background::~Background() {
  if (pid_ > 0) {
    // A child that is still running is killed and then waited for, so no zombie is left behind.
    kill(pid_, SIGKILL);
    Reap(/*block=*/true);
  }
}

bool ProgramDir::Background::Reap(bool block) {
  int status = 0;
  const pid_t got = waitpid(pid_, &status, block ? 0 : WNOHANG);
  // True only when waitpid collected this child. pid_ then becomes -1, so the other members stop
  // waiting and signalling.
  if (got != pid_) return false;
  pid_ = -1;
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result_.out = ReadFile(dir_.path() + "stdout.txt");
  result_.err = ReadFile(dir_.path() + "stderr.txt");
  return true;
}

bool ProgramDir::Background::WaitForOutput(const std::string& text,
                                           std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Output is checked after the reap, so text written just before the exit is still found. The
    // loop polls every 20 ms until the text appears, the child ends or the time runs out.
    const bool ended = pid_ < 0 || Reap(/*block=*/false);
    if (ReadFile(dir_.path() + "stdout.txt").find(text) != std::string::npos) return true;
    if (ended || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ProgramDir::Background::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

bool ProgramDir::Background::WaitForExit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Returns true at once if the child has already been reaped.
  while (pid_ > 0 && !Reap(/*block=*/false)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace e2e
