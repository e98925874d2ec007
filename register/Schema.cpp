#include "register/Schema.h"

namespace tarvo::reg {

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
    };
    return kMigrations;
}

}  // namespace tarvo::reg
