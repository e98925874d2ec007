#pragma once
// Raw sample arrays for analysis tests: samples 1..n from a function of the
// sample number, with the count in element 0 as the document keeps it.
#include <functional>

#include "document/TestData.h"

namespace tarvo::test {

inline void FillSamples(SampleArray& a, int n, const std::function<double(int)>& f) {
    a[0] = n;
    for (int i = 1; i <= n; ++i) a[i] = f(i);
}

}  // namespace tarvo::test
