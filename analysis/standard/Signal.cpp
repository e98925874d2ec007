#include "analysis/standard/Signal.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tarvo::standard {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Biquad Bilinear(const AnalogSection& s, double fs, double warpHz) {
    const double wp = 2.0 * kPi * warpHz;
    const double c = wp / std::tan(wp / (2.0 * fs));
    const double c2 = c * c;
    const double num0 = s.n2 * c2 + s.n1 * c + s.n0;
    const double num1 = 2.0 * (s.n0 - s.n2 * c2);
    const double num2 = s.n2 * c2 - s.n1 * c + s.n0;
    const double den0 = s.d2 * c2 + s.d1 * c + s.d0;
    const double den1 = 2.0 * (s.d0 - s.d2 * c2);
    const double den2 = s.d2 * c2 - s.d1 * c + s.d0;
    Biquad q;
    q.b0 = num0 / den0;
    q.b1 = num1 / den0;
    q.b2 = num2 / den0;
    q.a1 = den1 / den0;
    q.a2 = den2 / den0;
    return q;
}

Biquad ButterworthLowPass(double cornerHz, double fs) {
    const double w = 2.0 * kPi * cornerHz;
    AnalogSection s;
    s.n0 = w * w;
    s.d2 = 1.0;
    s.d1 = std::sqrt(2.0) * w;
    s.d0 = w * w;
    return Bilinear(s, fs, cornerHz);
}

namespace {

// M sections in cascade, all of them at each sample: each section's
// recursion is a chain of its own, and the processor runs the M chains side
// by side instead of one after the other. Every section computes exactly
// what it computes alone.
template <std::size_t M>
void Cascade(const Biquad* q, std::vector<double>& y) {
    double s1[M] = {}, s2[M] = {};  // transposed direct form II
    for (double& v : y) {
        double in = v;
        for (std::size_t j = 0; j < M; ++j) {
            const double out = q[j].b0 * in + s1[j];
            s1[j] = q[j].b1 * in - q[j].a1 * out + s2[j];
            s2[j] = q[j].b2 * in - q[j].a2 * out;
            in = out;
        }
        v = in;
    }
}

}  // namespace

void FilterInPlace(const std::vector<Biquad>& sections, std::vector<double>& y) {
    const Biquad* q = sections.data();
    std::size_t left = sections.size();
    for (; left >= 4; left -= 4, q += 4) Cascade<4>(q, y);
    if (left == 3) Cascade<3>(q, y);
    if (left == 2) Cascade<2>(q, y);
    if (left == 1) Cascade<1>(q, y);
}

std::vector<double> Filter(const std::vector<Biquad>& sections, const std::vector<double>& x) {
    std::vector<double> y = x;
    FilterInPlace(sections, y);
    return y;
}

std::vector<double> FilterZeroPhase(const std::vector<Biquad>& sections, const std::vector<double>& x,
                                    std::size_t pad) {
    const std::size_t n = x.size();
    if (n == 0) return {};
    pad = std::min(pad, n - 1);
    std::vector<double> ext;
    ext.reserve(n + 2 * pad);
    for (std::size_t k = pad; k >= 1; --k) ext.push_back(2.0 * x[0] - x[k]);
    ext.insert(ext.end(), x.begin(), x.end());
    for (std::size_t k = 1; k <= pad; ++k) ext.push_back(2.0 * x[n - 1] - x[n - 1 - k]);

    // Start each pass from the steady state of its first value, so the
    // padding need only absorb what the reflection leaves.
    auto pass = [&](std::vector<double>& v) {
        const double first = v.front();
        for (auto& s : v) s -= first;
        FilterInPlace(sections, v);
        double dc = 1.0;
        for (const Biquad& q : sections) dc *= (q.b0 + q.b1 + q.b2) / (1.0 + q.a1 + q.a2);
        for (auto& s : v) s += first * dc;
    };
    pass(ext);
    std::reverse(ext.begin(), ext.end());
    pass(ext);
    std::reverse(ext.begin(), ext.end());
    ext.erase(ext.begin(), ext.begin() + static_cast<std::ptrdiff_t>(pad));
    ext.resize(n);
    return ext;
}

std::vector<double> LowPassZeroPhase(const std::vector<double>& x, double cornerHz, double fs) {
    const auto pad = static_cast<std::size_t>(std::ceil(6.0 * fs / cornerHz));
    return FilterZeroPhase({ButterworthLowPass(cornerHz, fs)}, x, pad);
}

std::vector<double> SmoothZeroPhase(const std::vector<double>& x, double cornerHz, double fs) {
    // Matched first-order section y[k] = y[k-1] + alpha (x[k] - y[k-1]).
    const double alpha = 1.0 - std::exp(-2.0 * kPi * cornerHz / fs);
    Biquad q;
    q.b0 = alpha;
    q.a1 = -(1.0 - alpha);
    const auto pad = static_cast<std::size_t>(std::ceil(6.0 * fs / cornerHz));
    return FilterZeroPhase({q, q}, x, pad);
}

double DigitalGain(const std::vector<Biquad>& sections, double f, double fs) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h = 1.0;
    for (const Biquad& q : sections) h *= (q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2);
    return std::abs(h);
}

double AnalogGain(const std::vector<AnalogSection>& sections, double f) {
    const std::complex<double> s(0.0, 2.0 * kPi * f);
    std::complex<double> h = 1.0;
    for (const AnalogSection& a : sections)
        h *= (a.n2 * s * s + a.n1 * s + a.n0) / (a.d2 * s * s + a.d1 * s + a.d0);
    return std::abs(h);
}

std::vector<double> Integrate(const std::vector<double>& x, double dt) {
    std::vector<double> v(x.size(), 0.0);
    for (std::size_t k = 1; k < x.size(); ++k) v[k] = v[k - 1] + 0.5 * (x[k - 1] + x[k]) * dt;
    return v;
}

double Percentile(std::vector<double> values, double p) {
    const auto n = static_cast<double>(values.size());
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    // The value a full sort would put at that rank, without the full sort.
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

std::vector<double> SlidingSlope(const std::vector<double>& x, std::size_t w, double dt) {
    if (w < 2 || x.size() < w) return {};
    const std::size_t count = x.size() - w + 1;
    // Slope of window [i, i+w): sum((k - kbar) x) / sum((k - kbar)^2) / dt,
    // where sum((k - kbar) x) = S1 - kbar S0 with the running sums
    // S0 = sum(x[i+k]) and S1 = sum(k x[i+k]), each moved on by one sample
    // per window. Moving them on rounds a little every time, so they start
    // afresh from a direct sum every w windows (two passes over the record in
    // all, whatever the window), and they are sums of x less the first value
    // of that stretch: the slope does not see a constant, and an offset would
    // otherwise swamp the small differences the slope is made of.
    const double kbar = (static_cast<double>(w) - 1.0) / 2.0;
    double sxx = 0.0;
    for (std::size_t k = 0; k < w; ++k) sxx += (k - kbar) * (k - kbar);
    const double lastK = static_cast<double>(w - 1);
    std::vector<double> out(count);
    double s0 = 0.0, s1 = 0.0, ref = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % w == 0) {
            ref = x[i];
            s0 = s1 = 0.0;
            for (std::size_t k = 0; k < w; ++k) {
                const double d = x[i + k] - ref;
                s0 += d;
                s1 += static_cast<double>(k) * d;
            }
        } else {
            const double gone = x[i - 1] - ref, come = x[i + w - 1] - ref;
            s1 += lastK * come - (s0 - gone);
            s0 += come - gone;
        }
        out[i] = (s1 - kbar * s0) / sxx / dt;
    }
    return out;
}

double At(const std::vector<double>& x, double t) {
    if (x.empty()) return 0.0;
    if (t <= 0.0) return x.front();
    const double last = static_cast<double>(x.size() - 1);
    if (t >= last) return x.back();
    const auto i = static_cast<std::size_t>(t);
    const double f = t - static_cast<double>(i);
    return x[i] + f * (x[i + 1] - x[i]);
}

}  // namespace tarvo::standard
