/*
 * Turns a parsed table of timed accelerations into evenly spaced z, x and y counts for a test
 * record, with a report of what was measured, chosen and clipped on the way. Text goes through
 * ParseCsv into ImportTable, which measures rate and gaps, settles the span, resamples the axes
 * onto one time grid, decides unit, gravity and vertical axis, and scales to counts. StoreImport
 * then copies the counts into the record. Axis maps read by ParseAxes, chosen by ImportTable or
 * printed by AxesText share one target order, z first, then x and y.
 */
#include "analysis/import/Import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "analysis/standard/Signal.h"
#include "document/TestData.h"
#include "platform/NumberText.h"

namespace tarvo::import {

namespace {

// Position in this array is the index into AxisMap's source and sign, so ParseAxes, AxesText and
// the output order in ImportTable must change together with it.
const char kTargets[3] = {'z', 'x', 'y'};

// Takes its own copy because nth_element reorders it. With an even count the upper of the two
// middle values is returned, not their mean: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Repeated stamps give no step, so an empty result means fewer than two distinct times, which is
// what ImportTable tests for.
std::vector<double> Steps(const std::vector<double>& t) {
    std::vector<double> d;
    d.reserve(t.size());
    for (std::size_t k = 1; k < t.size(); ++k)
        if (t[k] > t[k - 1]) d.push_back(t[k] - t[k - 1]);
    return d;
}

// Repeated stamps become one sample, their mean.
void Collapse(const std::vector<double>& t, const std::vector<double>& v, std::vector<double>& tu,
              std::vector<double>& vu) {
    // Stamps 0, 0, 0.01 with values 1, 3, 5 become 0, 0.01 with 2, 5. With t never decreasing, tu
    // is strictly increasing, which keeps the division in Interpolate away from zero.
    tu.clear();
    vu.clear();
    for (std::size_t k = 0; k < t.size();) {
        std::size_t e = k;
        double s = 0.0;
        while (e < t.size() && t[e] == t[k]) s += v[e++];
        tu.push_back(t[k]);
        vu.push_back(s / static_cast<double>(e - k));
        k = e;
    }
}

// Linear interpolation at t0 + k * step, holding the end values outside.
std::vector<double> Interpolate(const std::vector<double>& t, const std::vector<double>& v, double t0,
                                std::size_t n, double step) {
    std::vector<double> out(n);
    // j only moves forward, so the whole pass is linear in both lengths; this relies on sorted
    // times and a positive step. For any output at all, t and v must not be empty.
    std::size_t j = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double tk = t0 + static_cast<double>(k) * step;
        while (j + 1 < t.size() && t[j + 1] <= tk) ++j;
        if (tk <= t.front()) {
            out[k] = v.front();
        } else if (j + 1 >= t.size()) {
            out[k] = v.back();
        } else {
            // Between stamps 1.0 and 1.2 with values 10 and 20, an instant of 1.05 gives f = 0.25
            // and 12.5.
            const double f = (tk - t[j]) / (t[j + 1] - t[j]);
            out[k] = v[j] + f * (v[j + 1] - v[j]);
        }
    }
    return out;
}

std::string Number(double v) {
    return FixedText(v, 3);
}

}  // namespace

// Spaces are dropped and letters matched in either case. The result is built in m and copied to
// map only at the end, so a refused text leaves the caller's map untouched. For z=-y,x=x,y=z the
// sources become 1, 0, 2 and the signs -1, 1, 1.
bool ParseAxes(const std::string& text, AxisMap& map, std::string& error) {
    AxisMap m;
    bool targetSeen[3] = {}, sourceSeen[3] = {};
    std::size_t pos = 0;
    int parts = 0;
    auto axisIndex = [](char c, const char* order) -> int {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int i = 0; i < 3; ++i)
            if (order[i] == c) return i;
        return -1;
    };
    // The comparison includes the end of the text so that an empty text or a trailing comma yields
    // one more, empty part, which is then refused as not being an assignment.
    while (pos <= text.size()) {
        std::size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        std::string part;
        for (std::size_t i = pos; i < end; ++i)
            if (text[i] != ' ') part += text[i];
        pos = end + 1;
        int sign = 1;
        // The sign is taken out here, so z=-y becomes z=y and one three-character check serves
        // both forms.
        if (part.size() == 4 && (part[2] == '-' || part[2] == '+')) {
            sign = part[2] == '-' ? -1 : 1;
            part.erase(2, 1);
        }
        const int target = part.size() == 3 ? axisIndex(part[0], kTargets) : -1;
        const int source = part.size() == 3 ? axisIndex(part[2], "xyz") : -1;
        if (part.size() != 3 || part[1] != '=' || target < 0 || source < 0) {
            error = "--axes takes three assignments such as z=-y,x=x,y=z (\"" + part + "\" is not one)";
            return false;
        }
        if (targetSeen[target] || sourceSeen[source]) {
            error = "--axes must give each of z, x, y once, each from a different axis of the file";
            return false;
        }
        targetSeen[target] = sourceSeen[source] = true;
        m.source[target] = source;
        m.sign[target] = sign;
        ++parts;
    }
    // Only too few parts can get here: a fourth valid assignment would repeat a target and has
    // already been refused.
    if (parts != 3) {
        error = "--axes must give each of z, x and y";
        return false;
    }
    map = m;
    return true;
}

// Writes the form ParseAxes reads, with a sign only where it is negative. The sources must be 0 to
// 2, as they index the letters directly.
std::string AxesText(const AxisMap& map) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
        if (i) s += ',';
        s += kTargets[i];
        s += '=';
        if (map.sign[i] < 0) s += '-';
        s += "xyz"[map.source[i]];
    }
    return s;
}

// t0 is on the same clock as t, and n samples come back whatever the input holds: with fewer than
// two distinct times they are all the one known value, or zero if there is none.
std::vector<double> Resample(const std::vector<double>& t, const std::vector<double>& v, double sourceRate,
                             double t0, std::size_t n, double rate) {
    std::vector<double> tu, vu;
    Collapse(t, v, tu, vu);
    if (tu.size() < 2) return std::vector<double>(n, vu.empty() ? 0.0 : vu.front());
    // A source at most 5% faster than the target is interpolated directly: for a target of 100 per
    // second, that is up to 105.
    if (sourceRate <= rate * 1.05) return Interpolate(tu, vu, t0, n, 1.0 / rate);

    // Faster than the record: on a uniform grid of the source's own rate,
    // low-passed well below the record's Nyquist frequency (forward and
    // backward, so nothing moves in time), and only then taken at the
    // record's instants.
    const double step = 1.0 / sourceRate;
    // The extra one counts the starting point: 1.001 s at 400 per second is 400.4 steps, so 401
    // points, the last at or just before the final stamp.
    const auto m = static_cast<std::size_t>(std::floor((tu.back() - tu.front()) / step)) + 1;
    std::vector<double> grid = Interpolate(tu, vu, tu.front(), m, step);
    // For a target of 100 per second the corner is 30 Hz against a Nyquist frequency of 50 Hz. The
    // length passed to the filter is six corner periods in source samples: 80 at a source rate of
    // 400.
    const double corner = 0.3 * rate;
    const standard::Biquad q = standard::ButterworthLowPass(corner, sourceRate);
    grid = standard::FilterZeroPhase({q, q}, grid,
                                     static_cast<std::size_t>(std::ceil(6.0 * sourceRate / corner)));
    std::vector<double> gridT(m);
    for (std::size_t k = 0; k < m; ++k) gridT[k] = tu.front() + static_cast<double>(k) * step;
    return Interpolate(gridT, grid, t0, n, 1.0 / rate);
}

// Two clocks are in use: the series count from the file's first stamp, while the spans and gaps in
// the report have the origin added. On a refusal r.error is set and the report keeps what was
// found up to then.
ImportResult ImportTable(const CsvTable& table, const ImportOptions& options) {
    ImportResult r;
    ImportReport& rep = r.report;
    rep.timeUnit = TimeUnitName(table.timeUnit);
    rep.sparse = table.sparse;
    rep.separator = table.separator;
    rep.decimalComma = table.decimalComma;
    const double origin = table.timeOrigin;

    // Rate, jitter and gaps of each axis; the slowest and the roughest count.
    double first = 0.0, last = 1e300;
    rep.sourceRate = 1e300;
    for (const AxisSeries& axis : table.axes) {
        const std::vector<double> d = Steps(axis.t);
        if (d.empty()) {
            r.error = "column \"" + axis.name + "\" holds no two distinct times";
            return r;
        }
        // The mean step between distinct stamps outside gaps: stamps rounded
        // to whole milliseconds make the usual step lie.
        double sum = 0.0, sumSq = 0.0;
        std::size_t count = 0;
        for (const double dk : d) {
            if (dk > kGapSeconds) continue;  // reported as a gap, not as jitter
            sum += dk;
            sumSq += dk * dk;
            ++count;
        }
        // If every step is longer than kGapSeconds nothing was summed, and the median step stands
        // in so that the rate stays defined.
        const double step = count > 0 ? sum / static_cast<double>(count) : Median(d);
        rep.sourceRate = std::min(rep.sourceRate, 1.0 / step);
        if (count > 0) {
            // Mean square less squared mean: steps of 9, 10 and 11 ms give about 0.82 ms of
            // jitter. Rounding can push the difference slightly below zero for even steps, hence
            // the floor before the square root.
            const double variance = std::max(0.0, sumSq / static_cast<double>(count) - step * step);
            rep.jitterMs = std::max(rep.jitterMs, 1000.0 * std::sqrt(variance));
        }
        for (std::size_t k = 1; k < axis.t.size(); ++k)
            if (axis.t[k] - axis.t[k - 1] > kGapSeconds)
                rep.gaps.push_back({origin + axis.t[k - 1], origin + axis.t[k]});
        // The usable span is where all three axes have data, from the latest first stamp to the
        // earliest last one.
        first = std::max(first, axis.t.front());
        last = std::min(last, axis.t.back());
    }
    // One list of gaps, the axes' overlapping ones merged.
    std::sort(rep.gaps.begin(), rep.gaps.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
    // Sorted by start, each gap need only be compared with the last merged one: 2 to 4 and 3 to 5
    // become 2 to 5, and gaps that merely touch are joined too.
    std::vector<Gap> merged;
    for (const Gap& g : rep.gaps) {
        if (!merged.empty() && g.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, g.to);
        else
            merged.push_back(g);
    }
    rep.gaps = merged;

    rep.sourceFrom = origin + first;
    rep.sourceTo = origin + last;
    if (!(last > first)) {
        r.error = "the three acceleration columns share no stretch of time";
        return r;
    }
    rep.from = options.from.value_or(rep.sourceFrom);
    rep.to = options.to.value_or(rep.sourceTo);
    const std::string whole =
        " (the recording runs from " + Number(rep.sourceFrom) + " s to " + Number(rep.sourceTo) + " s)";
    // A NaN would pass both range comparisons, so finiteness is tested separately. The small
    // tolerance accepts limits that differ from the recording's ends only by rounding; the
    // clamping below then removes the excess.
    if (!std::isfinite(rep.from) || !std::isfinite(rep.to) || rep.from < rep.sourceFrom - 1e-9 ||
        rep.to > rep.sourceTo + 1e-9) {
        r.error = "the span " + Number(rep.from) + " s to " + Number(rep.to) +
                  " s lies outside the recording" + whole;
        return r;
    }
    rep.from = std::max(rep.from, rep.sourceFrom);
    rep.to = std::min(rep.to, rep.sourceTo);
    // Only the gaps within the span concern the record.
    rep.gaps.erase(std::remove_if(rep.gaps.begin(), rep.gaps.end(),
                                  [&](const Gap& g) { return g.to <= rep.from || g.from >= rep.to; }),
                   rep.gaps.end());
    // A preview is drawn at its own rate over any length, within reason: a
    // time column spanning more than a day is not one recording.
    if (rep.to - rep.from > 86400.0) {
        r.error = "the span is longer than a day" + whole;
        return r;
    }
    // This also refuses a span whose end lies before its start, as its length is negative. It
    // guarantees more samples than the rest average further down reads.
    if (rep.to - rep.from < 2.0 * kRestSeconds) {
        r.error = "the span is shorter than " + Number(2.0 * kRestSeconds) + " s" + whole;
        return r;
    }
    const double rate = options.previewRate > 0.0 ? options.previewRate : kRate;
    // N samples cover N - 1 intervals, hence the minus one. A preview is exempt from this limit
    // but not from the one of a day.
    const double longest = static_cast<double>(kMaxSamples - 1) / kRate;
    if (options.previewRate <= 0.0 && rep.to - rep.from > longest) {
        r.error = "the span of " + Number(rep.to - rep.from) + " s is longer than a record holds (" +
                  Number(longest) + " s); choose a span" + whole;
        return r;
    }

    // The small addend keeps a length that rounding left just short of a whole number of intervals
    // from losing its last sample: 10 s at 100 per second gives 1001.
    const auto n = static_cast<std::size_t>(std::floor((rep.to - rep.from) * rate + 1e-6)) + 1;
    rep.samples = static_cast<int>(n);
    std::vector<double> src[3];
    for (int a = 0; a < 3; ++a) {
        const AxisSeries& axis = table.axes[static_cast<std::size_t>(a)];
        // src stays in the file's x, y, z order until the axis map is applied at the end. All
        // three axes are resampled with the slowest axis's rate, and the origin is taken off to
        // return to the series' clock.
        src[a] = Resample(axis.t, axis.v, rep.sourceRate, rep.from - origin, n, rate);
    }

    // Unit and gravity: from the header where it says, else from the level
    // the recording mostly sits at (the median magnitude, which a ride or a
    // fall does not move).
    std::vector<double> magnitude(n);
    for (std::size_t k = 0; k < n; ++k)
        magnitude[k] = std::sqrt(src[0][k] * src[0][k] + src[1][k] * src[1][k] + src[2][k] * src[2][k]);
    const double level = Median(magnitude);
    rep.restMagnitude = level;
    // Low-frequency motion of each axis about its mean, for the vertical
    // axis of a recording without gravity and for the unit of one.
    double motion[3] = {};
    for (int a = 0; a < 3; ++a) {
        const std::vector<double> slow = standard::LowPassZeroPhase(src[a], 2.0, rate);
        double mean = 0.0;
        for (const double s : slow) mean += s;
        mean /= static_cast<double>(n);
        // The peak distance from the mean is kept, not an average, so a short movement in a long
        // quiet recording still counts.
        for (const double s : slow) motion[a] = std::max(motion[a], std::fabs(s - mean));
    }
    const double largestMotion = std::max({motion[0], motion[1], motion[2]});

    bool isG = table.unit == HeaderUnit::G;
    rep.unitBasis = table.unit == HeaderUnit::None ? "" : "header";
    // The caller's option outranks the header, and the header outranks the measured level.
    if (options.gravity != Gravity::Auto) {
        rep.gravityIncluded = options.gravity == Gravity::Included;
        rep.gravityBasis = "option";
    } else if (table.headerSaysLinear) {
        rep.gravityIncluded = false;
        rep.gravityBasis = "header";
    } else {
        // Zero marks an unknown unit. With a known unit gravity counts as present above half its
        // value, so above 0.5 for g; without one, 0.4 lies below the rest level in either unit.
        const double g = table.unit == HeaderUnit::G                  ? 1.0
                         : table.unit == HeaderUnit::MetresPerSecond2 ? kGravity
                                                                      : 0.0;
        rep.gravityIncluded = g > 0.0 ? level > 0.5 * g : level > 0.4;
        rep.gravityBasis = "rest level";
    }
    if (table.unit == HeaderUnit::None) {
        if (rep.gravityIncluded) {
            // A rest level near 1 means g and one near 9.81 means m/s^2; 4 separates the two.
            isG = level < 4.0;
            rep.unitBasis = "rest level";
        } else {
            // A lift accelerates at a few tenths of a m/s^2 to about 1.5:
            // in g the same motion stays below about 0.15.
            isG = largestMotion < 0.25;
            rep.unitBasis = "size of the motion";
        }
    }
    rep.unit = isG ? "g" : "m/s^2";
    // Only the wording of the basis changes here; the unit and gravity already chosen stand. A
    // level of 2.5, for instance, is still taken as g but reported as unclear.
    if (rep.gravityIncluded && options.gravity == Gravity::Auto && table.unit == HeaderUnit::None &&
        (level < 0.4 || (level > 1.6 && level < 6.0) || level > 14.0)) {
        // Neither 1 g nor 9.81 m/s^2 nor nothing: say what was taken.
        rep.gravityBasis = "rest level (unclear: " + Number(level) + ")";
    }

    // The vertical axis.
    if (options.axes) {
        rep.axes = *options.axes;
        rep.axesBasis = "option";
    } else {
        int vertical = 0, sign = 1;
        if (rep.gravityIncluded) {
            double best = -1.0;
            // The median ignores short movements. Medians of 0.1, -9.7 and 0.4 choose column 1
            // with sign -1, so that gravity at rest reads positive on z.
            for (int a = 0; a < 3; ++a) {
                const double m = Median(src[a]);
                if (std::fabs(m) > best) best = std::fabs(m), vertical = a, sign = m < 0.0 ? -1 : 1;
            }
            rep.axesBasis = "gravity at rest";
        } else {
            // Without gravity nothing tells up from down, so the sign stays +1. On equal motion
            // the earlier column wins.
            for (int a = 1; a < 3; ++a)
                if (motion[a] > motion[vertical]) vertical = a;
            rep.axesBasis = "largest low-frequency motion";
        }
        AxisMap m;
        m.source[0] = vertical;
        m.sign[0] = sign;
        // The two remaining columns go to x and y in file order, unflipped: with vertical 1 the
        // sources are 1, 0, 2.
        int next = 1;
        for (int a = 0; a < 3; ++a)
            if (a != vertical) m.source[next] = a, m.sign[next++] = 1;
        rep.axes = m;
    }

    // Counts: the rest level of the start of the span taken away, as the
    // collector's zero levels are; the count range of the collector kept.
    const double toCounts = (isG ? 1.0 : 1.0 / kGravity) * kCountsPerG;
    const auto restN = static_cast<std::size_t>(kRestSeconds * rate);
    // Same order as kTargets, so i indexes the map, the outputs and the clip counters alike.
    std::vector<double>* out[3] = {&r.z, &r.x, &r.y};
    for (int i = 0; i < 3; ++i) {
        const std::vector<double>& s = src[rep.axes.source[i]];
        double rest = 0.0;
        for (std::size_t k = 0; k < restN; ++k) rest += s[k];
        rest /= static_cast<double>(restN);
        const double restCounts = i == 0 ? kRestZ : kRestXY;
        const double maxCounts = i == 0 ? kMaxZ : kMaxXY;
        std::vector<double>& o = *out[i];
        o.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // The rest level is subtracted before the sign is applied, so a flipped axis is still
            // centred on zero.
            double c = rep.axes.sign[i] * (s[k] - rest) * toCounts;
            // Limits are relative to rest: adding restCounts back must land between 0 and
            // maxCounts. With a rest of 100 and a maximum of 1000, c is held to -100 to 900. Each
            // sample cut is counted per target axis.
            if (c < -restCounts || c > maxCounts - restCounts) {
                c = std::clamp(c, -restCounts, maxCounts - restCounts);
                ++rep.clipped[i];
            }
            o[k] = c;
        }
    }
    r.ok = true;
    return r;
}

// When parsing fails, the parser's message is returned in r.error and the table, which then means
// nothing, is not used.
ImportResult ImportCsvText(const std::string& text, const ImportOptions& options) {
    CsvTable table;
    ImportResult r;
    if (!ParseCsv(text, table, r.error)) return r;
    return ImportTable(table, options);
}

// Fills the record's three arrays and its scaling fields; empty series store a count of zero and
// all-zero samples.
void StoreImport(const ImportResult& result, int mode, CTestData& record) {
    const std::vector<double>* in[3] = {&result.z, &result.x, &result.y};
    SampleArray* out[3] = {&record.m_dSampleZ, &record.m_dSampleX, &record.m_dSampleY};
    for (int i = 0; i < 3; ++i) {
        // The cap matters for preview results, which may hold more than kMaxSamples; the surplus
        // at the end is dropped.
        const std::size_t n = std::min(in[i]->size(), static_cast<std::size_t>(kMaxSamples));
        SampleArray& a = *out[i];
        // Element 0 holds the count and the samples start at 1. The rest of the array is zeroed so
        // that nothing of a longer earlier record remains behind the new one.
        a[0] = static_cast<double>(n);
        std::copy(in[i]->begin(), in[i]->begin() + static_cast<std::ptrdiff_t>(n), a.begin() + 1);
        std::fill(a.begin() + 1 + static_cast<std::ptrdiff_t>(n), a.end(), 0.0);
    }
    record.m_nTestMode = mode;
    // The samples are already in counts at kCountsPerG per g, so the coefficients are 1 and the
    // full scale carries that same constant.
    record.m_fCoefZ = record.m_fCoefX = record.m_fCoefY = 1.0f;
    record.m_fGravity = static_cast<float>(kGravity);
    record.m_nFullScaleZ = record.m_nFullScaleX = record.m_nFullScaleY = kCountsPerG;
}

}  // namespace tarvo::import
