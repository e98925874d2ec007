#pragma once
// Why a standard figure, verdict or calibration is missing, as the user reads
// it. The analysis gives its reasons in English (the command line's JSON
// keeps them so, for scripts); the window's panel and the standard report
// show them in the user's language: each reason the analysis can give has its
// message in the core's catalogue.
#include <string>

namespace tarvo {

// The shown text of a reason (or a calibration note, a limits warning); a
// text this table does not know is shown as it is. The parts that vary
// (seconds, sample numbers, names) are kept; a part that is itself a reason
// is shown in turn.
std::string StandardReasonText(const std::string& reason);

// The shown text of a verdict's limit ("0.92-1.05 x rated speed (rated speed
// > 1 <= 2 m/s)"): its numbers as they are, its words in the user's language.
std::string StandardLimitText(const std::string& limit);

}  // namespace tarvo
