#pragma once
// Conversions the analysis leans on everywhere. Float-to-int truncates toward
// zero as the figures expect, but a value that is not finite or does not fit
// an int gives 0: a scale factor of 0 or a damaged count must never turn into
// an arbitrary index or offset.
#include <cmath>

#include "document/TestData.h"

namespace tarvo {

inline int TruncToInt(double v) {
    // The comparisons are false for NaN, so NaN lands on 0 as well.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

// The sample count held in element 0 of a raw sample array: a finite number
// in 0..79999, anything else counts as an empty record.
inline int SampleCount(double element0) {
    if (!(element0 >= 0.0 && element0 <= static_cast<double>(kMaxSamples))) return 0;
    return static_cast<int>(element0);
}

// A count used as a loop bound over an array of kSampleCapacity elements:
// truncated, and never beyond the last element.
inline int BoundedCount(double element0) {
    int n = TruncToInt(element0);
    return n > kMaxSamples ? kMaxSamples : n;
}

}  // namespace tarvo
