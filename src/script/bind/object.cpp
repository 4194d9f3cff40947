#include "script/bind/object.h"

#include <algorithm>
#include <stdexcept>

namespace script::bind {

namespace {

char g_registryKey;

// Every registry ever made, kept until the process ends rather than freed by
// a finalizer of its state: a script reaches every finalizer through the
// debug library and may call it at any time, while the binding's functions
// and objects point into the registry. The program makes one state.
std::vector<std::unique_ptr<Registry>>& AllRegistries() {
  static std::vector<std::unique_ptr<Registry>> all;
  return all;
}

// The registry last looked up, by the address of its state's registry table.
// Lua states are used from one thread.
struct LastRegistry {
  const void* table = nullptr;
  Registry* registry = nullptr;
};
LastRegistry g_last;

}  // namespace

Registry& Registry::Of(lua_State* L) {
  const void* table = lua_topointer(L, LUA_REGISTRYINDEX);
  if (table == g_last.table) return *g_last.registry;
  lua_pushlightuserdata(L, &g_registryKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  Registry* r = nullptr;
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    r = *static_cast<Registry**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
  } else {
    lua_pop(L, 1);
    r = AllRegistries().emplace_back(new Registry()).get();
    // The state's way to its registry. Its finalizer, run when the state
    // closes, only makes the registry be looked up anew from then on; it
    // frees nothing, so a script may call it at any time.
    *static_cast<Registry**>(lua_newuserdata(L, sizeof(Registry*))) = r;
    lua_newtable(L);
    lua_pushlightuserdata(L, r);
    lua_pushcclosure(L, &Registry::OnStateClosed, 1);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &g_registryKey);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    r->emptyEnv = luaL_ref(L, LUA_REGISTRYINDEX);
    // Created by the host on the main thread; a thread falls back to itself.
    r->main = L;
  }
  if (!r->closed_) g_last = {table, r};
  return *r;
}

int Registry::OnStateClosed(lua_State* L) {
  auto* r = static_cast<Registry*>(lua_touserdata(L, lua_upvalueindex(1)));
  r->closed_ = true;
  if (g_last.registry == r) g_last = {};
  return 0;
}

lua_State* MainThread(lua_State* L) { return Registry::Of(L).main; }

ClassInfo* Registry::Add(const std::type_info& t, const char* name) {
  auto& slot = classes_[std::type_index(t)];
  if (slot != nullptr) order_.erase(std::find(order_.begin(), order_.end(), slot.get()));
  slot = std::make_unique<ClassInfo>();
  slot->name = name;
  slot->type = &t;
  slot->registry = this;
  order_.push_back(slot.get());
  byAddress_.clear();
  return slot.get();
}

const Registry::Resolved& Registry::Resolve(const std::type_info& t) {
  Resolved found;
  if (auto c = classes_.find(std::type_index(t)); c != classes_.end()) {
    found.cls = c->second.get();
  } else if (auto s = subtypes_.find(std::type_index(t)); s != subtypes_.end()) {
    found = {s->second.base, s->second.up};
  }
  return byAddress_[&t] = found;
}

void* CastTo(void* p, const ClassInfo* from, const std::type_info& to, int* distance) {
  if (*from->type == to) {
    *distance = 0;
    return p;
  }
  for (const BaseLink& b : from->bases) {
    int d = 0;
    if (void* q = CastTo(b.up(p), b.base, to, &d)) {
      *distance = d + 1;
      return q;
    }
  }
  return nullptr;
}

ClassInfo* DynamicClass(lua_State* L, const std::type_info& t, void** p) {
  const Registry::Resolved& r = Registry::Of(L).ResolveDynamic(t);
  if (r.up != nullptr) *p = r.up(*p);
  return r.cls;
}

Object* NewObject(lua_State* L, ClassInfo* cls, size_t size, bool owns) {
  auto* o = static_cast<Object*>(lua_newuserdata(L, size));
  o->magic = kObjectMagic;
  o->ptr = nullptr;
  o->cls = cls;
  o->destroy = nullptr;
  o->life = nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, owns ? cls->metatable : cls->plainMetatable);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->registry->emptyEnv);
  lua_setfenv(L, -2);
  return o;
}

void PushReference(lua_State* L, ClassInfo* cls, void* p,
                   const std::shared_ptr<Lifespan::Token>* token) {
  if (token == nullptr) {
    Object* o = NewObject(L, cls, sizeof(Object), false);
    o->ptr = p;
    return;
  }
  // The handle keeps the token, which outlives the object.
  using H = std::shared_ptr<const Lifespan::Token>;
  auto* box = reinterpret_cast<Box<H>*>(NewObject(L, cls, sizeof(Box<H>), true));
  new (&box->held) H(*token);
  box->head.ptr = p;
  box->head.life = box->held.get();
  box->head.destroy = [](Object* o) { reinterpret_cast<Box<H>*>(o)->held.~H(); };
}

void PushShared(lua_State* L, ClassInfo* cls, std::shared_ptr<void> owner) {
  using H = std::shared_ptr<void>;
  auto* box = reinterpret_cast<Box<H>*>(NewObject(L, cls, sizeof(Box<H>), true));
  new (&box->held) H(std::move(owner));
  box->head.ptr = box->held.get();
  box->head.destroy = [](Object* o) { reinterpret_cast<Box<H>*>(o)->held.~H(); };
}

std::string ClassName(lua_State* L, const std::type_info& t) {
  ClassInfo* c = Registry::Of(L).Find(t);
  return c != nullptr ? c->name : std::string("custom [") + t.name() + "]";
}

ClassInfo* RequireClass(lua_State* L, const std::type_info& t) {
  ClassInfo* c = Registry::Of(L).Find(t);
  if (c == nullptr) throw std::runtime_error(kUnregistered);
  return c;
}

}  // namespace script::bind
