/*
 * Turns the text of a delimited acceleration recording into three axis series, with times in
 * seconds from the first data row. ReadTextFile loads the bytes; ParseCsv works on text already in
 * memory, so the two are called in that order. ParseCsv settles the separator, the time column and
 * the axis columns from the header, then checks and collects the rows, and scales the times last,
 * when the whole time column can be used to judge its unit. The helpers keep no state, and those
 * that look for words in a column name expect it in lower case.
 */
#include "analysis/import/CsvTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/NumberText.h"

namespace tarvo::import {

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 signs such as the micro sign survive for the
// unit matching.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// One line into cells; quotes may hold separators, "" is a quote.
std::vector<std::string> SplitCells(const std::string& line, char sep) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Looks one character ahead, so "a ""b""" in quotes becomes a "b"; without the extra
            // step of i the second quote would close the cell.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            // A quote opens a quoted stretch anywhere in the cell, not just at its start.
            quoted = true;
        } else if (c == sep) {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no separator behind it and is added here: "a,b," gives three cells, the
    // last one empty, and an empty line gives one empty cell.
    cells.push_back(Trim(cell));
    return cells;
}

// The whole cell as a number, whatever the locale; false when it is not one.
bool ParseNumber(std::string cell, bool decimalComma, double& out) {
    // Every comma is replaced, so "1,234,5" becomes "1.234.5" and fails the whole-cell test below.
    if (decimalComma) std::replace(cell.begin(), cell.end(), ',', '.');
    const char* b = cell.data();
    const char* e = b + cell.size();
    // std::from_chars takes a leading minus but no leading plus.
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    const auto [p, ec] = std::from_chars(b, e, out);
    // Stopping short of the end means trailing text, as in "12 ms", and is refused. "inf" and
    // "nan" do pass, which is why the row loop tests for finite values.
    return ec == std::errc() && p == e;
}

// Reads exactly n decimal digits from position at. A failure can leave out partly built, so it is
// only meaningful after true.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Counts the year from March, which puts the leap day at its end: January and February belong
    // to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 2 / 5 + 0 = 0 and 1 January gives 1532 / 5 + 0 =
    // 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01 the era is 4, yoe 369 and doe 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// "YYYY-MM-DD hh:mm:ss[.fff]" (or / between date parts, T before the time,
// a zone after it, which one file keeps constant) or "hh:mm:ss[.fff]", in s.
bool ParseDateTime(const std::string& cell, double& out) {
    std::size_t at = 0;
    long long days = 0;
    int y = 0, mo = 0, d = 0;
    // The length is tested before cell[4] and cell[7] are read, and both date separators must be
    // the same. A cell that does not match is tried as a bare time of day, with at still 0.
    if (Digits(cell, 0, 4, y) && cell.size() >= 10 && (cell[4] == '-' || cell[4] == '/') &&
        cell[7] == cell[4] && Digits(cell, 5, 2, mo) && Digits(cell, 8, 2, d)) {
        if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
        days = DaysFromCivil(y, mo, d);
        at = 10;
        if (at < cell.size() && (cell[at] == ' ' || cell[at] == 'T')) ++at;
    }
    int h = 0, mi = 0, s = 0;
    // The length test has to stay ahead of the indexing of cell[at + 2] and cell[at + 5]. Second
    // 60 is let through for leap seconds.
    if (!Digits(cell, at, 2, h) || at + 8 > cell.size() || cell[at + 2] != ':' ||
        !Digits(cell, at + 3, 2, mi) || cell[at + 5] != ':' || !Digits(cell, at + 6, 2, s) || h > 23 ||
        mi > 59 || s > 60)
        return false;
    at += 8;
    double fraction = 0.0;
    if (at < cell.size() && (cell[at] == '.' || cell[at] == ',')) {
        double scale = 0.1;
        ++at;
        const std::size_t start = at;
        while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') {
            fraction += (cell[at] - '0') * scale;
            scale /= 10.0;
            ++at;
        }
        // A decimal mark must have at least one digit after it.
        if (at == start) return false;
    }
    // The zone is looked at only by its first character and is not applied to the result; a
    // constant offset cancels out once times are taken from the first row.
    const std::string zone = cell.substr(at);
    if (!zone.empty() && zone != "Z" && zone[0] != '+' && zone[0] != '-') return false;
    // "1970-01-02 00:00:01.5" gives 86401.5; without a date, days is 0 and the result is the
    // seconds since midnight.
    out = static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s) + fraction;
    return true;
}

// A leading t counts only when it stands alone or is followed by a space or bracket, so "temp" or
// "total" is not taken for the time.
bool IsTimeName(const std::string& n) {
    return Contains(n, "time") || Contains(n, "date") || Contains(n, "stamp") || n == "t" ||
           n.rfind("t ", 0) == 0 || n.rfind("t(", 0) == 0 || n.rfind("t[", 0) == 0 ||
           n.rfind("sec", 0) == 0 || n == "ms";
}

// The seconds spellings must stay last: "msec", "microsec" and "nanosec" all contain "sec" and
// would otherwise be read as seconds. With no match u is left as it was.
bool TimeUnitFromName(const std::string& n, TimeUnit& u) {
    for (const char* p : {"(ms)", "[ms]", "_ms", " ms", "millis", "msec"})
        if (Contains(n, p) || n == "ms") {
            u = TimeUnit::Milliseconds;
            return true;
        }
    for (const char* p : {"(us)", "[us]", "_us", "\xC2\xB5s", "micros"})
        if (Contains(n, p)) {
            u = TimeUnit::Microseconds;
            return true;
        }
    for (const char* p : {"(ns)", "[ns]", "_ns", "nanos"})
        if (Contains(n, p)) {
            u = TimeUnit::Nanoseconds;
            return true;
        }
    for (const char* p : {"(s)", "[s]", "_s", " s", "sec"})
        if (Contains(n, p)) {
            u = TimeUnit::Seconds;
            return true;
        }
    return false;
}

// The axis a column names: the last letter of its name once units in
// brackets are taken away ("Acceleration x (m/s^2)", "accY", "gFz").
char AxisLetter(const std::string& lowerName) {
    std::string n;
    int depth = 0;
    for (const char c : lowerName) {
        if (c == '(' || c == '[') ++depth;
        // The opening bracket has already raised depth and the closing one lowers it only
        // afterwards, so neither of them reaches n.
        if (depth == 0) n += c;
        if ((c == ')' || c == ']') && depth > 0) --depth;
    }
    // A trailing unit written without brackets.
    for (const char* unit : {"m/s^2", "m/s2", "m/s\xC2\xB2"}) {
        // A unit is cut only at the very end of the name: "accx m/s^2" becomes "accx " and,
        // trimmed, gives x.
        const std::size_t at = n.rfind(unit);
        if (at != std::string::npos && at + std::strlen(unit) == n.size()) n.erase(at);
    }
    n = Trim(n);
    while (!n.empty() && !std::isalnum(static_cast<unsigned char>(n.back()))) n.pop_back();
    if (n.empty()) return '?';
    const char c = n.back();
    // '?' tells the caller that the name carries no axis.
    return (c == 'x' || c == 'y' || c == 'z') ? c : '?';
}

// The m/s^2 spellings go first, so "gfx (m/s^2)" counts as m/s^2 in spite of its gf beginning.
HeaderUnit UnitFromName(const std::string& n) {
    for (const char* p : {"m/s^2", "m/s\xC2\xB2", "m/s2", "m s^-2", "m/s/s", "ms^-2", "m*s^-2"})
        if (Contains(n, p)) return HeaderUnit::MetresPerSecond2;
    for (const char* p : {"(g)", "[g]", " in g", "_g"})
        if (Contains(n, p)) return HeaderUnit::G;
    if (n.rfind("gf", 0) == 0) return HeaderUnit::G;
    return HeaderUnit::None;
}

// Repeated stamps are left out, or rows sharing a time could pull the median down to 0. An even
// number of steps gives the upper middle one: 1, 2, 3, 4 gives 3. With no rising step the result
// is 0.
double MedianStep(const std::vector<double>& t) {
    std::vector<double> d;
    for (std::size_t k = 1; k < t.size(); ++k)
        if (t[k] > t[k - 1]) d.push_back(t[k] - t[k - 1]);
    if (d.empty()) return 0.0;
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
    return d[d.size() / 2];
}

std::string Quoted(const std::string& s) {
    // Cut at 40 bytes so that a long damaged cell does not swamp the message.
    std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    return "\"" + shown + "\"";
}

std::string At(std::size_t line) {
    return "line " + std::to_string(line);
}

}  // namespace

const char* TimeUnitName(TimeUnit u) {
    switch (u) {
        case TimeUnit::Seconds:
            return "s";
        case TimeUnit::Milliseconds:
            return "ms";
        case TimeUnit::Microseconds:
            return "us";
        case TimeUnit::Nanoseconds:
            return "ns";
        case TimeUnit::DateTime:
            return "date-time";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

// On failure error holds the reason with the path in front and text is left alone; on success
// error is not touched.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Keeps out directories, pipes and devices, whose size says nothing about how much a read
    // would deliver.
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    // Tested on the size from stat, before any of the content is brought into memory.
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        error = path + ": " + FixedText(static_cast<double>(st.st_size) / 1048576.0, 1) +
                " MB is too large for one recording (at most " + std::to_string(kMaxFileBytes / 1048576) +
                " MB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Returns false at the first problem with a message in error. The table is reset on entry but may
// be partly filled after a failure, so use it only after true.
bool ParseCsv(const std::string& text, CsvTable& table, std::string& error) {
    table = CsvTable{};
    std::size_t pos = 0;
    // Skips the UTF-8 byte order mark, which would otherwise become part of the first column name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    std::size_t lineNo = 0;
    // Next line without its end; false at the end of the text.
    auto nextLine = [&](std::string& line, std::size_t limit) -> int {
        // Gives 1 for a line, 0 at the end and -1 for a line over the limit. After -1 neither pos
        // nor lineNo has moved, so the offending line is lineNo + 1.
        if (pos >= text.size()) return 0;
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        if (end - pos > limit) return -1;
        line.assign(text, pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a final line feed pos ends one past the size, which the >= test above covers; a
        // final line feed yields no extra empty line.
        pos = end + 1;
        ++lineNo;
        return 1;
    };

    // The header: the first line that is neither empty nor a comment.
    std::string header;
    for (;;) {
        const int got = nextLine(header, kMaxHeaderBytes);
        if (got == 0) {
            error = "the file holds no header line (and no data)";
            return false;
        }
        if (got < 0) {
            error = "no header: the first line is longer than " + std::to_string(kMaxHeaderBytes) +
                    " bytes, which no column names need";
            return false;
        }
        const std::string t = Trim(header);
        if (!t.empty() && t[0] != '#') break;
    }
    const std::size_t headerLine = lineNo;

    // The separator: what the header is split by, outside quotes.
    std::size_t count[3] = {};
    // The order is the priority: a single tab beats any number of semicolons, and a semicolon
    // beats commas, so "time;x, raw;y;z" is split at semicolons.
    const char candidates[3] = {'\t', ';', ','};
    bool quoted = false;
    for (const char c : header) {
        // A doubled quote flips the flag twice and so leaves it unchanged.
        if (c == '"') quoted = !quoted;
        for (int i = 0; i < 3 && !quoted; ++i)
            if (c == candidates[i]) ++count[i];
    }
    char sep = 0;
    for (int i = 0; i < 3 && !sep; ++i)
        if (count[i] > 0) sep = candidates[i];

    // With no separator found the header is still split, so that a single column of numbers gets
    // the more exact message below before the one about the column count.
    std::vector<std::string> names = SplitCells(header, sep ? sep : ',');
    for (const std::string& name : names) {
        double v = 0.0;
        // The decimal mark is not known yet, so both are tried: "0,01" in a semicolon file is a
        // number too. One numeric name is enough to refuse the header.
        if (!name.empty() && (ParseNumber(name, false, v) || ParseNumber(name, true, v))) {
            error =
                "no header: " + At(headerLine) + " holds numbers, not column names (" + Quoted(name) + ")";
            return false;
        }
    }
    if (!sep || names.size() < 2) {
        error =
            "only one column: a recording needs a time column and three acceleration columns, "
            "separated by commas, semicolons or tabs";
        return false;
    }
    table.separator = sep;

    std::vector<std::string> lower(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) lower[i] = Lower(names[i]);

    int timeCol = -1;
    for (std::size_t i = 0; i < names.size() && timeCol < 0; ++i)
        if (IsTimeName(lower[i])) timeCol = static_cast<int>(i);
    if (timeCol < 0) {
        error = "no time column: one column must be named time, timestamp, date or t";
        return false;
    }
    table.timeName = names[static_cast<std::size_t>(timeCol)];
    // Provisional: the first data row can still replace this unit with date-time.
    table.timeUnitFromHeader = TimeUnitFromName(lower[static_cast<std::size_t>(timeCol)], table.timeUnit);

    // The acceleration columns: one per axis letter, the first of each.
    int col[3] = {-1, -1, -1};
    std::vector<int> others;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Unnamed columns, such as the one a trailing separator creates, are never candidates.
        if (static_cast<int>(i) == timeCol || names[i].empty()) continue;
        others.push_back(static_cast<int>(i));
        const char letter = AxisLetter(lower[i]);
        // letter - 'x' maps x, y, z to 0, 1, 2; a later column with the same letter is passed
        // over.
        if (letter != '?' && col[letter - 'x'] < 0) col[letter - 'x'] = static_cast<int>(i);
    }
    if (col[0] < 0 || col[1] < 0 || col[2] < 0) {
        // When a letter is missing, exactly three named columns beside the time are taken as x, y,
        // z in file order, as with "time,a1,a2,a3". Any letters that were found are then
        // disregarded.
        if (others.size() != 3) {
            error = "the header does not name three acceleration columns (x, y and z)";
            return false;
        }
        for (int a = 0; a < 3; ++a) col[a] = others[static_cast<std::size_t>(a)];
    }
    HeaderUnit units[3];
    for (int a = 0; a < 3; ++a) {
        const std::size_t c = static_cast<std::size_t>(col[a]);
        table.axes[static_cast<std::size_t>(a)].name = names[c];
        table.axes[static_cast<std::size_t>(a)].letter = static_cast<char>('x' + a);
        units[a] = UnitFromName(lower[c]);
    }
    // The three axes share one unit field, so it is set only when their names agree; otherwise it
    // keeps its default.
    if (units[0] == units[1] && units[1] == units[2]) table.unit = units[0];
    const std::string lowerHeader = Lower(header);
    table.headerSaysLinear = Contains(lowerHeader, "linear") || Contains(lowerHeader, "useracc") ||
                             Contains(lowerHeader, "without g");

    // The data rows. The decimal mark is a comma when the separator is not and
    // the numbers carry commas.
    std::vector<double> rawTime;
    // An axis may have fewer samples than there are rows, so each sample remembers the row its
    // time comes from.
    std::array<std::vector<std::size_t>, 3> rowOf;  // index into rawTime of each axis sample
    std::string line;
    bool decided = false;
    std::size_t sparseRows = 0;
    for (;;) {
        const int got = nextLine(line, kMaxHeaderBytes);
        if (got == 0) break;
        if (got < 0) {
            error = At(lineNo + 1) + " is longer than " + std::to_string(kMaxHeaderBytes) +
                    " bytes; this is not a recording of acceleration";
            return false;
        }
        if (Trim(line).empty()) continue;
        const std::vector<std::string> cells = SplitCells(line, sep);
        if (!decided) {
            // Settled once, on the first data row that is not blank, and used for all rows:
            // "0;0,12;0,05;9,81" sets it, while in a comma-separated file it stays false.
            table.decimalComma = sep != ',' && line.find(',') != std::string::npos;
            decided = true;
        }
        const std::string timeCell =
            static_cast<std::size_t>(timeCol) < cells.size() ? cells[static_cast<std::size_t>(timeCol)] : "";
        if (timeCell.empty()) {
            error = At(lineNo) + ": no time in column " + Quoted(table.timeName);
            return false;
        }
        double t = 0.0;
        // Only the first row may switch to date-time, even against a unit named in the header;
        // from then on each row must parse in the same form. A plain number is tried first.
        if (rawTime.empty() && !ParseNumber(timeCell, table.decimalComma, t) && ParseDateTime(timeCell, t))
            table.timeUnit = TimeUnit::DateTime, table.timeUnitFromHeader = true;
        const bool ok = table.timeUnit == TimeUnit::DateTime ? ParseDateTime(timeCell, t)
                                                             : ParseNumber(timeCell, table.decimalComma, t);
        if (!ok) {
            error = At(lineNo) + ", column " + Quoted(table.timeName) + ": " + Quoted(timeCell) +
                    " is not a time";
            return false;
        }
        // Must come before the order test: a NaN compares false with everything and would slip
        // through it.
        if (!std::isfinite(t)) {
            error = At(lineNo) + ", column " + Quoted(table.timeName) + ": " + Quoted(timeCell) +
                    " is not a measured time";
            return false;
        }
        // Equal stamps are allowed, since several rows may share one time.
        if (!rawTime.empty() && t < rawTime.back()) {
            error = At(lineNo) + ": the time goes backwards (" + timeCell + " follows a later stamp)";
            return false;
        }
        int filled = 0;
        for (int a = 0; a < 3; ++a) {
            const std::size_t c = static_cast<std::size_t>(col[a]);
            // A short row or an empty cell leaves a gap on that axis and is not an error.
            if (c >= cells.size() || cells[c].empty()) continue;
            double v = 0.0;
            AxisSeries& axis = table.axes[static_cast<std::size_t>(a)];
            if (!ParseNumber(cells[c], table.decimalComma, v)) {
                error = At(lineNo) + ", column " + Quoted(axis.name) + ": " + Quoted(cells[c]) +
                        " is not a number";
                return false;
            }
            // No accelerometer reads a million m/s^2 (or g): such a number
            // is a damaged cell, and would overflow what follows.
            if (!std::isfinite(v) || std::fabs(v) > 1e6) {
                error = At(lineNo) + ", column " + Quoted(axis.name) + ": " + Quoted(cells[c]) +
                        " is not a measured value";
                return false;
            }
            axis.v.push_back(v);
            // The row's time is appended after this loop, so the size of rawTime is at this point
            // the index of the current row.
            rowOf[static_cast<std::size_t>(a)].push_back(rawTime.size());
            ++filled;
        }
        if (filled < 3) ++sparseRows;
        rawTime.push_back(t);
    }
    table.rows = rawTime.size();
    // Sparse means that more than half the rows lack some axis: of 10 rows, 5 such rows are not
    // enough and 6 are.
    table.sparse = sparseRows * 2 > table.rows;
    // This also refuses a table without rows, so rawTime.front() and the back() of an axis below
    // always have an element.
    for (const AxisSeries& axis : table.axes) {
        if (axis.v.size() < 2) {
            error = "column " + Quoted(axis.name) + " holds fewer than two values";
            return false;
        }
    }

    // Seconds, counted from the first stamp; the source's own time kept as
    // the origin where it is a plain number of seconds.
    double scale = 1.0;
    const double first = rawTime.front();
    if (table.timeUnit != TimeUnit::DateTime && !table.timeUnitFromHeader) {
        const double step = MedianStep(rawTime);
        const double big = std::fabs(first);
        // Tested from the finest unit down, since larger values pass the lower limits as well.
        // Either sign suffices: a present-day epoch stamp is about 1.7e9 in s, 1.7e12 in ms,
        // 1.7e15 in us and 1.7e18 in ns, and samples 0.01 s apart give steps of 0.01, 10, 1e4 and
        // 1e7.
        if (big > 1e17 || step >= 5e5)
            table.timeUnit = TimeUnit::Nanoseconds;
        else if (big > 1e14 || step >= 500)
            table.timeUnit = TimeUnit::Microseconds;
        else if (big > 1e11 || step >= 0.5)
            table.timeUnit = TimeUnit::Milliseconds;
        else
            table.timeUnit = TimeUnit::Seconds;
    }
    switch (table.timeUnit) {
        case TimeUnit::Milliseconds:
            scale = 1e-3;
            break;
        case TimeUnit::Microseconds:
            scale = 1e-6;
            break;
        case TimeUnit::Nanoseconds:
            scale = 1e-9;
            break;
        // Seconds and date-times are in seconds already and keep the scale of 1.
        default:
            break;
    }
    const double origin = first * scale;
    // Epoch stamps and clock times read better from the first row.
    table.timeOrigin = (table.timeUnit == TimeUnit::DateTime || std::fabs(origin) > 1e6) ? 0.0 : origin;
    // The first stamp is taken off before scaling, so small steps between huge epoch stamps are
    // not lost in rounding. Stamps 5000 and 5010 in ms give 0 and 0.01 s, with an origin of 5. An
    // axis whose first value stands in a later row can start above 0.
    for (int a = 0; a < 3; ++a) {
        AxisSeries& axis = table.axes[static_cast<std::size_t>(a)];
        axis.t.resize(axis.v.size());
        for (std::size_t k = 0; k < axis.v.size(); ++k)
            axis.t[k] = (rawTime[rowOf[static_cast<std::size_t>(a)][k]] - first) * scale;
    }
    // Stamps never go backwards, so the last x time is also the largest on that axis.
    if (!(table.axes[0].t.back() > 0.0)) {
        error = "every row carries the same time";
        return false;
    }
    return true;
}

}  // namespace tarvo::import
