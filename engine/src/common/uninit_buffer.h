// Vectors whose growth leaves new elements uninitialised: for buffers that a
// decoder or a reader writes whole right after sizing them, where a zero
// fill would only cost time (and touch every page twice).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Selene::impl {

// std::allocator, except that value-initialisation (what resize() asks for)
// becomes default-initialisation. For trivial types nothing at all is done:
// even a placement new of an indeterminate value leaves GCC a store loop.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    if constexpr (!std::is_trivially_default_constructible_v<U>) ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T>
using UninitVector = std::vector<T, DefaultInitAllocator<T>>;

using ByteBuffer = UninitVector<uint8_t>;

}  // namespace Selene::impl
