#pragma once
// Frequency weightings Wk (vertical) and Wd (horizontal) with their band
// limiting 0.4-100 Hz, as analog definitions and as digital filters at the
// collector's rate. Each analog section becomes one biquad by the bilinear
// transform pre-warped at that section's own corner, which keeps the digital
// gain on the analog one up to 100 Hz at 800 samples/s.
#include <vector>

#include "analysis/standard/Signal.h"

namespace tarvo::standard {

enum class Weighting { Wk, Wd };

std::vector<AnalogSection> AnalogWeighting(Weighting w);
std::vector<Biquad> DigitalWeighting(Weighting w, double fs);

// The corner and damping of the band-limiting low-pass that bring the digital
// cascade closest to the analog gain, found by a search over a grid.
struct BandLimitFit {
    double cornerHz, q;
};
BandLimitFit FitBandLimit(Weighting w, double fs);
// What the search finds at the collector's rate, kept so that the design there
// costs nothing; other rates are searched once and kept.
BandLimitFit StoredBandLimit(Weighting w);

// The weighted signal, filtered causally from the first sample (as a
// measuring instrument does), input and output in m/s^2.
std::vector<double> ApplyWeighting(Weighting w, const std::vector<double>& x, double fs);
// The same, filtering the signal where it lies.
std::vector<double> ApplyWeighting(Weighting w, std::vector<double>&& x, double fs);

}  // namespace tarvo::standard
