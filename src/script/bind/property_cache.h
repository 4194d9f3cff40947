// A class's properties by the address of their interned Lua name, so that a
// property read or write finds its property without a look-up in the
// class's member table.
//
// A member name is a key of the member table, which lives as long as the
// state, so its string is never collected: while the state lives, that
// address is that name and no other string's. An address found here is thus
// exactly a property of the table; any other key (a method, a name stored on
// the object, a number) goes to the table as before. Entries are added from
// hits in the table and dropped whenever the class gains a member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace script::bind {

class Property;

class PropertyCache {
 public:
  // The property named by the interned string at `name`; null when unknown.
  const Property* Find(const char* name) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Hash(name) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.name == name) return s.property;
      if (s.name == nullptr) return nullptr;
    }
  }

  void Add(const char* name, const Property* property) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Put(name, property);
  }

  void Clear() {
    slots_.clear();
    mask_ = 0;
    used_ = 0;
  }

 private:
  struct Slot {
    const char* name = nullptr;
    const Property* property = nullptr;
  };

  static size_t Hash(const char* name) {
    // Lua's strings are aligned blocks: the low bits say little.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(name) >> 4) * 0x9E3779B97F4A7C15ull >>
                               32);
  }

  void Put(const char* name, const Property* property) {
    size_t i = Hash(name) & mask_;
    while (slots_[i].name != nullptr && slots_[i].name != name) i = (i + 1) & mask_;
    if (slots_[i].name == nullptr) ++used_;
    slots_[i] = {name, property};
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    used_ = 0;
    for (const Slot& s : old) {
      if (s.name != nullptr) Put(s.name, s.property);
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace script::bind
