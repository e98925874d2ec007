#pragma once
// From stored counts to calibrated, bias-free signals: the rest at both ends
// of the record, the motion between them, and the vertical speed and position
// integrated from the low-passed acceleration with its drift removed.
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/standard/StandardTypes.h"

namespace tarvo::standard {

// Counts to m/s^2.
std::vector<double> Calibrate(const std::vector<double>& counts, double coef, double gravity,
                              double countsPerG);

// Empty when the channel can be used; otherwise why not (damaged values).
std::string CheckDamaged(const std::vector<double>& counts);

// Empty unless the channel sat on a rail: a flat run at its largest or
// smallest value, far from rest, in a record that otherwise shows sensor noise.
std::string CheckClipped(const std::vector<double>& counts, std::size_t restFrom, std::size_t restTo,
                         double countsPerG);

struct Motion {
    bool found = false;
    std::string reason;
    std::size_t start = 0, stop = 0;  // first and last sample of the motion
    std::size_t restBeforeEnd = 0;    // rest before: [0, restBeforeEnd)
    std::size_t restAfterBegin = 0;   // rest after: [restAfterBegin, n)
    // Not found only because the record ends too soon after the motion
    // (start, stop and restBeforeEnd are set).
    bool onlyRestAfterShort = false;
};

// Where a low-passed acceleration (m/s^2) leaves its rest level and where it
// comes back, with the rest segments clear of the motion. Either rest segment
// shorter than the minimum makes the motion not found, with the reason.
Motion FindMotion(const std::vector<double>& lowPassed, double threshold, double fs);

struct Vertical {
    std::vector<double> acceleration;  // low-passed, bias and drift removed, m/s^2
    std::vector<double> velocity;      // m/s, zero over both rests
    std::vector<double> position;      // m, zero at the first sample
    double drift = 0.0;                // m/s^2 taken off by the speed correction
};

// Integrates a bias-free low-passed acceleration and removes the straight
// line of speed through the mean speeds of the two rest segments (only the
// mean speed of the rest before when there is no rest after: restAfterBegin
// at the end of the record).
Vertical IntegrateVertical(std::vector<double> acceleration, const Motion& motion, double fs);

double Mean(const std::vector<double>& x, std::size_t from, std::size_t to);
double StdDev(const std::vector<double>& x, std::size_t from, std::size_t to);

}  // namespace tarvo::standard
