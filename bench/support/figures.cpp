/*
 * Sorts its by-value copy of the series and reads the spread off the ends and middle.
 */
#include "support/figures.h"

#include <algorithm>

namespace figures {

Spread SpreadOf(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  // An even count averages the middle pair: {4,1,3,2} sorts to 1,2,3,4, mid is 2, median 2.5.
  s.median = values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
  s.min = values.front();
  s.max = values.back();
  s.count = values.size();
  return s;
}

}  // namespace figures
