#pragma once

#include <algorithm>
#include <vector>

namespace devyatik::reader {

// The middle value (the upper one of an even count); 0 for none.
inline int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

}  // namespace devyatik::reader
