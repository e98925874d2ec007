// Record texts of many megabytes: what the report page draws and the form's
// edits show is their beginning, held to their cells, while the record keeps
// every byte and saves it as read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "document/LifFile.h"
#include "document/ShownText.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/ReportFixture.h"

namespace tarvo::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(ShownText, CutsBetweenCharacters) {
    const std::string bei = "\xB1\xB1", jing = "\xBE\xA9";  // 北, 京 in GBK
    struct Case {
        std::string gbk;
        size_t max;
        std::string shown;
    } cases[] = {
        {"", 3, ""},
        {"ab", 3, "ab"},
        {bei + jing + bei + jing, 3, "北京北"},
        {"a" + bei + jing + "x", 3, "a北京"},
        {"ab" + bei + jing, 3, "ab北"},
        {"abc" + bei, 3, "abc"},
        {"abc" + bei, 2, "ab"},
        {"a\xFF"
         "b",
         2, "a\xEF\xBF\xBD"},  // a damaged byte is one character
        {"abc", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GbkToUtf8Shown(c.gbk, c.max), c.shown) << c.gbk << " max " << c.max;
    EXPECT_EQ(Utf8Prefix("北京x", 2), "北京");
    EXPECT_EQ(Utf8Prefix("x北京", 2), "x北");
    EXPECT_EQ(Utf8Prefix("x北京", 9), "x北京");
}

// "北京 Lift 7 " again and again up to `bytes`: one- and two-byte characters.
std::string LongGbkText(size_t bytes) {
    const std::string piece = "\xB1\xB1\xBE\xA9 Lift 7 ";
    std::string s;
    s.reserve(bytes + piece.size());
    while (s.size() < bytes) s += piece;
    s.resize(bytes);
    return s;
}

class LongTexts : public ::testing::TestWithParam<size_t> {};

TEST_P(LongTexts, ReportAndEditsShowTheBeginningAndTheFileKeepsAll) {
    const size_t bytes = GetParam();
    ReportFixture f(3, 1);
    CTestData& first = *f.doc->GetRecord(0);
    first.m_strPlace = LongGbkText(bytes);
    first.m_strTestDate = LongGbkText(bytes / 8);
    f.doc->GetRecord(1)->m_strTestMass = LongGbkText(bytes / 4);
    f.doc->GetRecord(2)->m_strStartFloor = LongGbkText(bytes / 8);
    f.doc->LoadCurrentRecord();

    // A name per size: the sizes may run side by side.
    const std::string stem = std::string(TARVO_BINARY_DIR) + "/long-texts-" + std::to_string(bytes);
    const std::string path = stem + "-in.lif";
    const std::string again = stem + "-out.lif";
    ASSERT_TRUE(WriteLifFile(path, f.doc->m_recordList, 3).ok);

    RecordingDrawContext dc;
    f.view->OnPrint(dc, 1);

    const std::string place = "地点: " + GbkToUtf8Shown(LongGbkText(3000));
    bool placeSeen = false, massSeen = false;
    for (const auto& t : dc.texts) {
        EXPECT_LE(Utf8Chars(t.text), kShownTextChars + 4) << t.text.substr(0, 40);
        if (t.text == place) {
            placeSeen = true;
            EXPECT_EQ(t.clip, (Rect{210, -530, 2970, -600}));
        }
        if (t.at.y == -650 - 20 - 80 && t.text.size() > 100) {
            // The second column's test mass, held to its cell.
            massSeen = true;
            EXPECT_EQ(t.clip, (Rect{500 + 450, -730, 500 + 900, -810}));
            EXPECT_EQ(Utf8Chars(t.text), kShownTextChars);
        }
    }
    EXPECT_TRUE(placeSeen);
    EXPECT_TRUE(massSeen);

    // Printing ends on the record shown: its edits hold the bounded text.
    for (int edit : {1019, 1047, 1020, 1021})
        EXPECT_LE(Utf8Chars(f.form.texts[edit]), kShownTextChars) << edit;
    f.view->m_nRecord = 2;
    f.view->ShowStoredRecord();
    EXPECT_EQ(f.form.texts[1019], GbkToUtf8Shown(LongGbkText(bytes / 4)));
    f.view->m_nRecord = 3;
    f.view->ShowStoredRecord();
    EXPECT_EQ(Utf8Chars(f.form.texts[1020]), kShownTextChars);

    // The records are untouched: saved again, the file is the same bytes.
    EXPECT_EQ(first.m_strPlace.size(), bytes);
    ASSERT_TRUE(WriteLifFile(again, f.doc->m_recordList, 3).ok);
    EXPECT_TRUE(ReadBytes(again) == ReadBytes(path));
    LifFileContents out;
    ASSERT_TRUE(ReadLifFile(again, out).ok);
    ASSERT_EQ(out.list.size(), 3u);
    EXPECT_TRUE(out.list[0]->m_strPlace == LongGbkText(bytes));
    EXPECT_TRUE(out.list[1]->m_strTestMass == LongGbkText(bytes / 4));
    std::remove(path.c_str());
    std::remove(again.c_str());
}

INSTANTIATE_TEST_SUITE_P(Megabytes, LongTexts, ::testing::Values(size_t{16} << 20, size_t{64} << 20));

}  // namespace
}  // namespace tarvo::test
