// IFile over a file mapped read-only: a pack read in place, without copying
// it. The mapping lives as long as the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/object.h"

namespace Selene::impl {

class MappedFile final : public RefCounted<IFile> {
 public:
  // Null when the path is missing, not a regular file, unreadable, empty or
  // too large for an IFile.
  static MappedFile* Open(const std::string& path);

  const void* GetData() override { return data_; }
  int32_t GetSize() override { return static_cast<int32_t>(size_); }
  const char* GetName() override { return name_.c_str(); }

 private:
  MappedFile(std::string name, void* data, size_t size);
  ~MappedFile() override;

  std::string name_;
  void* data_;
  size_t size_;
};

}  // namespace Selene::impl
