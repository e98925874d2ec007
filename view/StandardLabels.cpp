/*
 * Turns the figures and verdicts of an evaluation into texts for display. StandardRows joins each
 * figure with the label for its key, taken from the table of the result's kind, and with the
 * verdicts that name the same key; the caption and value functions then turn the parts of a row
 * into strings. Labels hold message ids rather than finished text, so a caption is looked up when
 * it is asked for.
 */
#include "view/StandardLabels.h"

#include <cstdio>

#include "platform/NumberText.h"

namespace tarvo {

namespace {

// The keys must match those from standard::NamedFigures letter for letter; a key missing here is
// shown as the raw key, without a unit.
const StandardFigureLabel kRideLabels[] = {
    {"max_speed", Msg::FigMaxSpeed, "m/s", 3},    {"v95", Msg::FigV95, "m/s", 3},
    {"max_acc", Msg::FigMaxAcc, "m/s²", 3},       {"max_dec", Msg::FigMaxDec, "m/s²", 3},
    {"a95_acc", Msg::FigA95Acc, "m/s²", 3},       {"a95_dec", Msg::FigA95Dec, "m/s²", 3},
    {"max_jerk", Msg::FigMaxJerk, "m/s³", 2},     {"travel", Msg::FigTravel, "m", 3},
    {"vib_z_max_pp", Msg::FigVibZMax, "m/s²", 3}, {"vib_z_a95_pp", Msg::FigVibZA95, "m/s²", 3},
    {"vib_x_max_pp", Msg::FigVibXMax, "m/s²", 3}, {"vib_x_a95_pp", Msg::FigVibXA95, "m/s²", 3},
    {"vib_y_max_pp", Msg::FigVibYMax, "m/s²", 3}, {"vib_y_a95_pp", Msg::FigVibYA95, "m/s²", 3},
};

// Kept apart from the ride table because a key such as max_speed occurs in both, and the kind
// decides which entry is used.
const StandardFigureLabel kBrakeLabels[] = {
    {"max_speed", Msg::FigMaxSpeed, "m/s", 3},          {"fall_time", Msg::FigFallTime, "s", 3},
    {"fall_distance", Msg::FigFallDistance, "m", 3},    {"fall_acc_g", Msg::FigFallAcc, "gn", 3},
    {"braking_time", Msg::FigBrakingTime, "s", 3},      {"braking_distance", Msg::FigBrakingDistance, "m", 3},
    {"total_distance", Msg::FigTotalDistance, "m", 3},  {"avg_dec_g", Msg::FigAvgDecVt, "gn", 3},
    {"avg_dec_distance_g", Msg::FigAvgDecV2s, "gn", 3}, {"peak_dec_g", Msg::FigPeakDec, "gn", 2},
    {"time_above_2_5g", Msg::FigTimeAbove, "s", 3},     {"longest_above_2_5g", Msg::FigLongestAbove, "s", 3},
};

}  // namespace

StandardFigureLabel StandardLabelOf(standard::Kind kind, const std::string& key) {
    if (kind == standard::Kind::Ride) {
        for (const auto& l : kRideLabels)
            if (key == l.key) return l;
    } else if (kind == standard::Kind::Brake) {
        for (const auto& l : kBrakeLabels)
            if (key == l.key) return l;
    }
    // The empty key marks an unknown figure, and StandardLabelCaption tests for it before using
    // the caption. It is "" rather than null because that test dereferences it. Kind::None ends
    // here for every key.
    return {"", Msg{}, "", 3};
}

std::string StandardResultText(standard::Result r) {
    switch (r) {
        case standard::Result::Pass:
            return Text(Msg::ResultPass);
        case standard::Result::Fail:
            return Text(Msg::ResultFail);
        case standard::Result::NotApplicable:
            break;
    }
    // NotApplicable leaves the switch to arrive here, as would a value outside the enumeration, so
    // the function has a text for any input.
    return Text(Msg::ResultNotApplicable);
}

std::string StandardKindText(standard::Kind k) {
    switch (k) {
        case standard::Kind::Ride:
            return Text(Msg::KindRide);
        case standard::Kind::Brake:
            return Text(Msg::KindBrake);
        case standard::Kind::None:
            break;
    }
    return Text(Msg::KindNone);
}

std::string StandardMotionText(standard::BrakeMotion m) {
    switch (m) {
        case standard::BrakeMotion::FreeFall:
            return Text(Msg::MotionFreeFall);
        case standard::BrakeMotion::PartialFall:
            return Text(Msg::MotionPartialFall);
        case standard::BrakeMotion::StopFromSpeed:
            return Text(Msg::MotionStopFromSpeed);
        case standard::BrakeMotion::None:
            break;
    }
    return Text(Msg::MotionNotFound);
}

std::string StandardDirectionText(int direction) {
    // Only the sign counts; 0 means no direction and shows a dash.
    return direction < 0 ? Text(Msg::DirectionDownward) : direction > 0 ? Text(Msg::DirectionUpward) : "—";
}

std::string StandardPurposeText(const std::string& purpose) {
    static const struct {
        const char* key;
        Msg text;
    } kPurposes[] = {{"safety_gear", Msg::PurposeSafetyGear},
                     {"machine_brake", Msg::PurposeMachineBrake},
                     {"acop", Msg::PurposeAcop},
                     {"buffer", Msg::PurposeBuffer},
                     {"ucmp", Msg::PurposeUcmp}};
    for (const auto& p : kPurposes)
        if (purpose == p.key) return Text(p.text);
    // An empty purpose and an unknown key both end here.
    return Text(Msg::PurposeNotChosen);
}

std::string StandardValueText(const standard::Figure& f, int decimals) {
    // Tested before the value is formatted, so the number held by a figure that does not apply is
    // never shown.
    if (!f.applicable) return Text(Msg::ResultNotApplicable);
    return FixedText(f.value, decimals);
}

// Rows follow the order of NamedFigures and, within one figure, the order of the verdicts. A
// verdict whose figure is not among the named ones gets no row.
std::vector<StandardRow> StandardRows(const standard::StandardResult& r,
                                      const std::vector<standard::Verdict>& verdicts) {
    std::vector<StandardRow> rows;
    for (const auto& [key, figure] : standard::NamedFigures(r)) {
        StandardRow row;
        row.key = key;
        row.label = StandardLabelOf(r.kind, key);
        row.value = figure;
        bool any = false;
        for (const standard::Verdict& v : verdicts) {
            if (v.figure != key) continue;
            // Points into the caller's vector, so verdicts must outlive the rows and must not be
            // resized while they are in use.
            row.verdict = &v;
            // True for the first verdict only: a figure with two rules gives two rows, flagged
            // true and then false.
            row.firstOfFigure = !any;
            rows.push_back(row);
            any = true;
        }
        // No verdict matched, so the row goes out with its defaults: a null verdict and
        // firstOfFigure true.
        if (!any) rows.push_back(row);
    }
    return rows;
}

std::string StandardLabelCaption(const StandardFigureLabel& label, const std::string& key) {
    return *label.key ? Text(label.caption) : key;
}

std::string StandardCaption(const StandardRow& row) {
    return StandardLabelCaption(row.label, row.key);
}

std::string StandardRuleSetName(const standard::Limits& limits, const standard::LiftParameters& lift) {
    // The entered name is returned as it stands, without checking that the limits contain it.
    return lift.ruleSet.empty() ? limits.defaultRuleSet : lift.ruleSet;
}

std::string StandardRuleSetShown(const standard::Limits& limits, const std::string& name) {
    const standard::RuleSet* set = limits.Find(name);
    // A name that Find does not know gives a null set and is shown unchanged, as is a set without
    // a Chinese title.
    return ShownLanguage() == Language::Chinese && set && !set->titleZh.empty() ? set->titleZh : name;
}

std::string StandardSourceShown(const standard::Verdict& v) {
    return ShownLanguage() == Language::Chinese && !v.sourceZh.empty() ? v.sourceZh : v.source;
}

}  // namespace tarvo
