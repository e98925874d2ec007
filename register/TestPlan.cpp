/*
 * Turns a plan of tests into text and back, and measures an inspection against it. ParsePlan
 * checks each word of the text against PlanItems, and PlanText writes a list in a form ParsePlan
 * can read again. PlanProgress asks Satisfies about each item and run, keeps the indices of the
 * runs that match and takes the status from the last of them. Nothing is kept between calls but
 * the fixed item list.
 */
#include "register/TestPlan.h"

#include <algorithm>

#include "platform/Messages.h"

namespace tarvo::reg {

const std::vector<std::string>& PlanItems() {
    static const std::vector<std::string> items = {"ride_up",       "ride_down", "ride",   "safety_gear",
                                                   "machine_brake", "acop",      "buffer", "ucmp"};
    return items;
}

std::vector<std::string> DefaultPlan(const std::string& kind) {
    if (kind == "periodic") return {"ride_up", "ride_down", "safety_gear", "machine_brake", "buffer", "ucmp"};
    if (kind == "acceptance")
        return {"ride_up", "ride_down", "safety_gear", "machine_brake", "acop", "buffer", "ucmp"};
    // After a repair only what was repaired is tested: the rides, as a start.
    if (kind == "after_repair") return {"ride_up", "ride_down"};
    // A kind not named above starts with an empty plan, not an error.
    return {};
}

bool ParsePlan(const std::string& text, std::vector<std::string>& plan, std::string& error) {
    std::vector<std::string> out;
    std::string word;
    // Ends the current word. An empty one is no error, so in "ride_up, ride_down" the space after
    // the comma adds nothing.
    auto take = [&]() -> bool {
        if (word.empty()) return true;
        const auto& items = PlanItems();
        if (std::find(items.begin(), items.end(), word) == items.end()) {
            error = Text(Msg::RegNotAPlanTest, {word});
            return false;
        }
        if (std::find(out.begin(), out.end(), word) != out.end()) {
            error = Text(Msg::RegPlanTestTwice, {word});
            return false;
        }
        out.push_back(word);
        word.clear();
        return true;
    };
    for (char c : text) {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n') {
            if (!take()) return false;
        } else {
            word += c;
        }
    }
    // The last word has no separator after it, so it is taken here; plan is touched only once this
    // has succeeded too.
    if (!take()) return false;
    plan = std::move(out);
    return true;
}

std::string PlanText(const std::vector<std::string>& plan) {
    std::string out;
    for (const std::string& item : plan) out += (out.empty() ? "" : ", ") + item;
    return out;
}

bool Satisfies(const RunSummary& run, const std::string& item) {
    if (!run.purpose) return false;
    const std::string& p = *run.purpose;
    if (item == "ride") return p == "ride" || p == "ride_up" || p == "ride_down";
    return p == item;
}

const char* PlanStatusName(PlanStatus s) {
    switch (s) {
        case PlanStatus::Done:
            return "done";
        case PlanStatus::Failed:
            return "failed";
        case PlanStatus::Pending:
            break;
    }
    return "pending";
}

std::vector<PlanLine> PlanProgress(const std::vector<std::string>& plan, const Inspection& inspection) {
    std::vector<PlanLine> out;
    for (const std::string& item : plan) {
        PlanLine line;
        line.item = item;
        for (std::size_t i = 0; i < inspection.runs.size(); ++i)
            if (Satisfies(inspection.runs[i], item)) line.runs.push_back(i);
        if (!line.runs.empty()) {
            // The indices were added in ascending order, so the last one is the latest in the
            // inspection's list. With runs 0 (fail) and 3 (pass) the item is done; a last run
            // without a result also counts as done.
            const RunSummary& last = inspection.runs[line.runs.back()];
            line.status = last.result && *last.result == "fail" ? PlanStatus::Failed : PlanStatus::Done;
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace tarvo::reg
