/*
 * Wraps a moved-in byte buffer as a named IFile.
 */
#include "file/memory_file.h"

#include <utility>

namespace Selene::impl {

MemoryFile::MemoryFile(std::string name, ByteBuffer bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

const void* MemoryFile::GetData() {
  // An empty vector's data() may be null, so a static byte gives a valid pointer alongside size 0.
  static const uint8_t kEmpty = 0;
  return bytes_.empty() ? &kEmpty : bytes_.data();
}

int32_t MemoryFile::GetSize() { return static_cast<int32_t>(bytes_.size()); }

const char* MemoryFile::GetName() { return name_.c_str(); }

}  // namespace Selene::impl
