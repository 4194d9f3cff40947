// Pack lint: builds the program's own script host, runs the pack's chunks
// through it as the start-up does, and checks the registries the program
// depends on: texture and sound ids without gaps and their files, the
// animations the program applies itself (frames, interval, loop flag, hit
// boxes, inside their textures), bullet settings and their script tables,
// the functions the program calls by name, and the texts the scripts draw.
// Then every rule of the content (pack_lint.h) over the whole pack.
#include <gtest/gtest.h>

#include <cmath>
#include <lua.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/registry.h"
#include "pack_fixture.h"
#include "pack_lint.h"
#include "sample_pack_lint.h"
#include "script/constant_table.h"
#include "script/script.h"
#include "stage/stage_event_parse.h"

namespace content_test {
namespace {

constexpr int kTextureCount = 13;
constexpr int kSoundCount = 17;

class PackLint : public ::testing::Test {
 protected:
  // The host and the chunks are process-wide, like the program's: built once.
  static void SetUpTestSuite() { chunkErrors_ = lint::StartHost(); }

  void SetUp() override {
    ASSERT_TRUE(chunkErrors_.empty()) << chunkErrors_;
    L = script::Script::Instance().state();
  }

  // Runs `code`; on failure records its message and gives false.
  bool Do(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return true;
    ADD_FAILURE() << code << ": " << lua_tostring(L, -1);
    lua_pop(L, 1);
    return false;
  }
  bool True(const std::string& expr) {
    if (!Do("return " + expr)) return false;
    const bool v = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
  }
  std::string String(const std::string& expr) {
    if (!Do("return " + expr)) return {};
    const char* s = lua_tostring(L, -1);
    std::string out = s ? s : "";
    lua_pop(L, 1);
    return out;
  }

  lua_State* L = nullptr;
  static std::string chunkErrors_;
};

std::string PackLint::chunkErrors_;

// Ids run 0..count-1 without gaps.
template <class Map>
void ExpectDense(const Map& registry, int count, const char* what) {
  EXPECT_EQ(static_cast<int>(registry.size()), count) << what;
  int expected = 0;
  for (const auto& [id, value] : registry) EXPECT_EQ(id, expected++) << what << " ids have a gap";
}

TEST_F(PackLint, EveryFileTheStartUpOpensIsRegisteredWithoutGapsAndPresent) {
  ExpectDense(GetTextureSettings(), kTextureCount, "textures");
  ExpectDense(GetSoundSettings(), kSoundCount, "sounds");
  // Textures load while the current directory is "img", sounds and music
  // while it is "snd"; the reader falls back to the pack's root.
  for (const auto& [id, name] : GetTextureSettings())
    EXPECT_TRUE(Find("img/" + name) || Find(name)) << "texture " << id << ": " << name;
  for (const auto& [id, name] : GetSoundSettings())
    EXPECT_TRUE(Find("snd/" + name) || Find(name)) << "sound " << id << ": " << name;
  for (const char* music : kMusicFiles) EXPECT_TRUE(Find(std::string("snd/") + music)) << music;
}

struct Required {
  int first, last;
  bool boxes;  // needs hit boxes
  int loop;    // 1 looping, 0 not, -1 either
};

TEST_F(PackLint, AnimationsTheProgramAppliesAreRegisteredInsideTheirTextures) {
  const auto& anims = AnimationSetting::Instance().all();
  EXPECT_EQ(anims.count(-1), 0u) << "ANIM_NONE must stay unregistered";

  const Required required[] = {{61, 63, true, -1},   {68, 72, false, 0},     {74, 74, false, 1},
                               {78, 80, false, 1},   {82, 87, false, 0},     {90, 91, false, -1},
                               {92, 93, true, -1},   {95, 100, true, -1},    {101, 101, false, 1},
                               {104, 104, false, 1}, {107, 107, true, -1},   {108, 111, false, 1},
                               {112, 113, false, 0}, {1024, 1029, false, -1}};
  std::vector<Required> all(std::begin(required), std::end(required));
  for (int block : {576, 640, 704, 768, 832})
    for (int off : {0, 1, 2, 3, 4, 5, 6, 7, 10})
      all.push_back({block + off, block + off, true, -1});
  for (int v : {0, 1, 2, 16, 32, 48}) all.push_back({4096 + v, 4096 + v, true, -1});

  std::map<int, Picture> pictures;
  for (const Required& r : all)
    for (int id = r.first; id <= r.last; ++id) {
      const auto it = anims.find(id);
      ASSERT_NE(it, anims.end()) << "animation " << id << " is not registered";
      const AnimationInfo& a = it->second;
      EXPECT_GT(a.frames, 0) << id;
      EXPECT_GT(a.interval, 0) << id;
      if (r.loop >= 0) {
        EXPECT_EQ(a.loop, r.loop == 1) << id;
      }
      if (r.boxes) {
        EXPECT_FALSE(a.collisions.empty()) << "animation " << id << " has no hit box";
      }
      // All frames lie inside the texture, and the first one shows something
      // (the text effects draw themselves and the bomb's own frame is never
      // drawn).
      if (!pictures.count(a.texture)) {
        const auto name = GetTextureSettings().find(a.texture);
        ASSERT_NE(name, GetTextureSettings().end())
            << "animation " << id << " names texture " << a.texture;
        const std::string* bytes =
            Find("img/" + name->second) ? Find("img/" + name->second) : Find(name->second);
        ASSERT_NE(bytes, nullptr) << name->second;
        pictures[a.texture] = DecodePng(*bytes).value_or(Picture{});
      }
      const Picture& p = pictures[a.texture];
      const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
      const int w = static_cast<int>(a.w), h = static_cast<int>(a.h);
      EXPECT_LE(x + w * a.frames, p.width) << id;
      EXPECT_LE(y + h, p.height) << id;
      if (id != 78 && id != 79 && id != 109) {
        EXPECT_TRUE(p.AnyOpaque(x, y, w, h)) << "animation " << id << " is blank";
      }
    }
}

TEST_F(PackLint, BulletSettingsNameScriptTablesThatExist) {
  const std::vector<int> types = {0,    256,  320,  513,  514,  515,  516,  517,  1029, 1030,
                                  1031, 1032, 1034, 1035, 1036, 1037, 1038, 1039, 1041, 1044,
                                  1045, 1049, 1050, 1051, 1052, 1053, 1054, 1056, 1058, 1060,
                                  1061, 1065, 1068, 1069, 2049, 2050, 4097, 8193, 8194};
  const BulletSettingMap& settings = GetBulletSettingMap();
  for (int t : types) {
    const auto it = settings.find(t);
    ASSERT_NE(it, settings.end()) << "bullet type " << t << " is not registered";
    const std::string& name = it->second.name;
    if (name.empty()) continue;
    EXPECT_TRUE(True("type(_G['" + name + "']) == 'table'")) << name;
    EXPECT_TRUE(
        True("(function(t) for _, k in ipairs({'update', 'updatex', 'init', 'render', 'dead'}) do "
             "if t[k] ~= nil and type(t[k]) ~= 'function' then return false end end return true "
             "end)(_G['" +
             name + "'])"))
        << name;
  }
  EXPECT_EQ(settings.at(0).name, "");
  EXPECT_GT(settings.at(8193).life, 0) << "a bomb's life is its damage per frame";
  EXPECT_GT(settings.at(8194).life, 0);
  for (int item = 513; item <= 517; ++item)
    EXPECT_EQ(settings.at(item).life, 1) << "collected by one touch";
  for (int text : {1037, 1038, 1039})
    EXPECT_TRUE(True("type(_G['" + settings.at(text).name + "'].render) == 'function'")) << text;
}

// The stage files of the pack: each parses without a report, and every actor
// it spawns has a setting whose script table has an update function and
// whose animation is registered (with hit boxes for enemies).
TEST_F(PackLint, StageFilesParseAndSpawnOnlyScriptedRegisteredActors) {
  script::ConstantTable& constants = script::ConstantTable::Instance();
  for (const char* name : {"stage1.csv", "stage2.csv", "stage3.csv", "stageEx.csv", "stage0.csv"}) {
    SCOPED_TRACE(name);
    const std::string* file = Find(name);
    ASSERT_NE(file, nullptr);
    testing::internal::CaptureStdout();
    const StageEventQueues q = ParseStageEvents(*file, name, constants, L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(q.frame.empty());
    for (const auto* list : {&q.frame, &q.position}) {
      for (const StageEventEntry& e : *list) {
        if (e.type != constants["ENEMY"] && e.type != constants["ENEMY2"]) continue;
        const auto it = GetBulletSettingMap().find(e.actorType);
        ASSERT_NE(it, GetBulletSettingMap().end()) << constants.FindBulletName(e.actorType);
        EXPECT_TRUE(True("type((_G['" + it->second.name + "'] or {}).update) == 'function'"))
            << it->second.name;
        const auto& anims = AnimationSetting::Instance().all();
        const auto anim = anims.find(e.anim);
        ASSERT_NE(anim, anims.end()) << "animation " << e.anim;
        EXPECT_FALSE(anim->second.collisions.empty()) << "animation " << e.anim;
      }
    }
  }
}

TEST_F(PackLint, FunctionsTheProgramCallsByNameKeepTheKeyConfiguration) {
  for (const char* f :
       {"Init", "GetPadId", "GetKeyConfig", "GetKBConfig", "coyield", "counterfire"})
    EXPECT_TRUE(True(std::string("type(") + f + ") == 'function'")) << f;

  script::Script& host = script::Script::Instance();
  EXPECT_NO_THROW(host.CallGlobal("Init"));
  // Without "key.cfg" every binding is kept.
  EXPECT_EQ(host.CallGlobalInt("GetPadId"), 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_LT(host.CallGlobalInt("GetKeyConfig", i), 0) << i;
    EXPECT_EQ(host.CallGlobalInt("GetKBConfig", i), 0) << i;
  }
  // With it, the globals it set are handed back.
  ASSERT_TRUE(Do("PadId = 1 Button3 = 5 KB3 = 44 Button10 = 0"));
  EXPECT_EQ(host.CallGlobalInt("GetPadId"), 1);
  EXPECT_EQ(host.CallGlobalInt("GetKeyConfig", 3), 5);
  EXPECT_EQ(host.CallGlobalInt("GetKBConfig", 3), 44);
  EXPECT_EQ(host.CallGlobalInt("GetKeyConfig", 10), 0);
  Do("PadId, Button3, KB3, Button10 = nil, nil, nil, nil");
}

// A text the bitmap font can draw: bytes 32..90, or a Shift-JIS pair.
bool ValidText(const std::string& s, std::string* why) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 32 && c <= 90) continue;
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA);
    const auto t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (lead && t >= 0x40 && t <= 0xFC && t != 0x7F) {
      ++i;
      continue;
    }
    *why = "byte " + std::to_string(c) + " at " + std::to_string(i);
    return false;
  }
  return true;
}

TEST_F(PackLint, TextsDrawnByScriptsSuitTheBitmapFont) {
  // Draw the captions of the demo and tutorial effects over their lifetime
  // with a text drawer that records what it is given in place of `game`.
  ASSERT_TRUE(Do(R"lua(
    lint_texts = {}
    local real = game
    local function capture(_, text) table.insert(lint_texts, text) end
    game = { spriteText = { priority = 16, size = 1, height = 8, Render = capture, RenderP = capture } }
    local ok, err = pcall(function()
      for frame = 0, 6000, 10 do
        local b = { frame = frame, x = 0, y = 0, flag = 0, color = ColorF(1, 1, 1, 1) }
        EffectDemoText.render(b)
        EffectTutorialText.render(b)
      end
    end)
    game = real
    assert(ok, err)
  )lua"));
  const int n = static_cast<int>(std::stoi(String("#lint_texts")));
  ASSERT_GT(n, 0);
  std::set<std::string> seen;
  for (int i = 1; i <= n; ++i) seen.insert(String("lint_texts[" + std::to_string(i) + "]"));
  for (const std::string& t : seen) {
    std::string why;
    EXPECT_TRUE(ValidText(t, &why)) << "\"" << t << "\": " << why;
  }
  Do("lint_texts = nil");
}

// Every rule over the sample pack: no finding at all.
TEST_F(PackLint, EveryRuleHolds) {
  for (const std::string& f : lint::AllFindings(lint::SamplePack(), L)) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace content_test
