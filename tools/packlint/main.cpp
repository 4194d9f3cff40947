// packlint: the pack lint as a command (run through tools/lint-pack).
//
//   packlint PACK
//
// Runs the pack's script chunks in the program's own script host, as the
// start-up does, then every rule of the lint (pack_lint.h) over the pack,
// and writes its findings to standard output, one a line with the file (and
// line) each is about. A chunk that fails to run is told with the files and
// lines of its scripts when the pack build's map (PACK.lines) lies beside
// the pack. Exit status: 0 without findings, 1 with findings, 2 when the
// pack cannot be read.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "chunk_lines.h"
#include "lint_host.h"
#include "pack_files.h"
#include "pack_lint.h"
#include "script/script.h"

namespace {

// `report` with its chunk lines told as file lines, when the map is there.
std::string WithFileLines(const std::string& report, const std::string& mapPath) {
  std::ifstream in(mapPath, std::ios::binary);
  if (!in) return report;
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<chunklines::ChunkLines> map = chunklines::ChunkLines::Parse(text.str());
  return map ? chunklines::RewriteLog(*map, report) : report;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: packlint PACK\n";
    return 2;
  }
  const std::string path = argv[1];
  const std::vector<packlint::PackEntry> entries = packlint::ReadPack(path);
  if (entries.empty()) {
    std::cerr << "packlint: cannot read " << path << " as a pack\n";
    return 2;
  }
  packlint::LintPack pack;
  for (const packlint::PackEntry& e : entries) pack.files[e.name] = e.data;

  packlint::Findings findings;
  const std::string failed = WithFileLines(packlint::RunChunks(pack), path + ".lines");
  std::istringstream lines(failed);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) findings.push_back(line);
  lua_State* L = script::Script::Instance().state();
  pack.facts = packlint::ReadFacts(L);
  const packlint::Findings rules = packlint::AllFindings(pack, L);
  findings.insert(findings.end(), rules.begin(), rules.end());

  for (const std::string& f : findings) std::cout << f << "\n";
  std::cout.flush();
  if (findings.empty()) return 0;
  std::cerr << "packlint: " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
            << " in " << path << "\n";
  return 1;
}
