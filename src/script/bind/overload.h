// Callable operations and overload sets. Every free function, method and
// constructor is a form of an overload set; a call takes the one form whose
// parameter count and types accept the arguments with the lowest score.
//
// Lua raises errors with longjmp, which would skip C++ destructors. So every
// entry from Lua into C++ runs its C++ work inside a function that catches
// every exception and pushes the error text; the Lua error is raised only
// after that function has returned and its objects are destroyed.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/bind/convert.h"
#include "script/bind/errors.h"

namespace script::bind {

template <class... P>
struct TypeList {};

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Params = TypeList<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Ret = R;
  using Params = TypeList<C&, A...>;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Ret = R;
  using Params = TypeList<const C&, A...>;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...) const> {};

class Overload {
 public:
  // What Call gives when the arguments do not fit the form.
  static constexpr int kNoMatch = -1;

  virtual ~Overload() = default;
  virtual int Arity() const = 0;
  // Score of the arguments from `first` on (exactly Arity() of them), or -1.
  virtual int Match(lua_State* L, int first) const = 0;
  // Checks and converts the `n` arguments from `first` on in one pass (an
  // object is found once) and, when they fit, runs the operation: the number
  // of results, or kNoMatch.
  virtual int Call(lua_State* L, int first, int n) const = 0;
  virtual std::string Signature(lua_State* L, const std::string& name) const = 0;
};

inline bool Accumulate(int score, int* total) {
  if (score < 0) return false;
  *total += score;
  return true;
}

template <class... P, size_t... I>
int MatchAll(lua_State* L, int first, std::index_sequence<I...>) {
  (void)L;
  (void)first;
  int total = 0;
  bool ok = true;
  ((ok = ok && Accumulate(ConvOf<P>::Match(L, first + static_cast<int>(I)), &total)), ...);
  return ok ? total : -1;
}

template <class... P>
std::string ParamNames(lua_State* L) {
  (void)L;
  std::string s;
  ((s += (s.empty() ? "" : ", ") + ConvOf<P>::Name(L)), ...);
  return s;
}

template <class R>
std::string ReturnName(lua_State* L) {
  if constexpr (std::is_void_v<R>) {
    return "void";
  } else {
    return ConvOf<R>::Name(L);
  }
}

// A function pointer or a member function pointer (the receiver is the first
// parameter).
template <class F, class R, class Params>
class Form;
template <class F, class R, class... P>
class Form<F, R, TypeList<P...>> : public Overload {
 public:
  explicit Form(F f) : f_(f) {}
  int Arity() const override { return sizeof...(P); }
  int Match(lua_State* L, int first) const override {
    return MatchAll<P...>(L, first, std::index_sequence_for<P...>{});
  }
  int Call(lua_State* L, int first, int n) const override {
    if (n != static_cast<int>(sizeof...(P))) return kNoMatch;
    return TakeAndInvoke(L, first, std::index_sequence_for<P...>{});
  }
  std::string Signature(lua_State* L, const std::string& name) const override {
    return ReturnName<R>(L) + " " + name + "(" + ParamNames<P...>(L) + ")";
  }

 private:
  template <size_t... I>
  int TakeAndInvoke(lua_State* L, int first, std::index_sequence<I...>) const {
    (void)first;
    std::tuple<ArgOf<P>...> args;
    if (!(std::get<I>(args).Take(L, first + static_cast<int>(I)) && ...)) return kNoMatch;
    if constexpr (std::is_void_v<R>) {
      std::invoke(f_, std::get<I>(args).Get(L, first + static_cast<int>(I))...);
      return 0;
    } else {
      PushReturn<R>(L, std::invoke(f_, std::get<I>(args).Get(L, first + static_cast<int>(I))...));
      return 1;
    }
  }
  F f_;
};

template <class F>
std::unique_ptr<Overload> MakeForm(F f) {
  using Tr = FnTraits<F>;
  return std::make_unique<Form<F, typename Tr::Ret, typename Tr::Params>>(f);
}

// A constructor: builds T from the arguments (through `factory` when given)
// and hands Lua its own object.
template <class T, class F, class... P>
class ConstructorForm : public Overload {
 public:
  explicit ConstructorForm(F factory) : factory_(factory) {}
  int Arity() const override { return sizeof...(P); }
  int Match(lua_State* L, int first) const override {
    return MatchAll<P...>(L, first, std::index_sequence_for<P...>{});
  }
  int Call(lua_State* L, int first, int n) const override {
    if (n != static_cast<int>(sizeof...(P))) return kNoMatch;
    return TakeAndBuild(L, first, std::index_sequence_for<P...>{});
  }
  std::string Signature(lua_State* L, const std::string& name) const override {
    return name + "(" + ParamNames<P...>(L) + ")";
  }

 private:
  template <size_t... I>
  int TakeAndBuild(lua_State* L, int first, std::index_sequence<I...>) const {
    (void)first;
    std::tuple<ArgOf<P>...> args;
    if (!(std::get<I>(args).Take(L, first + static_cast<int>(I)) && ...)) return kNoMatch;
    ClassInfo* cls = RequireClass(L, typeid(T));
    if constexpr (std::is_same_v<F, std::nullptr_t>) {
      if constexpr (std::is_constructible_v<T, P...>) {
        PushValue<T>(L, cls, T(std::get<I>(args).Get(L, first + static_cast<int>(I))...));
      } else {
        PushValue<T>(L, cls, T{std::get<I>(args).Get(L, first + static_cast<int>(I))...});
      }
    } else {
      PushValue<T>(L, cls, factory_(std::get<I>(args).Get(L, first + static_cast<int>(I))...));
    }
    return 1;
  }
  F factory_;
};

struct OverloadSet {
  std::string name;
  int skip = 0;  // leading Lua arguments that are not parameters (the class of a constructor call)
  std::vector<std::unique_ptr<Overload>> forms;

  // Picks and runs a form; on failure pushes the error text and returns -1.
  int Invoke(lua_State* L) const;
};

// Keeps, in the registry of `L`, the error value on top of the stack and
// the position of the Lua code that called the running C function: the
// binding raises its own messages without a position (scripts compare
// them), so the place of the refused call is kept aside for reports.
void NoteRaise(lua_State* L);

// The position ("SOURCE:LINE: ") noted with the binding's last raise when
// the value at `index` is the error value it raised and that names no
// position of its own; empty otherwise.
std::string RaisePosition(lua_State* L, int index);

// The lua_CFunction over `Guarded`, which reports a failure by pushing the
// error text and returning -1: the error is raised here, after Guarded's C++
// frames are gone, since lua_error does not unwind them.
template <int (*Guarded)(lua_State*)>
int RaiseOnFailure(lua_State* L) {
  const int r = Guarded(L);
  if (r >= 0) return r;
  NoteRaise(L);
  return lua_error(L);
}

// The lua_CFunction of an overload set (upvalue 1: the set, as a light userdata).
int DispatchOverloads(lua_State* L);

// Pushes a closure calling `set`.
void PushOverloadSet(lua_State* L, OverloadSet* set);

// Adds `form` to the global function `name`, creating the set on first use.
void AddFunction(lua_State* L, const char* name, std::unique_ptr<Overload> form);

// Registers the free function `f` under `name`; several calls with the same
// name form one overload set.
template <class F>
void Function(lua_State* L, const char* name, F f) {
  if constexpr (std::is_class_v<F>) {
    AddFunction(L, name, MakeForm(+f));  // a lambda without captures
  } else {
    AddFunction(L, name, MakeForm(f));
  }
}

}  // namespace script::bind
