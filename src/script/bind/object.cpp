#include "script/bind/object.h"

#include <algorithm>
#include <stdexcept>

#include "script/bind/convert.h"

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

}  // namespace

Registry& Registry::Of(lua_State* L) {
  lua_pushlightuserdata(L, &g_registryKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    Registry* r = *static_cast<Registry**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *r;
  }
  lua_pop(L, 1);
  Registry* r = AllRegistries().emplace_back(new Registry()).get();
  // The state's way to its registry: a userdata without a metatable, so
  // without a finalizer.
  *static_cast<Registry**>(lua_newuserdata(L, sizeof(Registry*))) = r;
  lua_pushlightuserdata(L, &g_registryKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  r->emptyEnv = luaL_ref(L, LUA_REGISTRYINDEX);
  // Created by the host on the main thread; a thread falls back to itself.
  r->main = L;
  return *r;
}

lua_State* MainThread(lua_State* L) { return Registry::Of(L).main; }

ClassInfo* Registry::Add(const std::type_info& t, const char* name) {
  auto& slot = classes_[std::type_index(t)];
  if (slot != nullptr) order_.erase(std::find(order_.begin(), order_.end(), slot.get()));
  slot = std::make_unique<ClassInfo>();
  slot->name = name;
  slot->type = &t;
  order_.push_back(slot.get());
  return slot.get();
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
  Registry& r = Registry::Of(L);
  if (ClassInfo* c = r.Find(t)) return c;
  if (const BaseLink* s = r.FindSubtype(t)) {
    *p = s->up(*p);
    return s->base;
  }
  return nullptr;
}

Object* NewObject(lua_State* L, ClassInfo* cls, size_t size) {
  auto* o = static_cast<Object*>(lua_newuserdata(L, size));
  o->magic = kObjectMagic;
  o->ptr = nullptr;
  o->cls = cls;
  o->destroy = nullptr;
  o->life = nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, Registry::Of(L).emptyEnv);
  lua_setfenv(L, -2);
  return o;
}

void PushReference(lua_State* L, ClassInfo* cls, void* p,
                   const std::shared_ptr<Lifespan::Token>* token) {
  if (token == nullptr) {
    Object* o = NewObject(L, cls, sizeof(Object));
    o->ptr = p;
    return;
  }
  // The handle keeps the token, which outlives the object.
  using H = std::shared_ptr<const Lifespan::Token>;
  auto* box = reinterpret_cast<Box<H>*>(NewObject(L, cls, sizeof(Box<H>)));
  new (&box->held) H(*token);
  box->head.ptr = p;
  box->head.life = box->held.get();
  box->head.destroy = [](Object* o) { reinterpret_cast<Box<H>*>(o)->held.~H(); };
}

void PushShared(lua_State* L, ClassInfo* cls, std::shared_ptr<void> owner,
                const std::shared_ptr<Lifespan::Token>* token) {
  struct Held {
    std::shared_ptr<void> owner;
    std::shared_ptr<const Lifespan::Token> token;
  };
  auto* box = reinterpret_cast<Box<Held>*>(NewObject(L, cls, sizeof(Box<Held>)));
  new (&box->held) Held{std::move(owner), token != nullptr ? *token : nullptr};
  box->head.ptr = box->held.owner.get();
  box->head.life = box->held.token.get();
  box->head.destroy = [](Object* o) { reinterpret_cast<Box<Held>*>(o)->held.~Held(); };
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
