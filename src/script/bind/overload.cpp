#include "script/bind/overload.h"

#include <climits>

#include "script/bind/errors.h"

namespace script::bind {

namespace {

int PushCandidates(lua_State* L, const OverloadSet& set, const char* head) {
  std::string text = head;
  bool firstLine = true;
  for (const auto& f : set.forms) {
    if (!firstLine) text += "\n";
    firstLine = false;
    text += f->Signature(L, set.name);
  }
  lua_pushlstring(L, text.data(), text.size());
  return -1;
}

// The form with the lowest score for the `n` arguments from `first` on, run;
// no form or several with that score push the error instead.
int CallBest(lua_State* L, const OverloadSet& set, int first, int n) {
  const Overload* best = nullptr;
  int bestScore = INT_MAX;
  bool ambiguous = false;
  for (const auto& f : set.forms) {
    if (f->Arity() != n) continue;
    const int s = f->Match(L, first);
    if (s < 0) continue;
    if (s < bestScore) {
      best = f.get();
      bestScore = s;
      ambiguous = false;
    } else if (s == bestScore) {
      ambiguous = true;
    }
  }
  if (best == nullptr) return PushCandidates(L, set, "No matching overload found, candidates:\n");
  if (ambiguous) return PushCandidates(L, set, "Ambiguous, candidates:\n");
  return best->Call(L, first, n);
}

int DispatchGuarded(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  try {
    return set->Invoke(L);
  } catch (...) {
    return PushCurrentError(L);
  }
}

}  // namespace

int OverloadSet::Invoke(lua_State* L) const {
  const int first = 1 + skip;
  const int n = lua_gettop(L) - skip;
  if (forms.size() != 1) return CallBest(L, *this, first, n);
  // The arguments fit the only form or none: no scores to compare.
  const int r = forms.front()->Call(L, first, n);
  if (r != Overload::kNoMatch) return r;
  return PushCandidates(L, *this, "No matching overload found, candidates:\n");
}

int DispatchOverloads(lua_State* L) { return RaiseOnFailure<DispatchGuarded>(L); }

void PushOverloadSet(lua_State* L, OverloadSet* set) {
  lua_pushlightuserdata(L, set);
  lua_pushcclosure(L, &DispatchOverloads, 1);
}

void AddFunction(lua_State* L, const char* name, std::unique_ptr<Overload> form) {
  Registry& r = Registry::Of(L);
  OverloadSet*& set = r.functions[name];
  if (set == nullptr) {
    set = r.Keep(std::make_unique<OverloadSet>());
    set->name = name;
    PushOverloadSet(L, set);
    lua_setglobal(L, name);
  }
  set->forms.push_back(std::move(form));
}

}  // namespace script::bind
