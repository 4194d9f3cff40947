// Registration of a bound class: constructors, properties (read-write or
// read-only) and methods, with its bound base classes.
//
//   bind::Class<Derived, Base>(L, "Derived")
//       .Constructor<int, float>()
//       .Property("x", &Derived::x)                      // data member, rw
//       .Property("ratio", &GetRatio, &SetRatio)         // accessors, rw
//       .ReadOnly("frame", &Derived::frame)              // ro
//       .Method("Play", &Derived::Play);                 // repeat for overloads
//
// A class is registered once per state, after its bases. The class becomes a
// global table; calling it runs the constructors. Objects look members up in
// their class's member table (inherited members are copied in at
// registration; a property found there is kept by its name, see
// property_cache.h); names that are not members are stored on the Lua object
// alone. No operators are bound. getmetatable on an object gives its class
// name; a metamethod reached anyway (debug.getmetatable) raises an error for
// anything but a live object of its class or a derived one, and __gc called
// by hand frees once and leaves the object collected (any later use raises).
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "script/bind/convert.h"
#include "script/bind/object.h"
#include "script/bind/overload.h"

namespace script::bind {

class Property {
 public:
  virtual ~Property() = default;
  // Pushes the value of `self` (an instance of `owner`); returns 1.
  virtual int Get(lua_State* L, void* self) const = 0;
  virtual bool writable() const = 0;
  // Assigns the value at `idx`; on a type mismatch pushes the error and returns -1.
  virtual int Set(lua_State* L, void* self, int idx) const = 0;
  // The value's type as overload signatures name it.
  virtual std::string TypeName(lua_State* L) const = 0;

  std::string name;
  ClassInfo* owner = nullptr;

 protected:
  // Pushes the no-matching-overload error of the setter; returns -1.
  int PushSetterMismatch(lua_State* L, const std::string& valueType) const;
};

// Property values always cross as values: a class-typed property reads as a copy.
template <class V>
using PropertyValue = std::remove_cv_t<std::remove_reference_t<V>>;

template <class T, class M>
class DataProperty : public Property {
 public:
  DataProperty(M T::*member, bool rw) : member_(member), rw_(rw) {}
  int Get(lua_State* L, void* self) const override {
    Conv<PropertyValue<M>>::Push(L, static_cast<T*>(self)->*member_);
    return 1;
  }
  bool writable() const override { return rw_; }
  int Set(lua_State* L, void* self, int idx) const override {
    using C = Conv<PropertyValue<M>>;
    if (C::Match(L, idx) < 0) return PushSetterMismatch(L, C::Name(L));
    static_cast<T*>(self)->*member_ = C::Get(L, idx);
    return 0;
  }
  std::string TypeName(lua_State* L) const override { return Conv<PropertyValue<M>>::Name(L); }

 private:
  M T::*member_;
  bool rw_;
};

// The value type a setter takes, and whether it links its receiver
// (Linked<C&>, which refuses an object whose lifespan has ended).
template <class S>
struct SetterArg;
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using type = A;
  static constexpr bool kLinksSelf = false;
};
template <class C, class A>
struct SetterArg<void (*)(C&, A)> {
  using type = A;
  static constexpr bool kLinksSelf = false;
};
template <class C, class A>
struct SetterArg<void (*)(Linked<C&>, A)> {
  using type = A;
  static constexpr bool kLinksSelf = true;
};

template <class T, class G, class S>
class AccessorProperty : public Property {
 public:
  AccessorProperty(G get, S set) : get_(get), set_(set) {}
  int Get(lua_State* L, void* self) const override {
    using R = PropertyValue<std::invoke_result_t<G, T&>>;
    Conv<R>::Push(L, std::invoke(get_, *static_cast<T*>(self)));
    return 1;
  }
  bool writable() const override { return !std::is_same_v<S, std::nullptr_t>; }
  int Set(lua_State* L, void* self, int idx) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      return -1;  // never called: read-only
    } else {
      using Setter = SetterArg<S>;
      using C = ConvOf<typename Setter::type>;
      T& obj = *static_cast<T*>(self);
      if constexpr (Setter::kLinksSelf) {
        if (!Linkable(obj) || C::Match(L, idx) < 0) return PushSetterMismatch(L, C::Name(L));
        std::invoke(set_, Linked<T&>(obj), C::Get(L, idx));
      } else {
        if (C::Match(L, idx) < 0) return PushSetterMismatch(L, C::Name(L));
        std::invoke(set_, obj, C::Get(L, idx));
      }
      return 0;
    }
  }
  std::string TypeName(lua_State* L) const override {
    return Conv<PropertyValue<std::invoke_result_t<G, T&>>>::Name(L);
  }

 private:
  G get_;
  S set_;
};

// Non-template parts of class registration.
void CreateClass(lua_State* L, ClassInfo* info);
void AddProperty(lua_State* L, ClassInfo* info, const char* name, std::unique_ptr<Property> p);
void AddMethod(lua_State* L, ClassInfo* info, const char* name, std::unique_ptr<Overload> form);
void AddConstructor(lua_State* L, ClassInfo* info, std::unique_ptr<Overload> form);

// Objects of D, a class derived from the bound class B without a class of
// its own, reach Lua as B whatever pointer type hands them over.
template <class D, class B>
void Subtype(lua_State* L) {
  static_assert(std::is_base_of_v<B, D>);
  auto up = [](void* p) -> void* { return static_cast<B*>(static_cast<D*>(p)); };
  Registry::Of(L).AddSubtype(typeid(D), BaseLink{RequireClass(L, typeid(B)), up});
}

template <class F>
auto AsPointer(F f) {
  if constexpr (std::is_class_v<F>) {
    return +f;  // a lambda without captures
  } else {
    return f;
  }
}

template <class T, class... Bases>
class Class {
 public:
  Class(lua_State* L, const char* name) : L_(L) {
    Registry& r = Registry::Of(L);
    info_ = r.Add(typeid(T), name);
    (info_->bases.push_back(
         BaseLink{RequireClass(L, typeid(Bases)),
                  [](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }}),
     ...);
    CreateClass(L, info_);
  }

  template <class... P>
  Class& Constructor() {
    AddConstructor(L_, info_, std::make_unique<ConstructorForm<T, std::nullptr_t, P...>>(nullptr));
    return *this;
  }
  // A constructor through a function returning T.
  template <class F>
  Class& Factory(F f) {
    auto fp = AsPointer(f);
    AddConstructor(L_, info_, MakeFactory(fp, typename FnTraits<decltype(fp)>::Params{}));
    return *this;
  }

  template <class M>
  Class& Property(const char* name, M T::*member) {
    static_assert(std::is_member_object_pointer_v<M T::*>);
    AddProperty(L_, info_, name, std::make_unique<DataProperty<T, M>>(member, true));
    return *this;
  }
  template <class G, class S>
  Class& Property(const char* name, G get, S set) {
    auto g = AsPointer(get);
    auto s = AsPointer(set);
    AddProperty(L_, info_, name,
                std::make_unique<AccessorProperty<T, decltype(g), decltype(s)>>(g, s));
    return *this;
  }
  // A data member or a getter.
  template <class G>
  Class& ReadOnly(const char* name, G get) {
    if constexpr (std::is_member_object_pointer_v<G>) {
      AddReadOnlyMember(name, get);
    } else {
      auto g = AsPointer(get);
      AddProperty(L_, info_, name,
                  std::make_unique<AccessorProperty<T, decltype(g), std::nullptr_t>>(g, nullptr));
    }
    return *this;
  }

  // A member function, or a function taking the object as its first parameter.
  template <class F>
  Class& Method(const char* name, F f) {
    AddMethod(L_, info_, name, MakeForm(AsPointer(f)));
    return *this;
  }

 private:
  template <class M>
  void AddReadOnlyMember(const char* name, M T::*member) {
    AddProperty(L_, info_, name, std::make_unique<DataProperty<T, M>>(member, false));
  }
  template <class F, class... P>
  static std::unique_ptr<Overload> MakeFactory(F f, TypeList<P...>) {
    return std::make_unique<ConstructorForm<T, F, P...>>(f);
  }

  lua_State* L_;
  ClassInfo* info_;
};

}  // namespace script::bind
