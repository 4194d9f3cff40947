// The metalua runtime modules as the scripts use them.
#include "script/lua_state_fixture.h"
#include "script/runtime_modules.h"

namespace {

// Adds nothing to the fixture, whose state already has the standard libraries and the runtime
// modules loaded and its stack emptied.
class MetaluaTest : public LuaStateFixture {};

// Eval wraps each expression in tostring, which looks only at its first argument, so a failing
// pcall reads "false". Cases that check an error message take it as a value with select(2,
// pcall(...)).
TEST_F(MetaluaTest, Behaviours) {
  struct Case {
    const char* expr;
    const char* result;
  };
  // Worked cases: ',,a' splits into an empty field and "a", giving "2" .. "|a". In o(f, g)(5) the
  // right function runs first: 5 * 2 + 1 = 11. table.override's result reads as #d 1, d[1] 9, d.x
  // 1, so "191". min(3, nil, 1, 2) .. max(3, nil, 5) .. min(4) is "1" .. "5" .. "4", so nil
  // arguments do not stop the comparison.
  const Case cases[] = {
      // string2
      {"table.concat(string.split(',a', ','), '|')", "a"},
      {"#string.split(',,a', ',') .. table.concat(string.split(',,a', ','), '|')", "2|a"},
      {"table.concat(string.split('a,,b', ','), '|')", "a||b"},
      {"#string.split('a,', ',')", "1"},
      {"#string.split('a,,', ',')", "2"},
      {"#string.split('', ',')", "0"},
      {"string.split('abc', ',')[1]", "abc"},
      {"table.concat(('1;2;3'):split(';'), '+')", "1+2+3"},
      {"table.concat(string.split(1020, 2), '|')", "10|0"},
      {"pcall(string.split, 'abc', 'x*')", "false"},
      {"pcall(string.split, nil, ',')", "false"},
      {"string.strmatch == string.match", "true"},
      {"select(2, pcall(string.undump, 'plain'))", "Not a chunk dump"},
      {"type(string.undump(string.dump(function() return 1 end)))", "function"},
      {"string.undump('#!x\\n' .. string.dump(function() end))", "nil"},
      // table2
      {"table.transpose({ 'a', 'b' }).b", "2"},
      {"table.iforeach(function(x) if x > 1 then return x * 10, 5 end end, { 1, 2, 3 })", "20"},
      {"table.concat(table.imap(function(a, b) return (a or 0) + b end, { 1, 2 }, { 10, 20, 30 }), "
       "',')",
       "11,22,30"},
      {"table.ifold(function(a, x) return a + x end, 0, { 1, 2, 3 })", "6"},
      {"table.ifold(function(a, x) return a + x end, 7, { })", "7"},
      {"#table.izip({ 1, 2 }, { 3 })", "2"},
      {"select(2, pcall(table.izip))", "assertion failed!"},
      {"#(select(2, table.ifilter(function(x) return x > 1 end, { 1, 2, 3 })))", "1"},
      {"#table.icat({ 1, 2 }, nil, { 3 })", "3"},
      {"select(2, pcall(table.icat, 5))", "values() expects a table"},
      {"#table.icat()", "0"},
      {"#table.iflatten({ { 1 }, { 2, 3 } })", "3"},
      {"table.concat(table.irev({ 1, 2, 3 }), '')", "321"},
      {"table.concat(table.isub({ 1, 2, 3, 4, 5 }, 2, 3, 5, 4), '')", "2354"},
      {"table.iall(function(x) return x > 0 end, { })", "true"},
      {"table.iany(function(x) return x > 2 end, { 1, 2, 3 })", "true"},
      {"table.iany(function(x) return x > 2 end, { })", "false"},
      {"getmetatable(table.shallow_copy(setmetatable({ }, { })))", "nil"},
      {"(function() local t = { }; t.self = t; local c = table.deep_copy(t); return c.self == c "
       "and c ~= t end)()",
       "true"},
      {"table.deep_copy(5)", "5"},
      {"(function() local d = table.override({ 1, 2, 3, x = 1 }, { 9 }); return #d .. d[1] .. d.x "
       "end)()",
       "191"},
      {"table.concat(table.range(3, 1), '')", "321"},
      {"table.concat(table.range(1, 7, 3), '')", "147"},
      {"#table.range(1, 7, -1)", "0"},
      {"select(2, pcall(table.range, 3)):match(\"'for' step must be a number\") ~= nil", "true"},
      {"table.tostring({ })", "{ }"},
      {"table.tostring({ 1, 'a\\nb', true })", "{ 1, \"a\\nb\", true }"},
      {"table.tostring({ tag = 'Foo' })", "`Foo"},
      {"table.tostring({ tag = 'Foo', 1 })", "`Foo 1"},
      {"table.tostring({ tag = 'Foo', 1, 2 })", "`Foo{ 1, 2 }"},
      {"table.tostring({ tag = 'Foo', 1 }, 'notag')", "{ tag = \"Foo\", 1 }"},
      {"table.tostring({ [0] = 1, 2 })", "{ 2 }"},
      {"table.tostring({ x = 1, 2 }, 'nohash')", "{ 2 }"},
      {"table.tostring({ ['a b'] = 1 })", "{ [\"a b\"] = 1 }"},
      // base
      {"select(2, pcall(pairs, 5))", "pairs() expects a table"},
      {"select(2, pcall(ipairs, nil))", "ipairs() expects a table"},
      {"select('#', pairs(setmetatable({ }, { __pairs = function() return 1, 2, 3, 4 end })))",
       "4"},
      {"rawpairs ~= pairs and rawtype == type", "true"},
      {"min(3, nil, 1, 2) .. max(3, nil, 5) .. min(4)", "154"},
      {"min()", "nil"},
      {"o(function(x) return x + 1 end, function(x) return x * 2 end)(5)", "11"},
      {"o()(7)", "7"},
      {"select('#', id(1, nil, 3))", "3"},
      {"const(4)()", "4"},
      {"(function() local s = ''; for v in ivalues({ 1, false, 3, nil, 5 }) do s = s .. "
       "tostring(v) end; return s end)()",
       "1false3"},
      {"(function() local n = 0; for v in values({ a = 1, b = 2 }) do n = n + v end; return n "
       "end)()",
       "3"},
      {"(function() local n = ''; for k in keys({ x = 1 }) do n = n .. k end; return n end)()",
       "x"},
      {"select(2, pcall(keys, 1))", "keys() expects a table"},
  };
  // Streaming the expression names the failing case, since all the cases share one test.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expr), c.result) << c.expr;
}

// Builds its own state because the fixture's SetUp empties the stack with lua_settop(L, 0) right
// after RunRuntimeModules, which would hide what the modules leave behind.
TEST_F(MetaluaTest, ModulesLeaveOneResult) {
  lua_State* fresh = luaL_newstate();
  luaL_openlibs(fresh);
  script::RunRuntimeModules(fresh);
  // The three chunks ran in order; base's (empty) result is left.
  EXPECT_EQ(lua_gettop(fresh), 1);
  EXPECT_TRUE(lua_isnil(fresh, 1));
  // The fixture's TearDown closes only L, so this state must be closed here.
  lua_close(fresh);
}

TEST_F(MetaluaTest, WideTablesWrap) {
  // At width 20 the one-line form does not fit: "{ " plus three 10-character quoted strings, two
  // ", " and " }" make 38 characters. A line feed must therefore appear. At 80 the two-item table
  // stays on one line.
  const std::string wrapped = Eval("table.tostring({ 'aaaaaaaa', 'bbbbbbbb', 'cccccccc' }, 20)");
  // Only checks that some break exists, not where it falls.
  EXPECT_NE(wrapped.find('\n'), std::string::npos) << wrapped;
  EXPECT_EQ(Eval("table.tostring({ 'a', 'b' }, 80)"), "{ \"a\", \"b\" }");
}

}  // namespace
