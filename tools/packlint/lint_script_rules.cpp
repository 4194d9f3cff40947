// The rules of the pack's scripts, read as text split back into their
// source files.
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "actors/actor_types.h"
#include "lint_lua_source.h"
#include "lint_stage_plan.h"
#include "pack_lint.h"
#include "script/constant_table.h"

namespace packlint {
namespace {

// Gathers the scripts of the five chunk files motion_bin_00.lua to motion_bin_04.lua, each split
// back into its source files by SplitChunk, in chunk order. A chunk the pack lacks adds nothing,
// so a pack with none of them gives an empty list and every per-source rule finds nothing.
std::vector<LuaSource> Sources(const LintPack& pack) {
  std::vector<LuaSource> out;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "motion_bin_0" + std::to_string(i) + ".lua";
    if (const std::string* text = pack.File(name)) {
      std::vector<LuaSource> parts = SplitChunk(name, *text);
      out.insert(out.end(), parts.begin(), parts.end());
    }
  }
  return out;
}

std::string At(const LuaSource& src, size_t offset) {
  return src.name + " line " + std::to_string(src.LineAt(offset)) + ": ";
}

// A form of a spawning function: its name, its argument count and, where
// two forms have that count, whether it names an update function.
enum class Named { kEither, kWith, kWithout };
struct Form {
  const char* function;
  int args;
  Named named;
  const char* shown;
};
// A row is reported as unused unless some call matches it. Rows that share a function and a count
// differ only in `named`: for example, an 8-argument Create is the kWith row when its fourth
// argument is a string literal, and the kWithout row otherwise.
const Form kForms[] = {
    {"Create", 7, Named::kEither, "Create(kind, type, anim, x, y, angle, speed)"},
    {"Create", 8, Named::kWithout, "Create(kind, type, anim, x, y, angle, speed, args)"},
    {"Create", 8, Named::kWith, "Create(kind, type, anim, func, x, y, angle, speed)"},
    {"Create", 9, Named::kEither, "Create(kind, type, anim, func, x, y, angle, speed, args)"},
    {"CreateLaser", 8, Named::kEither,
     "CreateLaser(kind, anim, x, y, angle, speed, width, length)"},
    {"CreateLaser", 9, Named::kWithout, "CreateLaser(..., length, args)"},
    {"CreateLaser", 9, Named::kWith, "CreateLaser(kind, anim, func, ...)"},
    {"CreateLaser", 10, Named::kEither, "CreateLaser(kind, anim, func, ..., args)"},
    {"CreateSpriteLaser", 8, Named::kEither, "CreateSpriteLaser(kind, anim, x, ..., length)"},
    {"CreateSpriteLaser", 9, Named::kWithout, "CreateSpriteLaser(..., length, args)"},
    {"CreateSpriteLaser", 9, Named::kWith, "CreateSpriteLaser(kind, anim, func, ...)"},
    {"CreateSpriteLaser", 10, Named::kEither, "CreateSpriteLaser(kind, anim, func, ..., args)"},
    {"CreateStaticLaser", 8, Named::kEither, "CreateStaticLaser(kind, anim, x, ..., length)"},
    {"CreateStaticLaser", 9, Named::kWithout, "CreateStaticLaser(..., length, args)"},
    {"CreateStaticLaser", 9, Named::kWith, "CreateStaticLaser(kind, anim, func, ...)"},
    {"CreateStaticLaser", 10, Named::kEither, "CreateStaticLaser(kind, anim, func, ..., args)"},
    {"CreateIcicle", 4, Named::kEither, "CreateIcicle(x, y, angle, speed)"},
    {"CreateBlueLaser", 6, Named::kEither, "CreateBlueLaser(x, y, angle, speed, width, length)"},
    {"CreateItem", 7, Named::kEither, "CreateItem(kind, type, anim, x, y, angle, speed)"},
    {"CreateBulletAim", 4, Named::kEither, "CreateBulletAim(anim, x, y, speed)"},
    {"Explode", 2, Named::kEither, "Explode(x, y)"},
    {"Explode", 3, Named::kEither, "Explode(x, y, n)"},
    {"PutItems", 3, Named::kEither, "PutItems(x, y, n)"},
    {"PutSmallItems", 4, Named::kEither, "PutSmallItems(x, y, n, small)"},
    {"EraseAllBullet", 0, Named::kEither, "EraseAllBullet()"},
    {"EraseAllEnemy", 0, Named::kEither, "EraseAllEnemy()"},
    {"CreateScoreText", 4, Named::kEither, "CreateScoreText(x, y, value, mult)"},
    {"_bullet", 0, Named::kEither, "_bullet()"},
};

// The function-name argument of a call, when the call has that form and
// names it with a string literal.
bool NamedFunction(const std::string& function, const LuaCall& call, std::string* name) {
  // Create carries its function name as its fourth argument (index 3), and the laser forms carry
  // it as their third (index 2).
  const size_t at = function == "Create" ? 3 : 2;
  // A call carries a name only when it has more arguments than the plain form: Create with 8 or 9,
  // the lasers with 9 or 10. A name given as a variable rather than a literal counts as unnamed.
  const size_t plain = function == "Create" ? 7 : 8;
  // rfind at 0 is a prefix test, so CreateIcicle, CreateItem and the others also pass it. None of
  // their forms has more than 8 arguments.
  return function.rfind("Create", 0) == 0 && call.args.size() > plain && at < call.args.size() &&
         StringLiteral(call.args[at], name);
}

// A dotted name such as "T.f" must be field f of global table T as ScriptFacts records it, and a
// name without a dot must be a global function. Only the first dot splits, so "a.b.c" looks for
// field "b.c" of table a.
bool Exists(const ScriptFacts& facts, const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return facts.functions.count(name) > 0;
  const auto table = facts.tables.find(name.substr(0, dot));
  return table != facts.tables.end() && table->second.count(name.substr(dot + 1)) > 0;
}

// One pass over all sources marks each kForms row that some call matches, and checks that every
// function named by a spawning call or a nextupdate assignment exists. The unused-row findings
// come last, because a form is unused only if no source uses it.
void FormsAndNames(const std::vector<LuaSource>& sources, const ScriptFacts& facts, Findings& out) {
  // One flag per kForms row, shared by all sources.
  std::vector<bool> seen(std::size(kForms), false);
  for (const LuaSource& src : sources) {
    for (const char* function :
         {"Create", "CreateLaser", "CreateSpriteLaser", "CreateStaticLaser", "CreateIcicle",
          "CreateBlueLaser", "CreateItem", "CreateBulletAim", "Explode", "PutItems",
          "PutSmallItems", "EraseAllBullet", "EraseAllEnemy", "CreateScoreText", "_bullet"}) {
      for (const LuaCall& call : CallsOf(src.code, function)) {
        std::string name;
        const bool named = NamedFunction(function, call, &name);
        for (size_t f = 0; f < std::size(kForms); ++f) {
          const Form& form = kForms[f];
          if (function != std::string(form.function) ||
              static_cast<int>(call.args.size()) != form.args)
            continue;
          // A kEither row matches on count alone; the other rows also need the call's namedness to
          // agree. For example, a named 9-argument CreateLaser marks the kWith row and leaves the
          // kWithout row unmarked.
          if (form.named == Named::kEither || named == (form.named == Named::kWith)) seen[f] = true;
        }
        // Each call is checked on its own, so a missing name used in two calls is reported twice.
        if (named && !Exists(facts, name))
          out.push_back(At(src, call.offset) + function + " names \"" + name +
                        "\", which does not exist");
      }
    }
    // Matches `nextupdate = "name"`, or the same with single quotes, within one line; a name built
    // from an expression is not seen.
    static const std::regex next(R"re(nextupdate\s*=\s*("[^"\n]*"|'[^'\n]*'))re");
    for (auto m = std::sregex_iterator(src.code.begin(), src.code.end(), next);
         m != std::sregex_iterator(); ++m) {
      // Group 1 includes its quotes, so the first and last characters are dropped: 'foo' gives
      // foo.
      const std::string name = (*m)[1].str().substr(1, (*m)[1].length() - 2);
      if (!Exists(facts, name))
        out.push_back(At(src, static_cast<size_t>(m->position())) + "nextupdate \"" + name +
                      "\" does not exist");
    }
  }
  for (size_t f = 0; f < std::size(kForms); ++f)
    if (!seen[f]) out.push_back(std::string("no script calls ") + kForms[f].shown);
}

// Reports every match of `pattern` in src at the match's own offset, as the matched text followed
// by `what`.
void Matches(const LuaSource& src, const std::regex& pattern, const std::string& what,
             Findings& out) {
  for (auto m = std::sregex_iterator(src.code.begin(), src.code.end(), pattern);
       m != std::sregex_iterator(); ++m)
    out.push_back(At(src, static_cast<size_t>(m->position())) + m->str() + what);
}

// Whether `src` defines the global table `name`.
bool Defines(const LuaSource& src, const std::string& name) {
  // Matches at the start of the text or of a line, after blanks, either `name =` (but not `name
  // ==`) or `function name.` / `function name:`, so a method defined on the table counts as
  // defining it. name is put into the pattern as written.
  const std::regex def("(^|\\n)[ \\t]*(" + name + "[ \\t]*=[^=]|function[ \\t]+" + name + "[.:])");
  return std::regex_search(src.code, def);
}

// Sources the stages whose demonstrations must play back under either MILD
// setting run: the chunks' own files, the files of those stages, and the
// files defining the tables of the actors their event files spawn.
std::vector<bool> PlayedBackMild(const LintPack& pack, lua_State* L,
                                 const std::vector<LuaSource>& sources) {
  std::vector<bool> out(sources.size());
  std::set<std::string> tables;
  // Only stages marked playsBackMild whose event file the pack has contribute. The actor types in
  // both queues of their plan lead, through the settings, to the table names collected here.
  for (const StageRules& s : SampleStages()) {
    const std::string* text = s.playsBackMild ? pack.File(s.events) : nullptr;
    if (text == nullptr) continue;
    const StagePlan plan = PlanStage(*text, s.events, s.startX, L);
    for (const auto* queue : {&plan.queues.frame, &plan.queues.position})
      for (const StageEventEntry& e : *queue) {
        const auto setting = pack.facts.settings.find(e.actorType);
        // A type with no setting, or with an empty one, adds no table.
        if (setting != pack.facts.settings.end() && !setting->second.empty())
          tables.insert(setting->second);
      }
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& name = sources[i].name;
    // The source name after its first slash. With no slash, find gives npos and npos + 1 wraps to
    // 0, so the whole name is used.
    const std::string file = name.substr(name.find('/') + 1);
    // System sources always count. The others count when their file starts with a listed prefix or
    // when they define one of the collected tables.
    out[i] = sources[i].system;
    for (const char* prefix : {"stage1_", "stage2_", "tutorial_"})
      out[i] = out[i] || file.rfind(prefix, 0) == 0;
    for (const std::string& table : tables) out[i] = out[i] || Defines(sources[i], table);
  }
  return out;
}

// The global functions that read MILD: those whose text reads it, and those
// that call one of them.
std::set<std::string> MildReaders(const std::vector<LuaSource>& sources, const std::regex& mild) {
  // Each global function's own text, cut from its source with the begin and end offsets
  // GlobalFunctions gives.
  std::vector<std::pair<std::string, std::string>> functions;  // name, text
  for (const LuaSource& src : sources)
    for (const LuaFunction& f : GlobalFunctions(src.code))
      functions.emplace_back(f.name, src.code.substr(f.begin, f.end - f.begin));
  std::set<std::string> readers;
  // Grows the set to a fixed point: each pass adds every function that reads MILD directly or
  // calls one already in the set, and passes repeat until one adds nothing. Example: with the list
  // C, B, A, where C calls B, B calls A and A reads .mild, three passes add A, then B, then C, and
  // a fourth ends the loop. The set only grows and is bounded, so the loop ends.
  for (bool grown = true; grown;) {
    grown = false;
    for (const auto& [name, text] : functions) {
      // A name already in the set is not tested again, even when it comes from another source's
      // function of the same name.
      if (readers.count(name)) continue;
      bool reads = std::regex_search(text, mild);
      for (auto r = readers.begin(); !reads && r != readers.end(); ++r)
        reads = !CallsOf(text, *r).empty();
      if (reads) {
        readers.insert(name);
        grown = true;
      }
    }
  }
  return readers;
}

// Calls of the functions that read MILD (not their own definitions).
void MildCalls(const LuaSource& src, const std::set<std::string>& readers, Findings& out) {
  // Text before a call that ends in `function` and blanks means the call is the function's own
  // definition, `function Name(`.
  static const std::regex definition(R"(function[ \t]+$)");
  for (const std::string& name : readers)
    for (const LuaCall& call : CallsOf(src.code, name)) {
      // Looks back at most 16 characters, clamped at the start of the text.
      const size_t from = call.offset >= 16 ? call.offset - 16 : 0;
      if (std::regex_search(src.code.substr(from, call.offset - from), definition)) continue;
      out.push_back(At(src, call.offset) + name +
                    " reads MILD, where the demonstrations must play back under either MILD");
    }
}

// Whether `src` gives `name` a value of its own.
bool Assigns(const LuaSource& src, const std::string& name) {
  // True when the text has `name =` (not `==`) anywhere, or a `local` earlier on the same line as
  // name written as a whole word, as in `local a, ANIM_X`.
  return std::regex_search(src.code,
                           std::regex("\\b" + name + "\\s*=[^=]|local[^\\n=]*\\b" + name + "\\b"));
}

// Names of constants the scripts write: each must exist (a misspelt one is
// nil in Lua), and every animation must be registered.
void Constants(const LuaSource& src, const ScriptFacts& facts, Findings& out) {
  // Constant-like words: ANIM_ or BULLET_ followed by upper case letters, digits or underscores.
  static const std::regex name(R"(\b(ANIM|BULLET)_[A-Z0-9_]+\b)");
  const auto& constants = script::ConstantTable::Instance().entries();
  std::set<std::string> told;
  for (auto m = std::sregex_iterator(src.code.begin(), src.code.end(), name);
       m != std::sregex_iterator(); ++m) {
    const std::string n = m->str();
    // Each name is judged once per source, at its first occurrence; later occurrences are skipped
    // whether or not it passed.
    if (!told.insert(n).second) continue;
    const auto it = constants.find(n);
    // A name missing from the constant table but assigned in this source is the script's own
    // variable, not a misspelt constant.
    if (it == constants.end() && Assigns(src, n)) continue;  // the script's own name
    // Of the names that are constants, only ANIM_ ones are checked further: a value of -1 is
    // exempt, and any other value must be among the registered animations.
    if (it == constants.end()) {
      out.push_back(At(src, static_cast<size_t>(m->position())) + n + " is not a constant");
    } else if (n.rfind("ANIM_", 0) == 0 && it->second != -1 &&
               !facts.animations.count(it->second)) {
      out.push_back(At(src, static_cast<size_t>(m->position())) + "animation " + n +
                    " is not registered");
    }
  }
}

// Enemies a script spawns by type (`Create` without a function name): a
// setting whose table has `update`, and `updatex` in the files of stages 1
// to 3.
void SpawnedEnemies(const LuaSource& src, const ScriptFacts& facts, Findings& out) {
  const std::string file = src.name.substr(src.name.find('/') + 1);
  // `updatex` is required only in files whose name after the first slash starts with stage1_,
  // stage2_ or stage3_.
  bool secondLoop = false;
  for (const char* prefix : {"stage1_", "stage2_", "stage3_"})
    secondLoop = secondLoop || file.rfind(prefix, 0) == 0;
  const auto& constants = script::ConstantTable::Instance().entries();
  std::set<std::string> told;
  for (const LuaCall& call : CallsOf(src.code, "Create")) {
    std::string ignored;
    // Only unnamed Create calls with 7 or 8 arguments count, and only when their type argument
    // (index 1) is written as a BULLET_ENEMY_ name. A type passed in a variable is not followed.
    if (call.args.size() < 7 || NamedFunction("Create", call, &ignored) || call.args.size() == 9 ||
        call.args[1].rfind("BULLET_ENEMY_", 0) != 0)
      continue;
    const auto type = constants.find(call.args[1]);
    // An unknown name is left to Constants to report, and each type is checked once per source.
    if (type == constants.end() || !told.insert(call.args[1]).second) continue;
    const std::string where = At(src, call.offset) + call.args[1];
    // The type's value keys the settings, whose value is the name of the table that holds the
    // enemy's fields.
    const auto setting = facts.settings.find(type->second);
    if (setting == facts.settings.end()) {
      out.push_back(where + " has no setting");
      continue;
    }
    const auto table = facts.tables.find(setting->second);
    // A missing table counts as lacking every field, so both update and, where required, updatex
    // are reported.
    const auto has = [&](const char* field) {
      return table != facts.tables.end() && table->second.count(field) > 0;
    };
    if (!has("update")) out.push_back(where + ": " + setting->second + " has no update");
    if (secondLoop && !has("updatex"))
      out.push_back(where + ": " + setting->second + " has no updatex");
  }
}

}  // namespace

// Runs the form and name check once over all sources, then the per-source rules. The MILD rules
// apply only to sources PlayedBackMild marks, and the scroll rule only to non-system sources.
Findings ScriptFindings(const LintPack& pack, lua_State* L) {
  const std::vector<LuaSource> sources = Sources(pack);
  Findings out;
  FormsAndNames(sources, pack.facts, out);
  // math.random, os.time and os.clock, also as math["random"] and so on.
  static const std::regex random(
      R"re(\bmath\s*(\.\s*random\b|\[\s*["']random["']\s*\])|)re"
      R"re(\bos\s*(\.\s*(time|clock)\b|\[\s*["'](time|clock)["']\s*\]))re");
  // `.mild` or `["mild"]` / `['mild']` on any object.
  static const std::regex mild(R"(\.\s*mild\b|\[\s*["']mild["']\s*\])");
  // An assignment, not a comparison, to a field named scrollSpeed, scrollAngle, scrollX or
  // scrollY.
  static const std::regex scroll(R"(\.\s*scroll(Speed|Angle|X|Y)\s*=(?!=))");
  // Both of these depend on all sources at once, so they are worked out before the per-source
  // loop.
  const std::vector<bool> demo = PlayedBackMild(pack, L, sources);
  const std::set<std::string> mildReaders = MildReaders(sources, mild);
  for (size_t i = 0; i < sources.size(); ++i) {
    const LuaSource& src = sources[i];
    Matches(src, random, ": draw through `random`", out);
    Constants(src, pack.facts, out);
    SpawnedEnemies(src, pack.facts, out);
    if (demo[i]) {
      Matches(src, mild, ": read where the demonstrations must play back under either MILD", out);
      MildCalls(src, mildReaders, out);
    }
    if (!src.system) Matches(src, scroll, ": the scroll moves only by its stage's events", out);
  }
  return out;
}

}  // namespace packlint
