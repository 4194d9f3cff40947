// Lifespans of bound objects that die while scripts may still hold them.
//
// Protocol: an object that the program destroys during play (a scene, a
// player, the snow effect) carries a Lifespan, as its member `lifespan`, that
// has begun (`Begin`). Every plain Lua handle the binding makes for it keeps
// the lifespan's token and checks it on every use. The program ends the
// lifespan when it lets the object go (`End`), drops every link to it and
// makes no new one afterwards. A Lifespan that is destroyed ends itself, so
// an object that was never let go expires when it dies at the latest.
//
// Failure policy: a plain handle whose object's lifespan has ended refuses
// every use with the binding's "collected" error, and as an argument it
// matches no parameter, as a collected object does. A handle that shares
// ownership keeps the object alive until Lua collects it, so it stays usable
// (its fields read and write as before); but no operation that keeps a link
// (a parameter of type Linked, convert.h) takes an object whose lifespan has
// ended, as the argument or as the receiver, so no link outlives it.
//
// Objects that live as long as the program (the pooled actors, Game) carry a
// Lifespan that never begins: it costs one null pointer, and their handles
// carry no token and check nothing.
#pragma once

#include <concepts>
#include <memory>

namespace script::bind {

class Lifespan {
 public:
  // What a handle keeps: whether the object can still be reached.
  struct Token {
    bool alive = true;
  };

  Lifespan() = default;
  ~Lifespan() { End(); }
  Lifespan(const Lifespan&) = delete;
  Lifespan& operator=(const Lifespan&) = delete;

  // From now on the object can die: handles made afterwards carry a token.
  void Begin() {
    if (token_ == nullptr) token_ = std::make_shared<Token>();
  }
  // The object is let go: every handle to it expires. Nothing for a
  // lifespan that never began.
  void End() {
    if (token_ != nullptr) token_->alive = false;
  }
  bool ended() const { return token_ != nullptr && !token_->alive; }
  // Null for a lifespan that never began.
  const std::shared_ptr<Token>& token() const { return token_; }

 private:
  std::shared_ptr<Token> token_;
};

// Types whose objects carry a Lifespan as their member `lifespan`.
template <class T>
concept HasLifespan = requires(const T& t) {
  { t.lifespan.token() } -> std::same_as<const std::shared_ptr<Lifespan::Token>&>;
};

// The token of `obj`'s lifespan; null when it has none or it never began.
template <class T>
const std::shared_ptr<Lifespan::Token>* TokenOf(const T& obj) {
  if constexpr (HasLifespan<T>) {
    const std::shared_ptr<Lifespan::Token>& t = obj.lifespan.token();
    return t != nullptr ? &t : nullptr;
  } else {
    return nullptr;
  }
}

}  // namespace script::bind
