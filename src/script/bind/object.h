// Bound objects in Lua: every object of a bound class that reaches Lua is a
// full userdata that starts with an `Object` header. The header points at the
// program's object as an instance of `cls`; owning objects (values made or
// copied for Lua, shared pointers) also carry what they own and a destroy
// function run by the garbage collector. A plain reference to an object that
// can die during play also keeps the token of the object's lifespan
// (lifespan.h) and stands for nothing once that has ended: code reaches the
// object only through `Target`, never through `ptr`.
//
// Each class has one `ClassInfo` per Lua state, kept by the state's
// `Registry`, with its Lua metatables and its direct bases. A registry is
// kept until the process ends, so it outlives its state.
//
// An object that owns something (a copy that needs destroying, a share, a
// lifespan token) gets its class's `metatable`, whose __gc the collector
// runs; one that owns nothing (a plain reference, a copy of a trivially
// destructible value) gets `plainMetatable`, with no __gc of its own, so the
// collector frees it without running a finalizer (see CreateClass).
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/bind/lifespan.h"
#include "script/bind/property_cache.h"

namespace script::bind {

struct ClassInfo;
struct OverloadSet;

struct BaseLink {
  ClassInfo* base;
  void* (*up)(void*);  // derived pointer to base pointer
};

class Registry;

struct ClassInfo {
  std::string name;
  const std::type_info* type = nullptr;
  Registry* registry = nullptr;  // the registry that holds it
  std::vector<BaseLink> bases;
  int metatable = LUA_NOREF;       // registry reference: objects that own something
  int plainMetatable = LUA_NOREF;  // registry reference: objects that own nothing
  int members = LUA_NOREF;         // registry reference: name -> method or property
  std::unordered_map<std::string, OverloadSet*> methods;  // declared by this class
  OverloadSet* constructors = nullptr;
  PropertyCache properties;  // the properties of `members` found so far
};

inline constexpr uint32_t kObjectMagic = 0x42564f51u;

struct Object {
  uint32_t magic;
  void* ptr;  // the object as an instance of cls; null once collected
  ClassInfo* cls;
  void (*destroy)(Object*);     // null when Lua does not own anything
  const Lifespan::Token* life;  // null for an object that lives as long as the program
};

// The object `o` stands for; null once it was collected or the object's
// lifespan has ended.
inline void* Target(const Object* o) {
  return o->life == nullptr || o->life->alive ? o->ptr : nullptr;
}

// Lua-owned storage after the header.
template <class Held>
struct Box {
  Object head;
  Held held;
};

// Per-state registry of classes, free-function overload sets and the shared
// empty table that stands for "no names stored on this object yet".
//
// Look-ups are cached: the registry last found, by the address of its
// state's registry table (forgotten when that state closes, so that a later
// state at the same address finds its own), and a class by the address of
// its type_info, besides the look-up by type that holds across shared
// objects (forgotten whenever a class or subtype is added).
class Registry {
 public:
  static Registry& Of(lua_State* L);

  // The class that objects whose dynamic type is `t` reach Lua as: the
  // class of `t` itself (`up` null) or the one registered for it as a
  // subtype (`up` takes the complete object to it); `cls` is null when `t`
  // has neither.
  struct Resolved {
    ClassInfo* cls = nullptr;
    void* (*up)(void*) = nullptr;
  };
  const Resolved& ResolveDynamic(const std::type_info& t) {
    if (auto it = byAddress_.find(&t); it != byAddress_.end()) return it->second;
    return Resolve(t);
  }
  // The class of `t` itself; null when it has none.
  ClassInfo* Find(const std::type_info& t) {
    const Resolved& r = ResolveDynamic(t);
    return r.up == nullptr ? r.cls : nullptr;
  }

  ClassInfo* Add(const std::type_info& t, const char* name);
  // The classes in the order they were registered (bases before the classes
  // derived from them).
  const std::vector<const ClassInfo*>& ordered() const { return order_; }
  // Objects whose dynamic type is `t`, a type without a class of its own,
  // reach Lua as `link.base`; `link.up` takes the complete object to it.
  void AddSubtype(const std::type_info& t, BaseLink link) {
    subtypes_[std::type_index(t)] = link;
    byAddress_.clear();
  }

  lua_State* main = nullptr;  // the state's main thread
  int emptyEnv = LUA_NOREF;
  int messageHandler = LUA_NOREF;           // registry reference, or LUA_NOREF
  int runWork = LUA_NOREF;                  // registry reference to RunProtected's function
  void (*afterCall)(lua_State*) = nullptr;  // SetAfterCall (protect.h), or null

  // Anything the closures of this state refer to (overload sets, properties).
  template <class T>
  T* Keep(std::unique_ptr<T> p) {
    T* raw = p.get();
    kept_.push_back(std::unique_ptr<void, void (*)(void*)>(
        p.release(), [](void* q) { delete static_cast<T*>(q); }));
    return raw;
  }
  std::unordered_map<std::string, OverloadSet*> functions;

 private:
  // The __gc of the state's way to its registry (see Of).
  static int OnStateClosed(lua_State* L);
  // Looks `t` up by type and caches the answer under its address.
  const Resolved& Resolve(const std::type_info& t);

  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
  std::vector<const ClassInfo*> order_;
  std::unordered_map<std::type_index, BaseLink> subtypes_;
  std::unordered_map<const std::type_info*, Resolved> byAddress_;
  std::vector<std::unique_ptr<void, void (*)(void*)>> kept_;
  bool closed_ = false;  // its state closed (or a script ran its finalizer): never cached again
};

// The bound object at `idx`, or null when the value is not one.
inline Object* ToObject(lua_State* L, int idx) {
  // A light userdata has an address but no length, so the length check turns it away.
  auto* o = static_cast<Object*>(lua_touserdata(L, idx));
  if (o == nullptr || lua_objlen(L, idx) < sizeof(Object)) return nullptr;
  return o->magic == kObjectMagic ? o : nullptr;
}

// `p` (an instance of `from`) as an instance of the class of type `to`;
// null when `from` is not that class or derived from it. `distance` receives
// the number of derivation steps.
void* CastTo(void* p, const ClassInfo* from, const std::type_info& to, int* distance);

// The most-derived class of an object whose dynamic type is `t`: the class of
// `t` itself or the one registered for it as a subtype, with `*p` (the
// complete object on entry) turned into an instance of it. Null when `t` has
// neither; `*p` is unchanged then.
ClassInfo* DynamicClass(lua_State* L, const std::type_info& t, void** p);

// Pushes a new userdata of `size` bytes with the class's metatable for
// objects that own something (`owns`) or own nothing, and the empty
// per-object table; returns its header.
Object* NewObject(lua_State* L, ClassInfo* cls, size_t size, bool owns);

// Pushes a non-owning object; `token` is the object's lifespan token, or null
// when it lives as long as the program.
void PushReference(lua_State* L, ClassInfo* cls, void* p,
                   const std::shared_ptr<Lifespan::Token>* token = nullptr);

// Pushes a Lua-owned copy; a trivially destructible value leaves nothing to
// free.
template <class T>
void PushValue(lua_State* L, ClassInfo* cls, T value) {
  constexpr bool kOwns = !std::is_trivially_destructible_v<T>;
  auto* box = reinterpret_cast<Box<T>*>(NewObject(L, cls, sizeof(Box<T>), kOwns));
  new (&box->held) T(std::move(value));
  box->head.ptr = &box->held;
  if constexpr (kOwns) {
    box->head.destroy = [](Object* o) { reinterpret_cast<Box<T>*>(o)->held.~T(); };
  }
}

// Pushes an object that shares ownership through `owner`: it stays usable as
// long as Lua holds it, so it keeps no lifespan token.
void PushShared(lua_State* L, ClassInfo* cls, std::shared_ptr<void> owner);

inline constexpr const char* kUnregistered = "Trying to use unregistered class";

// The registered name of the class of `t`, or "custom [...]" with the type's
// own name when it has none.
std::string ClassName(lua_State* L, const std::type_info& t);
// The class of `t`; throws std::runtime_error(kUnregistered) when it has none.
ClassInfo* RequireClass(lua_State* L, const std::type_info& t);

}  // namespace script::bind
