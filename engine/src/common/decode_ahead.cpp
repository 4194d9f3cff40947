/*
 * Picks the worker count: one fewer than the cores, between one and two.
 */
#include "common/decode_ahead.h"

namespace Selene::impl {

unsigned DecodeAheadWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
}

}  // namespace Selene::impl
