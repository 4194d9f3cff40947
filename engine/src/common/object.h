// Reference counting shared by every engine object.
#pragma once

#include <atomic>
#include <cstdint>

#include "selene/Selene.h"

namespace Selene::impl {

// Engine objects alive in this process (all kinds together).
std::atomic<int32_t>& LiveObjects();

// Implements AddRef/Release for an engine interface and keeps the live-object
// count. Derive as `class Texture final : public RefCounted<ITexture>`.
template <class Interface>
class RefCounted : public Interface {
 public:
  RefCounted() { ++LiveObjects(); }
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override {
    const int32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~RefCounted() override { --LiveObjects(); }

 private:
  std::atomic<int32_t> refs_{1};
};

// Drops a reference held in `p` and clears it.
template <class T>
void SafeRelease(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

}  // namespace Selene::impl
