/*
 * Opens a ZIP pack held by an IFile and serves its files by name, resolved against a shared
 * current directory. Stored entries on which the central directory, libzip's stats and the CRC all
 * agree are returned as views into the pack's bytes. Any other entry is decompressed by libzip
 * into a memory copy. The reader keeps the libzip archive and a reference to the pack until it is
 * released.
 */
#include "file/pack_reader.h"

#include <zlib.h>

#include <utility>

#include "file/memory_file.h"
#include "file/pack_name.h"
#include "file/view_file.h"

namespace Selene::impl {
namespace {

// Opens the bytes as an archive without copying them; null when they are not
// a consistent ZIP archive.
zip_t* OpenArchive(const void* data, zip_uint64_t size) {
  if (size == 0) return nullptr;  // libzip would take it for a new, empty archive
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = nullptr;
  // Flag 0 leaves the buffer owned by the pack. Once zip_open_from_source succeeds, the archive
  // owns the source, so the source is freed here only when the open fails.
  if (zip_source_t* source = zip_source_buffer_create(data, size, 0, &error)) {
    archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  return archive;
}

// The whole decompressed entry; nothing when it is too large or its data is
// damaged (short, or failing the CRC check).
std::optional<ByteBuffer> ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size is checked before the buffer is allocated, so no entry ever costs more than
  // kMaxPackEntrySize bytes.
  if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      stat.size > kMaxPackEntrySize) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) return std::nullopt;

  ByteBuffer bytes(stat.size);  // zip_fread fills it; a short read refuses the entry
  zip_uint64_t got = 0;
  while (got < bytes.size()) {
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
    // A zero or negative result means end of data or an error; the completeness check below
    // refuses either.
    if (n <= 0) break;
    got += static_cast<zip_uint64_t>(n);
  }
  // Reading past the end lets libzip check the CRC and catches data longer
  // than announced.
  uint8_t extra = 0;
  const bool complete = got == bytes.size() && zip_fread(file, &extra, 1) == 0;
  // The file is closed even after an incomplete read, so a refused entry leaves no open handle.
  const bool closed = zip_fclose(file) == 0;
  if (!complete || !closed) return std::nullopt;
  return bytes;
}

}  // namespace

PackReader* PackReader::Create(IFile* pack, std::shared_ptr<const PackLookupState> state) {
  // A negative size would wrap around when widened to zip_uint64_t.
  if (pack == nullptr || pack->GetSize() < 0) return nullptr;
  zip_t* archive = OpenArchive(pack->GetData(), static_cast<zip_uint64_t>(pack->GetSize()));
  if (archive == nullptr) return nullptr;
  return new PackReader(pack, archive, std::move(state));
}

PackReader::PackReader(IFile* pack, zip_t* archive, std::shared_ptr<const PackLookupState> state)
    : pack_(pack), archive_(archive), state_(std::move(state)) {
  // The archive reads the pack's bytes in place, so the pack must outlive it; the destructor drops
  // this reference last.
  pack_->AddRef();
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive_, index, 0);
    if (raw == nullptr) continue;
    const std::string_view name(raw);
    if (name.empty() || name.back() == '/' || name.back() == '\\') continue;  // directory
    // emplace keeps the first of several names that normalise alike: "a\\b.png" at index 2 and
    // "a/b.png" at index 5 both become "a/b.png", which keeps index 2.
    if (auto canonical = NormalisePackName(name)) entries_.emplace(std::move(*canonical), index);
  }
  central_ = ReadCentralDirectory(static_cast<const uint8_t*>(pack_->GetData()),
                                  static_cast<size_t>(pack_->GetSize()));
  // If the counts differ, central-directory indexes would not line up with libzip's, so in-place
  // reading is switched off.
  if (static_cast<zip_int64_t>(central_.size()) != count) central_.clear();
}

PackReader::~PackReader() {
  // The archive is discarded first because its source points into the pack's bytes.
  zip_discard(archive_);
  pack_->Release();
}

std::optional<PackReader::Entry> PackReader::Find(const char* name) const {
  if (name == nullptr) return std::nullopt;
  const auto atRoot = NormalisePackName(name);
  // Checking the bare name first refuses names such as "/x", which joined to the directory would
  // pass as "gfx//x" and normalise to "gfx/x".
  if (!atRoot) return std::nullopt;
  if (!state_->currentDirectory.empty()) {
    // With current directory "gfx", "ui/a.png" is tried as "gfx/ui/a.png" and then as "ui/a.png".
    if (auto inDir = NormalisePackName(state_->currentDirectory + '/' + name)) {
      if (auto it = entries_.find(*inDir); it != entries_.end())
        return Entry{it->first, it->second};
    }
  }
  if (auto it = entries_.find(*atRoot); it != entries_.end()) return Entry{it->first, it->second};
  return std::nullopt;
}

bool PackReader::IsExist(const char* name) { return Find(name).has_value(); }

IFile* PackReader::OpenInPlace(const Entry& entry) {
  // When central_ is empty, every entry fails here.
  if (entry.index >= central_.size()) return nullptr;
  const CentralEntry& central = central_[entry.index];
  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                   ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
  // Every condition must hold: libzip and the central record must both say stored and unencrypted,
  // with equal sizes and the same CRC. Any disagreement sends the entry to libzip's decompressed
  // read.
  if (zip_stat_index(archive_, entry.index, 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded ||
      stat.comp_method != ZIP_CM_STORE || stat.encryption_method != ZIP_EM_NONE ||
      stat.size > kMaxPackEntrySize || stat.comp_size != stat.size || central.method != 0 ||
      central.size != stat.size || central.compressedSize != stat.size || central.crc != stat.crc) {
    return nullptr;
  }
  const uint8_t* data =
      StoredData(static_cast<const uint8_t*>(pack_->GetData()),
                 static_cast<size_t>(pack_->GetSize()), central.localHeader, stat.size);
  // The CRC over the in-place bytes stands in for the check libzip makes while reading. The size
  // fits int32_t because kMaxPackEntrySize is 256 MiB.
  if (data == nullptr || crc32_z(0, data, stat.size) != stat.crc) return nullptr;
  return new ViewFile(pack_, entry.name, data, static_cast<int32_t>(stat.size));
}

IFile* PackReader::Open(const char* name) {
  const auto entry = Find(name);
  if (!entry) return nullptr;
  // A null view, for any reason, falls back to a decompressed copy, which may still refuse the
  // entry.
  if (IFile* view = OpenInPlace(*entry)) return view;
  auto bytes = ReadEntry(archive_, entry->index);
  if (!bytes) return nullptr;
  return new MemoryFile(entry->name, std::move(*bytes));
}

}  // namespace Selene::impl
