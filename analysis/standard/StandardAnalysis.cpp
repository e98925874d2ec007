#include "analysis/standard/StandardAnalysis.h"

#include "analysis/standard/BrakeFigures.h"
#include "analysis/standard/RideFigures.h"
#include "analysis/standard/StandardConstants.h"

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

StandardResult AnalyseStandard(const RecordInput& in) {
    StandardResult r;
    if (in.mode == kModeRide) {
        r.kind = Kind::Ride;
        r.ride = ComputeRide(in);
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

}  // namespace tarvo::standard
