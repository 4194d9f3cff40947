#include "pack_lint.h"

namespace packlint {

const std::string* LintPack::File(const std::string& name) const {
  const auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

const std::vector<StageRules>& SampleStages() {
  // The demonstrations play the first 2700 frames of stages 1 and 2 and 5640
  // of the tutorial, whose clear must not arm before 5341; stage 3's second
  // music starts from frame 5686; the replay holds 10800 frames of stage 1,
  // 21600 of stage 2 and 32400 of stage 3 and the extra stage.
  static const std::vector<StageRules> stages = {
      {"stage1.csv", "map1.fmf", 0, 18, 2700, 4000, true, true, 6},
      {"stage2.csv", "map2.fmf", 0, 18, 2700, 4000, true, true, 6},
      {"stage3.csv", "map3.fmf", 512, 50, 5686, 7000, true, false, 6},
      {"stageEx.csv", "mapEx.fmf", 256, 34, 2000, 4000, false, false, -1},
      {"stage0.csv", nullptr, 0, 0, 5341, 7000, false, true, -1},
  };
  return stages;
}

Findings AllFindings(const LintPack& pack, lua_State* L) {
  Findings out;
  for (auto rule : {EventFileFindings, SpawnFindings, TextFindings, MapFindings, ScriptFindings}) {
    const Findings more = rule(pack, L);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace packlint
