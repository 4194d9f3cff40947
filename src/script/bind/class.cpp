#include "script/bind/class.h"

namespace script::bind {

namespace {

// `target` (what `o` stands for, an instance of o->cls) as an instance of `owner`.
inline void* SelfFor(const Object* o, void* target, const ClassInfo* owner) {
  if (o->cls == owner) return target;
  int d = 0;
  return CastTo(target, o->cls, *owner->type, &d);
}

// Whether `from` is `to` or derives from it.
bool IsA(const ClassInfo* from, const ClassInfo* to) {
  if (from == to) return true;
  for (const BaseLink& b : from->bases) {
    if (IsA(b.base, to)) return true;
  }
  return false;
}

// The class of the metamethod, the light userdata in upvalue `up`.
ClassInfo* MetamethodClass(lua_State* L, int up) {
  return static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(up)));
}

// The bound object at argument 1 when it is an object of `cls` or of a class
// derived from it, live or not; null otherwise.
Object* ObjectOfClass(lua_State* L, const ClassInfo* cls) {
  Object* o = ToObject(L, 1);
  return o != nullptr && (o->cls == cls || IsA(o->cls, cls)) ? o : nullptr;
}

// Pushes the error for argument 1, which is no live object of `cls`; returns -1.
int PushSelfError(lua_State* L, const ClassInfo* cls) {
  const Object* o = ToObject(L, 1);
  if (o == nullptr) {
    lua_pushfstring(L, "object of class '%s' expected, got a %s value", cls->name.c_str(),
                    luaL_typename(L, 1));
  } else {
    lua_pushfstring(L, "object of class '%s' expected, got a %s'%s' object", cls->name.c_str(),
                    Target(o) == nullptr ? "collected " : "", o->cls->name.c_str());
  }
  return -1;
}

// Argument 1 when it is a live object of `cls` or of a class derived from
// it, with what it stands for in `*target`; anything else (a value that is no
// bound object, an object of another class, a collected object or one whose
// lifespan has ended) pushes the error and gives null.
Object* CheckSelf(lua_State* L, const ClassInfo* cls, void** target) {
  Object* o = ObjectOfClass(L, cls);
  if (o != nullptr && (*target = Target(o)) != nullptr) return o;
  PushSelfError(L, cls);
  return nullptr;
}

// The property named by argument 2 when `cls` has already found it in its
// member table; pushes nothing.
const Property* CachedProperty(lua_State* L, const ClassInfo* cls) {
  if (lua_type(L, 2) != LUA_TSTRING) return nullptr;
  return cls->properties.Find(lua_tostring(L, 2));
}

// Pushes the member named by argument 2 (upvalue 1: the class's members) and
// returns it when it is a property, which `cls` then keeps by its name.
// Members are properties (light userdata) and methods (functions, which have
// no userdata address).
const Property* LookUpMember(lua_State* L, ClassInfo* cls) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  const auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
  if (p != nullptr) cls->properties.Add(lua_tostring(L, 2), p);
  return p;
}

int IndexGuarded(lua_State* L) {
  ClassInfo* cls = MetamethodClass(L, 2);
  void* target = nullptr;
  Object* o = CheckSelf(L, cls, &target);
  if (o == nullptr) return -1;
  const Property* p = CachedProperty(L, cls);
  if (p == nullptr) p = LookUpMember(L, cls);
  if (p != nullptr) {
    try {
      return p->Get(L, SelfFor(o, target, p->owner));
    } catch (...) {
      return PushCurrentError(L);
    }
  }
  // A method or nothing; a name stored on the object comes first. Objects
  // without names of their own share the empty table (upvalue 3).
  lua_getfenv(L, 1);
  if (lua_rawequal(L, -1, lua_upvalueindex(3))) {
    lua_pop(L, 1);
    return 1;
  }
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  if (!lua_isnil(L, -1)) return 1;
  lua_pop(L, 2);
  return 1;
}

int NewIndexGuarded(lua_State* L) {
  ClassInfo* cls = MetamethodClass(L, 2);
  void* target = nullptr;
  Object* o = CheckSelf(L, cls, &target);
  if (o == nullptr) return -1;
  const Property* p = CachedProperty(L, cls);
  if (p == nullptr) p = LookUpMember(L, cls);
  if (p != nullptr) {
    if (!p->writable()) {
      lua_pushfstring(L, "property '%s' is read only", p->name.c_str());
      return -1;
    }
    try {
      return p->Set(L, SelfFor(o, target, p->owner), 3);
    } catch (...) {
      return PushCurrentError(L);
    }
  }
  lua_pop(L, 1);
  // Any other name is stored on this Lua object alone.
  lua_getfenv(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, o->cls->registry->emptyEnv);
  if (lua_rawequal(L, -1, -2)) {
    lua_pop(L, 2);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfenv(L, 1);
  } else {
    lua_pop(L, 1);
  }
  lua_pushvalue(L, 2);
  lua_pushvalue(L, 3);
  lua_rawset(L, -3);
  return 0;
}

// Frees what the object owns and marks it collected; called again (by hand or
// by the collector after a call by hand) it does nothing. A handle whose
// object's lifespan has ended is collected like any other.
int CollectGuarded(lua_State* L) {
  const ClassInfo* cls = MetamethodClass(L, 1);
  Object* o = ObjectOfClass(L, cls);
  if (o == nullptr) return PushSelfError(L, cls);
  if (o->ptr == nullptr) return 0;
  if (o->destroy != nullptr) o->destroy(o);
  o->destroy = nullptr;
  o->ptr = nullptr;
  o->life = nullptr;
  return 0;
}

}  // namespace

int Property::PushSetterMismatch(lua_State* L, const std::string& valueType) const {
  const std::string text = "No matching overload found, candidates:\nvoid " + name + "(" +
                           owner->name + "&, " + valueType + ")";
  lua_pushlstring(L, text.data(), text.size());
  return -1;
}

void CreateClass(lua_State* L, ClassInfo* info) {
  Registry& r = Registry::Of(L);
  // Members, with those of the bases copied in.
  lua_newtable(L);
  for (const BaseLink& b : info->bases) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, b.base->members);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -5);
    }
    lua_pop(L, 1);
  }
  lua_pushvalue(L, -1);
  info->members = luaL_ref(L, LUA_REGISTRYINDEX);

  // The metatables of the objects, hidden from getmetatable behind the class
  // name; their metamethods check their object all the same. The one for
  // objects that own something has the class's __gc, which the collector
  // runs. The plain one, for objects that own nothing, has no __gc of its
  // own (the collector reads it raw and frees such an object at once), but
  // inherits it through its own __index, so that __gc read through the debug
  // library is the same for every object of the class.
  lua_newtable(L);  // for objects that own something
  lua_newtable(L);  // the plain one
  lua_pushvalue(L, -3);
  lua_pushlightuserdata(L, info);
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.emptyEnv);
  lua_pushcclosure(L, &RaiseOnFailure<IndexGuarded>, 3);
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "__index");
  lua_setfield(L, -3, "__index");
  lua_pushvalue(L, -3);
  lua_pushlightuserdata(L, info);
  lua_pushcclosure(L, &RaiseOnFailure<NewIndexGuarded>, 2);
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "__newindex");
  lua_setfield(L, -3, "__newindex");
  lua_pushstring(L, info->name.c_str());
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "__metatable");
  lua_setfield(L, -3, "__metatable");
  lua_pushlightuserdata(L, info);
  lua_pushcclosure(L, &RaiseOnFailure<CollectGuarded>, 1);
  lua_pushvalue(L, -1);
  lua_setfield(L, -4, "__gc");
  lua_newtable(L);  // the plain one's metatable: {__index = {__gc = gc}}
  lua_insert(L, -2);
  lua_newtable(L);
  lua_insert(L, -2);
  lua_setfield(L, -2, "__gc");
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  info->plainMetatable = luaL_ref(L, LUA_REGISTRYINDEX);
  info->metatable = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);

  // The class itself: a global table whose call runs the constructors.
  info->constructors = r.Keep(std::make_unique<OverloadSet>());
  info->constructors->name = info->name;
  info->constructors->skip = 1;
  lua_newtable(L);
  lua_newtable(L);
  PushOverloadSet(L, info->constructors);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
  lua_setglobal(L, info->name.c_str());
}

void AddProperty(lua_State* L, ClassInfo* info, const char* name, std::unique_ptr<Property> p) {
  Property* prop = Registry::Of(L).Keep(std::move(p));
  prop->name = name;
  prop->owner = info;
  info->properties.Clear();
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->members);
  lua_pushlightuserdata(L, prop);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void AddMethod(lua_State* L, ClassInfo* info, const char* name, std::unique_ptr<Overload> form) {
  OverloadSet*& set = info->methods[name];
  if (set == nullptr) {
    info->properties.Clear();
    set = Registry::Of(L).Keep(std::make_unique<OverloadSet>());
    set->name = name;
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->members);
    PushOverloadSet(L, set);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
  }
  set->forms.push_back(std::move(form));
}

void AddConstructor(lua_State*, ClassInfo* info, std::unique_ptr<Overload> form) {
  info->constructors->forms.push_back(std::move(form));
}

}  // namespace script::bind
