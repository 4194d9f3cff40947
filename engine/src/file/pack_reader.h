// Reads the entries of a ZIP pack held in memory by an IFile.
#pragma once

#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/object.h"
#include "file/zip_directory.h"

namespace Selene::impl {

// Entries that would decompress to more than this are refused.
inline constexpr uint64_t kMaxPackEntrySize = 256u << 20;

// State the file manager shares with every reader it made, so that a change
// of the current directory reaches readers already handed out.
struct PackLookupState {
  std::string currentDirectory;
};

class PackReader final : public RefCounted<IPackReader> {
 public:
  // Null when the pack's bytes are not a readable ZIP archive. The reader
  // keeps a reference to `pack`, whose bytes it reads in place; so does
  // each file it opens that is stored without compression.
  static PackReader* Create(IFile* pack, std::shared_ptr<const PackLookupState> state);

  bool IsExist(const char* name) override;
  IFile* Open(const char* name) override;

 private:
  PackReader(IFile* pack, zip_t* archive, std::shared_ptr<const PackLookupState> state);
  ~PackReader() override;

  struct Entry {
    std::string name;
    zip_uint64_t index;
  };
  // "<current directory>/<name>" first, then "<name>" at the root.
  std::optional<Entry> Find(const char* name) const;
  // A stored entry read in place; null when it is not stored, or its
  // recorded layout or checksum disagrees with what libzip reads (libzip
  // then gives its own verdict on a copy).
  IFile* OpenInPlace(const Entry& entry);

  IFile* pack_;
  zip_t* archive_;
  std::shared_ptr<const PackLookupState> state_;
  // Canonical entry name → archive index; directories and entries whose
  // names leave the pack are not listed.
  std::unordered_map<std::string, zip_uint64_t> entries_;
  // The central directory by archive index; empty when it cannot be read
  // or does not list what libzip lists, and then nothing is read in place.
  std::vector<CentralEntry> central_;
};

}  // namespace Selene::impl
