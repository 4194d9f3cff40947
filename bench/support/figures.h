// The spread of a series of measurements (median, least, greatest), for the
// benchmarks that sum up repeated runs themselves.
#pragma once

#include <cstddef>
#include <vector>

namespace figures {

struct Spread {
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
  size_t count = 0;
};

// All zero for an empty series.
Spread SpreadOf(std::vector<double> values);

}  // namespace figures
