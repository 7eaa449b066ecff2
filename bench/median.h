// The median of a benchmark's samples (0 for none), which every figure here
// reports, so that one slow or one lucky run does not move it.
#pragma once

#include <algorithm>
#include <vector>

namespace Bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}
