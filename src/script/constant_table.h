// The named integers shared by the program, the Lua scripts and the stage
// event files: 457 entries at start, ordered by name (byte-wise). Several
// names share a value; a lookup of an unknown name adds it with 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct lua_State;

namespace script {

class ConstantTable {
 public:
  static ConstantTable& Instance();

  // The value of `name`; an unknown name is added with the value 0.
  int32_t& operator[](const std::string& name) { return map_[name]; }
  const std::map<std::string, int32_t>& entries() const { return map_; }

  // The first name in name order that begins with "BULLET_" and has the value
  // `type`; empty when there is none.
  std::string FindBulletName(int32_t type) const;

 private:
  ConstantTable();
  std::map<std::string, int32_t> map_;
};

// Sets one integer global per entry, in name order.
void PublishConstants(lua_State* L, const ConstantTable& table);

}  // namespace script
