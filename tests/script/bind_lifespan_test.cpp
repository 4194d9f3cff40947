// The binding and objects that die while scripts hold them: plain handles
// that expire with their object's lifespan, shared handles that keep their
// object usable but never linked, and finalizers that a script calls by hand
// through the debug library.
#include <cstdint>
#include <memory>
#include <string>

#include "script/bind/class.h"
#include "script/bind/lifespan.h"
#include "script/lua_state_fixture.h"
#include "script/value_classes.h"

namespace {

using script::bind::Class;
using script::bind::Function;
using script::bind::Linked;

// An object the program destroys while scripts may hold it; `partner` is a
// link that scripts make.
struct Mortal {
  Mortal() { lifespan.Begin(); }
  virtual ~Mortal() = default;
  int32_t Hp() const { return hp; }
  int32_t hp = 3;
  Mortal* partner = nullptr;
  script::bind::Lifespan lifespan;
};
struct MortalChild : Mortal {
  float speed = 2.0f;
};

// One that lives as long as the program: its lifespan never begins.
struct Everlasting {
  int32_t hp = 5;
  script::bind::Lifespan lifespan;
};

class BindLifespanTest : public LuaStateFixture {
 protected:
  void SetUp() override {
    LuaStateFixture::SetUp();
    bind_test::RegisterValueClasses(L);
    Class<Mortal>(L, "Mortal")
        .Property("hp", &Mortal::hp)
        .Property(
            "partner", [](Mortal& m) { return m.partner; },
            [](Linked<Mortal&> m, Linked<Mortal*> p) { m.get().partner = p.get(); })
        .Method("Hp", &Mortal::Hp)
        .Method("Pair", [](Linked<Mortal&> m, Linked<Mortal*> p) { m.get().partner = p.get(); });
    Class<MortalChild, Mortal>(L, "MortalChild").Property("speed", &MortalChild::speed);
    Class<Everlasting>(L, "Everlasting").Property("hp", &Everlasting::hp);
    Function(L, "GetMortal", []() -> Mortal* { return mortal.get(); });
    Function(L, "ShareMortal", []() -> std::shared_ptr<Mortal> { return mortal; });
    Function(L, "TakeMortal", [](Mortal* m) { return m == nullptr ? -1 : m->hp; });
    Function(L, "KeepMortal", [](Linked<Mortal*> m) { kept = m.get(); });
    Function(L, "GetEverlasting", []() { return &everlasting; });
    mortal = std::make_shared<MortalChild>();
    other = std::make_shared<Mortal>();
    Function(L, "GetOther", []() -> Mortal* { return other.get(); });
  }
  void TearDown() override {
    mortal.reset();
    other.reset();
    kept = nullptr;
    LuaStateFixture::TearDown();
  }

  // The header of the handle in the global `name`.
  const script::bind::Object* Handle(const char* name) {
    lua_getglobal(L, name);
    const script::bind::Object* o = script::bind::ToObject(L, -1);
    lua_pop(L, 1);
    return o;
  }

  static inline std::shared_ptr<Mortal> mortal;
  static inline std::shared_ptr<Mortal> other;  // lives on
  static inline Mortal* kept = nullptr;
  static inline Everlasting everlasting;
};

constexpr const char* kCollected =
    "object of class 'MortalChild' expected, got a collected 'MortalChild' object";

// Once the program lets the object go, every plain handle to it refuses
// every use, and as an argument matches no parameter. A handle that shares
// ownership still reads, writes and calls it; but nothing links it, as the
// argument or as the receiver.
TEST_F(BindLifespanTest, LetGoPlainHandlesRefuseEveryUseSharedOnesEveryLink) {
  ASSERT_EQ(Run("plain = GetMortal(); shared = ShareMortal()"), "");
  constexpr const char* kNoTake =
      "No matching overload found, candidates:\nint TakeMortal(Mortal*)";
  constexpr const char* kNoKeep =
      "No matching overload found, candidates:\nvoid KeepMortal(Mortal*)";
  constexpr const char* kNoPair =
      "No matching overload found, candidates:\nvoid Pair(Mortal, Mortal*)";
  constexpr const char* kNoPartner =
      "No matching overload found, candidates:\nvoid partner(Mortal&, Mortal*)";
  const struct {
    const char* code;    // %h stands for the handle
    const char* plain;   // what a plain handle gives once the object is let go
    const char* shared;  // and one that shares it
  } cases[] = {
      {"assert(%h.hp == 3)", kCollected, ""},
      {"%h.hp = 4; %h.hp = 3", kCollected, ""},
      {"assert(%h:Hp() == 3)", kCollected, ""},
      {"assert(%h.speed == 2)", kCollected, ""},
      {"%h.note = 1", kCollected, ""},
      {"assert(TakeMortal(%h) == 3)", kNoTake, ""},
      {"KeepMortal(%h)", kNoKeep, kNoKeep},
      {"GetOther().partner = %h", kNoPartner, kNoPartner},
      {"GetOther():Pair(%h)", kNoPair, kNoPair},
      {"%h.partner = GetOther()", kCollected, kNoPartner},
      {"%h:Pair(GetOther())", kCollected, kNoPair},
  };
  for (const bool letGo : {false, true}) {
    if (letGo) mortal->lifespan.End();
    for (const auto& c : cases) {
      for (const char* handle : {"plain", "shared", "GetMortal()", "ShareMortal()"}) {
        std::string code = c.code;
        for (size_t at; (at = code.find("%h")) != std::string::npos;) code.replace(at, 2, handle);
        const bool isShared = std::string(handle).find("hare") != std::string::npos;
        EXPECT_EQ(Run(code), !letGo ? "" : isShared ? c.shared : c.plain) << code;
      }
    }
    if (!letGo) {
      // The links made while it lived; the program drops them when it lets
      // the object go.
      EXPECT_EQ(kept, mortal.get());
      EXPECT_EQ(other->partner, mortal.get());
      EXPECT_EQ(mortal->partner, other.get());
      kept = other->partner = mortal->partner = nullptr;
    }
  }
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(other->partner, nullptr);
  EXPECT_EQ(mortal->partner, nullptr);
  EXPECT_EQ(Run("assert(TakeMortal(nil) == -1); KeepMortal(nil); GetOther().partner = nil"), "");
}

// An object destroyed without being let go first expires with its lifespan.
TEST_F(BindLifespanTest, PlainHandlesExpireWhenTheObjectIsDestroyed) {
  ASSERT_EQ(Run("plain = GetMortal(); assert(plain.hp == 3)"), "");
  mortal.reset();
  EXPECT_EQ(Run("return plain.hp"), kCollected);
  EXPECT_EQ(Run("plain:Hp()"), kCollected);
  EXPECT_EQ(Eval("GetMortal()"), "nil");
}

// A handle sharing ownership keeps the object alive, and usable, until Lua
// collects it; collected, it lets go of the object. A plain handle keeps only
// the token.
TEST_F(BindLifespanTest, SharedHandleOfAnObjectLetGoKeepsItUntilCollected) {
  ASSERT_EQ(Run("shared = ShareMortal(); plain = GetMortal()"), "");
  const std::weak_ptr<Mortal> object = mortal;
  const std::weak_ptr<script::bind::Lifespan::Token> token = mortal->lifespan.token();
  mortal->lifespan.End();
  mortal.reset();
  EXPECT_FALSE(object.expired());
  EXPECT_EQ(Eval("shared.hp"), "3");
  EXPECT_EQ(Run("shared = nil; collectgarbage()"), "");
  EXPECT_TRUE(object.expired());
  EXPECT_FALSE(token.expired());  // the plain handle still holds it
  EXPECT_EQ(Run("return plain.hp"), kCollected);
  EXPECT_EQ(Run("plain = nil; collectgarbage()"), "");
  EXPECT_TRUE(token.expired());
}

// Objects that live as long as the program carry no token, nor do handles
// that share ownership; ending a lifespan that never began changes nothing.
TEST_F(BindLifespanTest, HandlesOfObjectsWithoutALifespanCarryNoToken) {
  ASSERT_EQ(Run("forever = GetEverlasting(); plain = GetMortal(); shared = ShareMortal()"), "");
  EXPECT_EQ(Handle("forever")->life, nullptr);
  EXPECT_NE(Handle("plain")->life, nullptr);
  EXPECT_EQ(Handle("shared")->life, nullptr);
  everlasting.lifespan.End();
  EXPECT_FALSE(everlasting.lifespan.ended());
  EXPECT_EQ(Eval("forever.hp"), "5");
}

// Every finalizer a script reaches through the debug library (the registry,
// its tables, the objects kept there) can be called by hand, twice: the
// binding's functions and classes go on working, and an object finalized so
// refuses use with the "collected" error.
TEST_F(BindLifespanTest, FinalizersCalledByHandLeaveTheBindingWhole) {
  ASSERT_EQ(Run(R"(
    kept = {Color(1, 0, 0), ShareMortal(), GetMortal(), GetEverlasting()}
    debug.getregistry().kept = kept
    local finalized = 0
    local function finalize(v)
      local mt = debug.getmetatable(v)
      if type(v) == "userdata" and type(mt) == "table" and mt.__gc then
        pcall(mt.__gc, v)
        pcall(mt.__gc, v)
        finalized = finalized + 1
      end
    end
    for _, v in pairs(debug.getregistry()) do
      finalize(v)
      if type(v) == "table" then
        for _, w in pairs(v) do finalize(w) end
      end
    end
    assert(finalized >= 4, finalized)
  )"),
            "");
  EXPECT_EQ(Eval("Color(1, 0, 0).r + Point(2, 3).y"), "4");
  EXPECT_EQ(Eval("GetMortal():Hp() + ShareMortal().speed + GetEverlasting().hp"), "10");
  EXPECT_EQ(Eval("TakeMortal(GetMortal())"), "3");
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"return kept[1].r", "object of class 'Color' expected, got a collected 'Color' object"},
      {"return kept[2].hp", kCollected},
      {"return kept[3]:Hp()", kCollected},
      {"return kept[4].hp",
       "object of class 'Everlasting' expected, got a collected 'Everlasting' object"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.code), c.message) << c.code;
  EXPECT_EQ(Run("debug.getregistry().kept = nil; kept = nil; collectgarbage()"), "");
  EXPECT_EQ(mortal.use_count(), 1);  // the finalized share was given back once
}

}  // namespace
