/*
 * Carries the Lua text of three runtime modules and runs them on a state. The table module adds
 * list helpers: iforeach, imap, ifold, izip, iall and iany take several tables and walk them side
 * by side up to the longest length. At each step they pass one element of each, with nil for a
 * table that is shorter. table.tostring renders a value as Lua-like text; it takes a wrap width, a
 * start column, "indent N", "nohash" and "notag", and prints a table it meets again in the same
 * call as its tostring. The string module adds split and undump, the base module global pairs
 * wrappers and helpers, and RunRuntimeModules chains the three through the stack.
 */
#include "script/runtime_modules.h"

#include <lua.hpp>

namespace script {

namespace {

// List helpers for several tables read the global `max`, and icat/cat the
// global `values`: both come from the base module, loaded last.
constexpr char kTable2[] = R"lua(
local table, select, type, assert, error, next, unpack, setmetatable, getmetatable, tostring =
      table, select, type, assert, error, next, unpack, setmetatable, getmetatable, tostring

function table.transpose(t)
  local tt = { }
  for k, v in pairs(t) do tt[v] = k end
  return tt
end

-- The tables of a list operation, and the index to run up to.
local function lists(nargs, ...)
  local first = ...
  if nargs == 0 then assert(false) end
  if type(first) == "number" then
    if nargs == 2 then assert(false) end
    error("attempt to compare nil with number")
  end
  if nargs == 1 then
    assert(type(first) == "table")
    return { first }, #first
  end
  local ts, lens = { ... }, { }
  for i = 1, nargs do lens[i] = #ts[i] end
  return ts, max(unpack(lens))
end

local function row(ts, n, i)
  local r = { }
  for j = 1, n do r[j] = ts[j][i] end
  return unpack(r, 1, n)
end

function table.iforeach(f, ...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  for i = 1, len do
    local result = f(row(ts, nargs, i))
    if result then return result end
  end
end

function table.imap(f, ...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  local result = { }
  for i = 1, len do result[i] = f(row(ts, nargs, i)) end
  return result
end

function table.ifold(f, acc, ...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  for i = 1, len do acc = f(acc, row(ts, nargs, i)) end
  return acc
end

function table.izip(...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  local result = { }
  for i = 1, len do result[i] = { row(ts, nargs, i) } end
  return result
end

function table.ifilter(f, t)
  local yes, no = { }, { }
  for i = 1, #t do
    local v = t[i]
    if v ~= nil then
      if f(v) then yes[#yes + 1] = v else no[#no + 1] = v end
    end
  end
  return yes, no
end

function table.icat(...)
  local result = { }
  for i = 1, select("#", ...) do
    local t = select(i, ...)
    if t ~= nil then
      for v in values(t) do result[#result + 1] = v end
    end
  end
  return result
end

function table.iflatten(x) return table.icat(unpack(x)) end

function table.irev(t)
  local result, n = { }, #t
  for i = 1, n do result[i] = t[n + 1 - i] end
  return result
end

function table.isub(t, ...)
  local result, nargs = { }, select("#", ...)
  for p = 1, nargs - 1, 2 do
    local a, b = select(p, ...)
    local step = a <= b and 1 or -1
    for i = a, b, step do
      local v = t[i]
      if v ~= nil then result[#result + 1] = v end
    end
  end
  return result
end

function table.iall(f, ...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  for i = 1, len do
    if not f(row(ts, nargs, i)) then return false end
  end
  return true
end

function table.iany(f, ...)
  local nargs = select("#", ...)
  local ts, len = lists(nargs, ...)
  for i = 1, len do
    if f(row(ts, nargs, i)) then return true end
  end
  return false
end

function table.shallow_copy(x)
  local y = { }
  for k, v in next, x do y[k] = v end
  return y
end

function table.cat(...)
  local x = { }
  for y in values { ... } do
    for _, v in ipairs(y) do x[#x + 1] = v end
    local lx, k = #x
    if lx > 0 then k = next(y, lx) else k = next(y) end
    while k do x[k] = y[k]; k = next(y, k) end
  end
  return x
end

function table.deep_copy(x)
  local copies = { }
  local function copy(v)
    if type(v) ~= "table" then return v end
    if copies[v] then return copies[v] end
    local y = { }
    copies[v] = y
    for k, w in next, v do y[copy(k)] = copy(w) end
    return setmetatable(y, getmetatable(v))
  end
  return copy(x)
end

function table.override(dst, src)
  for k, v in next, src do dst[k] = v end
  for i = #src + 1, #dst do dst[i] = nil end
  return dst
end

function table.range(a, b, c)
  if not b then
    assert(not c)
    b, a = a, 1
  elseif not c then
    c = a <= b and 1 or -1
  end
  local result = { }
  for i = a, b, c do result[#result + 1] = i end
  return result
end

local function is_ident(k)
  return type(k) == "string" and string.find(k, "^[%a_][%w_]*$") ~= nil
end

function table.tostring(t, ...)
  local width, column, nohash, notag, fixed
  for i = 1, select("#", ...) do
    local o = select(i, ...)
    if type(o) == "number" then
      if not width then width = o elseif not column then column = o end
    elseif o == "nohash" then nohash = true
    elseif o == "notag" then notag = true
    elseif type(o) == "string" then
      local n = string.match(o, "^indent%s*(%d*)$")
      if n then fixed = tonumber(n) or 3 end
    end
  end

  local out, col, seen = { }, column or 0, { }
  local function put(s)
    out[#out + 1] = s
    local last = string.match(s, "\n([^\n]*)$")
    if last then col = #last else col = col + #s end
  end

  local render
  local function flat(x)
    local saved_out, saved_col, saved_width = out, col, width
    out, width = { }, nil
    local was = seen
    seen = setmetatable({ }, { __index = was })
    render(x, 0)
    local s = table.concat(out)
    out, col, width, seen = saved_out, saved_col, saved_width, was
    return s
  end

  local function scalar(x)
    if type(x) == "string" then
      return (string.gsub(string.format("%q", x), "\\\n", "\\n"))
    end
    return tostring(x)
  end

  function render(x, indent)
    if type(x) ~= "table" then put(scalar(x)); return end
    if seen[x] then put(tostring(x)); return end
    seen[x] = true
    local n = #x
    local tag = not notag and rawget(x, "tag") or nil
    if not is_ident(tag) then tag = nil end
    local items = { }
    if not nohash then
      for k, v in next, x do
        local in_array = type(k) == "number" and k >= 1 and k <= n and k % 1 == 0
        if not in_array and k ~= 0 and not (tag and k == "tag") then
          items[#items + 1] = { key = k, value = v }
        end
      end
    end
    local nhash = #items
    for i = 1, n do items[#items + 1] = { value = x[i] } end
    if tag then
      put("`" .. tag)
      if #items == 0 then return end
      if nhash == 0 and n == 1 and type(x[1]) ~= "table" then
        put(" "); render(x[1], indent); return
      end
    end
    if #items == 0 then put("{ }"); return end
    put("{ ")
    local inner = fixed and indent + fixed or col
    for i, item in ipairs(items) do
      if i > 1 then
        put(", ")
        if width then
          local len = #flat(item.value)
          if item.key ~= nil then len = len + #flat(item.key) + 3 end
          if col + len > width then put("\n" .. string.rep(" ", inner)) end
        end
      end
      if item.key ~= nil then
        if is_ident(item.key) then
          put(item.key .. " = ")
        else
          put("["); render(item.key, inner); put("] = ")
        end
      end
      render(item.value, inner)
    end
    put(" }")
  end

  render(t, col)
  return table.concat(out)
end

function table.print(...) print(table.tostring(...)) end

return table
)lua";

// string.split drops an empty field at the start and at the end but keeps empty fields between
// separators. It raises when a match ends without getting past the previous one, since it would
// never advance. Trace: split(",a,,b", ",") skips the empty capture at position 1, keeps "a" and
// "", then appends the rest "b", giving { "a", "", "b" }; split("a,", ",") gives { "a" }. pat is a
// Lua pattern, so a separator such as "." needs escaping. string.undump loads only text that
// starts with the escape byte and LuaQ, directly or after one '#' line. It uses the global
// lua_loadstring when one exists, else loadstring, and gives nil when loading fails.
constexpr char kString2[] = R"lua(
local string, error, type = string, error, type

function string.split(str, pat)
  local t = { }
  local fpat = "(.-)" .. pat
  local last_end = 1
  local s, e, cap = string.find(str, fpat, 1)
  while s ~= nil do
    if e + 1 <= last_end then
      error("string.split: the pattern matches the empty string")
    end
    if s ~= 1 or cap ~= "" then t[#t + 1] = cap end
    last_end = e + 1
    s, e, cap = string.find(str, fpat, last_end)
  end
  if last_end <= string.len(str) then t[#t + 1] = string.sub(str, last_end) end
  return t
end

string.strmatch = string.match

function string.undump(str)
  if string.match(str, "^\027LuaQ") or string.match(str, "^#[^\n]+\n\027LuaQ") then
    local f = (lua_loadstring or loadstring)(str)
    return f
  end
  error("Not a chunk dump")
end

return string
)lua";

// The table helpers read pairs and ipairs as globals at each call. Once this module has run, they
// get the wrappers below, which assert a table argument and defer to a __pairs or __ipairs
// metafield. The raw functions are saved only while rawpairs is unset, so a second run does not
// wrap the wrappers. metalua is created with rawset on the chunk's environment, which passes by
// any __newindex. min and max skip nil among their later arguments: min(4, nil, 2) gives 2. o
// composes right to left: o(f, g)(x) is f(g(x)). ivalues stops at the first nil element; values
// and keys walk the table with next, ignoring __pairs.
constexpr char kBase[] = R"lua(
if not metalua then rawset(getfenv(), "metalua", { }) end
metalua.version = "v-0.5"

if not rawpairs then
  rawpairs, rawipairs, rawtype = pairs, ipairs, type
end

function pairs(x)
  assert(rawtype(x) == "table", "pairs() expects a table")
  local mt = getmetatable(x)
  if mt then
    local mtp = mt.__pairs
    if mtp then return mtp(x) end
  end
  return rawpairs(x)
end

function ipairs(x)
  assert(rawtype(x) == "table", "ipairs() expects a table")
  local mt = getmetatable(x)
  if mt then
    local mti = mt.__ipairs
    if mti then return mti(x) end
  end
  return rawipairs(x)
end

function min(a, ...)
  for i = 1, select("#", ...) do
    local b = select(i, ...)
    if b ~= nil and b < a then a = b end
  end
  return a
end

function max(a, ...)
  for i = 1, select("#", ...) do
    local b = select(i, ...)
    if b ~= nil and b > a then a = b end
  end
  return a
end

function id(...) return ... end

function o(...)
  local fs, n = { ... }, select("#", ...)
  return function(...)
    local r = { ... }
    for i = n, 1, -1 do r = { fs[i](unpack(r)) } end
    return unpack(r)
  end
end

function const(k) return function() return k end end

function printf(fmt, ...) print(string.format(fmt, ...)) end

function eprintf(fmt, ...) io.stderr:write(string.format(fmt, ...) .. "\n") end

function ivalues(x)
  assert(type(x) == "table", "ivalues() expects a table")
  local i = 1
  return function()
    local v = x[i]
    i = i + 1
    return v
  end
end

function values(x)
  assert(type(x) == "table", "values() expects a table")
  local function iterator(state)
    local v
    state.key, v = next(state.list, state.key)
    return v
  end
  return iterator, { list = x }
end

function keys(x)
  assert(type(x) == "table", "keys() expects a table")
  local function iterator(state)
    state.key = next(state.list, state.key)
    return state.key
  end
  return iterator, { list = x }
end
)lua";

// One module text: the bytes handed to luaL_loadbuffer and the chunk name that its error messages
// and debug information carry.
struct Module {
  const char* source;
  size_t size;
  const char* name;
};

}  // namespace

// Uses the whole stack as the argument list of each chunk, so after each run the stack holds
// exactly one value: the chunk's result or, when it raised, its error value. A chunk that fails to
// load is skipped with the stack as it was, and the next chunk receives those same values.
void RunRuntimeModules(lua_State* L) {
  // sizeof counts the terminating NUL of each raw string, hence the minus one. The order fixes
  // which result each module receives as its arguments.
  const Module modules[] = {{kTable2, sizeof(kTable2) - 1, "metalua/table2.lua"},
                            {kString2, sizeof(kString2) - 1, "metalua/string2.lua"},
                            {kBase, sizeof(kBase) - 1, "metalua/base.lua"}};
  for (const Module& m : modules) {
    const int n = lua_gettop(L);
    if (luaL_loadbuffer(L, m.source, m.size, m.name) != 0) {
      // Removes the load error message so that the stack is back to the n values counted above.
      lua_pop(L, 1);
      continue;
    }
    // Moves the chunk below all n values, so they become its arguments in order. With one table on
    // the stack (n = 1), the chunk goes to index 1 and the table to index 2.
    lua_insert(L, -(n + 1));
    // On a runtime error Lua 5.1 pushes the error value in place of the single result, so the
    // stack ends one value high either way. With no message handler given, no traceback is added
    // to that value.
    lua_pcall(L, n, 1, 0);
  }
}

}  // namespace script
