// How values cross between Lua and the program, one `Conv` per C++ type:
//   Match(L, i) -> score (0 exact, n derivation steps for objects) or -1
//   Get(L, i)   -> the converted value (only after a successful Match)
//   Push(L, v)  -> the Lua value of a result
//   Name(L)     -> the type as shown in overload signatures
// and one `Arg` per parameter type, which checks and converts in one pass.
// Parameter types are looked up with const and references removed; pointers to
// bound classes keep their pointer.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "script/bind/lua_ref.h"
#include "script/bind/number.h"
#include "script/bind/object.h"

namespace script::bind {

template <class T, class Enable = void>
struct Conv;

template <>
struct Conv<int32_t> {
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? 0 : -1; }
  static int32_t Get(lua_State* L, int i) { return NumberToInt(lua_tonumber(L, i)); }
  static void Push(lua_State* L, int32_t v) { lua_pushnumber(L, v); }
  static std::string Name(lua_State*) { return "int"; }
};

// Only the low 8 bits of the integer are kept.
template <>
struct Conv<uint8_t> {
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? 0 : -1; }
  static uint8_t Get(lua_State* L, int i) {
    return static_cast<uint8_t>(static_cast<uint32_t>(NumberToInt(lua_tonumber(L, i))) & 0xFFu);
  }
  static void Push(lua_State* L, uint8_t v) { lua_pushnumber(L, v); }
  static std::string Name(lua_State*) { return "unsigned char"; }
};

template <>
struct Conv<float> {
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? 0 : -1; }
  static float Get(lua_State* L, int i) { return static_cast<float>(lua_tonumber(L, i)); }
  static void Push(lua_State* L, float v) { lua_pushnumber(L, v); }
  static std::string Name(lua_State*) { return "float"; }
};

template <>
struct Conv<bool> {
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN ? 0 : -1; }
  static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
  static std::string Name(lua_State*) { return "bool"; }
};

// No conversion exists for 64-bit integers.
template <>
struct Conv<int64_t> {
  static int Match(lua_State*, int) { return -1; }
  static int64_t Get(lua_State*, int) { throw std::runtime_error(kUnregistered); }
  static void Push(lua_State*, int64_t) { throw std::runtime_error(kUnregistered); }
  static std::string Name(lua_State*) { return "__int64"; }
};

// Enumerations take anything Lua reads as a number and truncate it.
template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
  static int Match(lua_State* L, int i) { return lua_isnumber(L, i) ? 0 : -1; }
  static E Get(lua_State* L, int i) { return static_cast<E>(TruncateToInt(lua_tonumber(L, i))); }
  static void Push(lua_State* L, E v) {
    lua_pushnumber(L, static_cast<double>(static_cast<std::underlying_type_t<E>>(v)));
  }
  static std::string Name(lua_State*) { return "int"; }
};

// Constant text: a string, or nil arriving as the empty text.
template <>
struct Conv<const char*> {
  static int Match(lua_State* L, int i) {
    const int t = lua_type(L, i);
    return t == LUA_TSTRING || t == LUA_TNIL ? 0 : -1;
  }
  static const char* Get(lua_State* L, int i) {
    return lua_type(L, i) == LUA_TNIL ? "" : lua_tostring(L, i);
  }
  static void Push(lua_State* L, const char* v) { lua_pushstring(L, v != nullptr ? v : ""); }
  static std::string Name(lua_State*) { return "const char*"; }
};

// Text held as a string object: a string only.
template <>
struct Conv<std::string> {
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 0 : -1; }
  static std::string Get(lua_State* L, int i) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name(lua_State*) { return "std::string"; }
};

template <>
struct Conv<LuaRef> {
  static int Match(lua_State*, int) { return 0; }
  static LuaRef Get(lua_State* L, int i) { return LuaRef(L, i); }
  static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
  static std::string Name(lua_State*) { return "object"; }
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A parameter that the operation keeps as a link (a parent, a child, a roof's
// owner): `Linked<T*>` (nil arrives as null) or `Linked<T&>` (the receiver of
// a method or a setter that links it). It takes what T* or T& takes, but
// never an object whose lifespan has ended (lifespan.h), not even through a
// handle that shares its ownership and so still reaches it: the link would
// outlive the object. Signatures name it as T* or T.
template <class T>
class Linked;
template <class T>
class Linked<T*> {
 public:
  explicit Linked(T* p) : p_(p) {}
  T* get() const { return p_; }

 private:
  T* p_;
};
template <class T>
class Linked<T&> {
 public:
  explicit Linked(T& r) : p_(&r) {}
  T& get() const { return *p_; }

 private:
  T* p_;
};

template <class T>
struct IsLinked : std::false_type {};
template <class T>
struct IsLinked<Linked<T>> : std::true_type {};

// Whether a link to `obj` may be made: it lives as long as the program, or
// its lifespan has not ended.
template <class T>
bool Linkable(const T& obj) {
  if constexpr (HasLifespan<T>) {
    return !obj.lifespan.ended();
  } else {
    return true;
  }
}

template <class T>
inline constexpr bool kIsBoundClass =
    std::is_class_v<T> && !IsSharedPtr<T>::value && !IsLinked<T>::value &&
    !std::is_same_v<T, std::string> && !std::is_same_v<T, LuaRef>;

// The object at `i` as an instance of `t`; null when it is none, or when it
// was collected or its lifespan has ended.
inline void* ObjectAs(lua_State* L, int i, const std::type_info& t, int* distance) {
  Object* o = ToObject(L, i);
  if (o == nullptr) return nullptr;
  void* target = Target(o);
  if (target == nullptr) return nullptr;
  if (o->cls->type == &t) {  // the usual case, without a walk over the bases
    *distance = 0;
    return target;
  }
  return CastTo(target, o->cls, t, distance);
}

// `p` pushed as its most-derived bound class (its dynamic type's class or
// registered subtype, see Subtype), or as T when neither is bound. The handle
// expires with the object's lifespan when it has one (lifespan.h).
template <class T>
void PushPointer(lua_State* L, T* p) {
  if (p == nullptr) {
    lua_pushnil(L);
    return;
  }
  using U = std::remove_const_t<T>;
  U* q = const_cast<U*>(p);
  const std::shared_ptr<Lifespan::Token>* token = TokenOf(*q);
  if constexpr (std::is_polymorphic_v<U>) {
    void* whole = dynamic_cast<void*>(q);
    if (ClassInfo* dyn = DynamicClass(L, typeid(*q), &whole)) {
      PushReference(L, dyn, whole, token);
      return;
    }
  }
  PushReference(L, RequireClass(L, typeid(U)), q, token);
}

// An object of a bound class, by reference or by value (a copy is made when
// the parameter is a value). Results by value become new Lua-owned copies.
template <class T>
struct Conv<T, std::enable_if_t<kIsBoundClass<T>>> {
  static int Match(lua_State* L, int i) {
    int d = 0;
    return ObjectAs(L, i, typeid(T), &d) != nullptr ? d : -1;
  }
  static T& Get(lua_State* L, int i) {
    int d = 0;
    return *static_cast<T*>(ObjectAs(L, i, typeid(T), &d));
  }
  static void Push(lua_State* L, const T& v) { PushValue<T>(L, RequireClass(L, typeid(T)), v); }
  static std::string Name(lua_State* L) { return ClassName(L, typeid(T)); }
};

// A pointer to an object of a bound class: also nil, arriving as null. Results
// do not own the object.
template <class T>
struct Conv<T*, std::enable_if_t<kIsBoundClass<std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  static int Match(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TNIL) return 0;
    int d = 0;
    return ObjectAs(L, i, typeid(U), &d) != nullptr ? d : -1;
  }
  static T* Get(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TNIL) return nullptr;
    int d = 0;
    return static_cast<U*>(ObjectAs(L, i, typeid(U), &d));
  }
  static void Push(lua_State* L, T* v) { PushPointer(L, v); }
  static std::string Name(lua_State* L) { return ClassName(L, typeid(U)) + "*"; }
};

// Shared ownership with the program (results only). The handle keeps the
// object alive, so it stays usable after the program has let the object go;
// only links to or from such an object are refused (Linked).
template <class T>
struct Conv<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& v) {
    if (!v) {
      lua_pushnil(L);
      return;
    }
    using U = std::remove_const_t<T>;
    U* q = const_cast<U*>(v.get());
    if constexpr (std::is_polymorphic_v<U>) {
      void* whole = dynamic_cast<void*>(q);
      if (ClassInfo* dyn = DynamicClass(L, typeid(*q), &whole)) {
        PushShared(L, dyn, std::shared_ptr<void>(v, whole));
        return;
      }
    }
    PushShared(L, RequireClass(L, typeid(U)), std::shared_ptr<void>(v, q));
  }
  static std::string Name(lua_State* L) {
    return "std::shared_ptr<" + ClassName(L, typeid(T)) + ">";
  }
};

template <class T>
struct Conv<Linked<T&>> {
  static int Match(lua_State* L, int i) {
    int d = 0;
    const auto* p = static_cast<const T*>(ObjectAs(L, i, typeid(T), &d));
    return p != nullptr && Linkable(*p) ? d : -1;
  }
  static Linked<T&> Get(lua_State* L, int i) { return Linked<T&>(Conv<T>::Get(L, i)); }
  static std::string Name(lua_State* L) { return Conv<T>::Name(L); }
};

// As Linked<T&>, or nil.
template <class T>
struct Conv<Linked<T*>> {
  static int Match(lua_State* L, int i) {
    return lua_type(L, i) == LUA_TNIL ? 0 : Conv<Linked<T&>>::Match(L, i);
  }
  static Linked<T*> Get(lua_State* L, int i) { return Linked<T*>(Conv<T*>::Get(L, i)); }
  static std::string Name(lua_State* L) { return Conv<T*>::Name(L); }
};

// The converter of a parameter or result type as written in a signature.
template <class P>
using ConvOf = Conv<std::remove_cv_t<std::remove_reference_t<P>>>;

// One argument of a call: Take(L, i) checks it (false: it does not fit) and
// keeps what the check found; Get(L, i) then gives the value. An object is
// found once, by Take.
template <class T, class Enable = void>
struct Arg {
  bool Take(lua_State* L, int i) { return Conv<T>::Match(L, i) >= 0; }
  decltype(auto) Get(lua_State* L, int i) { return Conv<T>::Get(L, i); }
};

template <class T>
struct Arg<T, std::enable_if_t<kIsBoundClass<T>>> {
  bool Take(lua_State* L, int i) {
    int d = 0;
    p = static_cast<T*>(ObjectAs(L, i, typeid(T), &d));
    return p != nullptr;
  }
  T& Get(lua_State*, int) { return *p; }
  T* p = nullptr;
};

template <class T>
struct Arg<T*, std::enable_if_t<kIsBoundClass<std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  bool Take(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TNIL) return true;  // null
    int d = 0;
    p = static_cast<U*>(ObjectAs(L, i, typeid(U), &d));
    return p != nullptr;
  }
  T* Get(lua_State*, int) { return p; }
  U* p = nullptr;
};

template <class P>
using ArgOf = Arg<std::remove_cv_t<std::remove_reference_t<P>>>;

// Pushes a result of the declared type R: references to bound classes do not
// own the object, values are copied.
template <class R, class V>
void PushReturn(lua_State* L, V&& v) {
  using D = std::remove_cv_t<std::remove_reference_t<R>>;
  if constexpr (std::is_lvalue_reference_v<R> && kIsBoundClass<D>) {
    PushPointer(L, &v);
  } else {
    ConvOf<R>::Push(L, std::forward<V>(v));
  }
}

}  // namespace script::bind
