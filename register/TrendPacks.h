#pragma once
// A lift's figure on one date, every point of it in one row of trend_packs:
// a trend over years of runs then reads one row per inspection day instead
// of one per run. figure_points stays the table the packs are made from.
// Triggers on figure_points mark a pack stale (its points NULL) whoever
// changes the rows under it; the program's own writes make their stale packs
// whole again before they commit (RefreshTrendPacks), and a trend that meets
// a stale or damaged pack reads figure_points instead.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "register/SqlConnection.h"

namespace tarvo::reg {

// One point as a pack holds it; its texts point into the pack's bytes.
struct PackedPoint {
    std::optional<double> value;
    std::optional<std::string_view> result;
    std::string_view file;
    long long record = 0;
    std::optional<std::string_view> purpose;
};

// Writes the points of a pack, in the order the trend shows them.
class PackWriter {
public:
    PackWriter();
    void Add(const PackedPoint& point);
    bool Empty() const { return m_count == 0; }
    std::size_t Count() const { return m_count; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::string m_lastFile;
    std::size_t m_count = 0;
};

// Reads a pack's points in order. Next() is false at the end, and also at
// bytes that are not a pack; Damaged() then tells the two apart.
class PackReader {
public:
    explicit PackReader(std::string_view bytes);
    bool Next(PackedPoint& point);
    bool Damaged() const { return m_damaged; }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
    std::string_view m_lastFile;
    bool m_damaged = false;
};

// The statement a trend reads the packs of one lift's figure with (the
// lift's id and the figure's name as its parameters), in date order; and
// the one that tells first how many points and bytes they hold, so that the
// answer is made in one allocation of the right size.
std::string TrendPackQuery();
std::string TrendPackSizeQuery();

// Makes every stale pack whole again from figure_points, inside the
// caller's write transaction; a pack left with no point goes.
SqlResult RefreshTrendPacks(SqlConnection& db);

}  // namespace tarvo::reg
