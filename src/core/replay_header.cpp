/*
 * One field list, HeaderFields, drives encoding, decoding and the compile-time size check, so the
 * three cannot disagree. Decoding reads into a fresh header and copies it to the caller only when
 * every field was read.
 */
#include "core/replay_header.h"

#include "core/records.h"

namespace {

// The header in file order.
template <class Io, class Header>
constexpr void HeaderFields(Io& io, Header& h) {
  io.UInt32(h.version);
  io.Int32(h.year);
  io.Int32(h.month);
  io.Int32(h.day);
  io.Chars(h.name);
  for (auto& score : h.stageScores) io.Int64(score);
  io.Int64(h.score);
  io.Int32(h.resultState);
  io.Int32(h.playerType);
  io.Int32(h.mild);
  io.Chars(h.reserved);
}

constexpr size_t HeaderBytes() {
  records::Size size;
  const ReplayHeader header;
  HeaderFields(size, header);
  return size.bytes;
}
// Adding or resizing a field breaks the build until the layout totals kReplayHeaderBytes again.
static_assert(HeaderBytes() == kReplayHeaderBytes);

}  // namespace

std::string EncodeReplayHeader(const ReplayHeader& header) {
  records::Writer out;
  HeaderFields(out, header);
  return out.bytes();
}

bool DecodeReplayHeader(std::string_view bytes, ReplayHeader& header) {
  if (bytes.size() < kReplayHeaderBytes) return false;
  ReplayHeader decoded;
  records::Reader in(bytes.substr(0, kReplayHeaderBytes));
  HeaderFields(in, decoded);
  if (!in.ok()) return false;
  header = decoded;
  return true;
}
