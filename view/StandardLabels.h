#pragma once
// How the standard figures are named and shown to the user: a caption, a unit
// and the decimals of each figure, and the texts of the verdicts. Shared by
// the standard report and the window's standard view.
#include <string>
#include <vector>

#include "analysis/standard/Limits.h"
#include "platform/Messages.h"

namespace tarvo {

struct StandardFigureLabel {
    const char* key;  // the figure's key in the JSON
    Msg caption;      // as the user reads it; none when key is empty
    const char* unit;
    int decimals;
};

// The label of a figure key of the given kind; a label with the key as its
// caption when the key is not known.
StandardFigureLabel StandardLabelOf(standard::Kind kind, const std::string& key);
std::string StandardResultText(standard::Result r);  // pass / fail / not applicable
std::string StandardKindText(standard::Kind k);      // ride / brake / none
// How a brake record's car moved, its direction (down / up), and a test
// purpose's name ("not chosen" for none), all in the shown language.
std::string StandardMotionText(standard::BrakeMotion m);
std::string StandardDirectionText(int direction);
std::string StandardPurposeText(const std::string& purpose);
// A figure's value with its decimals, or "not applicable".
std::string StandardValueText(const standard::Figure& f, int decimals);

// One line of the results table: a figure with its value, and one of the
// verdicts of the chosen rule set on it (a figure without a rule has one row
// with no verdict; a figure with several rules has one row per rule).
struct StandardRow {
    std::string key;
    StandardFigureLabel label{};
    const standard::Figure* value = nullptr;
    const standard::Verdict* verdict = nullptr;  // null: no rule for this figure
    bool firstOfFigure = true;
};
// A label's caption in the shown language; the key when the label is not known.
std::string StandardLabelCaption(const StandardFigureLabel& label, const std::string& key);
// The row's caption, its key when the figure has no label.
std::string StandardCaption(const StandardRow& row);
std::vector<StandardRow> StandardRows(const standard::StandardResult& r,
                                      const std::vector<standard::Verdict>& verdicts);

// The rule set the verdicts use: the one entered, else the limits' default.
std::string StandardRuleSetName(const standard::Limits& limits, const standard::LiftParameters& lift);

// A rule set's name and a verdict's source as shown: the limits' Chinese
// title and source where the core's texts show in Chinese and the limits
// carry them, else the names and sources as written.
std::string StandardRuleSetShown(const standard::Limits& limits, const std::string& name);
std::string StandardSourceShown(const standard::Verdict& v);

}  // namespace tarvo
