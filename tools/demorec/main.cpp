// demorec BIN_DIR KEYS_DIR OUT_DIR [HASH_DIR]
//
// Records the three demonstrations the title plays, each from its input
// script in KEYS_DIR, on the engine module and pack of BIN_DIR, and writes
// them to OUT_DIR (the build: bin/replay/). With HASH_DIR it also writes,
// for each, NAME.hash: one line "FRAME HASH" per stage frame, the play
// state's hash as the program's state log gives it. Says for each how long
// it came out and where a life was lost; fails when one cannot be recorded.
//
// To look at them while tuning a script: QV_CAPTURE_DIR=DIR with
// QV_CAPTURE_FRAMES=F1,F2,... (stage frame + 1) captures those frames of
// each demonstration to DIR/NAME/ (NAME: demo0, demo, demo2).
#include <stdlib.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_recorder.h"

namespace {

namespace fs = std::filesystem;

struct Demo {
  int32_t stage;
  const char* keys;
  const char* file;
};
// The order the title plays them in first.
constexpr Demo kDemos[] = {
    {255, "demo0.keys", "demo0.dat"},
    {0, "demo.keys", "demo.dat"},
    {1, "demo2.keys", "demo2.dat"},
};

// A working directory of its own: the records the game writes while it runs
// stay out of the bin directory.
std::string MakeWorkDir(const fs::path& binDir) {
  char pattern[] = "/tmp/qv_demorec_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "";
  for (const char* file : {"Selene.so", "stg0.spb"}) {
    std::error_code ec;
    fs::create_hard_link(binDir / file, fs::path(pattern) / file, ec);
    if (ec) fs::copy_file(binDir / file, fs::path(pattern) / file, ec);
    if (ec) {
      std::fprintf(stderr, "demorec: cannot take %s from %s: %s\n", file, binDir.c_str(),
                   ec.message().c_str());
      fs::remove_all(pattern, ec);
      return "";
    }
  }
  return pattern;
}

void WriteHashes(const fs::path& file, const demorec::DemoRecording& demo) {
  std::ofstream out(file, std::ios::binary);
  for (size_t i = 0; i < demo.hashes.size(); ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", i + 1, demo.hashes[i]);
    out << line;
  }
}

void Report(const Demo& d, const demorec::DemoRecording& demo) {
  std::printf("demorec: %s: stage %d, %d frames of input (%zu stage frames)", d.file, d.stage,
              demo.frames, demo.hashes.size());
  for (size_t i = 0; i < demo.deaths.size(); ++i) {
    std::printf("%s%d", i == 0 ? ", lives lost in frames " : ", ", demo.deaths[i]);
  }
  if (demo.stageLeft) {
    std::printf(": SHORT of the title's %d, the stage ended first (%d lives left, score %" PRId64
                ")\n",
                demo.titleFrames, demo.lives, demo.score);
  } else {
    std::printf(": the title's full %d\n", demo.titleFrames);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: demorec BIN_DIR KEYS_DIR OUT_DIR [HASH_DIR]\n");
    return 2;
  }
  const fs::path binDir = fs::absolute(argv[1]);
  const fs::path keysDir = fs::absolute(argv[2]);
  const fs::path outDir = fs::absolute(argv[3]);
  const fs::path hashDir = argc == 5 ? fs::absolute(argv[4]) : fs::path();
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (!hashDir.empty()) fs::create_directories(hashDir, ec);

  const char* captureDir = std::getenv("QV_CAPTURE_DIR");
  int status = 0;
  for (const Demo& d : kDemos) {
    const std::string work = MakeWorkDir(binDir);
    if (work.empty()) return 1;
    std::string captures;
    if (captureDir != nullptr && *captureDir != '\0') {
      captures = (fs::path(captureDir) / fs::path(d.file).stem()).string();
      fs::create_directories(captures, ec);
    }
    std::string error;
    const std::optional<demorec::DemoRecording> demo = demorec::RecordDemo(
        d.stage, work, (keysDir / d.keys).string(), (outDir / d.file).string(), captures, &error);
    fs::remove_all(work, ec);
    if (!demo) {
      std::fprintf(stderr, "demorec: %s: %s\n", d.file, error.c_str());
      status = 1;
      continue;
    }
    Report(d, *demo);
    if (!hashDir.empty()) {
      WriteHashes(hashDir / fs::path(d.file).replace_extension(".hash"), *demo);
    }
  }
  std::fflush(stdout);
  return status;
}
