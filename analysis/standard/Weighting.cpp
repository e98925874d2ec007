#include "analysis/standard/Weighting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "analysis/standard/StandardConstants.h"

namespace tarvo::standard {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQ = 0.70710678118654752440;  // 1 / sqrt(2)

double W(double hz) {
    return 2.0 * kPi * hz;
}

// A second-order low-pass w^2 / (s^2 + w s / q + w^2) at the corner.
AnalogSection LowPassSection(double cornerHz, double q) {
    const double w = W(cornerHz);
    AnalogSection s;
    s.n2 = 0.0;
    s.n1 = 0.0;
    s.n0 = w * w;
    s.d2 = 1.0;
    s.d1 = w / q;
    s.d0 = w * w;
    return s;
}

struct Corner {
    AnalogSection section;
    double warpHz;
};

std::vector<Corner> Sections(Weighting which) {
    std::vector<Corner> out;
    // High-pass band limit: s^2 / (s^2 + w1 s / Q + w1^2).
    {
        const double w1 = W(kBandLowHz);
        AnalogSection s;
        s.n2 = 1.0;
        s.n1 = 0.0;
        s.n0 = 0.0;
        s.d2 = 1.0;
        s.d1 = w1 / kQ;
        s.d0 = w1 * w1;
        out.push_back({s, kBandLowHz});
    }
    // Low-pass band limit: w2^2 / (s^2 + w2 s / Q + w2^2).
    out.push_back({LowPassSection(kBandHighHz, kQ), kBandHighHz});
    // Transition: (1 + s / w3) / (1 + s / (Q4 w4) + s^2 / w4^2).
    const double f34 = which == Weighting::Wk ? 12.5 : 2.0;
    {
        const double w3 = W(f34), w4 = W(f34), q4 = 0.63;
        AnalogSection s;
        s.n2 = 0.0;
        s.n1 = 1.0 / w3;
        s.n0 = 1.0;
        s.d2 = 1.0 / (w4 * w4);
        s.d1 = 1.0 / (q4 * w4);
        s.d0 = 1.0;
        out.push_back({s, f34});
    }
    // Upward step (Wk only):
    // (1 + s / (Q5 w5) + s^2 / w5^2) / (1 + s / (Q6 w6) + s^2 / w6^2) * (w5 / w6)^2.
    if (which == Weighting::Wk) {
        const double w5 = W(2.37), q5 = 0.91, w6 = W(3.35), q6 = 0.91;
        const double k = (w5 / w6) * (w5 / w6);
        AnalogSection s;
        s.n2 = k / (w5 * w5);
        s.n1 = k / (q5 * w5);
        s.n0 = k;
        s.d2 = 1.0 / (w6 * w6);
        s.d1 = 1.0 / (q6 * w6);
        s.d0 = 1.0;
        out.push_back({s, std::sqrt(2.37 * 3.35)});
    }
    return out;
}

}  // namespace

std::vector<AnalogSection> AnalogWeighting(Weighting w) {
    std::vector<AnalogSection> out;
    for (const Corner& c : Sections(w)) out.push_back(c.section);
    return out;
}

namespace {

std::vector<Biquad> Cascade(Weighting w, double fs) {
    std::vector<Biquad> out;
    for (const Corner& c : Sections(w)) out.push_back(Bilinear(c.section, fs, c.warpHz));
    return out;
}

Biquad BandLimitLowPass(const BandLimitFit& fit, double fs) {
    return Bilinear(LowPassSection(fit.cornerHz, fit.q), fs, fit.cornerHz);
}

// FitBandLimit at the collector's rate, as it finds them (a test runs the
// search again and compares to the bit).
constexpr BandLimitFit kStoredFitWk{0x1.a166666666666p+6, 0x1.6a8cf8d68b4a2p-1};
constexpr BandLimitFit kStoredFitWd{0x1.a1p+6, 0x1.6b100b4522d77p-1};

}  // namespace

BandLimitFit FitBandLimit(Weighting w, double fs) {
    // The bilinear transform squeezes the transition section's roll-off
    // towards the top of the band (-5 % at 100 Hz with 800 samples/s). The
    // band-limiting low-pass is therefore placed with the corner and damping
    // that keep the whole cascade's gain closest to the analog definition from
    // 10 Hz to the band limit (worst error about 0.5 %). A coarse grid, then a
    // fine one around its best point; the result is the same on every machine.
    std::vector<Biquad> out = Cascade(w, fs);
    const std::vector<AnalogSection> analog = AnalogWeighting(w);
    std::vector<double> freqs;
    for (double f = 10.0; f <= kBandHighHz * 1.0001 && f < 0.45 * fs; f *= 1.03) freqs.push_back(f);
    std::vector<double> target;
    for (double f : freqs) target.push_back(AnalogGain(analog, f));
    auto worst = [&](double cornerHz, double q) {
        out[1] = BandLimitLowPass({cornerHz, q}, fs);
        double e = 0.0;
        for (std::size_t i = 0; i < freqs.size(); ++i)
            e = std::max(e, std::fabs(std::log(DigitalGain(out, freqs[i], fs) / target[i])));
        return e;
    };
    double bestF = kBandHighHz, bestQ = kQ, bestE = worst(bestF, bestQ);
    double stepF = 1.0, stepQ = 0.01;
    for (int round = 0; round < 2; ++round) {
        const double f0 = bestF, q0 = bestQ;
        for (int i = -20; i <= 20; ++i)
            for (int j = -10; j <= 10; ++j) {
                const double f = f0 + i * stepF, q = q0 + j * stepQ;
                if (f <= 0.0 || f >= 0.49 * fs || q <= 0.3) continue;
                const double e = worst(f, q);
                if (e < bestE) {
                    bestE = e;
                    bestF = f;
                    bestQ = q;
                }
            }
        stepF /= 20.0;
        stepQ /= 20.0;
    }
    return {bestF, bestQ};
}

BandLimitFit StoredBandLimit(Weighting w) {
    return w == Weighting::Wk ? kStoredFitWk : kStoredFitWd;
}

std::vector<Biquad> DigitalWeighting(Weighting w, double fs) {
    std::vector<Biquad> out = Cascade(w, fs);
    BandLimitFit fit = StoredBandLimit(w);
    if (fs != kSampleRate) {
        // The search costs some hundred thousand evaluations of the gain:
        // once per weighting and rate for the life of the program.
        static std::mutex lock;
        static std::map<std::pair<Weighting, double>, BandLimitFit> fits;
        const std::lock_guard<std::mutex> hold(lock);
        const auto key = std::make_pair(w, fs);
        auto it = fits.find(key);
        if (it != fits.end()) {
            fit = it->second;
        } else {
            fit = FitBandLimit(w, fs);
            if (!std::isnan(fs)) fits.emplace(key, fit);  // a NaN would not order in the map
        }
    }
    out[1] = BandLimitLowPass(fit, fs);
    return out;
}

std::vector<double> ApplyWeighting(Weighting w, const std::vector<double>& x, double fs) {
    return ApplyWeighting(w, std::vector<double>(x), fs);
}

std::vector<double> ApplyWeighting(Weighting w, std::vector<double>&& x, double fs) {
    FilterInPlace(DigitalWeighting(w, fs), x);
    return std::move(x);
}

}  // namespace tarvo::standard
