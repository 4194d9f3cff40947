// The binding and objects that die while scripts hold them: handles that
// expire with their object's lifespan, and finalizers that a script calls by
// hand through the debug library.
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

// An object the program destroys while scripts may hold it.
struct Mortal {
  Mortal() { lifespan.Begin(); }
  virtual ~Mortal() = default;
  int32_t Hp() const { return hp; }
  int32_t hp = 3;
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
    Class<Mortal>(L, "Mortal").Property("hp", &Mortal::hp).Method("Hp", &Mortal::Hp);
    Class<MortalChild, Mortal>(L, "MortalChild").Property("speed", &MortalChild::speed);
    Class<Everlasting>(L, "Everlasting").Property("hp", &Everlasting::hp);
    Function(L, "GetMortal", []() -> Mortal* { return mortal.get(); });
    Function(L, "ShareMortal", []() -> std::shared_ptr<Mortal> { return mortal; });
    Function(L, "TakeMortal", [](Mortal* m) { return m == nullptr ? -1 : m->hp; });
    Function(L, "GetEverlasting", []() { return &everlasting; });
    mortal = std::make_shared<MortalChild>();
  }
  void TearDown() override {
    mortal.reset();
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
  static inline Everlasting everlasting;
};

constexpr const char* kCollected =
    "object of class 'MortalChild' expected, got a collected 'MortalChild' object";

// Once the program lets the object go, every handle to it, plain or sharing
// ownership, refuses every use; as an argument it matches no parameter.
TEST_F(BindLifespanTest, HandlesOfAnObjectLetGoRefuseEveryUse) {
  ASSERT_EQ(Run("plain = GetMortal(); shared = ShareMortal()"), "");
  const struct {
    const char* code;  // %h stands for the handle
    const char* live;  // what it gives before the object is let go
    const char* gone;  // and after
  } cases[] = {
      {"return %h.hp", "", kCollected},
      {"%h.hp = 7", "", kCollected},
      {"return %h:Hp()", "", kCollected},
      {"return %h.speed", "", kCollected},
      {"%h.note = 1", "", kCollected},
      {"assert(TakeMortal(%h) >= 3)", "",
       "No matching overload found, candidates:\nint TakeMortal(Mortal*)"},
  };
  for (const bool letGo : {false, true}) {
    if (letGo) mortal->lifespan.End();
    for (const auto& c : cases) {
      for (const char* handle : {"plain", "shared", "GetMortal()", "ShareMortal()"}) {
        std::string code = c.code;
        code.replace(code.find("%h"), 2, handle);
        EXPECT_EQ(Run(code), letGo ? c.gone : c.live) << code;
      }
    }
  }
  EXPECT_EQ(mortal->hp, 7);  // written while it lived, never after
  EXPECT_EQ(Run("assert(TakeMortal(nil) == -1)"), "");
}

// An object destroyed without being let go first expires with its lifespan.
TEST_F(BindLifespanTest, PlainHandlesExpireWhenTheObjectIsDestroyed) {
  ASSERT_EQ(Run("plain = GetMortal(); assert(plain.hp == 3)"), "");
  mortal.reset();
  EXPECT_EQ(Run("return plain.hp"), kCollected);
  EXPECT_EQ(Run("plain:Hp()"), kCollected);
  EXPECT_EQ(Eval("GetMortal()"), "nil");
}

// A handle sharing ownership keeps the object's memory until Lua collects it,
// though nothing reaches the object through it; collected, it lets go of the
// object and of the token.
TEST_F(BindLifespanTest, SharedHandleOfAnObjectLetGoKeepsOnlyItsMemory) {
  ASSERT_EQ(Run("shared = ShareMortal(); plain = GetMortal()"), "");
  const std::weak_ptr<Mortal> object = mortal;
  const std::weak_ptr<script::bind::Lifespan::Token> token = mortal->lifespan.token();
  mortal->lifespan.End();
  mortal.reset();
  EXPECT_FALSE(object.expired());
  EXPECT_EQ(Run("return shared.hp"), kCollected);
  EXPECT_EQ(Run("shared = nil; collectgarbage()"), "");
  EXPECT_TRUE(object.expired());
  EXPECT_FALSE(token.expired());  // the plain handle still holds it
  EXPECT_EQ(Run("return plain.hp"), kCollected);
  EXPECT_EQ(Run("plain = nil; collectgarbage()"), "");
  EXPECT_TRUE(token.expired());
}

// Objects that live as long as the program carry no token; ending a lifespan
// that never began changes nothing.
TEST_F(BindLifespanTest, HandlesOfObjectsWithoutALifespanCarryNoToken) {
  ASSERT_EQ(Run("forever = GetEverlasting(); plain = GetMortal(); shared = ShareMortal()"), "");
  EXPECT_EQ(Handle("forever")->life, nullptr);
  EXPECT_NE(Handle("plain")->life, nullptr);
  EXPECT_NE(Handle("shared")->life, nullptr);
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
