/*
 * Keeps its owner referenced from construction to destruction, so the viewed bytes stay valid.
 */
#include "file/view_file.h"

#include <utility>

namespace Selene::impl {

ViewFile::ViewFile(IFile* owner, std::string name, const void* data, int32_t size)
    : owner_(owner), name_(std::move(name)), data_(data), size_(size) {
  owner_->AddRef();
}

ViewFile::~ViewFile() { owner_->Release(); }

}  // namespace Selene::impl
