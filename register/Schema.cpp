/*
 * Holds the SQL that builds a register step by step and turns one step into statements an engine
 * can run. The list is written once for both engines, with markers where they differ;
 * MigrationStatements picks a step by its index and resolves the markers from what the connection
 * says of itself. The schema it builds is a chain: run_figures, runs and inspections feed
 * figure_points through triggers, and figure_points in turn marks rows of trend_packs stale.
 * Nothing here executes SQL, so running the statements in order is left to the caller.
 */
#include "register/Schema.h"

namespace tarvo::reg {

// The columns of figure_points from a figure f, its run r and the run's
// inspection i. A run without a recording date sorts first on both engines.
#define FIGURE_POINTS_OF(f, r, i)                                                                            \
    "(lift_id, name, date, recorded, file, record, run_id, value, result, purpose) SELECT " i ".lift_id, " f \
    ".name, " i ".date, COALESCE(" r ".recorded, ''), " r ".file, " r ".record, " r ".id, " f ".value, " f   \
    ".result, " r ".purpose"

// Marks the pack of a figure point p (NEW or OLD) stale, making it when
// there is none yet.
#define STALE_PACK(p)                                                                     \
    "INSERT INTO trend_packs (lift_id, name, date) VALUES (" p ".lift_id, " p ".name, " p \
    ".date) ON "                                                                          \
    "CONFLICT (lift_id, name, date) DO UPDATE SET point_count = NULL, points = NULL;"

// Triggers replace points by deleting the old rows and inserting new ones, so a changed key leaves
// nothing behind. If an inspection's date moves from 2020-01-01 to 2021-01-01, the points under
// the first date are deleted and written again under the second, and the figure_points triggers
// then mark the packs of both dates stale. Runs and inspections have update triggers only: a run's
// points go when its run_figures rows are deleted. A column added to figure_points that is copied
// from runs or inspections must also join the UPDATE OF lists, or its changes will not reach the
// points.
const std::vector<std::vector<std::string>>& Migrations() {
    // DOUBLE PRECISION throughout: PostgreSQL's REAL is single precision.
    static const std::vector<std::vector<std::string>> kMigrations = {
        // 0 -> 1: lifts, inspections, runs and their figures.
        {
            "CREATE TABLE register_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
            "CREATE TABLE lifts (id {id}, code TEXT NOT NULL UNIQUE, site TEXT, address TEXT, building TEXT, "
            "owner TEXT, maker TEXT, model TEXT, type TEXT, rated_speed DOUBLE PRECISION, rated_load DOUBLE "
            "PRECISION, floors BIGINT, year_commissioned BIGINT, rule_set TEXT)",
            "CREATE TABLE inspections (id {id}, lift_id BIGINT NOT NULL REFERENCES lifts (id), date TEXT NOT "
            "NULL, "
            "kind TEXT NOT NULL, inspector TEXT, notes TEXT, result TEXT, UNIQUE (lift_id, date, kind))",
            "CREATE TABLE runs (id {id}, inspection_id BIGINT NOT NULL REFERENCES inspections (id), file "
            "TEXT NOT "
            "NULL, record BIGINT NOT NULL, fingerprint TEXT NOT NULL UNIQUE, mode BIGINT NOT NULL, purpose "
            "TEXT, "
            "recorded TEXT, kind TEXT, method TEXT, result TEXT, registered TEXT NOT NULL)",
            "CREATE INDEX runs_by_inspection ON runs (inspection_id)",
            "CREATE TABLE run_figures (run_id BIGINT NOT NULL REFERENCES runs (id), name TEXT NOT NULL, "
            "position "
            "BIGINT NOT NULL, value DOUBLE PRECISION, result TEXT, reason TEXT, classic BIGINT NOT NULL, "
            "PRIMARY "
            "KEY (run_id, name)){clustered}",
        },
        // 1 -> 2: every figure of every run kept once more in the order a
        // trend reads it (lift, figure, date), so that a lift's trend is one
        // range of one table instead of a lookup per run. Triggers keep it
        // following run_figures, runs and inspections, whoever changes them.
        {
            "CREATE TABLE figure_points (lift_id BIGINT NOT NULL, name TEXT NOT NULL, date TEXT NOT NULL, "
            "recorded TEXT NOT NULL, file TEXT NOT NULL, record BIGINT NOT NULL, run_id BIGINT NOT NULL, "
            "value "
            "DOUBLE PRECISION, result TEXT, purpose TEXT, PRIMARY KEY (lift_id, name, date, recorded, file, "
            "record, run_id)){clustered}",
            "CREATE INDEX figure_points_by_run ON figure_points (run_id, name)",
            "INSERT INTO figure_points " FIGURE_POINTS_OF(
                "f", "r", "i") " FROM run_figures f JOIN runs r ON "
                               "r.id = f.run_id JOIN inspections i ON i.id = r.inspection_id",
            "{sqlite}CREATE TRIGGER figure_points_add AFTER INSERT ON run_figures BEGIN INSERT INTO "
            "figure_points " FIGURE_POINTS_OF("NEW", "r", "i") " FROM runs r JOIN inspections i ON i.id = "
                                                               "r.inspection_id WHERE r.id = NEW.run_id; END",
            "{sqlite}CREATE TRIGGER figure_points_remove AFTER DELETE ON run_figures BEGIN DELETE FROM "
            "figure_points WHERE run_id = OLD.run_id AND name = OLD.name; END",
            "{sqlite}CREATE TRIGGER figure_points_change AFTER UPDATE ON run_figures BEGIN DELETE FROM "
            "figure_points WHERE run_id = OLD.run_id AND name = OLD.name; INSERT INTO "
            "figure_points " FIGURE_POINTS_OF("NEW", "r", "i") " FROM runs r JOIN inspections i ON i.id = "
                                                               "r.inspection_id WHERE r.id = NEW.run_id; END",
            "{sqlite}CREATE TRIGGER figure_points_of_run AFTER UPDATE OF inspection_id, file, record, "
            "recorded, "
            "purpose ON runs BEGIN DELETE FROM figure_points WHERE run_id = OLD.id; INSERT INTO "
            "figure_points " FIGURE_POINTS_OF(
                "f", "r",
                "i") " FROM run_figures f JOIN runs r ON r.id = "
                     "f.run_id JOIN inspections i ON i.id = r.inspection_id WHERE r.id = NEW.id; END",
            "{sqlite}CREATE TRIGGER figure_points_of_inspection AFTER UPDATE OF lift_id, date ON inspections "
            "BEGIN DELETE FROM figure_points WHERE run_id IN (SELECT id FROM runs WHERE inspection_id = "
            "OLD.id); "
            "INSERT INTO figure_points " FIGURE_POINTS_OF(
                "f", "r",
                "i") " FROM run_figures f JOIN runs r ON "
                     "r.id = f.run_id JOIN inspections i ON i.id = r.inspection_id WHERE i.id = NEW.id; END",
            "{postgres}CREATE FUNCTION figure_points_follow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF TG_TABLE_NAME = 'run_figures' THEN "
            "IF TG_OP <> 'INSERT' THEN DELETE FROM figure_points WHERE run_id = OLD.run_id AND name = "
            "OLD.name; "
            "END IF; "
            "IF TG_OP <> 'DELETE' THEN INSERT INTO figure_points " FIGURE_POINTS_OF(
                "NEW", "r",
                "i") " FROM "
                     "runs r JOIN inspections i ON i.id = r.inspection_id WHERE r.id = NEW.run_id; END IF; "
                     "ELSIF TG_TABLE_NAME = 'runs' THEN "
                     "DELETE FROM figure_points WHERE run_id = OLD.id; "
                     "INSERT INTO figure_points " FIGURE_POINTS_OF(
                         "f", "r", "i") " FROM run_figures f JOIN runs r ON "
                                        "r.id = f.run_id JOIN inspections i ON i.id = r.inspection_id WHERE "
                                        "r.id = NEW.id; "
                                        "ELSE "
                                        "DELETE FROM figure_points WHERE run_id IN (SELECT id FROM runs "
                                        "WHERE inspection_id = OLD.id); "
                                        "INSERT INTO figure_points " FIGURE_POINTS_OF(
                                            "f", "r", "i") " FROM run_figures f JOIN runs r ON "
                                                           "r.id = f.run_id JOIN inspections i ON i.id = "
                                                           "r.inspection_id WHERE i.id = NEW.id; "
                                                           "END IF; RETURN NULL; END $$",
            "{postgres}CREATE TRIGGER figure_points_of_figures AFTER INSERT OR UPDATE OR DELETE ON "
            "run_figures "
            "FOR EACH ROW EXECUTE FUNCTION figure_points_follow()",
            "{postgres}CREATE TRIGGER figure_points_of_run AFTER UPDATE OF inspection_id, file, record, "
            "recorded, purpose ON runs FOR EACH ROW EXECUTE FUNCTION figure_points_follow()",
            "{postgres}CREATE TRIGGER figure_points_of_inspection AFTER UPDATE OF lift_id, date ON "
            "inspections "
            "FOR EACH ROW EXECUTE FUNCTION figure_points_follow()",
        },
        // 2 -> 3: the points of a lift's figure on one date packed into one
        // row (register/TrendPacks.h) with their count, so that a trend over many years of
        // runs reads a row per inspection day. A change of figure_points
        // marks its pack stale (points NULL); the program makes stale packs
        // whole before it commits, the migration included.
        {
            "{sqlite}CREATE TABLE trend_packs (lift_id BIGINT NOT NULL, name TEXT NOT NULL, date TEXT NOT "
            "NULL, point_count BIGINT, points BLOB, PRIMARY KEY (lift_id, name, date)) WITHOUT ROWID",
            "{postgres}CREATE TABLE trend_packs (lift_id BIGINT NOT NULL, name TEXT NOT NULL, date TEXT NOT "
            "NULL, point_count BIGINT, points BYTEA, PRIMARY KEY (lift_id, name, date))",
            "CREATE INDEX trend_packs_stale ON trend_packs (lift_id, name, date) WHERE points IS NULL",
            "{sqlite}CREATE TRIGGER trend_packs_add AFTER INSERT ON figure_points BEGIN " STALE_PACK(
                "NEW") " END",
            "{sqlite}CREATE TRIGGER trend_packs_remove AFTER DELETE ON figure_points BEGIN " STALE_PACK(
                "OLD") " END",
            "{sqlite}CREATE TRIGGER trend_packs_change AFTER UPDATE ON figure_points BEGIN " STALE_PACK(
                "OLD") " " STALE_PACK("NEW") " END",
            "{postgres}CREATE FUNCTION trend_packs_follow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF TG_OP <> 'INSERT' THEN " STALE_PACK("OLD") " END IF; "
                                                           "IF TG_OP <> 'DELETE' THEN " STALE_PACK(
                                                               "NEW") " END IF; "
                                                                      "RETURN NULL; END $$",
            "{postgres}CREATE TRIGGER trend_packs_of_points AFTER INSERT OR UPDATE OR DELETE ON "
            "figure_points "
            "FOR EACH ROW EXECUTE FUNCTION trend_packs_follow()",
            "INSERT INTO trend_packs (lift_id, name, date) SELECT DISTINCT lift_id, name, date FROM "
            "figure_points",
        },
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid. An entry's index is the version it starts from: with three entries, indexes 0 to 2
    // lead to version 3. Putting an entry anywhere but at the end would renumber those after it,
    // and registers already past that point would skip or repeat steps.
    return kMigrations;
}
#undef FIGURE_POINTS_OF
#undef STALE_PACK

// Valid for `from` between 0 and the number of migrations less one. A register already at the
// newest version has no entry: with three migrations, from = 3 makes at() throw std::out_of_range,
// and so does a negative number, which the cast turns into a huge index. The connection is asked
// only for its kind and its wording; no statement is run on it.
std::vector<std::string> MigrationStatements(int from, const SqlConnection& db) {
    std::vector<std::string> out;
    // Whatever is not SQLite counts as PostgreSQL, here and in the next line; a third engine would
    // need its own marker and both choices changed.
    const std::string mine = db.Kind() == Engine::Sqlite ? "{sqlite}" : "{postgres}";
    const std::string other = db.Kind() == Engine::Sqlite ? "{postgres}" : "{sqlite}";
    // Each statement is taken by value because it is edited below, while the list itself is shared
    // by all calls and must keep its markers.
    for (std::string sql : Migrations().at(static_cast<std::size_t>(from))) {
        // rfind from position 0 can match only at the start, so this is a prefix test. The count
        // of statements therefore differs by engine: from = 1 has three common statements, five
        // for SQLite and four for PostgreSQL, which gives 8 or 7.
        if (sql.rfind(other, 0) == 0) continue;
        // The marker is not SQL and has to go before the engine sees the text. Statements without
        // a marker belong to both engines and pass unchanged.
        if (sql.rfind(mine, 0) == 0) sql.erase(0, mine.size());
        // On SQLite "id {id}," becomes "id INTEGER PRIMARY KEY AUTOINCREMENT,". The clustered text
        // follows a closing bracket directly, so it must bring its own leading space, as " WITHOUT
        // ROWID" does; an empty text just removes the token.
        const std::pair<std::string, std::string> tokens[] = {{"{id}", db.IdColumn()},
                                                              {"{clustered}", db.ClusteredTable()}};
        // The search restarts from the beginning after each replacement until the token is gone,
        // so a replacement text must never contain its own token, or the loop would not end.
        for (const auto& [token, text] : tokens)
            for (std::size_t at; (at = sql.find(token)) != std::string::npos;)
                sql.replace(at, token.size(), text);
        // The order of the list is kept because later statements lean on earlier ones: runs refers
        // to inspections, and a PostgreSQL trigger names a function created before it. Each entry
        // is one whole statement, and trigger bodies hold semicolons of their own, so entries must
        // not be joined and split again at semicolons.
        out.push_back(std::move(sql));
    }
    // None of these statements writes to register_meta or opens a transaction; recording the
    // version reached and making the step atomic are up to the caller.
    return out;
}

}  // namespace tarvo::reg
