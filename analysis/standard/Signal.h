#pragma once
// Signal tools of the standard method: second-order filter sections, the
// Butterworth low-pass run forward and backward, trapezoid integration, the
// nearest-rank percentile and least-squares slopes. Everything in double.
#include <cstddef>
#include <vector>

namespace tarvo::standard {

// y[k] = b0 x[k] + b1 x[k-1] + b2 x[k-2] - a1 y[k-1] - a2 y[k-2].
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// An analog second-order section (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0).
struct AnalogSection {
    double n2 = 0.0, n1 = 0.0, n0 = 1.0;
    double d2 = 0.0, d1 = 0.0, d0 = 1.0;
};

// Bilinear transform at sample rate fs, pre-warped so that the digital gain
// equals the analog gain exactly at warpHz.
Biquad Bilinear(const AnalogSection& s, double fs, double warpHz);

// 2nd-order Butterworth low-pass (bilinear, pre-warped at the corner).
Biquad ButterworthLowPass(double cornerHz, double fs);

// Runs the sections in cascade, causally, from rest.
std::vector<double> Filter(const std::vector<Biquad>& sections, const std::vector<double>& x);
// The same over y where it lies.
void FilterInPlace(const std::vector<Biquad>& sections, std::vector<double>& y);
// Forward then backward (zero phase, gain squared), edges padded by odd
// reflection so that a signal resting at its ends is not disturbed there.
std::vector<double> FilterZeroPhase(const std::vector<Biquad>& sections, const std::vector<double>& x,
                                    std::size_t pad);
// The usual 2nd-order Butterworth low-pass at cornerHz, zero phase.
std::vector<double> LowPassZeroPhase(const std::vector<double>& x, double cornerHz, double fs);

// A critically damped low-pass (two first-order sections, each with its
// corner at cornerHz), zero phase. Its impulse response is positive, so a step
// is followed without overshoot: a sudden change of deceleration shows no
// false peak.
std::vector<double> SmoothZeroPhase(const std::vector<double>& x, double cornerHz, double fs);

// |H(e^{j 2 pi f / fs})| of a cascade.
double DigitalGain(const std::vector<Biquad>& sections, double f, double fs);
// |H(j 2 pi f)| of an analog cascade.
double AnalogGain(const std::vector<AnalogSection>& sections, double f);

// Running trapezoid integral starting at 0.
std::vector<double> Integrate(const std::vector<double>& x, double dt);

// Nearest-rank percentile (p in (0, 100]) of the values; values must not be
// empty. Taken by value: the values are reordered (callers done with them move them in).
double Percentile(std::vector<double> values, double p);

// Least-squares slope of x over every window of w samples; element i is the
// slope of the window starting at sample i (x.size() - w + 1 elements; none
// when x is shorter than w).
std::vector<double> SlidingSlope(const std::vector<double>& x, std::size_t w, double dt);

// Value of x at fractional index t (linear between samples, clamped).
double At(const std::vector<double>& x, double t);

}  // namespace tarvo::standard
