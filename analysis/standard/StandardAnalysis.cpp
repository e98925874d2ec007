/*
 * Picks the computation by the record's test mode and gathers the outcome in one StandardResult.
 * The overloads that take a stored record turn it into a RecordInput first, then join the one that
 * branches on the mode. Ride figures pass through LimitToSource afterwards, which withdraws those
 * the source's sample rate cannot support; brake figures get no such check here.
 */
#include "analysis/standard/StandardAnalysis.h"

#include <cstdio>

#include "analysis/standard/BrakeFigures.h"
#include "analysis/standard/RideFigures.h"
#include "analysis/standard/StandardConstants.h"
#include "platform/NumberText.h"

namespace tarvo::standard {

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Ride:
            return "ride";
        case Kind::Brake:
            return "brake";
        case Kind::None:
            break;
    }
    return "none";
}

std::string MethodText() {
    return std::string(kMethodName) + " " + kMethodVersion + " (" + kMethodBasis + ")";
}

namespace {

std::string Rate(double hz) {
    return GeneralText(hz, 4);
}

// A figure that needs more than the source's own samples held is not given
// from an interpolation that only looks finer.
void LimitToSource(RideFigures& r, double sourceRate) {
    // Zero means the collector's own samples, so nothing is withdrawn; the negated test also
    // returns for a NaN rate.
    if (!(sourceRate > 0.0)) return;
    // 2.5 x 100 Hz = 250 samples/s: a source at 100 loses the six vibration figures but keeps its
    // jerk, one at 40 loses both.
    const double needed = kWeightingRateFactor * kBandHighHz;
    if (sourceRate < needed) {
        const std::string why = "the source's " + Rate(sourceRate) +
                                " samples/s are below 2.5 x the weighting's upper band edge (" +
                                Rate(needed) + " samples/s needed)";
        // Figures already not applicable keep their earlier reason; the curves stay as computed.
        for (Figure* f : {&r.vibZMax, &r.vibZA95, &r.vibXMax, &r.vibXA95, &r.vibYMax, &r.vibYA95})
            if (f->applicable) *f = Figure::NotApplicable(why);
    }
    if (sourceRate < kMinJerkRate && r.maxJerk.applicable)
        r.maxJerk = Figure::NotApplicable("the source's " + Rate(sourceRate) + " samples/s are below the " +
                                          Rate(kMinJerkRate) + " samples/s jerk needs");
}

}  // namespace

StandardResult AnalyseStandard(const RecordInput& in) {
    StandardResult r;
    if (in.mode == kModeRide) {
        r.kind = Kind::Ride;
        r.ride = ComputeRide(in);
        LimitToSource(r.ride, in.sourceRate);
        // The top speed stands for the whole record: without it, its reason becomes the record's,
        // while kind stays Ride.
        if (!r.ride.maxSpeed.applicable) r.reason = r.ride.maxSpeed.reason;
    } else if (in.mode == kModeFall) {
        r.kind = Kind::Brake;
        r.brake = ComputeBrake(in);
        if (!r.brake.maxSpeed.applicable) r.reason = r.brake.maxSpeed.reason;
    } else {
        r.reason = "metering records have no standard figures";
    }
    return r;
}

StandardResult AnalyseStandard(const CTestData& record) {
    return AnalyseStandard(InputFromRecord(record));
}

StandardResult AnalyseStandard(const CTestData& record, double sourceRate) {
    RecordInput in = InputFromRecord(record);
    in.sourceRate = sourceRate;
    return AnalyseStandard(in);
}

}  // namespace tarvo::standard
