/*
 * Gives the pack lint the sample pack's entries and a script host started once per process. The
 * static lambda in StartHost runs on the first call; later calls return the same error text.
 */
#include "sample_pack_lint.h"

#include "pack_fixture.h"
#include "script/script.h"

namespace content_test::lint {
namespace {

LintPack Entries() {
  LintPack pack;
  for (const PackEntry& e : Pack()) pack.files[e.name] = e.data;
  return pack;
}

}  // namespace

const std::string& StartHost() {
  static const std::string errors = [] {
    const LintPack pack = Entries();
    std::string out;
    // Checks that motion_bin_00.lua through motion_bin_04.lua are all present.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "motion_bin_0" + std::to_string(i) + ".lua";
      if (pack.File(name) == nullptr) out += name + " is missing; ";
    }
    return out + RunChunks(pack);
  }();
  return errors;
}

lua_State* HostState() {
  StartHost();
  return script::Script::Instance().state();
}

LintPack SamplePack() {
  LintPack pack = Entries();
  // HostState starts the host first, so the facts are read only after the chunks have run.
  pack.facts = ReadFacts(HostState());
  return pack;
}

}  // namespace content_test::lint
