// Reading and quoting JSON: the grammar to the letter, a member named twice
// refused, text always valid UTF-8, numbers exactly as written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/standard/JsonText.h"
#include "analysis/standard/JsonValue.h"
#include "analysis/standard/Limits.h"
#include "analysis/standard/Sidecar.h"
#include "tests/support/CommaLocale.h"

namespace tarvo::standard {
namespace {

TEST(Json, ReadingHoldsToTheGrammar) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"{\"a\": [1, -0.5e+3, 0, 2E-2, true, false, null, \"x\"], \"b\": {}}", true},
        {" \t\r\n[ ] ", true},
        {"\xef\xbb\xbf{}", true},  // a byte order mark is no damage
        // Numbers: only the grammar's forms.
        {"+1", false},
        {"01", false},
        {".5", false},
        {"1.", false},
        {"1e", false},
        {"-", false},
        {"0x10", false},
        {"NaN", false},
        {"Infinity", false},
        {"1e999", false},
        {"-1e999", false},
        // Strings: the escapes JSON has, whole surrogate pairs, UTF-8.
        {"\"\\u00zz\"", false},
        {"\"\\u00\"", false},
        {"\"\\ud83d\"", false},         // a high half alone
        {"\"\\ud83d\\u0041\"", false},  // a high half before no low half
        {"\"\\ude00\"", false},         // a low half alone
        {"\"\\x41\"", false},
        {"\"\\'\"", false},
        {"\"\xff\"", false},                  // not UTF-8
        {"\"\xc3\"", false},                  // a sequence cut short
        {"\"\xc0\xaf\"", false},              // an overlong form
        {"\"\xed\xa0\x80\"", false},          // a surrogate written as UTF-8
        {std::string("\"a\0b\"", 5), false},  // raw control characters
        {"\"a\tb\"", false},
        {"'a'", false},
        // Structure.
        {"[1,]", false},
        {"{\"a\": 1,}", false},
        {"{a: 1}", false},
        {"{\"a\" 1}", false},
        {"[1 2]", false},
        {"1 2", false},
        {"{} x", false},
        {"", false},
        {"   ", false},
        {"// note\n{}", false},
        {"tru", false},
        {"nul", false},
        {std::string(64, '[') + std::string(64, ']'), true},
        {std::string(65, '[') + std::string(65, ']'), false},  // deeper than any file of ours
        {std::string(100000, '['), false},
    };
    for (const auto& c : cases) {
        JsonValue v;
        v.type = JsonValue::Type::Bool;
        std::string error;
        EXPECT_EQ(ParseJson(c.text, v, error), c.ok) << c.text << " -> " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(v.type, JsonValue::Type::Null) << c.text;  // nothing half-read is handed on
            EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        }
    }
}

TEST(Json, AMemberNamedTwiceInOneObjectIsRefused) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"{\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 2}]}", true},  // one name in several objects
        {"{\"a\": 1, \"A\": 2, \"a \": 3}", true},
        {"{\"a\": 1, \"a\": 1}", false},
        {"{\"a\": 1, \"\\u0061\": 2}", false},  // the same name spelt otherwise
        {"{\"x\": [{\"a\": 1, \"b\": {\"a\": 3}, \"a\": 2}]}", false},
        {"{\"\": 1, \"\": 2}", false},
    };
    for (const auto& c : cases) {
        JsonValue v;
        std::string error;
        EXPECT_EQ(ParseJson(c.text, v, error), c.ok) << c.text << " -> " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("given twice"), std::string::npos) << c.text << " -> " << error;
        }
    }
    JsonValue v;
    std::string error;
    ASSERT_FALSE(ParseJson("{\"rule_sets\": [], \"rule_sets\": [1]}", v, error));
    EXPECT_NE(error.find("\"rule_sets\""), std::string::npos) << error;
}

void ExpectValuesReadAsWritten() {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(
        ParseJson("[0.1, -0.5e+3, 1.7976931348623157e308, 4.9e-324, 12345678901234567890, "
                  "-9007199254740993, 1E2, -0, \"\\ud83d\\ude00 \\u00e9\\u4e2d\\n\\/\\\"\", "
                  "\"\xe8\xbf\x90\", {\"1,5\": 2.5}]",
                  v, error))
        << error;
    ASSERT_EQ(v.items.size(), 11u);
    EXPECT_EQ(v.items[0].number, 0.1);
    EXPECT_EQ(v.items[1].number, -500.0);
    EXPECT_EQ(v.items[2].number, 1.7976931348623157e308);
    EXPECT_EQ(v.items[3].number, 4.9e-324);
    EXPECT_EQ(v.items[4].number, 12345678901234567890.0);
    EXPECT_EQ(v.items[5].number, -9007199254740992.0);  // the nearest double
    EXPECT_EQ(v.items[6].number, 100.0);
    EXPECT_EQ(v.items[7].number, 0.0);
    // A surrogate pair is one character of four bytes.
    EXPECT_EQ(v.items[8].text, "\xf0\x9f\x98\x80 \xc3\xa9\xe4\xb8\xad\n/\"");
    EXPECT_EQ(v.items[9].text, "\xe8\xbf\x90");
    EXPECT_EQ(v.items[10]["1,5"].number, 2.5);
    EXPECT_EQ(JsonNumber(v.items[0].number), "0.1");
    EXPECT_EQ(JsonNumber(-2.5e-300), "-2.5e-300");
    // A decimal comma is no number in either locale.
    EXPECT_FALSE(ParseJson("1,5", v, error));
    ASSERT_TRUE(ParseJson("[1,5.25]", v, error)) << error;
    ASSERT_EQ(v.items.size(), 2u);
    EXPECT_EQ(v.items[1].number, 5.25);
}

// Numbers read and written the same whatever LC_NUMERIC says.
TEST(Json, ValuesReadAsWrittenUnderEveryLocale) {
    ExpectValuesReadAsWritten();
    test::CommaLocaleScope comma;
    ASSERT_TRUE(comma.Active());
    ExpectValuesReadAsWritten();
}

TEST(Json, QuotedTextIsValidJsonWhateverItsBytes) {
    const struct {
        std::string text, quoted, back;
    } cases[] = {
        {"GB/T 10058-2023 ride", "\"GB/T 10058-2023 ride\"", "GB/T 10058-2023 ride"},
        {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\"", "say \"hi\" \\"},
        {"a\nb\t\x01\x1f\x7f", "\"a\\nb\\t\\u0001\\u001f\x7f\"", "a\nb\t\x01\x1f\x7f"},
        {std::string("a\0b", 3), "\"a\\u0000b\"", std::string("a\0b", 3)},
        {"\xe8\xbf\x90\xe8\xa1\x8c \xf0\x9f\x98\x80", "\"\xe8\xbf\x90\xe8\xa1\x8c \xf0\x9f\x98\x80\"",
         "\xe8\xbf\x90\xe8\xa1\x8c \xf0\x9f\x98\x80"},
        // Bytes that are no UTF-8 (here the legacy Chinese encoding) become U+FFFD.
        {"\xd4\xcb ok", "\"\xef\xbf\xbd\xef\xbf\xbd ok\"", "\xef\xbf\xbd\xef\xbf\xbd ok"},
        {"cut \xe8\xbf", "\"cut \xef\xbf\xbd\"", "cut \xef\xbf\xbd"},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        const std::string quoted = JsonQuote(c.text);
        EXPECT_EQ(quoted, c.quoted);
        JsonValue v;
        std::string error;
        ASSERT_TRUE(ParseJson(quoted, v, error)) << quoted << " -> " << error;
        EXPECT_EQ(v.text, c.back);
    }
}

TEST(Json, TextWrittenBackReadsAsItself) {
    const std::string text =
        "{\"b\": [1, 0.1, -2.5e-300, \"\\u00e9\\ud83d\\ude00\\u0001\"], \"a\": {\"x\": null, \"y\": [true, "
        "false, {}], \"z\": []}}";
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(text, v, error)) << error;
    const std::string written = JsonText(v);
    JsonValue back;
    ASSERT_TRUE(ParseJson(written, back, error)) << error << "\n" << written;
    EXPECT_EQ(JsonText(back), written);

    // Negative zero keeps its sign through a file (found by fuzzing: "-0"
    // read back as 0).
    const double zeros[] = {-0.0, 0.0};
    for (const double zero : zeros) {
        JsonValue z;
        ASSERT_TRUE(ParseJson(JsonNumber(zero), z, error)) << JsonNumber(zero);
        EXPECT_EQ(std::signbit(z.number), std::signbit(zero)) << JsonNumber(zero);
    }
    EXPECT_EQ(back["b"].items[2].number, -2.5e-300);
    EXPECT_EQ(back["b"].items[3].text, "\xc3\xa9\xf0\x9f\x98\x80\x01");
}

// The files the program reads say which file is refused and why; nothing of
// a refused file is taken.
TEST(Json, ARefusedFileIsNamed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-json-files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string limitsPath = (dir / "limits.json").string();
    const std::string doc = (dir / "lift.lif").string();
    const char* texts[] = {
        "{\"rule_sets\": [], \"rule_sets\": [{\"name\": \"x\", \"rules\": []}]}",
        "{\"rule_sets\": [{\"name\": \"x\", \"rules\": [{\"figure\": \"v95\", \"max\": +1}]}]}",
        "{\"rule_sets\": [{\"name\": \"x\", \"rules\": [{\"figure\": \"v95\", \"max\": .5}]}]}",
        "{\"rule_sets\": [{\"name\": \"x\\u00zz\", \"rules\": []}]}",
        "{\"rule_sets\": [{\"name\": \"\\ud800\", \"rules\": []}]}",
    };
    for (const char* text : texts) {
        std::ofstream(limitsPath, std::ios::trunc) << text;
        Limits limits;
        std::string error;
        EXPECT_FALSE(ReadLimitsFile(limitsPath, limits, error)) << text;
        EXPECT_NE(error.find(limitsPath), std::string::npos) << error;
        EXPECT_TRUE(limits.ruleSets.empty()) << text;
    }
    const char* sidecars[] = {
        "{\"rated_speed\": 1.75, \"rated_speed\": 2.5}",
        "{\"rated_speed\": 01.75}",
        "{\"rated_speed\": 1.75, \"rule_set\": \"a\\u00zz\"}",
        "{\"rated_speed\": 1.75, \"records\": {\"3\": {\"purpose\": \"buffer\"}, \"3\": {}}}",
    };
    for (const char* text : sidecars) {
        std::ofstream(SidecarPath(doc), std::ios::trunc) << text;
        std::string problem;
        const LiftParameters lift = ReadLiftParameters(SidecarPath(doc), &problem);
        EXPECT_FALSE(lift.ratedSpeed) << text;
        EXPECT_TRUE(lift.purposes.empty()) << text;
        EXPECT_NE(problem.find(SidecarPath(doc)), std::string::npos) << problem;
    }
    std::filesystem::remove_all(dir);
}

// Side files written before text was quoted by the library may hold bytes
// that are not UTF-8 (a CSV's name in the legacy encoding): they read with
// U+FFFD in place and lose nothing else. A limits file the user wrote in that
// encoding is refused instead, naming the file.
TEST(Json, BytesNotUtf8InASideFileAreReplacedAndTheRestKept) {
    const std::string old = "{\"rated_speed\": 1.75, \"imported\": [{\"source\": \"\xd4\xcb.csv\"}]}";
    JsonValue v;
    std::string error;
    EXPECT_FALSE(ParseJson(old, v, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(ParseJson(old, v, error, BadUtf8::Replace)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(v["imported"].items[0]["source"].text, "\xef\xbf\xbd\xef\xbf\xbd.csv");
    // Replacing bytes forgives nothing else.
    for (const char* damaged :
         {"{\"a\": +1, \"b\": \"\xff\"}", "{\"a\": \"\xff\", \"a\": 2}", "[\"\xff\"] x", "\xff"}) {
        EXPECT_FALSE(ParseJson(damaged, v, error, BadUtf8::Replace)) << damaged;
        EXPECT_FALSE(error.empty()) << damaged;
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-json-legacy";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string sidecar = SidecarPath((dir / "lift.lif").string());
    std::ofstream(sidecar) << old;
    std::string problem;
    LiftParameters lift = ReadLiftParameters(sidecar, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(lift.ratedSpeed, 1.75);
    lift.ratedLoad = 1000;
    ASSERT_TRUE(WriteLiftParameters(sidecar, lift, error)) << error;
    std::ifstream in(sidecar);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ParseJson(written, v, error)) << error << "\n" << written;  // now UTF-8 throughout
    EXPECT_EQ(v["rated_load"].number, 1000.0);
    EXPECT_EQ(v["imported"].items[0]["source"].text, "\xef\xbf\xbd\xef\xbf\xbd.csv");

    const std::string limitsPath = (dir / "limits.json").string();
    std::ofstream(limitsPath) << "{\"rule_sets\": [{\"name\": \"\xd4\xcb\", \"rules\": []}]}";
    Limits limits;
    EXPECT_FALSE(ReadLimitsFile(limitsPath, limits, error));
    EXPECT_NE(error.find(limitsPath), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::standard
