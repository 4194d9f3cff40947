/*
 * These are the byte loops of the record codecs. The writer appends the low `count` bytes of a
 * value widened to 64 bits. The reader first claims a field's bytes with Take, and then builds the
 * value from exactly those claimed bytes.
 */
#include "core/records.h"

namespace records {

void Writer::Int64Bytes(uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<char>(value >> (8 * i)));
}

bool Reader::Take(size_t count) {
  // The check subtracts the position from the size instead of adding `count` to the position, and
  // `at_` never passes the size, so it cannot overflow. Once `ok_` is false, every later field is
  // refused even if bytes remain.
  if (!ok_ || bytes_.size() - at_ < count) {
    ok_ = false;
    return false;
  }
  at_ += count;
  return true;
}

uint64_t Reader::Bytes(size_t count) const {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_ - count + i])) << (8 * i);
  }
  return value;
}

void Reader::Int32(int32_t& value) {
  if (Take(4)) value = static_cast<int32_t>(static_cast<uint32_t>(Bytes(4)));
}

void Reader::UInt32(uint32_t& value) {
  if (Take(4)) value = static_cast<uint32_t>(Bytes(4));
}

void Reader::Int64(int64_t& value) {
  if (Take(8)) value = static_cast<int64_t>(Bytes(8));
}

}  // namespace records
