// The named integers shared by the program, the Lua scripts and the stage
// event files: 457 entries at start, ordered by name (byte-wise). Several
// names share a value; a lookup of an unknown name adds it with 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct lua_State;

namespace script {

class ConstantTable {
 public:
  // The program's table, which every look-up of the program goes through.
  static ConstantTable& Instance();
  // A table of its own with the 457 entries at start.
  ConstantTable();
  // The bullet-name index points into the entries: a table is not copied.
  ConstantTable(const ConstantTable&) = delete;
  ConstantTable& operator=(const ConstantTable&) = delete;

  // The value of `name`; an unknown name is added with the value 0.
  int32_t operator[](const std::string& name);
  const std::map<std::string, int32_t>& entries() const { return map_; }

  // The first name in name order that begins with "BULLET_" and has the value
  // `type`; empty when there is none. A look-up in an index kept up to date as
  // names are added (values never change), not a walk over the table.
  const std::string& FindBulletName(int32_t type) const;

 private:
  // Makes `name` (an entry of map_) the bullet name of its value when it is
  // one and sorts before the name held so far.
  void IndexBulletName(const std::string& name, int32_t value);

  std::map<std::string, int32_t> map_;
  std::unordered_map<int32_t, const std::string*> bulletNames_;  // names are map_'s keys
};

// Sets one integer global per entry, in name order.
void PublishConstants(lua_State* L, const ConstantTable& table);

}  // namespace script
