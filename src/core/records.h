// Little-endian field codecs for the fixed-layout record files. A format names
// its fields once, in file order, in a function template over the codec
// (`Int32`, `Int64`, `Chars`), so the same list reads, writes and measures the
// record. The files themselves are read and written whole through
// platform/files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

// Appends each field's little-endian bytes.
class Writer {
 public:
  void Int32(int32_t value) { Int64Bytes(static_cast<uint64_t>(static_cast<uint32_t>(value)), 4); }
  void UInt32(uint32_t value) { Int64Bytes(value, 4); }
  void Int64(int64_t value) { Int64Bytes(static_cast<uint64_t>(value), 8); }
  template <size_t N>
  void Chars(const char (&text)[N]) {
    bytes_.append(text, N);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  void Int64Bytes(uint64_t value, int count);
  std::string bytes_;
};

// Takes each field from the bytes in order. Once the bytes run out, `ok()` is
// false for good and the remaining fields are left as they are.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  void Int32(int32_t& value);
  void UInt32(uint32_t& value);
  void Int64(int64_t& value);
  template <size_t N>
  void Chars(char (&text)[N]) {
    if (!Take(N)) return;
    for (size_t i = 0; i < N; ++i) text[i] = bytes_[at_ - N + i];
  }
  bool ok() const { return ok_; }

 private:
  // Advances past `count` bytes; false (and not ok) when fewer remain.
  bool Take(size_t count);
  uint64_t Bytes(size_t count) const;  // the `count` bytes just taken

  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Counts the bytes a field list occupies, at compile time.
class Size {
 public:
  constexpr void Int32(int32_t) { bytes += 4; }
  constexpr void UInt32(uint32_t) { bytes += 4; }
  constexpr void Int64(int64_t) { bytes += 8; }
  template <size_t N>
  constexpr void Chars(const char (&)[N]) {
    bytes += N;
  }
  size_t bytes = 0;
};

}  // namespace records
