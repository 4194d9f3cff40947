/*
 * Holds the process-wide count of live engine objects and exports a C function that reads it.
 */
#include "common/object.h"

#include "common/export.h"

namespace Selene::impl {

std::atomic<int32_t>& LiveObjects() {
  static std::atomic<int32_t> count{0};
  return count;
}

}  // namespace Selene::impl

extern "C" SELENE_EXPORT int32_t SeleneLiveObjectCount() {
  return Selene::impl::LiveObjects().load();
}
