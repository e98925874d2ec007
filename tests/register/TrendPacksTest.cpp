// The packed form of a trend's points: what goes in comes out, and bytes
// that are not a pack are found out without reading past them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "register/TrendPacks.h"

namespace tarvo::test {
namespace {

struct Point {
    std::optional<double> value;
    std::optional<std::string> result;
    std::string file;
    long long record;
    std::optional<std::string> purpose;
};

std::string Packed(const std::vector<Point>& points) {
    reg::PackWriter w;
    for (const Point& p : points) {
        reg::PackedPoint q;
        q.value = p.value;
        if (p.result) q.result = *p.result;
        q.file = p.file;
        q.record = p.record;
        if (p.purpose) q.purpose = *p.purpose;
        w.Add(q);
    }
    EXPECT_EQ(w.Count(), points.size());
    return w.Bytes();
}

TEST(TrendPacks, EveryPointComesBackAsItWent) {
    const std::string longPath(300, 'p');  // a length of more than one byte
    const std::vector<Point> points = {
        {1.25, "pass", "/a/b.lif", 1, "ride"},
        {std::nullopt, std::nullopt, "/a/b.lif", 2, std::nullopt},  // the same file again
        {-0.0, "not applicable", "", 0, "ride_up"},                 // an empty path
        {std::numeric_limits<double>::denorm_min(), "fail", longPath, -3, std::string()},
        {-1e300, std::string(), "/a/b.lif", 9223372036854775807LL, "safety_gear"},
        {std::nan(""), "pass", "/路径/记录.lif", -9223372036854775807LL - 1, "buffer"},
    };
    const std::string bytes = Packed(points);
    reg::PackReader reader(bytes);
    std::size_t n = 0;
    for (reg::PackedPoint got; reader.Next(got); ++n) {
        ASSERT_LT(n, points.size());
        const Point& want = points[n];
        ASSERT_EQ(got.value.has_value(), want.value.has_value()) << n;
        if (want.value) {
            // Bit for bit: the sign of zero and a NaN kept as they were.
            EXPECT_EQ(std::signbit(*got.value), std::signbit(*want.value)) << n;
            EXPECT_TRUE(*got.value == *want.value || (std::isnan(*got.value) && std::isnan(*want.value)))
                << n;
        }
        EXPECT_EQ(got.result, want.result) << n;
        EXPECT_EQ(got.file, want.file) << n;
        EXPECT_EQ(got.record, want.record) << n;
        EXPECT_EQ(got.purpose, want.purpose) << n;
    }
    EXPECT_FALSE(reader.Damaged());
    EXPECT_EQ(n, points.size());
}

TEST(TrendPacks, WhatIsNotAPackIsFoundOut) {
    const std::string whole =
        Packed({{1.0, "pass", "/a.lif", 1, "ride"}, {2.0, "fail", "/b.lif", 300, "ride"}});
    const std::size_t endOfFirst = Packed({{1.0, "pass", "/a.lif", 1, "ride"}}).size();
    struct Case {
        std::string bytes;
        bool damaged;
    };
    // Every shortened form (whole where it ends a point), and bytes of other kinds.
    std::vector<Case> cases;
    for (std::size_t size = 0; size < whole.size(); ++size)
        cases.push_back({whole.substr(0, size), size != 1 && size != endOfFirst});
    cases.push_back({std::string("\x02", 1), true});                // a format this program does not know
    cases.push_back({std::string("\x01\x40\x00", 3), true});        // a flag it does not know
    cases.push_back({std::string("\x01\x04\x00", 3), true});        // "the same file" with no file before
    cases.push_back({std::string("\x01\x00\x7f", 3) + "x", true});  // a path longer than the pack
    cases.push_back({std::string("\x01\x00\x00", 3) + std::string(10, '\xff'), true});  // a record of no end
    for (const Case& c : cases) {
        reg::PackReader reader(c.bytes);
        std::size_t n = 0;
        for (reg::PackedPoint p; reader.Next(p);) ++n;
        EXPECT_EQ(reader.Damaged(), c.damaged) << c.bytes.size() << " bytes";
        EXPECT_LE(n, 2u);
    }
}

}  // namespace
}  // namespace tarvo::test
