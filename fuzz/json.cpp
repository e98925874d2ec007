// Any bytes as JSON text: they read or are refused with a reason, never
// half-read; what reads is written back as text that reads as itself; any
// bytes quoted read back as one string; limits that read judge a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/standard/JsonText.h"
#include "analysis/standard/JsonValue.h"
#include "analysis/standard/Limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::standard;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    std::string error;
    if (ParseJson(text, value, error)) {
        if (!error.empty()) std::abort();
        const std::string written = JsonText(value);
        JsonValue back;
        if (!ParseJson(written, back, error) || JsonText(back) != written) std::abort();
    } else if (error.empty() || value.type != JsonValue::Type::Null) {
        std::abort();
    }

    const std::string quoted = JsonQuote(text);
    JsonValue string;
    if (!ParseJson(quoted, string, error) || !string.IsString() || JsonQuote(string.text) != quoted)
        std::abort();

    Limits limits;
    error.clear();
    if (ParseLimits(text, limits, error)) {
        LiftParameters lift;
        lift.ratedSpeed = 1.0;
        StandardResult ride;
        ride.kind = Kind::Ride;
        for (const RuleSet& set : limits.ruleSets) {
            lift.ruleSet = set.name;
            (void)Judge(ride, limits, lift);
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
