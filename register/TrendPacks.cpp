#include "register/TrendPacks.h"

#include <cstdint>
#include <cstring>

namespace tarvo::reg {
namespace {

// A pack is its format's number, then its points one after the other:
//   flags (one byte, below)
//   value        8 bytes, the double's bits, least significant first  (kValue)
//   result       length, bytes                                         (kResult)
//   file         length, bytes                  (unless kSameFile: the last point's)
//   record       signed number
//   purpose      length, bytes                                         (kPurpose)
// Lengths and numbers are written seven bits a byte, least significant
// first, the high bit set on every byte but the last. Little-endian on every
// machine, so that a register shared on a server reads the same everywhere.
constexpr char kFormat = 1;
constexpr unsigned char kValue = 1, kResult = 2, kSameFile = 4, kPurpose = 8;
constexpr unsigned char kKnownFlags = kValue | kResult | kSameFile | kPurpose;

void PutNumber(std::string& out, std::uint64_t n) {
    while (n >= 0x80) {
        out += static_cast<char>(static_cast<unsigned char>(n) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

void PutText(std::string& out, std::string_view text) {
    PutNumber(out, text.size());
    out.append(text);
}

// Signed numbers folded so that small negative ones stay short.
std::uint64_t Folded(long long n) {
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
long long Unfolded(std::uint64_t n) {
    return static_cast<long long>((n >> 1) ^ (~(n & 1) + 1));
}

// Makes the pack of key (lift id, figure name, date) whole again.
SqlResult RefreshPack(SqlConnection& db, const SqlParams& key) {
    if (db.Kind() == Engine::Postgres) {
        // On a shared server the pack's row is taken first: a program that
        // is storing points of the same day meanwhile has marked it, and
        // this one waits for that program's points to be committed before
        // it reads them (each statement sees what was committed before it).
        SqlResult held = db.Exec(
            "SELECT 1 FROM trend_packs WHERE lift_id = ? AND name = ? AND date = ? AND points IS NULL FOR "
            "UPDATE",
            key);
        if (!held.ok || held.rows.empty()) return held;  // made whole by another program meanwhile
    }
    PackWriter pack;
    SqlResult r = db.EachRow(
        "SELECT value, result, file, record, purpose FROM figure_points WHERE lift_id = ? AND name = ? AND "
        "date = ? ORDER BY lift_id, name, date, recorded, file, record, run_id",
        key, [&](const SqlRowView& point) {
            PackedPoint p;
            p.value = point.Double(0);
            if (!point.IsNull(1)) p.result = point.Text(1);
            p.file = point.Text(2);
            p.record = point.Int(3).value_or(0);
            if (!point.IsNull(4)) p.purpose = point.Text(4);
            pack.Add(p);
        });
    if (!r.ok) return r;
    // Only a pack still stale is written.
    if (pack.Empty())
        return db.Exec(
            "DELETE FROM trend_packs WHERE lift_id = ? AND name = ? AND date = ? AND points IS NULL", key);
    SqlParams values = {static_cast<long long>(pack.Count()), SqlBytes{pack.Bytes()}};
    values.insert(values.end(), key.begin(), key.end());
    return db.Exec(
        "UPDATE trend_packs SET point_count = ?, points = ? WHERE lift_id = ? AND name = ? AND date = ? AND "
        "points IS NULL",
        values);
}

}  // namespace

PackWriter::PackWriter() {
    m_bytes += kFormat;
}

void PackWriter::Add(const PackedPoint& point) {
    const bool sameFile = m_count > 0 && point.file == m_lastFile;
    const unsigned char flags = (point.value ? kValue : 0) | (point.result ? kResult : 0) |
                                (sameFile ? kSameFile : 0) | (point.purpose ? kPurpose : 0);
    m_bytes += static_cast<char>(flags);
    if (point.value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &*point.value, sizeof bits);
        for (int i = 0; i < 8; ++i) m_bytes += static_cast<char>(static_cast<unsigned char>(bits >> (8 * i)));
    }
    if (point.result) PutText(m_bytes, *point.result);
    if (!sameFile) {
        PutText(m_bytes, point.file);
        m_lastFile.assign(point.file);
    }
    PutNumber(m_bytes, Folded(point.record));
    if (point.purpose) PutText(m_bytes, *point.purpose);
    ++m_count;
}

PackReader::PackReader(std::string_view bytes) : m_bytes(bytes) {
    if (m_bytes.empty() || m_bytes[0] != kFormat)
        m_damaged = true;
    else
        m_at = 1;
}

bool PackReader::Next(PackedPoint& point) {
    if (m_damaged || m_at == m_bytes.size()) return false;
    auto byte = [&](unsigned char& b) {
        if (m_at >= m_bytes.size()) return false;
        b = static_cast<unsigned char>(m_bytes[m_at++]);
        return true;
    };
    auto number = [&](std::uint64_t& n) {
        n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned char b = 0;
            if (!byte(b)) return false;
            n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    };
    auto text = [&](std::string_view& t) {
        std::uint64_t size = 0;
        if (!number(size) || size > m_bytes.size() - m_at) return false;
        t = m_bytes.substr(m_at, static_cast<std::size_t>(size));
        m_at += static_cast<std::size_t>(size);
        return true;
    };
    auto damaged = [&] {
        m_damaged = true;
        return false;
    };

    unsigned char flags = 0;
    if (!byte(flags) || (flags & ~kKnownFlags)) return damaged();
    point.value.reset();
    if (flags & kValue) {
        if (m_bytes.size() - m_at < 8) return damaged();
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        point.value = v;
    }
    point.result.reset();
    if (flags & kResult) {
        std::string_view t;
        if (!text(t)) return damaged();
        point.result = t;
    }
    if (flags & kSameFile) {
        if (m_lastFile.data() == nullptr) return damaged();  // no point before it
    } else if (!text(m_lastFile)) {
        return damaged();
    }
    point.file = m_lastFile;
    std::uint64_t record = 0;
    if (!number(record)) return damaged();
    point.record = Unfolded(record);
    point.purpose.reset();
    if (flags & kPurpose) {
        std::string_view t;
        if (!text(t)) return damaged();
        point.purpose = t;
    }
    return true;
}

std::string TrendPackSizeQuery() {
    return "SELECT sum(point_count), sum(length(points)) FROM trend_packs WHERE lift_id = ? AND name = ?";
}

std::string TrendPackQuery() {
    return "SELECT date, points FROM trend_packs WHERE lift_id = ? AND name = ? ORDER BY lift_id, name, date";
}

SqlResult RefreshTrendPacks(SqlConnection& db) {
    // A thousand stale packs at a time, in key order: a migration of a large
    // register does not hold every key in memory at once.
    constexpr long long kBatch = 1000;
    const std::string next =
        "SELECT lift_id, name, date FROM trend_packs WHERE points IS NULL AND (lift_id, name, date) > (?, ?, "
        "?) "
        "ORDER BY lift_id, name, date LIMIT ?";
    long long liftAfter = -1;
    std::string nameAfter, dateAfter;
    for (;;) {
        const SqlResult stale = db.Exec(next, {liftAfter, nameAfter, dateAfter, kBatch});
        if (!stale.ok) return stale;
        for (const SqlRow& row : stale.rows) {
            liftAfter = CellInt(row[0]).value_or(0);
            nameAfter = CellText(row[1]);
            dateAfter = CellText(row[2]);
            if (SqlResult r = RefreshPack(db, {liftAfter, nameAfter, dateAfter}); !r.ok) return r;
        }
        if (static_cast<long long>(stale.rows.size()) < kBatch) return {};
    }
}

}  // namespace tarvo::reg
