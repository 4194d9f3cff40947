/*
 * Builds the shared pieces of the in-process stage tests: a temporary bin directory holding the
 * build's program, engine module and sample pack, input scripts read from route files, Z taps for
 * result screens, the last frame of a script, and an overlay taken from the sample pack. Setup and
 * overlay both need QV_BIN_DIR and throw std::runtime_error without it; route files fall back to
 * the current directory when QV_SOURCE_DIR is unset.
 */
#include "sample_stages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {
namespace fs = std::filesystem;
}  // namespace

namespace sample_stages {

SampleBinDir::SampleBinDir() : dir_("sample"), path_(dir_.path().string()) {
  const char* bin = std::getenv("QV_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("QV_BIN_DIR not set");
  for (const char* file : {"quorveltan", "Selene.so", "stg0.spb"}) {
    std::error_code ec;
    // A hard link is tried first; only when it fails is the file copied, and a failing copy throws
    // std::filesystem::filesystem_error.
    fs::create_hard_link(fs::path(bin) / file, fs::path(path_) / file, ec);
    if (ec) fs::copy_file(fs::path(bin) / file, fs::path(path_) / file);
  }
}

std::string RouteKeys(const std::string& name) {
  const char* source = std::getenv("QV_SOURCE_DIR");
  const std::string path = std::string(source != nullptr ? source : ".") + "/tests/routes/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int32_t frame = 0;
    std::string codes;
    if (!(fields >> frame)) throw std::runtime_error("malformed line in " + path + ": " + line);
    // The key codes are read as one space-free word, so anything after it is dropped; a frame with
    // no codes yields a bare line, which releases all keys.
    fields >> codes;
    out += std::to_string(frame);
    if (!codes.empty()) out += " " + codes;
    out += "\n";
  }
  return out;
}

std::string DecideTaps(int32_t from, int32_t until) {
  std::string out;
  // Each tap presses at f and releases at f+2; DecideTaps(100, 150) taps at 100, 120 and 140.
  for (int32_t f = from; f < until; f += 20)
    out += std::to_string(f) + " 44\n" + std::to_string(f + 2) + "\n";
  return out;
}

int32_t LastFrame(const std::string& keys) {
  std::istringstream in(keys);
  std::string line;
  int32_t last = 0;
  while (std::getline(in, line)) last = std::max(last, std::atoi(line.c_str()));
  return last;
}

stage_pack::PackOverlay SampleStagesOverlay() {
  const char* bin = std::getenv("QV_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("QV_BIN_DIR not set");
  const std::set<std::string> wanted = {"stageEx.csv", "mapEx.fmf", "stage0.csv"};
  stage_pack::PackOverlay overlay;
  for (stage_pack::PackEntry& e : stage_pack::ReadPack(std::string(bin) + "/stg0.spb")) {
    if (wanted.count(e.name) != 0) overlay.entries[e.name] = std::move(e.data);
  }
  // Duplicate names in the pack overwrite one entry, so a short count means a wanted file is
  // absent.
  if (overlay.entries.size() != wanted.size()) {
    throw std::runtime_error("the sample pack lacks a stage file of the extra stage or tutorial");
  }
  return overlay;
}

}  // namespace sample_stages
