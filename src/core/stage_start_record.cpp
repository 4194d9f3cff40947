/*
 * Converts a stage-start record to and from its fixed little-endian file bytes. One field list
 * serves the writer, the reader and a compile-time byte count, which a static_assert holds to
 * kStageStartRecordBytes.
 */
#include "core/stage_start_record.h"

#include "core/records.h"

namespace {

// The record in file order.
template <class Io, class Record>
constexpr void RecordFields(Io& io, Record& r) {
  io.UInt32(r.seed);
  io.Int32(r.point);
  io.Int64(r.score);
  io.Int32(r.life);
  io.Int32(r.reserved);
  io.Int32(r.item);
  io.Int32(r.bomb);
  io.Int32(r.sitem);
  io.Int32(r.optionMode);
  io.Int32(r.extendCount);
  io.Int32(r.continued);
  io.Int32(r.secret);
  io.Int32(r.playerVariant);
  io.Chars(r.padding);
}

constexpr size_t RecordBytes() {
  records::Size size;
  const StageStartRecord record;
  RecordFields(size, record);
  return size.bytes;
}
static_assert(RecordBytes() == kStageStartRecordBytes);

}  // namespace

std::string EncodeStageStartRecord(const StageStartRecord& record) {
  records::Writer out;
  RecordFields(out, record);
  return out.bytes();
}

bool DecodeStageStartRecord(std::string_view bytes, StageStartRecord& record) {
  // The length is checked first because fields are read straight into `record`. With 128 bytes
  // present every field reads, so a short input leaves the record as it was.
  if (bytes.size() < kStageStartRecordBytes) return false;
  // Bytes past the record are cut off and never read.
  records::Reader in(bytes.substr(0, kStageStartRecordBytes));
  RecordFields(in, record);
  return in.ok();
}
