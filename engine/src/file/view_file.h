// IFile over bytes that another IFile holds: an entry stored in a pack, read
// in place. The view keeps a reference to its owner, so the bytes stay valid
// as long as the view lives.
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"

namespace Selene::impl {

class ViewFile final : public RefCounted<IFile> {
 public:
  // `data` must lie inside `owner`'s bytes; `size` bytes from it.
  ViewFile(IFile* owner, std::string name, const void* data, int32_t size);

  const void* GetData() override { return data_; }
  int32_t GetSize() override { return size_; }
  const char* GetName() override { return name_.c_str(); }

 private:
  ~ViewFile() override;

  IFile* owner_;
  std::string name_;
  const void* data_;
  int32_t size_;
};

}  // namespace Selene::impl
