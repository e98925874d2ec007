// Reading one inspection whole: what its report prints.
#include <map>

#include "platform/Messages.h"
#include "register/Register.h"

namespace tarvo::reg {

// Gathers an inspection in steps that each depend on the one before: its head row gives the lift's
// code, FindLift turns that into the whole lift, then one query brings the runs and another the
// figures of all those runs, which are matched up by run id in memory. Any step that fails ends
// the read with nullopt, so a caller gets a whole inspection or none.
std::optional<InspectionDetail> ReadInspection(Register& reg, long long id, std::string& error) {
    SqlConnection& db = reg.Connection();
    const SqlResult head = db.Exec(
        "SELECT l.code, i.date, i.kind, i.inspector, i.notes, i.result FROM inspections i JOIN lifts l ON "
        "l.id = i.lift_id WHERE i.id = ?",
        {id});
    if (!head.ok) {
        error = Text(Msg::RegCannotRead, {head.error});
        return std::nullopt;
    }
    if (head.rows.empty()) {
        error = Text(Msg::RegNoInspection, {std::to_string(id)});
        return std::nullopt;
    }
    InspectionDetail out;
    const SqlRow& h = head.rows[0];
    const auto lift = reg.FindLift(CellText(h[0]), error);
    if (!lift) return std::nullopt;
    out.lift = *lift;
    out.inspection.id = id;
    out.inspection.date = CellText(h[1]);
    out.inspection.kind = CellText(h[2]);
    out.inspection.inspector = CellText(h[3]);
    out.inspection.notes = CellText(h[4]);
    // Copied as a cell, not through CellText, so that SQL NULL stays distinct from an empty text.
    out.inspection.result = h[5];

    const SqlResult runs = db.Exec(
        "SELECT id, file, record, fingerprint, mode, purpose, recorded, registered, method, result, kind "
        "FROM "
        "runs WHERE inspection_id = ? ORDER BY recorded, file, record, id",
        {id});
    // When the runs could not be read, their failed result stands in for the figures, so the one
    // check below reports either error.
    const SqlResult figures = runs.ok ? db.Exec(
                                            "SELECT f.run_id, f.name, f.value, f.result, f.reason, f.classic "
                                            "FROM run_figures f JOIN runs r ON r.id = f.run_id WHERE "
                                            "r.inspection_id = ? ORDER BY f.run_id, f.position",
                                            {id})
                                      : runs;
    if (!figures.ok) {
        error = Text(Msg::RegCannotRead, {figures.error});
        return std::nullopt;
    }
    std::map<long long, std::vector<RunFigure>> byRun;
    for (const SqlRow& row : figures.rows) {
        RunFigure f;
        f.name = CellText(row[1]);
        f.value = CellDouble(row[2]);
        f.result = row[3];
        f.reason = CellText(row[4]);
        f.classic = CellInt(row[5]).value_or(0) != 0;
        // Rows arrive by position within a run, so appending keeps that order.
        byRun[CellInt(row[0]).value_or(0)].push_back(std::move(f));
    }
    for (const SqlRow& row : runs.rows) {
        InspectionRun r;
        r.file = CellText(row[1]);
        r.record = static_cast<int>(CellInt(row[2]).value_or(0));
        r.fingerprint = CellText(row[3]);
        r.mode = static_cast<int>(CellInt(row[4]).value_or(0));
        r.purpose = row[5];
        r.recorded = CellText(row[6]);
        r.registered = CellText(row[7]);
        r.method = CellText(row[8]);
        r.result = row[9];
        r.kind = CellText(row[10]);
        // A run without figures gets an empty list here, as operator[] makes the missing entry.
        // Moving is fine because id is the primary key: no list is asked for twice.
        r.figures = std::move(byRun[CellInt(row[0]).value_or(0)]);
        out.runs.push_back(std::move(r));
    }
    return out;
}

}  // namespace tarvo::reg
