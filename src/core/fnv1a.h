// FNV-1a 64 over the bytes of plain values, for hashing the play state:
// floats go in by their bit patterns.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

class Fnv1a {
 public:
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};
