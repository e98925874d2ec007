// Recordings of other instruments: synthetic rides and brake tests written the
// way phone apps and loggers write them, imported and analysed; the figures
// must agree with the motion's truth. Bad files must say what is wrong.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/import/Import.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardAnalysis.h"
#include "simulation/MotionProfile.h"
#include "tests/analysis/AnalysisFixture.h"

namespace tarvo::test {
namespace {

using import::ImportOptions;
using import::ImportResult;

enum class Stamp { Seconds, Milliseconds, DateTime };

// How one instrument writes its file.
struct Format {
    const char* name;
    char sep;
    bool decimalComma;
    Stamp stamp;
    // Values are divided by standard gravity before they are written.
    bool inG;
    bool gravity;        // included
    // The two remaining axes, in ascending order, carry the trace's x and y.
    int vertical;        // the phone axis that points up or down
    int sign;            // +1: it points up
    bool sparse;         // one axis per row, each with its own times
    bool exponent;       // numbers like 1.234e-01
    const char* header;  // the header, with the separator written as '|'
    // The unit the importer has to report. The second format's header names none, so there it must
    // come from the values.
    const char* expectUnit;
};

// The formats vary separator, decimal sign, time notation, unit, orientation and row layout
// together. A format with decimal commas needs another separator, and names may hold letters,
// digits and underscores because they become part of the test names. A new row also needs the
// Range in the instantiation below widened.
const Format kFormats[] = {
    {"comma_s_ms2", ',', false, Stamp::Seconds, false, true, 2, +1, false, false,
     "Time (s)|Acceleration x (m/s^2)|Acceleration y (m/s^2)|Acceleration z (m/s^2)", "m/s^2"},
    {"semicolon_ms_g_comma", ';', true, Stamp::Milliseconds, true, true, 1, -1, false, false,
     "\"time\"|\"ax\"|\"ay\"|\"az\"", "g"},
    {"tab_datetime_linear", '\t', false, Stamp::DateTime, false, false, 0, +1, false, true,
     "\"timestamp\"|\"linear acceleration x (m/s\xC2\xB2)\"|\"y (m/s\xC2\xB2)\"|\"z (m/s\xC2\xB2)\"",
     "m/s^2"},
    {"sparse_g", ',', false, Stamp::Seconds, true, true, 2, +1, true, false, "time|x (g)|y (g)|z (g)", "g"},
};

std::string Num(double v, const Format& f) {
    char buf[40];
    // The exponent form keeps seven significant digits, the plain form six decimals.
    std::snprintf(buf, sizeof buf, f.exponent ? "%.6e" : "%.6f", v);
    std::string s = buf;
    if (f.decimalComma)
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

std::string Time(double t, const Format& f) {
    char buf[48];
    if (f.stamp == Stamp::Seconds) {
        std::snprintf(buf, sizeof buf, "%.6f", t + 3.0);  // own time starts at 3 s
    } else if (f.stamp == Stamp::Milliseconds) {
        std::snprintf(buf, sizeof buf, "%.3f", 1000.0 * t);
    } else {
        const double s = 10 * 3600 + 59 * 60 + t;  // crosses into the next hour
        const int h = static_cast<int>(s / 3600), m = static_cast<int>(s / 60) % 60;
        // At t = 2.5 this gives 10:59:02.500; the width of 06 pads the seconds with a zero so that
        // the time keeps its fixed layout.
        std::snprintf(buf, sizeof buf, "2024-05-01T%02d:%02d:%06.3f", h, m, s - h * 3600 - m * 60);
    }
    std::string out = buf;
    // Date stamps keep their dot even when the numbers use a decimal comma.
    if (f.decimalComma && f.stamp != Stamp::DateTime)
        for (char& c : out)
            if (c == '.') c = ',';
    return out;
}

// Linear interpolation between trace samples: at 800 per second t = 0.0015 falls on 1.2, a fifth
// of the way from v[1] to v[2]. Times past the end return the last value. v must not be empty and
// t must not be negative, since the index is unsigned.
double At(const std::vector<double>& v, double t) {
    const double i = t * sim::kSampleRate;
    const auto k = static_cast<std::size_t>(i);
    if (k + 1 >= v.size()) return v.back();
    return v[k] + (i - static_cast<double>(k)) * (v[k + 1] - v[k]);
}

// The trace as the instrument of format f would have written it at rate
// samples per second, each stamp off its place by up to 30 % of a step. Like
// every sampling accelerometer, the instrument low-passes what it senses
// below its own Nyquist frequency first (here at a quarter of its rate).
std::string WriteCsv(const sim::MotionTrace& motion, const Format& f, double rate, std::uint64_t seed) {
    const std::vector<standard::Biquad> sensor = {standard::ButterworthLowPass(rate / 4, sim::kSampleRate)};
    sim::MotionTrace trace;
    trace.z = standard::Filter(sensor, motion.z);
    trace.x = standard::Filter(sensor, motion.x);
    trace.y = standard::Filter(sensor, motion.y);
    // A fixed seed makes the stamps and the noise repeatable, so a failure can be reproduced.
    sim::NoiseSource rng(seed);
    const double g = f.gravity ? sim::kStandardGravity : 0.0;
    const double unit = f.inG ? 1.0 / sim::kStandardGravity : 1.0;
    const double seconds = static_cast<double>(trace.size() - 1) / sim::kSampleRate;
    // What the phone's given axis reads at time t. The vertical axis gets gravity, if included,
    // plus the vertical motion, turned by sign; noise is added before the change of unit. At rest,
    // a format in g with sign -1 therefore reads about -1.
    auto phone = [&](double t, int axis) {
        const double up = g + At(trace.z, t);
        int others[2], n = 0;
        for (int a = 0; a < 3; ++a)
            if (a != f.vertical) others[n++] = a;
        const double noise = rng.Triangular(0.02);
        if (axis == f.vertical) return (f.sign * up + noise) * unit;
        return ((axis == others[0] ? At(trace.x, t) : At(trace.y, t)) + noise) * unit;
    };
    std::string header = f.header;
    for (char& c : header)
        if (c == '|') c = f.sep;
    std::string out = header + "\r\n";
    // One step fewer than fit, so that a late stamp still lies inside the trace: 4 s at 50 per
    // second give 199 steps, the last at 3.96 s.
    const auto steps = static_cast<std::size_t>(seconds * rate) - 1;
    // Neighbouring stamps move by at most 0.3 of a step each, so they stay at least 0.4 of a step
    // apart and keep their order. The first could fall below zero, which At cannot take, hence the
    // lower bound.
    auto jittered = [&](std::size_t k) {
        return std::max(0.0, (static_cast<double>(k) + 0.3 * (2.0 * rng.Uniform() - 1.0)) / rate);
    };
    if (!f.sparse) {
        for (std::size_t k = 0; k < steps; ++k) {
            // Drawn once per row, so the three axes share one time.
            const double t = jittered(k);
            out += Time(t, f);
            for (int a = 0; a < 3; ++a) out += f.sep + Num(phone(t, a), f);
            out += "\r\n";
        }
        return out;
    }
    // Each axis on its own clock, merged into one stream of rows.
    std::vector<std::pair<double, int>> events;
    // Each axis draws its own jitter and starts a tenth of a step after the one before: at 100 per
    // second, axis 1 lags by 1 ms and axis 2 by 2 ms.
    for (int a = 0; a < 3; ++a)
        for (std::size_t k = 0; k < steps; ++k) events.push_back({jittered(k) + a * 0.1 / rate, a});
    // The three streams overlap, and the importer refuses a time that goes backwards, so the rows
    // must be merged in order of time.
    std::stable_sort(events.begin(), events.end());
    for (const auto& [t, a] : events) {
        out += Time(t, f);
        // The other two cells stay empty but keep their separators, so the columns still match the
        // header.
        for (int c = 0; c < 3; ++c) out += f.sep + (c == a ? Num(phone(t, a), f) : std::string());
        out += "\n";
    }
    return out;
}

sim::MotionTrace Ride() {
    sim::RideScenario ride;
    ride.speed = 1.75;
    ride.acceleration = 0.8;
    ride.jerk = 1.0;
    ride.distance = 20.0;
    // The importer needs a stretch of rest to find the rest level, so the motion must not start at
    // once.
    ride.restBefore = 2.0;
    ride.restAfter = 4.0;
    return sim::MakeRide(ride);
}

// A brake test whose safety gear takes hold over 30 ms, as a real one does:
// the simulated steps of acceleration spread into ramps, and the truth is
// that of the motion so written (its speed peak is rounded a little).
sim::MotionTrace Fall() {
    sim::FallScenario fall;
    fall.restBefore = 1.5;
    fall.fallSeconds = 0.3;
    fall.deceleration = 9.81;
    fall.restAfter = 2.5;
    sim::MotionTrace trace = sim::MakeFall(fall);
    const int ramp = 24;  // samples at 800 per second
    std::vector<double> z(trace.z.size());
    for (std::size_t k = 0; k < z.size(); ++k) {
        double sum = 0.0;
        // The window runs from k - 12 to k + 11, which makes 24 samples. Near the ends the first
        // or last sample is repeated; the lower bound is applied in signed arithmetic, because k =
        // 3 with j = -12 gives -9 and would wrap as an unsigned index.
        for (int j = -ramp / 2; j < ramp / 2; ++j)
            sum += trace.z[std::min(z.size() - 1,
                                    static_cast<std::size_t>(std::max<long>(0, static_cast<long>(k) + j)))];
        z[k] = sum / ramp;
    }
    trace.z = z;
    // Speed and position come from integrating the smoothed acceleration, since the smoothing
    // lowers the speed peak that MakeFall reported.
    const std::vector<double> v = standard::Integrate(z, sim::kSamplePeriod);
    const std::vector<double> p = standard::Integrate(v, sim::kSamplePeriod);
    trace.truth.maxSpeed = 0.0;
    for (const double s : v) trace.truth.maxSpeed = std::max(trace.truth.maxSpeed, std::fabs(s));
    // Just maxSpeed and distance are brought up to date; the other truth fields still describe the
    // motion before smoothing and must not be compared with this trace.
    trace.truth.distance = std::fabs(p.back() - p.front());
    return trace;
}

double Error(double got, double truth) {
    return (got - truth) / truth;
}

using KnownAnswer = std::tuple<int, double>;  // format, rate

// Runs each test once per pair of file format and sampling rate.
class ImportKnownAnswers : public AnalysisTest, public ::testing::WithParamInterface<KnownAnswer> {
protected:
    const Format& F() const { return kFormats[std::get<0>(GetParam())]; }
    double Rate() const { return std::get<1>(GetParam()); }

    // Writes the trace as a file, imports it twice and checks the report against what the format
    // put in. The checks here do not stop the test, so callers assert r.ok before they use the
    // samples.
    ImportResult Import(const sim::MotionTrace& trace, int mode) {
        const std::string csv = WriteCsv(trace, F(), Rate(), 7);
        ImportOptions options;
        options.mode = mode;
        ImportResult r = import::ImportCsvText(csv, options);
        EXPECT_TRUE(r.ok) << r.error;
        // The same file imported again gives the same samples.
        const ImportResult again = import::ImportCsvText(csv, options);
        EXPECT_EQ(again.z, r.z);
        EXPECT_EQ(again.x, r.x);
        EXPECT_EQ(again.y, r.y);

        const import::ImportReport& rep = r.report;
        EXPECT_EQ(rep.unit, F().expectUnit);
        EXPECT_EQ(rep.gravityIncluded, F().gravity);
        EXPECT_EQ(rep.axes.source[0], F().vertical);
        // Without gravity the file does not show which way is up, so the sign is not checked.
        if (F().gravity) {
            EXPECT_EQ(rep.axes.sign[0], F().sign);
        }
        EXPECT_EQ(rep.sparse, F().sparse);
        EXPECT_NEAR(rep.sourceRate, Rate(), 0.05 * Rate());
        // Stamps scattered by up to 30 % of a step must show up as jitter; the floor is 5 % of a
        // step, or 0.5 ms at 100 per second.
        EXPECT_GT(rep.jitterMs, 0.05 * 1000.0 / Rate());
        // Jitter can stretch one interval to 1.6 steps, which must not count as a gap.
        EXPECT_TRUE(rep.gaps.empty());
        EXPECT_EQ(rep.clipped[0] + rep.clipped[1] + rep.clipped[2], 0);
        return r;
    }
};

TEST_P(ImportKnownAnswers, RideFiguresAgreeWithTheMotion) {
    const sim::MotionTrace trace = Ride();
    const ImportResult r = Import(trace, 1);
    ASSERT_TRUE(r.ok);
    import::StoreImport(r, 1, Work());
    // Taken before the classic analysis, which corrects the drift in the working record's samples.
    const standard::StandardResult s = standard::AnalyseStandard(Work());
    RideScale();
    view->AnalyseRecordAsRun();

    const sim::MotionTruth& t = trace.truth;
    // The value means something only if the figure is applicable; otherwise the reason is printed.
    ASSERT_TRUE(s.ride.maxSpeed.applicable) << s.ride.maxSpeed.reason;
    ASSERT_TRUE(s.ride.travel.applicable) << s.ride.travel.reason;
    const double speed = Error(s.ride.maxSpeed.value, t.maxSpeed);
    const double travel = Error(s.ride.travel.value, t.distance);
    const double classic = Error(Work().m_fMaxSpeed, t.maxSpeed);
    std::printf(
        "ride %-22s %3.0f/s: max speed %+.2f %%, travel %+.2f %%, classic max speed %+.2f %%, jitter %.2f "
        "ms\n",
        F().name, Rate(), 100 * speed, 100 * travel, 100 * classic, r.report.jitterMs);
    // At 50 per second the simulated sensor cuts off at 12.5 Hz and samples lie 20 ms apart, so
    // the bounds are wider there: 3 % of 1.75 m/s is 0.0525.
    const double speedBound = Rate() >= 100 ? 0.01 : 0.03, travelBound = Rate() >= 100 ? 0.02 : 0.04;
    EXPECT_LT(std::fabs(speed), speedBound);
    EXPECT_LT(std::fabs(travel), travelBound);
    EXPECT_LT(std::fabs(classic), 0.02);
}

TEST_P(ImportKnownAnswers, BrakeFiguresAgreeWithTheMotion) {
    const sim::MotionTrace trace = Fall();
    const ImportResult r = Import(trace, 2);
    ASSERT_TRUE(r.ok);
    import::StoreImport(r, 2, Work());
    const standard::StandardResult s = standard::AnalyseStandard(Work());

    const sim::MotionTruth& t = trace.truth;
    ASSERT_TRUE(s.brake.maxSpeed.applicable) << s.brake.maxSpeed.reason;
    ASSERT_TRUE(s.brake.fallDistance.applicable) << s.brake.fallDistance.reason;
    ASSERT_TRUE(s.brake.brakingDistance.applicable) << s.brake.brakingDistance.reason;
    const double speed = Error(s.brake.maxSpeed.value, t.maxSpeed);
    // Fall and braking distance are added because the truth recomputed in Fall() covers the whole
    // way and not the split at the speed peak.
    const double travel = Error(s.brake.fallDistance.value + s.brake.brakingDistance.value, t.distance);
    std::printf("brake %-21s %3.0f/s: max speed %+.2f %%, distance %+.2f %%\n", F().name, Rate(), 100 * speed,
                100 * travel);
    const double speedBound = Rate() >= 100 ? 0.01 : 0.03, travelBound = Rate() >= 100 ? 0.02 : 0.04;
    EXPECT_LT(std::fabs(speed), speedBound);
    EXPECT_LT(std::fabs(travel), travelBound);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndRates, ImportKnownAnswers,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Values(50.0, 100.0, 400.0)),
                         [](const ::testing::TestParamInfo<KnownAnswer>& info) {
                             return std::string(kFormats[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

TEST(Import, BadFilesSayWhatIsWrongAndGiveNoSamples) {
    const std::string rows = "0.00,0,0,9.81\n0.01,0,0,9.81\n0.02,0,0,9.81\n";
    // The field says holds a fragment that the error must contain. In the last case 100000 s
    // exceeds the 86400 s of a day.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "no header line"},
        {"no header", rows, "no header"},
        {"text in a number column", "time,x,y,z\n" + rows + "0.03,0,abc,9.81\n", "line 5, column \"y\""},
        {"one column", "time\n0\n1\n2\n", "only one column"},
        {"commas only", std::string(32u << 20, ','), "no header"},
        {"time going backwards", "time,x,y,z\n" + rows + "0.015,0,0,9.81\n",
         "line 5: the time goes backwards"},
        {"NaN", "time,x,y,z\n" + rows + "0.03,0,NaN,9.81\n", "is not a measured value"},
        {"beyond any sensor", "time,x,y,z\n" + rows + "0.03,0,1e300,9.81\n", "is not a measured value"},
        {"no time column", "a,b,c\n1,2,3\n", "no time column"},
        {"no accelerations", "time,speed\n0,1\n", "three acceleration columns"},
        {"a date that is no date", "time,x,y,z\n2024-05-01 10:00:00,0,0,1\n2024-13-01 10:00:01,0,0,1\n",
         "is not a time"},
        {"one row", "time,x,y,z\n0,0,0,1\n", "fewer than two values"},
        {"too short for a rest level", "time,x,y,z\n" + rows, "shorter than"},
        {"a day without samples", "time,x,y,z\n" + rows + "100000,0,0,9.81\n", "longer than a day"},
    };
    for (const auto& c : cases) {
        const ImportResult r = import::ImportCsvText(c.text, ImportOptions{});
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.z.empty() && r.x.empty() && r.y.empty()) << c.what;
    }
}

TEST(Import, AHugeFileIsRefusedBeforeItIsRead) {
    // mkstemp writes the chosen name over the X characters, so the path has to be a writable
    // array.
    char path[] = "/tmp/tarvo-import-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the length is set, which is enough because the size must be judged before any content
    // is loaded.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);  // 1 GB, sparse: no disk space taken
    ::close(fd);
    std::string text, error;
    EXPECT_FALSE(import::ReadTextFile(path, text, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
    ::unlink(path);
}

// A stretch of rest with one column sampled at rate, values f(t).
std::string Steady(
    double seconds, double rate, const std::function<double(double)>& z,
    const std::function<double(double)>& x = [](double) { return 0.0; }) {
    std::string s = "time,x,y,z\n";
    char buf[96];
    // Both ends are included: 4 s at 1000 per second give 4001 rows.
    for (int k = 0; k <= static_cast<int>(seconds * rate); ++k) {
        const double t = k / rate;
        std::snprintf(buf, sizeof buf, "%.6f,%.6f,0,%.6f\n", t, x(t), z(t));
        s += buf;
    }
    return s;
}

TEST(Import, ResamplingKeepsThePhaseAndRemovesWhatTheRecordCannotHold) {
    // 1 kHz source: a 2 Hz motion kept in place, a 450 Hz tone above the
    // record's Nyquist frequency taken out instead of folding to 350 Hz.
    const double pi = std::acos(-1.0);
    const auto z = [&](double t) {
        // The comparison acts as a factor of 0 or 1: the first second is rest apart from the tone,
        // and the sine passes through zero at t = 1, so the motion starts without a jump.
        return 9.81 + 0.5 * std::sin(2 * pi * 2 * t) * (t > 1.0) + 0.3 * std::sin(2 * pi * 450 * t);
    };
    const ImportResult r = import::ImportCsvText(Steady(4.0, 1000.0, z), ImportOptions{});
    ASSERT_TRUE(r.ok) << r.error;
    // 4 s at 800 per second, both ends included: 3200 + 1.
    ASSERT_EQ(r.report.samples, 3201);
    double worst = 0.0;
    // Covers 1.25 s to just under 3.75 s, clear of the start of the motion and of the record's
    // ends, where filtering has its edge effects.
    for (int k = 1000; k < 3000; ++k) {
        const double t = k / 800.0;
        const double want = 0.5 * std::sin(2 * pi * 2 * t) * (t > 1.0) / 9.81 * 4096;
        worst = std::max(worst, std::fabs(r.z[static_cast<std::size_t>(k)] - want));
    }
    // 0.3 m/s^2 of tone would be 125 counts; the motion peaks at 209 counts.
    EXPECT_LT(worst, 4.0);
}

TEST(Import, GapsAreReportedAndTheSpanIsChecked) {
    std::string s = "time,x,y,z\n";
    char buf[64];
    for (int k = 0; k <= 400; ++k) {
        // Drops samples 151 to 199; the neighbours at 1.5 s and 2.0 s remain and become the ends
        // of the reported gap.
        if (k > 150 && k < 200) continue;  // 0.5 s without a sample
        std::snprintf(buf, sizeof buf, "%.3f,0,0,9.81\n", k / 100.0);
        s += buf;
    }
    ImportResult r = import::ImportCsvText(s, ImportOptions{});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report.gaps.size(), 1u);
    EXPECT_NEAR(r.report.gaps[0].from, 1.5, 1e-9);
    EXPECT_NEAR(r.report.gaps[0].to, 2.0, 1e-9);

    ImportOptions span;
    // The span starts on the sample that closes the gap, so no gap is left in it: 1.5 s * 800 + 1
    // = 1201 samples.
    span.from = 2.0;
    span.to = 3.5;
    r = import::ImportCsvText(s, span);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.report.samples, 1201);
    EXPECT_TRUE(r.report.gaps.empty());
    // The recording ends at 4.0 s; a span beyond it must be refused, not shortened.
    span.to = 4.5;
    r = import::ImportCsvText(s, span);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("outside the recording"), std::string::npos) << r.error;
}

TEST(Import, SamplesBeyondTheCollectorsRangeAreClippedAndCounted) {
    // A horizontal jolt of 1 g; the collector's horizontal channels end at
    // half a g from their rest level.
    const auto x = [](double t) { return t > 1.0 && t < 1.1 ? 9.81 : 0.0; };
    const ImportResult r = import::ImportCsvText(Steady(
                                                     2.0, 100.0, [](double) { return 9.81; }, x),
                                                 ImportOptions{});
    ASSERT_TRUE(r.ok) << r.error;
    // The report's arrays run in the order z, x, y, so index 1 is the channel with the jolt.
    EXPECT_GT(r.report.clipped[1], 0);
    EXPECT_EQ(r.report.clipped[0], 0);
    // The clipped samples must sit exactly on the limit, expressed relative to the rest level as
    // the stored samples are.
    EXPECT_DOUBLE_EQ(*std::max_element(r.x.begin(), r.x.end()), import::kMaxXY - import::kRestXY);
}

TEST(Import, AxesAreTakenAsTheUserGivesThem) {
    // Accepted texts may use capitals, spaces and a plus sign, and AxesText gives them back in
    // lower case without these. Refused are a missing target, a source used twice, an unknown
    // letter, a fourth entry and an empty text.
    const struct {
        const char* text;
        bool ok;
        const char* canonical;
    } cases[] = {
        {"z=-y,x=x,y=z", true, "z=-y,x=x,y=z"},
        {"x=z, y=x, z=+y", true, "z=y,x=z,y=x"},
        {"Z=X,X=Y,Y=Z", true, "z=x,x=y,y=z"},
        {"z=-y,x=x", false, ""},
        {"z=y,x=y,y=z", false, ""},
        {"z=w,x=x,y=y", false, ""},
        {"z=-y,x=x,y=z,z=x", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        import::AxisMap m;
        std::string error;
        EXPECT_EQ(import::ParseAxes(c.text, m, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(import::AxesText(m), c.canonical) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // And the import follows them, even against what gravity would say.
    ImportOptions options;
    // axes is optional and starts empty; ParseAxes needs an object to write into.
    options.axes.emplace();
    std::string error;
    ASSERT_TRUE(import::ParseAxes("z=z,x=-x,y=y", *options.axes, error));
    // Gravity lies on x here, so a choice made from the data would take x as the vertical axis.
    const auto x = [](double t) { return t > 1.0 ? -10.81 : -9.81; };
    const ImportResult r = import::ImportCsvText(Steady(
                                                     2.0, 100.0, [](double) { return 0.0; }, x),
                                                 options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.report.axesBasis, "option");
    // Column z holds zeros throughout, so a z other than 0 would mean that another column had been
    // used.
    EXPECT_EQ(*std::max_element(r.z.begin(), r.z.end()), 0.0);
    // With x reversed the column goes from 9.81 to 10.81; less the rest level that leaves 1 m/s^2,
    // or 4096 / 9.81 = 417.5 counts.
    EXPECT_NEAR(r.x.back(), 4096 / 9.81, 1.0);
}

}  // namespace
}  // namespace tarvo::test
