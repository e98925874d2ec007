#pragma once
// The tests an inspection of each kind is expected to hold, and how far an
// inspection has got with them: which of its runs satisfy which item of the
// plan, and whether each item is done, still to do or failed.
#include <cstddef>
#include <string>
#include <vector>

#include "register/Register.h"

namespace tarvo::reg {

// Every item a plan may hold, in the order a plan lists them: "ride_up",
// "ride_down", "ride" (either direction), then the brake records' purposes
// ("safety_gear", "machine_brake", "acop", "buffer", "ucmp").
const std::vector<std::string>& PlanItems();

// The plan an inspection of that kind starts with before the user edits it
// (a periodic one: both rides, safety gear, machine brake, buffers and
// unintended movement).
std::vector<std::string> DefaultPlan(const std::string& kind);

// A plan as the settings keep it: its items separated by commas or spaces.
// Unknown or repeated items are refused with the reason, plan unchanged.
bool ParsePlan(const std::string& text, std::vector<std::string>& plan, std::string& error);
std::string PlanText(const std::vector<std::string>& plan);

// Whether a run of that purpose counts for the item: a ride of unknown
// direction ("ride") counts only for "ride", never for a direction.
bool Satisfies(const RunSummary& run, const std::string& item);

enum class PlanStatus { Pending, Done, Failed };
const char* PlanStatusName(PlanStatus s);  // "pending", "done", "failed"

struct PlanLine {
    std::string item;
    PlanStatus status = PlanStatus::Pending;
    std::vector<std::size_t> runs;  // indices into the inspection's runs that count for it
};

// One line per item of the plan. The last run that counts for an item
// decides it (a test done again after a failure replaces it): failed when
// that run failed, otherwise done; pending with no run at all.
std::vector<PlanLine> PlanProgress(const std::vector<std::string>& plan, const Inspection& inspection);

}  // namespace tarvo::reg
