/*
 * Turns stored ride and fall records into curves that can be laid over one another, and reads the
 * texts that name them. ParseRunChoice splits a text into file and record numbers; LoadRuns counts
 * the runs, opens the documents and passes their records to ComputeRunCurves. That function first
 * takes speed and acceleration from ClassicRunCurves, because jerk, motion start, direction,
 * motion end and position are derived from them, position last. Raw axes, the spectrum span and
 * any weighted vibration follow. Failures come back as messages, so LoadRuns can report one run
 * and go on with the next.
 */
#include "view/compare/RunCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/Calibration.h"
#include "analysis/Numeric.h"
#include "analysis/spectrum/Spectrum.h"
#include "document/LifFile.h"
#include "document/ShownText.h"
#include "document/TarvoDoc.h"
#include "document/TestMode.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "view/compare/ClassicCurves.h"
#include "view/compare/StandardCurves.h"

namespace tarvo {
namespace {

constexpr double kSampleRate = 800.0;
// Half the span of the jerk's central difference: the filtered acceleration
// moves in whole counts, and a derivative over one sample would be steps.
constexpr int kJerkHalfSpan = 40;  // 50 ms either side

// The difference spans up to 80 samples, 80 x 0.00125 = 0.1 s. Near the ends the window is cut at
// the curve and the divisor shrinks with it: sample 0 uses samples 0 to 40, over 0.05 s. A curve
// of one sample keeps jerk 0, as b equals a there.
std::vector<double> Jerk(const std::vector<double>& acc, double dt) {
    const int n = static_cast<int>(acc.size());
    std::vector<double> jerk(acc.size(), 0.0);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - kJerkHalfSpan);
        const int b = std::min(n - 1, i + kJerkHalfSpan);
        if (b > a) jerk[i] = (acc[b] - acc[a]) / ((b - a) * dt);
    }
    return jerk;
}

// Integral of the speed (rectangle rule, as the speed itself is formed),
// then moved so that the lower end of the trip is 0.
std::vector<double> Position(const std::vector<double>& speed, double dt, int first, int last) {
    std::vector<double> pos(speed.size(), 0.0);
    double s = 0.0;
    for (std::size_t i = 0; i < speed.size(); ++i) {
        s += speed[i] * dt;
        pos[i] = s;
    }
    if (first < last) {
        const auto [lo, hi] = std::minmax_element(pos.begin() + first, pos.begin() + last);
        (void)hi;
        // lo points into pos, which the next loop changes, so the value has to be copied out
        // first; read through lo, it would become 0 once its own element was reached.
        const double base = *lo;
        for (double& p : pos) p -= base;
    }
    return pos;
}

// Three decimals less their trailing zeros: 12.500 becomes 12.5 and 10.000 becomes 10, as the
// stripping stops at the point and the point goes last.
std::string FormatSeconds(double s) {
    std::string out = FixedText(s, 3);
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

std::string FileOpenMessage(const std::string& file, const std::string& why) {
    return file + ": " + why;
}

std::string RecordName(const std::string& file, int record) {
    return file + " record " + std::to_string(record);
}

}  // namespace

const char* AxisName(Axis axis) {
    switch (axis) {
        case Axis::Z:
            return "z";
        case Axis::X:
            return "x";
        case Axis::Y:
            return "y";
    }
    return "z";
}

bool ParseAxis(const std::string& text, Axis& axis) {
    if (text == "z" || text == "Z")
        axis = Axis::Z;
    else if (text == "x" || text == "X")
        axis = Axis::X;
    else if (text == "y" || text == "Y")
        axis = Axis::Y;
    else
        return false;
    return true;
}

bool IsComparable(const CTestData& record) {
    return record.m_nTestMode == kModeRide || record.m_nTestMode == kModeFall;
}

int FindMotionStart(const std::vector<double>& speed, const std::vector<double>& acc, double dt) {
    double fastest = 0.0;
    for (double v : speed) fastest = std::max(fastest, std::fabs(v));
    // The 5 mm/s floor takes over for runs slower than 0.25 m/s: a 1 m/s run has the threshold
    // 0.02 m/s, a 0.1 m/s run 0.005 instead of 0.002.
    const double threshold = std::max(0.02 * fastest, 0.005);
    for (std::size_t i = 0; i < speed.size(); ++i) {
        if (std::fabs(speed[i]) < threshold) continue;
        // A lift starts with a jerk ramp, v = j t^2 / 2 and a = j t, so the
        // motion began 2 v / a before the threshold was crossed.
        double back = 0.0;
        // With 0.02 m/s and 0.2 m/s^2 at the crossing the ramp took 2 x 0.02 / 0.2 = 0.2 s, or 160
        // samples of 0.00125 s. Without a usable acceleration the crossing itself is the start.
        if (i < acc.size() && std::fabs(acc[i]) > 1e-6 && dt > 0.0)
            back = 2.0 * std::fabs(speed[i]) / std::fabs(acc[i]) / dt;
        back = std::min(back, static_cast<double>(i));
        return static_cast<int>(i) - static_cast<int>(std::lround(back));
    }
    return 0;
}

std::vector<double> AxisAcceleration(const CTestData& record, Axis axis) {
    const SampleArray& raw = axis == Axis::Z   ? record.m_dSampleZ
                             : axis == Axis::X ? record.m_dSampleX
                                               : record.m_dSampleY;
    const float coef = axis == Axis::Z   ? record.m_fCoefZ
                       : axis == Axis::X ? record.m_fCoefX
                                         : record.m_fCoefY;
    const int countsPerG = CountsPerGOrNominal(axis == Axis::Z   ? record.m_nFullScaleZ
                                               : axis == Axis::X ? record.m_nFullScaleX
                                                                 : record.m_nFullScaleY);
    const double scale = AccelerationPerCount<double>(coef, record.m_fGravity, countsPerG);
    // Element 0 of the sample array gives the count and the samples start at element 1, hence the
    // shift by one into out.
    const int n = SampleCount(raw[0]);
    std::vector<double> out(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i)
        out[static_cast<std::size_t>(i - 1)] = raw[static_cast<std::size_t>(i)] * scale;
    return out;
}

SampleSpan SpanOfRecord(int sampleCount, double dt, double fromS, double toS) {
    SampleSpan span;
    const double length = sampleCount * dt;
    // Written as a negation so that a NaN at either end is refused here too.
    if (!(toS > fromS)) {
        span.message =
            "the span is empty (from " + FormatSeconds(fromS) + " s to " + FormatSeconds(toS) + " s)";
        return span;
    }
    if (fromS < 0.0) {
        span.message = "the span starts before the record (" + FormatSeconds(fromS) + " s)";
        return span;
    }
    // Half a sample of tolerance lets a span end on the record's length despite rounding; the min
    // below then holds last to the sample count.
    if (toS > length + dt / 2) {
        span.message = "the record is too short for the span: it lasts " + FormatSeconds(length) +
                       " s, the span ends at " + FormatSeconds(toS) + " s";
        return span;
    }
    span.first = static_cast<int>(std::lround(fromS / dt));
    span.last = std::min(sampleCount, static_cast<int>(std::lround(toS / dt)));
    if (span.last - span.first < static_cast<int>(kSpectrumMinSamples)) {
        span.message = "the span holds too few samples for a spectrum (" +
                       std::to_string(span.last - span.first) + ", at least " +
                       std::to_string(kSpectrumMinSamples) + ")";
        return span;
    }
    span.ok = true;
    return span;
}

CurveResult ComputeRunCurves(const CTestData& record, const CurveOptions& options) {
    CurveResult r;
    if (!IsComparable(record)) {
        r.message = "a metering record is a sensor check, not a run: it cannot be compared";
        return r;
    }
    RunCurves& c = r.curves;
    // After success there are at least two samples, so time.front() and speed[fastest] below have
    // an element to read.
    if (!ClassicRunCurves(record, c, r.message)) return r;

    c.jerk = Jerk(c.acc, c.dt);
    c.motionStart = FindMotionStart(c.speed, c.acc, c.dt);
    int fastest = c.motionStart;
    for (int i = 0; i < c.size(); ++i)
        if (std::fabs(c.speed[i]) > std::fabs(c.speed[fastest])) fastest = i;
    c.direction = c.speed.empty() || c.speed[fastest] >= 0.0 ? +1 : -1;
    // The stop: the last sample at or above the motion threshold, plus one.
    c.motionEnd = c.size();
    {
        double top = std::fabs(c.speed.empty() ? 0.0 : c.speed[fastest]);
        const double threshold = std::max(0.02 * top, 0.005);
        // Searched from the back, so a slow stretch in mid-trip does not end the motion early. If
        // no later sample reaches the threshold, motionEnd stays at the end of the curve.
        for (int i = c.size() - 1; i > c.motionStart; --i)
            if (std::fabs(c.speed[i]) >= threshold) {
                c.motionEnd = i + 1;
                break;
            }
    }
    c.position = Position(c.speed, c.dt, c.motionStart, c.motionEnd);

    for (Axis a : {Axis::Z, Axis::X, Axis::Y}) c.raw[static_cast<int>(a)] = AxisAcceleration(record, a);

    // Analysed once and handed to WeightedAxis below; its shorter overload would repeat the
    // standard analysis for each axis.
    const StandardView standard = StandardViewOf(record);
    c.spanFrom = standard.from;
    c.spanTo = standard.to;
    c.spanIsB1B2 = standard.boundaries;

    // A supplied weighting takes precedence over the standard curves, and it also gives vibration
    // to a fall record, for which ClassicRunCurves leaves those vectors empty.
    if (options.weighting || (options.standardVibration && standard.ride)) {
        // Weighted vibration on the raw time base, moved onto the curves'.
        const int shift = static_cast<int>(std::lround(c.time.front() / c.dt));
        std::vector<double>* targets[3] = {&c.vibZ, &c.vibX, &c.vibY};
        const Axis axes[3] = {Axis::Z, Axis::X, Axis::Y};
        for (int a = 0; a < 3; ++a) {
            const std::vector<double> w = options.weighting
                                              ? options.weighting(axes[a], c.raw[a], kSampleRate)
                                              : WeightedAxis(record, axes[a], standard);
            // Curve sample k belongs to raw index k + shift, shift being half the filter length,
            // because time starts at half x dt. Samples past the end of w keep 0.
            targets[a]->assign(c.time.size(), 0.0);
            for (int k = 0; k < c.size(); ++k) {
                const std::size_t i = static_cast<std::size_t>(k + shift);
                if (i < w.size()) (*targets[a])[k] = w[i];
            }
        }
        c.weighted = true;
    }
    r.ok = true;
    return r;
}

bool ParseRunChoice(const std::string& text, RunChoice& choice, std::string& error) {
    choice = RunChoice{};
    // The record list follows the last colon when it is made of digits and
    // commas only; otherwise the colon belongs to the file name.
    const std::size_t colon = text.rfind(':');
    std::string list;
    // run.lif:1,3 gives the records 1 and 3; run.lif: with nothing after the colon and run.lif:1a
    // are taken whole as file names.
    if (colon != std::string::npos && colon + 1 < text.size() &&
        text.find_first_not_of("0123456789,", colon + 1) == std::string::npos) {
        choice.file = text.substr(0, colon);
        list = text.substr(colon + 1);
    } else {
        choice.file = text;
    }
    if (choice.file.empty()) {
        error = "'" + text + "' names no file";
        return false;
    }
    std::size_t at = 0;
    // Running up to and including list.size() gives a trailing comma an empty item, which is
    // refused: in "1," at becomes 2, the size. For "1" it becomes 2 with size 1, and the loop
    // ends.
    while (!list.empty() && at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        // Six digits at most keep atoi within the range of int; 0 and an empty item are refused.
        if (item.empty() || item.size() > 6 || std::atoi(item.c_str()) < 1) {
            error = "'" + text + "': records are numbers from 1, separated by commas";
            return false;
        }
        choice.records.push_back(std::atoi(item.c_str()));
        at = comma + 1;
    }
    return true;
}

std::string TooManyRunsMessage(int asked) {
    return "at most " + std::to_string(kMaxComparedRuns) + " runs can be compared at once; " +
           std::to_string(asked) + " were asked for";
}

RunLabel LabelOf(const std::string& file, int record, const CTestData& data, const RunCurves& curves) {
    RunLabel label;
    label.file = file;
    label.record = record;
    label.date = GbkToUtf8Shown(data.m_strTestDate);
    label.direction = Text(curves.direction >= 0 ? Msg::StdUp : Msg::StdDown);
    label.fall = data.m_nTestMode == kModeFall;
    label.mode = Text(label.fall ? Msg::ModeFall : Msg::ModeRide);
    return label;
}

RunSet LoadRuns(const std::vector<RunChoice>& choices, const CurveOptions& options) {
    RunSet set;
    // choice points into the caller's list, and opened keeps each document until the last loop has
    // computed curves from its records.
    struct Opened {
        const RunChoice* choice;
        std::unique_ptr<CTarvoDoc> doc;
        std::vector<int> records;
    };
    std::vector<Opened> opened;
    // Counted before any document is opened whole: a long list of runs is
    // refused at the cost of its listings, not of its samples.
    int asked = 0;
    for (const RunChoice& choice : choices) {
        if (!choice.records.empty()) {
            asked += static_cast<int>(choice.records.size());
        } else if (asked <= kMaxComparedRuns) {
            // Listing stops once the limit is passed. A file that cannot be read adds nothing
            // here; the opening pass below reports it.
            LifFileContents listing;
            if (ReadLifFile(choice.file, listing, LifSamples::CountsOnly).ok)
                asked += std::max(0, listing.recordCount);
        }
    }
    if (asked > kMaxComparedRuns) {
        set.refused = TooManyRunsMessage(asked);
        return set;
    }
    // Counted again from the documents as opened; named records of an unreadable file still count,
    // so the limit applies to what was asked for.
    asked = 0;
    for (const RunChoice& choice : choices) {
        auto doc = std::make_unique<CTarvoDoc>();
        const DocResult result = doc->OnOpenDocument(choice.file);
        if (!result.ok) {
            set.problems.push_back(FileOpenMessage(choice.file, result.message));
            asked += static_cast<int>(choice.records.size());
            continue;
        }
        Opened o{&choice, std::move(doc), choice.records};
        if (o.records.empty())
            for (int k = 1; k <= o.doc->m_nRecordCount; ++k) o.records.push_back(k);
        asked += static_cast<int>(o.records.size());
        opened.push_back(std::move(o));
    }
    if (asked > kMaxComparedRuns) {
        set.refused = TooManyRunsMessage(asked);
        set.problems.clear();
        return set;
    }
    for (Opened& o : opened) {
        for (int k : o.records) {
            const CTestData* data = k <= o.doc->m_nRecordCount ? o.doc->GetRecord(k - 1) : nullptr;
            if (!data) {
                set.problems.push_back(RecordName(o.choice->file, k) + ": no such record (the file holds " +
                                       std::to_string(o.doc->m_nRecordCount) + ")");
                continue;
            }
            CurveResult curves = ComputeRunCurves(*data, options);
            if (!curves.ok) {
                set.problems.push_back(RecordName(o.choice->file, k) + ": " + curves.message);
                continue;
            }
            // The items of a braced list are evaluated from left to right: LabelOf reads the
            // direction from the curves before they are moved away.
            set.runs.push_back({LabelOf(o.choice->file, k, *data, curves.curves), std::move(curves.curves)});
        }
    }
    return set;
}

}  // namespace tarvo
