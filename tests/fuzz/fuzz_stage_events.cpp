// Parses arbitrary bytes as a stage event file: no crash and no undefined
// behaviour whatever the text; every entry lands in the queue of its type;
// `args` is nil or a table of finite numbers; unknown names leave the
// constant table as it was.
#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "script/constant_table.h"
#include "stage/stage_event_parse.h"

namespace {

lua_State* L = nullptr;

void CheckArgs(const StageEventEntry& e) {
  if (!e.args) return;
  e.args.Push(L);
  if (!lua_istable(L, -1)) std::abort();
  const int n = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_isnumber(L, -1) || !std::isfinite(lua_tonumber(L, -1))) std::abort();
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The parser's reports would drown the fuzzer's own output.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  L = luaL_newstate();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& constants = script::ConstantTable::Instance();
  const size_t names = constants.entries().size();
  {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StageEventQueues queues = ParseStageEvents(text, "fuzz.csv", constants, L);
    for (const StageEventEntry& e : queues.frame) {
      if (IsPositionEvent(e.type)) std::abort();
      CheckArgs(e);
    }
    for (const StageEventEntry& e : queues.position) {
      if (!IsPositionEvent(e.type)) std::abort();
      CheckArgs(e);
    }
  }
  if (constants.entries().size() != names || lua_gettop(L) != 0) std::abort();
  return 0;
}
