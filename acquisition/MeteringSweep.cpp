#include "acquisition/MeteringSweep.h"

namespace tarvo {

namespace {

// Truncation toward zero as the drawing converts a position to a pixel,
// kept inside the int range the same way.
long long Trunc(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<long long>(static_cast<int>(v));
}

}  // namespace

int SweepEdge(const StripGeometry& strip, int viewStart, int first, int last) {
    if (strip.width <= 0) return 0;
    if (last < first || last >= kSampleCapacity) return 0;
    if (first < 1) first = 1;
    for (int i = first; i < last; ++i) {
        // The pixel column of point i, one right of the graph's left edge at
        // viewStart, formed in single precision as the drawing forms it.
        const long long column = Trunc(static_cast<float>(i - viewStart) * strip.pxPerPoint) + 1;
        if (column >= strip.width) return i;
    }
    return 0;
}

void CompactSweep(SampleArray& z, FloatArray& a, int clip, int anchor) {
    // Each raw value stands for a block of 10 interpolated values: keep the
    // raw samples from b on and their blocks, moved to the front. A start
    // below 1 would copy the count as a sample and never end; keep all then.
    int b = (clip - anchor) / 10;
    if (b < 1) b = 1;
    int j = 0;
    for (int p = b; p <= z[0]; ++p) {
        ++j;
        z[j] = z[p];
        if (p == z[0]) z[0] = j;
        if (10 * p <= a[0]) {
            for (int q = 1; q <= 10; ++q) a[10 * (j - 1) + q] = a[10 * (p - 1) + q];
            if (10 * (p - 1) + 11 >= a[0]) a[0] = static_cast<float>(10 * j);
        }
    }
}

}  // namespace tarvo
