// The binding layer: conversions, overload choice, errors, ownership and the
// safety of C++ objects when a call fails.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "script/bind/class.h"
#include "script/lua_state_fixture.h"
#include "script/value_classes.h"
#include "selene/Selene.h"

namespace {

using script::bind::Class;
using script::bind::Function;
using script::bind::LuaRef;
using namespace bind_test;

enum class Kind : int32_t { kA = 0 };

struct Base {
  virtual ~Base() = default;
  int32_t hp = 10;
  int32_t Tag() const { return 1; }
};
struct Derived : Base {
  float speed = 1.5f;
  int32_t Extra() { return 7; }
};
struct NotBound : Derived {};

struct Holder {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  int64_t big = 5;
  int32_t ratio = 1;
};

// Counts live instances; a failing call must not leave any behind.
struct Tracked {
  static int live;
  Tracked() { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

// Counts live instances, copies included.
struct Counted {
  static inline int32_t live = 0;
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};

// An engine sound recording its calls; the tests bind its interface themselves.
struct FakeSound : Selene::IStaticSound {
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 0; }
  void Play(int32_t layer, bool loop) override {
    ++plays;
    lastLayer = layer;
    lastLoop = loop;
  }
  void Stop(int32_t) override {}
  void Pause(int32_t) override {}
  bool IsPause(int32_t) override { return false; }
  bool IsPlay(int32_t) override { return plays > 0; }
  void SetVolume(int32_t, float v) override { volume = v; }
  int plays = 0;
  int32_t lastLayer = -2;
  bool lastLoop = true;
  float volume = 0.0f;
};
FakeSound g_sound;

Base g_base;
Derived g_derived;
NotBound g_notBound;
Holder g_holder;

class BindTest : public LuaStateFixture {
 protected:
  void SetUp() override {
    LuaStateFixture::SetUp();
    RegisterValueClasses(L);
    Class<Selene::IStaticSound>(L, "IStaticSound")
        .Method("Play", &Selene::IStaticSound::Play)
        .Method("IsPlay", &Selene::IStaticSound::IsPlay)
        .Method("SetVolume", &Selene::IStaticSound::SetVolume);
    Class<Base>(L, "Base")
        .ReadOnly("tag", &Base::Tag)
        .Property("hp", &Base::hp)
        .Method("Tag", &Base::Tag);
    Class<Derived, Base>(L, "Derived")
        .Property("speed", &Derived::speed)
        .Method("Extra", &Derived::Extra);
    Class<Holder>(L, "Holder")
        .Constructor<>()
        .Property(
            "color", [](const Holder& h) { return h.color; },
            [](Holder& h, const Color& c) { h.color = c; })
        .Property("big", &Holder::big)
        .Property(
            "ratio", [](const Holder& h) { return h.ratio; },
            [](Holder& h, int32_t v) { h.ratio = v < 64 ? v : 64; });

    Function(L, "TakeInt", [](int32_t v) { return v; });
    Function(L, "TakeEnum", [](Kind v) { return static_cast<int32_t>(v); });
    Function(L, "TakeBool", [](bool v) { return v; });
    Function(L, "TakeText", [](const char* v) { return std::string("[") + v + "]"; });
    Function(L, "TakeString", [](std::string v) { return v; });
    Function(L, "TakeByte", [](uint8_t v) { return static_cast<int32_t>(v); });
    Function(L, "TakeFloat", [](float v) { return static_cast<double>(v) == 0.1 ? 0 : 1; });
    Function(L, "TakePtr",
             [](Base* b) { return b == nullptr ? std::string("null") : std::string("object"); });

    Function(L, "Get", [](int32_t which) -> Base* {
      return which == 0 ? &g_base : which == 1 ? static_cast<Base*>(&g_derived) : &g_notBound;
    });
    Function(L, "GetSound", []() -> Selene::IStaticSound* { return &g_sound; });
    Function(L, "GetHolder", []() { return &g_holder; });
    Function(L, "GetShared", []() { return shared; });

    Function(L, "Pick", [](int32_t) { return std::string("int"); });
    Function(L, "Pick", [](const char*) { return std::string("text"); });
    Function(L, "Pick", [](int32_t, int32_t) { return std::string("two"); });
    Function(L, "Pick", [](Base&) { return std::string("base"); });
    Function(L, "Pick", [](Derived&) { return std::string("derived"); });
    Function(L, "Amb", [](int32_t) {});
    Function(L, "Amb", [](float) {});

    Function(L, "Throws", []() -> int32_t { throw std::runtime_error("boom"); });
    Function(L, "Wide", []() -> int64_t { return 1; });
    // Holds C++ objects with destructors while the call fails.
    Function(L, "CallBack", [](LuaRef f, std::string text) {
      Tracked t;
      std::string big(200, 'x');
      script::bind::Call(f, text);
    });
    Function(L, "ThrowHolding", [](std::string text) {
      Tracked t;
      std::string big(200, 'y');
      throw std::runtime_error(text + big.substr(0, 1));
    });
  }

  static inline std::shared_ptr<Base> shared = std::make_shared<Derived>();
};

TEST_F(BindTest, ParameterConversions) {
  struct Case {
    const char* expr;
    const char* result;  // a prefix for errors
  };
  const Case cases[] = {
      // Integers: numbers only, rounded to nearest-even into 32 bits.
      {"TakeInt(2.5)", "2"},
      {"TakeInt(3.5)", "4"},
      {"TakeInt(-2.5)", "-2"},
      {"TakeInt(0.5)", "0"},
      {"TakeInt(2.7)", "3"},
      {"TakeInt(-7)", "-7"},
      {"TakeInt(0/0)", "-2147483648"},
      {"TakeInt(math.huge)", "-2147483648"},
      {"TakeInt(3e9)", "-2147483648"},
      {"TakeInt(2147483647)", "2147483647"},
      {"TakeInt('5')", "error: No matching overload found, candidates:\nint TakeInt(int)"},
      {"TakeInt(true)", "error: No matching overload found"},
      {"TakeInt()", "error: No matching overload found"},
      {"TakeInt(1, 2)", "error: No matching overload found"},
      // Enumerations: numbers or numeric strings, truncated.
      {"TakeEnum('5')", "5"},
      {"TakeEnum(2.7)", "2"},
      {"TakeEnum(-2.7)", "-2"},
      {"TakeEnum(' 3 ')", "3"},
      {"TakeEnum('x')", "error: No matching overload found"},
      {"TakeEnum(true)", "error: No matching overload found"},
      // Booleans only.
      {"TakeBool(true)", "true"},
      {"TakeBool(false)", "false"},
      {"TakeBool(0)", "error: No matching overload found"},
      {"TakeBool(1)", "error: No matching overload found"},
      {"TakeBool(nil)", "error: No matching overload found"},
      // Constant text: string or nil (empty).
      {"TakeText('ab')", "[ab]"},
      {"TakeText(nil)", "[]"},
      {"TakeText(5)", "error: No matching overload found"},
      // Text object: strings only.
      {"TakeString('ab')", "ab"},
      {"TakeString(nil)", "error: No matching overload found"},
      {"TakeString(5)", "error: No matching overload found"},
      // 8 bits: the low byte of the integer.
      {"TakeByte(255)", "255"},
      {"TakeByte(256)", "0"},
      {"TakeByte(257)", "1"},
      {"TakeByte(-1)", "255"},
      {"TakeByte('1')", "error: No matching overload found"},
      // Float: narrowed.
      {"TakeFloat(0.1)", "1"},
      {"TakeFloat('0.1')", "error: No matching overload found"},
      // Pointers take nil.
      {"TakePtr(nil)", "null"},
      {"TakePtr(Get(1))", "object"},
      {"TakePtr(5)", "error: No matching overload found"},
  };
  for (const Case& c : cases) {
    const std::string got = Eval(c.expr);
    EXPECT_EQ(got.substr(0, std::string(c.result).size()), c.result) << c.expr << " gave " << got;
  }
}

TEST_F(BindTest, NumberToIntRoundsToNearestEven) {
  struct Case {
    double in;
    int32_t out;
  };
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {0.5, 0},
                        {2.7, 3},
                        {-2.7, -3},
                        {1.5, 2},
                        {-0.5, 0},
                        {2147483647.4, 2147483647},
                        {2147483647.6, INT32_MIN},
                        {-2147483648.4, INT32_MIN},
                        {-2147483648.6, INT32_MIN},
                        {1e300, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(script::NumberToInt(c.in), c.out) << c.in;
  EXPECT_EQ(script::TruncateToInt(2.7), 2);
  EXPECT_EQ(script::TruncateToInt(-2.7), -2);
}

TEST_F(BindTest, OverloadChoiceByCountAndType) {
  EXPECT_EQ(Eval("Pick(1)"), "int");
  EXPECT_EQ(Eval("Pick('a')"), "text");
  EXPECT_EQ(Eval("Pick(nil)"), "text");
  EXPECT_EQ(Eval("Pick(1, 2)"), "two");
  EXPECT_EQ(Eval("Pick(Get(0))"), "base");
  EXPECT_EQ(Eval("Pick(Get(1))"), "derived");  // the nearer class wins
  const std::string none = Eval("Pick(true)");
  EXPECT_EQ(none.rfind("error: No matching overload found, candidates:\n", 0), 0u) << none;
  EXPECT_NE(none.find("std::string Pick(int, int)"), std::string::npos) << none;
  EXPECT_EQ(Eval("Amb(1)").rfind("error: Ambiguous, candidates:\n", 0), 0u);
}

TEST_F(BindTest, MethodsPropertiesAndInheritance) {
  EXPECT_EQ(Eval("Get(1):Extra()"), "7");
  EXPECT_EQ(Eval("Get(1):Tag()"), "1");  // inherited method
  EXPECT_EQ(Eval("Get(1).hp"), "10");    // inherited property
  EXPECT_EQ(Run("local d = Get(1); d.hp = 12.5; d.speed = 3"), "");
  EXPECT_EQ(g_derived.hp, 12);
  EXPECT_FLOAT_EQ(g_derived.speed, 3.0f);
  g_derived.hp = 10;
  g_derived.speed = 1.5f;
  // The receiver is the first argument.
  EXPECT_EQ(Eval("Get(1).Extra()").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("Get(0).Extra"), "nil");
}

TEST_F(BindTest, MostDerivedBoundClassIsUsed) {
  EXPECT_EQ(Eval("Get(1).speed"), "1.5");  // handed over as Base*, seen as Derived
  EXPECT_EQ(Eval("Get(2).speed"), "nil");  // NotBound is seen as the pointer's class
  EXPECT_EQ(Eval("Get(2).hp"), "10");
  EXPECT_EQ(Eval("GetShared().speed"), "1.5");
}

TEST_F(BindTest, ReadOnlyPropertyAndSetterMismatch) {
  EXPECT_EQ(Run("Get(0).tag = 3"), "property 'tag' is read only");
  EXPECT_EQ(Run("Get(0).hp = '3'").rfind("No matching overload found, candidates:\n", 0), 0u);
  EXPECT_EQ(Run("GetHolder().ratio = 100"), "");
  EXPECT_EQ(g_holder.ratio, 64);
}

TEST_F(BindTest, ClassValuedPropertyReadsACopy) {
  EXPECT_EQ(Run("local c = GetHolder().color; c.r = 0"), "");
  EXPECT_FLOAT_EQ(g_holder.color.r, 1.0f);
  EXPECT_EQ(Run("local h = GetHolder(); local c = h.color; c.g = 0.5; h.color = c"), "");
  EXPECT_FLOAT_EQ(g_holder.color.g, 0.5f);
  g_holder.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Constructed objects belong to Lua.
  EXPECT_EQ(Eval("Holder().ratio"), "1");
}

TEST_F(BindTest, NamesStoredOnTheLuaObjectAlone) {
  EXPECT_EQ(Run("local a = Get(0); a.mark = 5; assert(a.mark == 5);"
                "local b = Get(0); assert(b.mark == nil); assert(a ~= b)"),
            "");
  // Stored names shadow methods on that object only.
  EXPECT_EQ(Run("local a = Get(1); a.Extra = 3; assert(a.Extra == 3); assert(Get(1):Extra() == 7)"),
            "");
  // Names count however the object's table was given to it.
  EXPECT_EQ(Run("local a = Get(1); debug.setfenv(a, {Extra = 4}); assert(a.Extra == 4)"), "");
}

// Values that are no object of the parameter's class match no form, whether
// the set has one form or several.
TEST_F(BindTest, ObjectParametersTakeOnlyObjectsOfTheirClass) {
  Function(L, "TakeDerived", [](Derived& d) { return d.Extra(); });
  // A light userdata that starts like an object: only its missing length tells.
  static script::bind::Object lookalike{script::bind::kObjectMagic, &g_derived, nullptr, nullptr,
                                        nullptr};
  lua_pushlightuserdata(L, &lookalike);
  lua_setglobal(L, "light");
  for (const char* fn : {"TakeDerived", "TakePtr", "Pick"}) {
    for (const char* arg : {"light", "newproxy()", "GetHolder()", "{}", "0/0"}) {
      if (std::string(fn) == "Pick" && std::string(arg) == "0/0") continue;  // an int
      const std::string call = std::string(fn) + "(" + arg + ")";
      const std::string got = Eval(call);
      EXPECT_EQ(got.rfind("error: No matching overload found, candidates:\n", 0), 0u)
          << call << " gave " << got;
    }
  }
  EXPECT_EQ(Eval("TakeDerived(Get(1))"), "7");
  EXPECT_EQ(Eval("TakeDerived(Get(0))").rfind("error: No matching overload found", 0), 0u);
  // A method's receiver is checked as any object parameter is.
  EXPECT_EQ(Eval("Get(1).Extra(Get(0))").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("Get(1).Extra(GetHolder())").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("Get(1).Tag(GetHolder())").rfind("error: No matching overload found", 0), 0u);
  EXPECT_EQ(Eval("Get(0).Tag(Get(1))"), "1");
}

TEST_F(BindTest, SharedPointerSharesOwnership) {
  const long before = shared.use_count();
  EXPECT_EQ(Run("held = GetShared()"), "");
  EXPECT_EQ(shared.use_count(), before + 1);
  EXPECT_EQ(Run("held = nil; collectgarbage()"), "");
  EXPECT_EQ(shared.use_count(), before);
}

TEST_F(BindTest, FailuresInsideOperationsBecomeScriptErrors) {
  EXPECT_EQ(Run("Throws()"), "std::exception: 'boom'");
  EXPECT_EQ(Run("Wide()"), "std::exception: 'Trying to use unregistered class'");
  EXPECT_EQ(Run("local x = GetHolder().big"), "std::exception: 'Trying to use unregistered class'");
  EXPECT_EQ(Run("GetHolder().big = 1").rfind("No matching overload found", 0), 0u);
  EXPECT_EQ(Run("NoClass = Base(); "), "No matching overload found, candidates:\n");
}

TEST_F(BindTest, FailingCallsDestroyTheirCppObjects) {
  // A nested call into Lua fails: the report comes back as the caller's error.
  testing::internal::CaptureStdout();
  const std::string nested =
      Run("CallBack(function(s) error('inner ' .. s, 0) end, string.rep('z', 100))");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nested.rfind("ERROR: inner zzz", 0), 0u) << nested;
  EXPECT_NE(out.find("ERROR: inner zzz"), std::string::npos);
  EXPECT_EQ(Tracked::live, 0);
  // An exception thrown with objects on the stack.
  EXPECT_EQ(Run("ThrowHolding(string.rep('q', 100))"),
            "std::exception: '" + std::string(100, 'q') + "y'");
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(BindTest, EngineInterfaceMethods) {
  g_sound = FakeSound();  // the sound outlives each test: start it unplayed
  EXPECT_EQ(Run("GetSound():Play(0, 1)").rfind("No matching overload found", 0), 0u);
  EXPECT_EQ(g_sound.plays, 0);
  EXPECT_EQ(
      Run("local s = GetSound(); s:Play(0, false); s:SetVolume(0, 0.25); assert(s:IsPlay(0))"), "");
  EXPECT_EQ(g_sound.plays, 1);
  EXPECT_EQ(g_sound.lastLayer, 0);
  EXPECT_FALSE(g_sound.lastLoop);
  EXPECT_EQ(g_sound.volume, 0.25f);
  // A name stored on one hand-over is gone on the next.
  EXPECT_EQ(Run("GetSound().note = 1; assert(GetSound().note == nil)"), "");
}

// Scripts cannot reach the class metatables; their metamethods, reached all
// the same through the debug library, take only live objects of their class.
TEST_F(BindTest, ClassMetatablesAreHiddenAndTheirMetamethodsCheckTheirObject) {
  Class<Counted>(L, "Counted").Constructor<>();
  Function(L, "CountedLive", [] { return Counted::live; });
  Function(L, "TakeCounted", [](const Counted&) {});
  EXPECT_EQ(Eval("getmetatable(Color(1, 1, 1))"), "Color");
  EXPECT_EQ(Eval("getmetatable(Get(0))"), "Base");
  struct Case {
    const char* code;  // "%mt" stands for the function reading the metatable
    const char* message;
  };
  const Case cases[] = {
      {"%mt(Color(1, 1, 1)).__index({}, 'r')",
       "object of class 'Color' expected, got a table value"},
      {"%mt(Color(1, 1, 1)).__index(nil, 'r')",
       "object of class 'Color' expected, got a nil value"},
      {"%mt(Point()).__index(Color(1, 1, 1), 'x')",
       "object of class 'Point' expected, got a 'Color' object"},
      {"%mt(Color(1, 1, 1)).__newindex(Point(), 'r', 1)",
       "object of class 'Color' expected, got a 'Point' object"},
      {"%mt(Color(1, 1, 1)).__gc({})", "object of class 'Color' expected, got a table value"},
      {"%mt(Get(1)).__index(Get(0), 'speed')",
       "object of class 'Derived' expected, got a 'Base' object"},
      {"local n = Note('n'); %mt(n).__gc(n); local t = n.text",
       "object of class 'Note' expected, got a collected 'Note' object"},
      {"local h = Holder(); %mt(h).__gc(h); h.ratio = 2",
       "object of class 'Holder' expected, got a collected 'Holder' object"},
      {"local h = Holder(); %mt(h).__gc(h); h:Tag()",
       "object of class 'Holder' expected, got a collected 'Holder' object"},
  };
  for (const Case& c : cases) {
    for (const std::string reader : {"getmetatable", "debug.getmetatable"}) {
      std::string code = c.code;
      code.replace(code.find("%mt"), 3, reader);
      const std::string got = Run(code);
      if (reader == "getmetatable") {
        EXPECT_NE(got, "") << code;  // the class name has no metamethods
      } else {
        EXPECT_EQ(got, c.message) << code;
      }
    }
  }
  // A derived object is an object of its base class.
  EXPECT_EQ(Eval("debug.getmetatable(Get(0)).__index(Get(1), 'hp')"), "10");
  // __gc by hand frees once; the collector's own call and a second one by
  // hand free nothing more, and a collected object matches no parameter.
  EXPECT_EQ(Run("local c = Counted(); assert(CountedLive() == 1)\n"
                "local gc = debug.getmetatable(c).__gc\n"
                "gc(c); assert(CountedLive() == 0); gc(c); held = c"),
            "");
  EXPECT_EQ(Run("TakeCounted(held)").rfind("No matching overload found", 0), 0u);
  EXPECT_EQ(Run("held = nil; collectgarbage()"), "");
  EXPECT_EQ(Counted::live, 0);
  // The state goes on.
  EXPECT_EQ(Eval("Color(1, 0, 0).r + Point().x"), "1");
  EXPECT_EQ(Eval("Get(1).speed"), "1.5");
}

}  // namespace
