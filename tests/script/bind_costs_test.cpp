// What the binding costs while scripts run: a read of a number property
// allocates nothing, objects that own nothing are freed by the collector
// without a finalizer, and the look-ups it caches (a state's registry, a
// type's class) find each state's own, also after another state closed.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "script/bind/class.h"
#include "script/lua_state_fixture.h"
#include "script/value_classes.h"

namespace {

using script::bind::Class;
using script::bind::Function;

struct Mover {
  virtual ~Mover() = default;
  float x = 1.5f;
  int32_t life = 3;
};
struct Runner : Mover {
  float speed = 2.0f;
};

Runner g_runner;

// Counts the allocator's calls that take new memory (a new block or a
// bigger one), passing every call on to the state's own allocator.
struct CountingAllocator {
  lua_Alloc inner = nullptr;
  void* innerData = nullptr;
  int64_t allocations = 0;

  static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* self = static_cast<CountingAllocator*>(ud);
    if (nsize > osize) ++self->allocations;
    return self->inner(self->innerData, ptr, osize, nsize);
  }
  void Install(lua_State* L) {
    inner = lua_getallocf(L, &innerData);
    lua_setallocf(L, &Alloc, this);
  }
  void Remove(lua_State* L) const { lua_setallocf(L, inner, innerData); }
};

class BindCostsTest : public LuaStateFixture {
 protected:
  void SetUp() override {
    LuaStateFixture::SetUp();
    bind_test::RegisterValueClasses(L);
    Class<Mover>(L, "Mover").Property("x", &Mover::x).Property("life", &Mover::life);
    Class<Runner, Mover>(L, "Runner").Property("speed", &Runner::speed);
    Function(L, "GetRunner", []() -> Mover* { return &g_runner; });
  }
};

// Reads of float and integer properties, declared by the object's class or
// by its base, and reads of the fields of a value object.
TEST_F(BindCostsTest, NumberPropertyReadsAllocateNothing) {
  ASSERT_EQ(Run(R"(
    local r = GetRunner()
    local c = Color(0.25, 0.5, 0.75)
    function ReadNumbers(n)
      local s = 0
      for i = 1, n do s = s + r.x + r.life + r.speed + c.r + c.a end
      return s
    end
    ReadNumbers(10)
  )"),
            "");
  lua_getglobal(L, "ReadNumbers");
  lua_pushnumber(L, 1000);
  CountingAllocator counter;
  counter.Install(L);
  const int status = lua_pcall(L, 1, 1, 0);
  counter.Remove(L);
  ASSERT_EQ(status, 0) << lua_tostring(L, -1);
  EXPECT_EQ(lua_tonumber(L, -1), 7750.0);
  lua_pop(L, 1);
  EXPECT_EQ(counter.allocations, 0);
}

// A copy of a trivially destructible value and a plain reference own
// nothing: their metatable holds no __gc of its own, so the collector runs
// no finalizer for them. A copy that needs destroying (a text field) has
// one. Read through the debug library, __gc is the class's for both.
TEST_F(BindCostsTest, OnlyObjectsThatOwnSomethingHaveAFinalizer) {
  struct Case {
    const char* object;
    const char* rawGc;  // type(rawget(metatable, "__gc"))
  };
  const Case cases[] = {
      {"Color(1, 0, 0)", "nil"},
      {"Point(1, 2)", "nil"},
      {"GetRunner()", "nil"},
      {"Note('n')", "function"},
  };
  for (const Case& c : cases) {
    const std::string mt = std::string("debug.getmetatable(") + c.object + ")";
    EXPECT_EQ(Eval("type(rawget(" + mt + ", '__gc'))"), c.rawGc) << c.object;
    EXPECT_EQ(Eval("type(" + mt + ".__gc)"), "function") << c.object;
  }
  EXPECT_EQ(Eval("debug.getmetatable(Color(1, 0, 0)).__gc == "
                 "debug.getmetatable(Color(1, 0, 0, 1)).__gc"),
            "true");
  // Without finalizers, one full collection frees a heap of dropped values.
  ASSERT_EQ(Run("collectgarbage('collect')"), "");
  const int before = lua_gc(L, LUA_GCCOUNT, 0);
  ASSERT_EQ(Run("local t = {} for i = 1, 20000 do t[i] = Color(i, 0, 0) end t = nil "
                "collectgarbage('collect')"),
            "");
  EXPECT_LE(lua_gc(L, LUA_GCCOUNT, 0), before + 16);  // KB
}

// Properties found once are kept by the address of their name; a member
// added to the class afterwards, under a name already read or written,
// replaces what the object answers at once. Keys that are no member names
// (names stored on the object, a number) still find what they did.
TEST_F(BindCostsTest, KeptPropertiesFollowMembersAddedLater) {
  struct Widget {
    float x = 1.5f;
    int32_t life = 3;
  };
  static Widget widget;
  widget = Widget{};
  auto cls = Class<Widget>(L, "Widget").Property("x", &Widget::x);
  Function(L, "GetWidget", []() -> Widget* { return &widget; });
  ASSERT_EQ(Run("w = GetWidget() w.x = w.x + 1 w.note = 'kept' w[1] = 'one'"), "");
  ASSERT_EQ(Eval("w.x"), "2.5");

  struct Step {
    void (*change)(Class<Widget>&);
    const char* expr;
    const char* expected;
  };
  const Step steps[] = {
      {[](Class<Widget>& c) { c.Property("x", &Widget::life); }, "w.x", "3"},
      {nullptr, "(function() w.x = 7 return w.x end)()", "7"},
      {[](Class<Widget>& c) { c.ReadOnly("x", &Widget::life); }, "pcall(function() w.x = 1 end)",
       "false"},
      {nullptr, "select(2, pcall(function() w.x = 1 end))", "property 'x' is read only"},
      {[](Class<Widget>& c) { c.Method("x", [](Widget& w) { return w.life * 2; }); }, "w:x()",
       "14"},
      {nullptr, "w.note .. w[1]", "keptone"},
  };
  for (const Step& step : steps) {
    if (step.change != nullptr) step.change(cls);
    EXPECT_EQ(Eval(step.expr), step.expected) << step.expr;
  }
}

// Hands out memory from one block front to back and frees nothing until it
// starts over, so that states made the same way after it starts over put
// their objects at the same addresses.
class ArenaAllocator {
 public:
  explicit ArenaAllocator(size_t size) : block_(new std::max_align_t[size / kAlign]), size_(size) {}
  void StartOver() { used_ = 0; }
  static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* self = static_cast<ArenaAllocator*>(ud);
    if (nsize == 0) return nullptr;
    const size_t rounded = (nsize + kAlign - 1) / kAlign * kAlign;
    if (self->used_ + rounded > self->size_) return nullptr;
    void* p = reinterpret_cast<char*>(self->block_.get()) + self->used_;
    self->used_ += rounded;
    if (ptr != nullptr) std::memcpy(p, ptr, osize < nsize ? osize : nsize);
    return p;
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);
  std::unique_ptr<std::max_align_t[]> block_;
  size_t size_;
  size_t used_ = 0;
};

// States made and closed one after another, as the tests make them, each
// with its tables at the addresses of the one before: each finds its own
// registry and classes.
TEST(BindRegistryTest, EachStateFindsItsOwnClassesAfterAnotherClosed) {
  ArenaAllocator arena(8 << 20);
  for (int32_t round = 0; round < 4; ++round) {
    arena.StartOver();
    lua_State* L = lua_newstate(&ArenaAllocator::Alloc, &arena);
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // The class and its property differ from round to round.
    const std::string name = "Mover" + std::to_string(round % 2);
    const char* member = round % 2 == 0 ? "x" : "life";
    if (round % 2 == 0) {
      Class<Mover>(L, name.c_str()).Property(member, &Mover::x);
    } else {
      Class<Mover>(L, name.c_str()).Property(member, &Mover::life);
    }
    Function(L, "GetMover", []() -> Mover* { return &g_runner; });
    const std::string code = std::string("local m = GetMover() assert(getmetatable(m) == '") +
                             name + "') return m." + member;
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << round << ": " << lua_tostring(L, -1);
    EXPECT_EQ(lua_tonumber(L, -1), round % 2 == 0 ? 1.5 : 3.0) << round;
    lua_close(L);
  }
}

}  // namespace
