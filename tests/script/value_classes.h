// Value classes for the binding's tests on a bare state, registered the way
// the program registers the values scripts construct: `Color` (four floats;
// three make an opaque one) and `Point` (none for the origin, or two) own
// nothing once copied for Lua; `Note` owns its text, so Lua must destroy it.
#pragma once

#include <string>
#include <utility>

#include "script/bind/class.h"

struct lua_State;

namespace bind_test {

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};
struct Point {
  float x = 0.0f, y = 0.0f;
};
struct Note {
  std::string text;
};

inline void RegisterValueClasses(lua_State* L) {
  using script::bind::Class;
  Class<Color>(L, "Color")
      .Constructor<float, float, float, float>()
      .Factory([](float r, float g, float b) {
        return Color{r, g, b, 1.0f};
      })
      .Property("r", &Color::r)
      .Property("g", &Color::g)
      .Property("b", &Color::b)
      .Property("a", &Color::a);
  Class<Point>(L, "Point")
      .Constructor<>()
      .Constructor<float, float>()
      .Property("x", &Point::x)
      .Property("y", &Point::y);
  Class<Note>(L, "Note")
      .Factory([](std::string text) { return Note{std::move(text)}; })
      .ReadOnly("text", &Note::text);
}

}  // namespace bind_test
