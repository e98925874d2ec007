/*
 * Translates the analysis' English reasons and limit texts into the user's language. A reason is
 * compared with the table's patterns in turn; the first that fits the whole text supplies the
 * message, and the pieces standing at its placeholders are translated the same way before they are
 * put into that message. Limit texts are handled apart, by replacing one fixed phrase. The
 * patterns must stay letter for letter what the analysis writes, since a changed wording no longer
 * matches and is shown untranslated.
 */
#include "view/StandardReasons.h"

#include <vector>

#include "platform/Messages.h"
#include "platform/Utf8.h"

namespace tarvo {

namespace {

// The analysis' reason with %1, %2 for its varying parts, and the message
// shown for it.
struct ReasonText {
    const char* reason;
    Msg shown;
};

// Searched from the top, and the first match wins. A pattern must fit the whole text, so "not
// attempted" does not catch "not attempted: ..." and the two can stand in either order. A
// placeholder's number is the position of its part in the message's arguments.
const ReasonText kReasons[] = {
    // Figures
    {"not computed", Msg::ReasonNotComputed},
    {"the record holds no vertical samples", Msg::ReasonRecordHoldsNoVerticalSamples},
    {"the record's calibration (gravity or sensor coefficient) is not valid", Msg::ReasonCalibrationNotValid},
    {"vertical channel: %1", Msg::ReasonVerticalChannel},
    {"x channel: %1", Msg::ReasonXChannel},
    {"y channel: %1", Msg::ReasonYChannel},
    {"damaged counts (sample %1 is not a collector reading)", Msg::ReasonDamagedCountsSampleNotCollector},
    {"clipped samples (the channel sat at its limit of the count range)",
     Msg::ReasonClippedSamplesChannelSatLimit},
    {"the channel's length differs from the vertical one", Msg::ReasonChannelLengthDiffersFromVertical},
    {"the sensor coefficient is not valid", Msg::ReasonSensorCoefficientNotValid},
    {"record too short for the rest segments (%1; %2 of rest needed at each end)",
     Msg::ReasonRecordTooShortRestSegments},
    {"no motion in the record", Msg::ReasonNoMotionRecord},
    {"too little rest before the motion (%1; %2 needed)", Msg::ReasonTooLittleRestBeforeMotion},
    {"too little rest after the motion (%1; %2 needed)", Msg::ReasonTooLittleRestAfterMotion},
    {"travel too short for the 0.5 m boundaries", Msg::ReasonTravelTooShortForBoundaries},
    {"motion shorter than the jerk window", Msg::ReasonMotionShorterJerkWindow},
    {"constant-speed region too short for the 2 s settling margins", Msg::ReasonConstantSpeedRegionTooShort},
    {"no complete vibration cycle in the window", Msg::ReasonNoCompleteVibrationCycleWindow},
    {"the source's %1 samples/s are below 2.5 x the weighting's upper band edge (%2 samples/s needed)",
     Msg::ReasonSourceSamplesBelowWeightingUpper},
    {"the source's %1 samples/s are below the %2 samples/s jerk needs",
     Msg::ReasonSourceSamplesBelowSamplesJerk},
    {"metering records have no standard figures", Msg::ReasonMeteringRecordsHaveNoStandard},
    {"no free fall in the record", Msg::ReasonNoFreeFallRecord},
    {"the fall is not braked within the record", Msg::ReasonFallNotBrakedWithinRecord},
    {"the car does not stop within the record", Msg::ReasonCarDoesNotStopWithin},
    {"the car does not stop within the record (%1)", Msg::ReasonCarDoesNotStopWithinPart},
    {"no braking in the record (no deceleration of at least 0.1 gn)",
     Msg::ReasonNoBrakingRecordNoDeceleration},
    {"no braking in the record", Msg::ReasonNoBrakingRecord},
    {"not a fall: the car ran at constant speed before the braking", Msg::ReasonNotFallCarRanConstant},
    {"no fall time", Msg::ReasonNoFallTime},
    {"no braking time", Msg::ReasonNoBrakingTime},
    {"no braking distance", Msg::ReasonNoBrakingDistance},
    // Verdicts
    {"rated speed not entered", Msg::ReasonRatedSpeedNotEntered},
    {"rule not for this rated speed", Msg::ReasonRuleNotRatedSpeed},
    {"no rule set entered", Msg::ReasonNoRuleSetEntered},
    {"rule set \"%1\" is not in the limits file", Msg::ReasonRuleSetNotLimitsFile},
    {"the test purpose is not entered: choose what this brake test was for to judge it",
     Msg::ReasonTestPurposeNotEnteredChoose},
    {"no rule set for the test purpose \"%1\" in the limits file", Msg::ReasonNoRuleSetTestPurpose},
    {"the limit is set for a %1; this record is a %2", Msg::ReasonLimitSetForOtherMotion},
    {"free fall", Msg::ReasonFreeFall},
    {"fall slower than free fall", Msg::ReasonFallSlowerFreeFall},
    {"stop from speed", Msg::ReasonStopFromSpeed},
    {"motion not found", Msg::ReasonMotionNotFound},
    // The brake test's calibration
    {"not attempted", Msg::ReasonNotAttempted},
    {"not attempted: %1", Msg::ReasonNotAttemptedBecause},
    {"no free fall found (%1)", Msg::ReasonNoFreeFallFound},
    {"no stretch of at least 0.05 s near 0 g", Msg::ReasonNoStretchNearZeroG},
    {"free fall level not below the rest level", Msg::ReasonFreeFallLevelNotBelow},
    {"rest and free fall found", Msg::ReasonRestFreeFallFound},
    {"rest level and the record's counts per g (no free fall to calibrate on)",
     Msg::ReasonRestLevelRecordCountsPer},
    // The limits file
    {"limits file %1 not used (%2); the shipped limits apply", Msg::ReasonLimitsFileNotUsedShipped},
    {"cannot read limits file %1; the shipped limits apply", Msg::ReasonCannotReadLimitsFileShipped},
    {"shipped", Msg::ReasonShipped},
};

// True when text is the analysis' reason pattern with a part (at least one
// character) in place of each "%1".."%9"; each part takes the fewest
// characters that let the rest match. parts[k - 1] receives the part of "%k".
bool MatchReason(const char* pattern, const std::string& text, std::size_t at,
                 std::vector<std::string>& parts) {
    // Literal characters are compared one by one; at a placeholder the part grows a character at a
    // time and the rest of the pattern is tried after each step. For "no free fall found (%1)" and
    // "no free fall found (a (b))", the part "a (b" lets the first ")" match but leaves a ")"
    // over, so it grows to "a (b)" and the match succeeds.
    for (; *pattern; ++pattern, ++at) {
        if (pattern[0] == '%' && pattern[1] >= '1' && pattern[1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[1] - '1');
            std::size_t n = 0;
            // A part ends on a whole UTF-8 character, so a multi-byte one is not split. Starting
            // with end == at and advancing before the first try is what makes an empty part
            // impossible.
            for (std::size_t end = at; end < text.size();) {
                DecodeUtf8(text, end, &n);
                end += n;
                if (MatchReason(pattern + 2, text, end, parts)) {
                    // Parts are stored only once the rest has matched, while the recursion
                    // unwinds, so a failed attempt leaves the vector as it was.
                    parts[k] = text.substr(at, end - at);
                    return true;
                }
            }
            return false;
        }
        if (at >= text.size() || text[at] != *pattern) return false;
    }
    // Text left over after the pattern's end is a mismatch; without this a short pattern would
    // swallow every longer reason that begins with it.
    return at == text.size();
}

}  // namespace

std::string StandardLimitText(const std::string& limit) {
    static const std::string kWords = "rated speed";
    const std::string shown = Text(Msg::LimitRatedSpeed);
    std::string out;
    std::size_t at = 0;
    // The search runs over the original text and not over out, so a translation that itself
    // contained the phrase would not be replaced again. A limit naming the phrase twice, as in "x
    // rated speed (rated speed > 1)", gets both replaced.
    for (std::size_t found; (found = limit.find(kWords, at)) != std::string::npos; at = found + kWords.size())
        out += limit.substr(at, found - at) + shown;
    return out + limit.substr(at);
}

std::string StandardReasonText(const std::string& reason) {
    for (const ReasonText& r : kReasons) {
        // One slot for each of %1 to %9, which MatchReason fills by index; slots the pattern does
        // not use stay empty.
        std::vector<std::string> parts(9);
        if (!MatchReason(r.reason, reason, 0, parts)) continue;
        // "not attempted: no free fall in the record" has the part "no free fall in the record",
        // which is looked up in its turn, while a part such as "0.35 s" matches nothing and comes
        // back unchanged. The recursion ends because every pattern with a placeholder also has
        // literal text, so a part is shorter than the reason it came from.
        for (std::string& part : parts)
            if (!part.empty()) part = StandardReasonText(part);
        return Render(Message(r.shown, std::move(parts)));
    }
    return reason;
}

}  // namespace tarvo
