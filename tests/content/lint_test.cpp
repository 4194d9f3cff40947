// Pack lint: runs the pack's script chunks in a bare Lua state whose
// registration functions only record what they are given, and checks the
// registries the program depends on (ids without gaps, the animations the
// program applies itself, hit boxes, bullet settings and their script
// tables, the functions the program calls by name, texts for the bitmap
// font).
#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pack_fixture.h"

namespace content_test {
namespace {

// The named constants the pack's scripts use, with the program's values.
const char* const kConstants = R"lua(
local function run(prefix, first, names)
  for i, n in ipairs(names) do _G[prefix .. n] = first + i - 1 end
end
run("TEXTURE_", 0, { "CHARS1", "CHARS2", "EXPLOSION", "FONTA", "FONT6", "FONT8", "FONT4", "BG", "BGOBJ",
  "PLAYER", "FACE", "BGFX", "ED" })
run("SOUND_", 0, { "SHOT", "ITEM", "DEAD1", "CURSOR", "DAMAGE", "DECIDE", "BOMB", "OPTION", "EXTEND",
  "BOMBRDY", "LSRNOISE", "LSRNOISE2", "LSRNOISE3", "HIT", "MBELL1", "EXPLODE1", "ACV" })
ANIM_NONE = -1
run("ANIM_ITEM_", 61, { "POINT", "POINT_S", "POINT_S2", "OPTION", "EXTEND" })
run("ANIM_EFFECT_", 66, { "EXPLOSION", "HIT", "FLASH", "FLASH2", "FLASH3", "FLASH4", "FLASHS", "FLASHS2",
  "LIFE", "SPEED_B", "SPEED_R", "BOMB", "TEXT", "DEMOTEXT", "CIRCLE", "DEAD", "DEADBY", "DEADBR", "DEADBB",
  "DEADBP", "DEADBG", "DEADBW", "FIREP", "ARROW", "SELDEMO1", "SELDEMO2", "LAMPL", "LAMPR", "LAMPLIGHT" })
ANIM_SHOT_TEST = 95
run("ANIM_SHOT_TEST", 96, { "2", "3", "4", "5", "6" })
run("ANIM_", 101, { "BOMBGAUGEFRAME0", "BOMBGAUGEFRAME1", "BOMBGAUGEFRAME2", "BOMBGAUGE", "LIFEGAUGEFRAME",
  "LIFEGAUGE", "PLAYER", "OPTION", "BOMB", "BOMB_BOTTOM", "BOMB_MIDDLE", "BOMB_RING", "BOMB_RING2" })
local shapes = { ["1"] = 0, ["2"] = 1, ["3"] = 2, L = 3, LL = 4, A0 = 5, K0 = 7, S0 = 10 }
for c, block in pairs({ Y = 576, R = 640, B = 704, P = 768, G = 832 }) do
  for s, off in pairs(shapes) do _G["ANIM_BULLET_" .. c .. s] = block + off end
  _G["ANIM_BULLET_SLASER" .. c] = block + 6
end
ANIM_BULLET_SIMPLE, ANIM_BULLET_LARGE = 576, 579
ANIM_BULLET_ICICLE, ANIM_BULLET_CUBE, ANIM_BULLET_MAG = 712, 713, 777
run("ANIM_BULLET_", 1024, { "1_A", "2_A", "3_A", "L_A", "LL_A", "A0_A" })
BULLET_NONAME, BULLET_SHORTLASER, BULLET_A, BULLET_ENEMY_FLAG = 0, 1, 2, 256
BULLET_ENEMY_LAMP1, BULLET_ENEMY_LAMP2 = 320, 321
run("BULLET_ITEM_", 513, { "POINT", "POINT_S", "OPTION", "BG", "EXTEND" })
BULLET_EFFECT_FLAG = 1024
run("BULLET_EFFECT_", 1025, { "VANISH", "WHITE", "EXPLOSION", "HIT", "FLASH", "FLASH2", "FLASH3", "FLASHS",
  "FLASHS2", "FLASH4", "PLAYERRATIOTEXT", "RATIOTEXT", "TEXT", "DEMOTEXT", "TUTORIALTEXT", "STAGETEXT",
  "LIFE", "BOMB", "SPEED", "BOMBGAUGEFRAME", "BOMBGAUGE", "LIFEGAUGEFRAME", "LIFEGAUGE", "CIRCLE", "CIRCLE2",
  "DEAD", "DEADB", "SHOTDEAD", "BGFADEOUT", "BGFADEIN", "FIREP", "FIREP2", "ARROW", "BOMBREADY", "SCROLL",
  "SCROLLSPEED", "SCROLLANGLE", "SNOW", "ENEMYCIRCLEFLASH", "FACESEQ", "LAMP", "S3BGFX1", "S4BGFX1", "BGMFADE" })
BULLET_BOMB_RING, BULLET_SHOT_TEST, BULLET_SHOT_LASER, BULLET_BOMB, BULLET_BOMB2 = 1069, 2049, 2050, 8193, 8194
ENEMY, BULLET, EFFECT, ITEM, SHOT, BOMB = 0, 1, 2, 3, 4, 5
SYNC_FALSE, SYNC_XY, SYNC_RT = 0, 1, 2
PRIORITY_BG, PRIORITY_LAND, PRIORITY_DEFAULT = 5, 10, 16
AB_OPACITY, AB_BLEND, AB_ADD = 0, 1, 2
)lua";

// Registration functions that record their arguments in plain tables.
const char* const kStubs = R"lua(
lint = { textures = {}, sounds = {}, anims = {}, settings = {}, errors = {}, texts = {} }
function TextureSetting(name) return { filename = name } end
function BulletSetting(life, score, item, sitem, land, name, dispname)
  return { life = life, score = score, item = item, sitem = sitem, land = land, name = name, dispname = dispname or "" }
end
function RegisterTextureSetting(id, s) lint.textures[id] = s.filename end
function RegisterSoundSetting(id, name) lint.sounds[id] = name end
function RegisterBulletSetting(t, s) lint.settings[t] = s end
function RegisterAnimationInfo(id, tex, frames, interval, x, y, w, h, loop)
  if type(loop) ~= "boolean" then table.insert(lint.errors, "animation " .. id .. ": loop is not a boolean") end
  lint.anims[id] = { texture = tex, frames = frames, interval = interval, x = x, y = y, w = w, h = h, loop = loop, boxes = {} }
end
function SetCollisionRect(id, x, y, w, h)
  if not lint.anims[id] then table.insert(lint.errors, "hit box before animation " .. id) return end
  table.insert(lint.anims[id].boxes, { x, y, w, h })
end
function ColorF(r, g, b, a) return { r = r, g = g, b = b, a = a or 1 } end
local function capture(_, text) table.insert(lint.texts, text) end
game = { spriteText = { priority = 16, size = 1, height = 8, Render = capture, RenderP = capture } }
)lua";

class PackLint : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, kConstants), 0) << lua_tostring(L, -1);
    ASSERT_EQ(luaL_dostring(L, kStubs), 0) << lua_tostring(L, -1);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "motion_bin_0" + std::to_string(i) + ".lua";
      const std::string* chunk = Find(name);
      ASSERT_NE(chunk, nullptr) << name;
      ASSERT_EQ(luaL_loadbuffer(L, chunk->data(), chunk->size(), "chunknamea"), 0) << lua_tostring(L, -1);
      ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << name << ": " << lua_tostring(L, -1);
    }
  }
  void TearDown() override { lua_close(L); }

  // Evaluates a Lua expression and returns it as a number (NaN on error).
  double Number(const std::string& expr) {
    if (luaL_dostring(L, ("return " + expr).c_str()) != 0) {
      ADD_FAILURE() << expr << ": " << lua_tostring(L, -1);
      lua_pop(L, 1);
      return NAN;
    }
    const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : NAN;
    lua_pop(L, 1);
    return v;
  }
  std::string String(const std::string& expr) {
    if (luaL_dostring(L, ("return " + expr).c_str()) != 0) {
      ADD_FAILURE() << expr << ": " << lua_tostring(L, -1);
      lua_pop(L, 1);
      return {};
    }
    const char* s = lua_tostring(L, -1);
    std::string out = s ? s : "";
    lua_pop(L, 1);
    return out;
  }
  bool True(const std::string& expr) {
    if (luaL_dostring(L, ("return " + expr).c_str()) != 0) {
      ADD_FAILURE() << expr << ": " << lua_tostring(L, -1);
      lua_pop(L, 1);
      return false;
    }
    const bool v = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
  }

  lua_State* L = nullptr;
};

TEST_F(PackLint, ChunksRunWithoutRegistrationErrors) {
  EXPECT_EQ(Number("#lint.errors"), 0) << String("table.concat(lint.errors, '; ')");
  EXPECT_FALSE(True("lint.anims[-1] ~= nil")) << "ANIM_NONE must stay unregistered";
}

TEST_F(PackLint, TextureAndSoundIdsRunFromZeroAndNameFilesInThePack) {
  EXPECT_EQ(Number("(function() local n = 0 for _ in pairs(lint.textures) do n = n + 1 end return n end)()"), 13);
  EXPECT_EQ(Number("(function() local n = 0 for _ in pairs(lint.sounds) do n = n + 1 end return n end)()"), 17);
  for (int id = 0; id < 13; ++id) {
    const std::string name = String("lint.textures[" + std::to_string(id) + "]");
    ASSERT_FALSE(name.empty()) << "texture " << id;
    // Textures load while the current directory is "img"; the reader falls
    // back to the root.
    EXPECT_TRUE(Find("img/" + name) || Find(name)) << name;
  }
  for (int id = 0; id < 17; ++id) {
    const std::string name = String("lint.sounds[" + std::to_string(id) + "]");
    ASSERT_FALSE(name.empty()) << "sound " << id;
    EXPECT_TRUE(Find("snd/" + name) || Find(name)) << name;
  }
}

struct Required {
  int first, last;
  bool boxes;        // needs hit boxes
  int loop;          // 1 looping, 0 not, -1 either
};

TEST_F(PackLint, AnimationsTheProgramAppliesAreRegisteredInsideTheirTextures) {
  const Required required[] = {
      {61, 63, true, -1},  {68, 72, false, 0}, {74, 74, false, 1},  {78, 80, false, 1},  {82, 87, false, 0},
      {90, 91, false, -1}, {92, 93, true, -1}, {95, 100, true, -1}, {101, 101, false, 1}, {104, 104, false, 1},
      {107, 107, true, -1}, {108, 111, false, 1}, {112, 113, false, 0}, {1024, 1029, false, -1}};
  std::vector<Required> all(std::begin(required), std::end(required));
  for (int block : {576, 640, 704, 768, 832})
    for (int off : {0, 1, 2, 3, 4, 5, 6, 7, 10}) all.push_back({block + off, block + off, true, -1});
  for (int v : {0, 1, 2, 16, 32, 48}) all.push_back({4096 + v, 4096 + v, true, -1});

  std::map<int, std::string> textures;
  for (int id = 0; id < 13; ++id) textures[id] = String("lint.textures[" + std::to_string(id) + "]");
  std::map<int, Picture> pictures;
  for (const Required& r : all)
    for (int id = r.first; id <= r.last; ++id) {
      const std::string a = "lint.anims[" + std::to_string(id) + "]";
      ASSERT_TRUE(True(a + " ~= nil")) << "animation " << id << " is not registered";
      EXPECT_GT(Number(a + ".frames"), 0) << id;
      EXPECT_GT(Number(a + ".interval"), 0) << id;
      if (r.loop >= 0) {
        EXPECT_EQ(True(a + ".loop"), r.loop == 1) << id;
      }
      if (r.boxes) {
        EXPECT_GT(Number("#" + a + ".boxes"), 0) << id;
      }
      // All frames lie inside the texture, and the first one shows something
      // (the text effects draw themselves and the bomb's own frame is never
      // drawn).
      const int tex = static_cast<int>(Number(a + ".texture"));
      if (!pictures.count(tex)) {
        const std::string& name = textures[tex];
        const std::string* bytes = Find("img/" + name) ? Find("img/" + name) : Find(name);
        ASSERT_NE(bytes, nullptr) << name;
        pictures[tex] = DecodePng(*bytes).value_or(Picture{});
      }
      const Picture& p = pictures[tex];
      const int x = static_cast<int>(Number(a + ".x")), y = static_cast<int>(Number(a + ".y"));
      const int w = static_cast<int>(Number(a + ".w")), h = static_cast<int>(Number(a + ".h"));
      const int frames = static_cast<int>(Number(a + ".frames"));
      EXPECT_LE(x + w * frames, p.width) << id;
      EXPECT_LE(y + h, p.height) << id;
      if (id != 78 && id != 79 && id != 109) {
        EXPECT_TRUE(p.AnyOpaque(x, y, w, h)) << "animation " << id << " is blank";
      }
    }
}

TEST_F(PackLint, BulletSettingsNameScriptTablesThatExist) {
  std::vector<int> types = {0, 256, 320, 513, 514, 515, 516, 517, 1029, 1030, 1031, 1032, 1034, 1035, 1036, 1037,
                            1038, 1039, 1041, 1044, 1045, 1049, 1050, 1051, 1052, 1053, 1054, 1056, 1058, 1060,
                            1061, 1065, 1068, 1069, 2049, 2050, 4097, 8193, 8194};
  for (int t : types) {
    const std::string s = "lint.settings[" + std::to_string(t) + "]";
    ASSERT_TRUE(True(s + " ~= nil")) << "bullet type " << t << " is not registered";
    const std::string name = String(s + ".name");
    if (name.empty()) continue;
    EXPECT_TRUE(True("type(_G['" + name + "']) == 'table'")) << name;
    EXPECT_TRUE(True("(function(t) for _, k in ipairs({'update', 'init', 'render', 'dead'}) do "
                     "if t[k] ~= nil and type(t[k]) ~= 'function' then return false end end return true end)(_G['" +
                     name + "'])"))
        << name;
  }
  EXPECT_EQ(String("lint.settings[0].name"), "");
  EXPECT_GT(Number("lint.settings[8193].life"), 0) << "a bomb's life is its damage per frame";
  EXPECT_GT(Number("lint.settings[8194].life"), 0);
  for (int item = 513; item <= 517; ++item)
    EXPECT_EQ(Number("lint.settings[" + std::to_string(item) + "].life"), 1) << "collected by one touch";
  for (int text : {1037, 1038, 1039})
    EXPECT_TRUE(True("type(_G[lint.settings[" + std::to_string(text) + "].name].render) == 'function'")) << text;
}

TEST_F(PackLint, FunctionsTheProgramCallsByNameKeepTheKeyConfiguration) {
  for (const char* f : {"Init", "GetPadId", "GetKeyConfig", "GetKBConfig", "coyield", "counterfire"})
    EXPECT_TRUE(True(std::string("type(") + f + ") == 'function'")) << f;
  // Without "key.cfg" every binding is kept.
  EXPECT_EQ(Number("GetPadId()"), 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_LT(Number("GetKeyConfig(" + std::to_string(i) + ")"), 0) << i;
    EXPECT_EQ(Number("GetKBConfig(" + std::to_string(i) + ")"), 0) << i;
  }
  // With it, the globals it set are handed back.
  ASSERT_EQ(luaL_dostring(L, "PadId = 1 Button3 = 5 KB3 = 44 Button10 = 0"), 0);
  EXPECT_EQ(Number("GetPadId()"), 1);
  EXPECT_EQ(Number("GetKeyConfig(3)"), 5);
  EXPECT_EQ(Number("GetKBConfig(3)"), 44);
  EXPECT_EQ(Number("GetKeyConfig(10)"), 0);
  EXPECT_EQ(luaL_dostring(L, "Init()"), 0) << lua_tostring(L, -1);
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
  // Draw the captions of the demo and tutorial effects over their lifetime.
  ASSERT_EQ(luaL_dostring(L, R"lua(
    for frame = 0, 6000, 10 do
      local b = { frame = frame, x = 0, y = 0, flag = 0, color = ColorF(1, 1, 1, 1) }
      EffectDemoText.render(b)
      EffectTutorialText.render(b)
    end
  )lua"),
            0)
      << lua_tostring(L, -1);
  const int n = static_cast<int>(Number("#lint.texts"));
  ASSERT_GT(n, 0);
  std::set<std::string> seen;
  for (int i = 1; i <= n; ++i) seen.insert(String("lint.texts[" + std::to_string(i) + "]"));
  for (const std::string& t : seen) {
    std::string why;
    EXPECT_TRUE(ValidText(t, &why)) << "\"" << t << "\": " << why;
  }
}

}  // namespace
}  // namespace content_test
