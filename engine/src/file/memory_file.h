// IFile over bytes held in memory: a file read from a pack, or a pack file
// read from disk.
#pragma once

#include <cstdint>
#include <string>
#include "common/object.h"
#include "common/uninit_buffer.h"

namespace Selene::impl {

class MemoryFile final : public RefCounted<IFile> {
 public:
  // The size must fit an int32_t (GetSize).
  MemoryFile(std::string name, ByteBuffer bytes);

  const void* GetData() override;  // never null, even when empty
  int32_t GetSize() override;
  const char* GetName() override;

 private:
  std::string name_;
  ByteBuffer bytes_;
};

}  // namespace Selene::impl
