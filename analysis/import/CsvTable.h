#pragma once
// Acceleration recordings written by phone apps and data loggers as CSV text:
// the separator, decimal mark, time column and its unit, the three
// acceleration columns and what their header says about unit and gravity are
// found from the text itself. Each axis is kept as its own series of
// (time, value) pairs, so rows that carry one axis each (sparse loggers) and
// rows that carry all three are the same thing to the code after this.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tarvo::import {

// A file is read whole; beyond this it is refused before any parsing.
constexpr std::size_t kMaxFileBytes = 128u * 1024u * 1024u;
// The header must end within this many bytes (a file of nothing but commas
// fails here at once).
constexpr std::size_t kMaxHeaderBytes = 16384;

enum class TimeUnit { Seconds, Milliseconds, Microseconds, Nanoseconds, DateTime };
enum class HeaderUnit { None, MetresPerSecond2, G };

struct AxisSeries {
    std::string name;       // the column's header text
    char letter = '?';      // x, y or z as the header names it
    std::vector<double> t;  // s, from the first stamp of the file; never decreasing
    std::vector<double> v;  // the column's values as written
};

struct CsvTable {
    char separator = ',';
    bool decimalComma = false;
    bool sparse = false;  // most rows carry fewer than three accelerations
    std::string timeName;
    TimeUnit timeUnit = TimeUnit::Seconds;
    bool timeUnitFromHeader = false;
    // The first stamp in the source's own seconds (0 for date-times and
    // epoch stamps, whose own time is counted from the first row).
    double timeOrigin = 0.0;
    HeaderUnit unit = HeaderUnit::None;
    bool headerSaysLinear = false;   // "linear acceleration": gravity removed
    std::array<AxisSeries, 3> axes;  // in x, y, z order of their letters
    std::size_t rows = 0;
};

// Parses text into table; false with a message that names the line and
// column at fault. Nothing of table is meaningful on failure.
bool ParseCsv(const std::string& text, CsvTable& table, std::string& error);

// Reads a whole file (refusing more than kMaxFileBytes before reading it).
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

const char* TimeUnitName(TimeUnit u);

}  // namespace tarvo::import
