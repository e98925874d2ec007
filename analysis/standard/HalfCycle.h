#pragma once
// Peak-to-peak values by the half-cycle rule: the signal is cut at its zero
// crossings, each complete half-cycle gives one peak (signed), and each pair
// of adjacent peaks of opposite sign gives one peak-to-peak value.
#include <cstddef>
#include <vector>

namespace tarvo::standard {

struct HalfCyclePeak {
    std::size_t index = 0;  // sample of the peak
    double value = 0.0;     // signed
};

// The peaks of the complete half-cycles of x[from, to): the partial
// half-cycles before the first and after the last zero crossing are dropped.
// A sample of exactly zero belongs to the half-cycle it interrupts.
std::vector<HalfCyclePeak> HalfCyclePeaks(const std::vector<double>& x, std::size_t from, std::size_t to);

struct PeakToPeak {
    double value = 0.0;
    std::size_t first = 0, second = 0;  // indices of the two peaks
};

// One value per pair of adjacent peaks of opposite sign.
std::vector<PeakToPeak> PeakToPeakValues(const std::vector<HalfCyclePeak>& peaks);

}  // namespace tarvo::standard
