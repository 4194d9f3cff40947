// Little-endian field codecs and whole-file access for the fixed-layout record
// files. A format names its fields once, in file order, in a function
// template over the codec (`Int32`, `Int64`, `Chars`), so the same list reads,
// writes and measures the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace records {

// Appends each field's little-endian bytes.
class Writer {
 public:
  void Int32(int32_t value) { Int64Bytes(static_cast<uint64_t>(static_cast<uint32_t>(value)), 4); }
  void Int64(int64_t value) { Int64Bytes(static_cast<uint64_t>(value), 8); }
  template <size_t N>
  void Chars(const char (&text)[N]) {
    for (char c : text) bytes_.push_back(static_cast<uint8_t>(c));
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void Int64Bytes(uint64_t value, int count);
  std::vector<uint8_t> bytes_;
};

// Takes each field from the bytes in order. Once the bytes run out, `ok()` is
// false for good and the remaining fields are left as they are.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Int32(int32_t& value);
  void Int64(int64_t& value);
  template <size_t N>
  void Chars(char (&text)[N]) {
    if (!Take(N)) return;
    for (size_t i = 0; i < N; ++i) text[i] = static_cast<char>(bytes_[at_ - N + i]);
  }
  bool ok() const { return ok_; }

 private:
  // Advances past `count` bytes; false (and not ok) when fewer remain.
  bool Take(size_t count);
  uint64_t Bytes(size_t count) const;  // the `count` bytes just taken

  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Counts the bytes a field list occupies, at compile time.
class Size {
 public:
  constexpr void Int32(int32_t) { bytes += 4; }
  constexpr void Int64(int64_t) { bytes += 8; }
  template <size_t N>
  constexpr void Chars(const char (&)[N]) {
    bytes += N;
  }
  size_t bytes = 0;
};

// At most the first `limit` bytes of the file; empty when it cannot be opened.
std::vector<uint8_t> ReadFile(const std::string& path, size_t limit);
// Replaces the file with `bytes`. A failure is deliberately not reported.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace records
