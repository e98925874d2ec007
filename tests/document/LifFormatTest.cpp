// Byte layout of .lif files and the reader's handling of damaged ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/LifArchive.h"
#include "document/LifFile.h"
#include "tests/document/DocFixtures.h"

namespace tarvo {
namespace {

using test::MakeRecord;

// Pins down how records are laid out in bytes and what the reader does with input it must refuse.
// The helpers build expected little-endian fields and pick numbers out of encoded text. The format
// tests encode records or save a document, compare the bytes and decode them again; the LifDamage
// fixture encodes one valid list of two records and feeds altered or shortened copies to the
// decoder. The offsets follow one layout: list count, class tag, record bodies with a two-byte tag
// before each later one, and a 32-bit record count at the end.
std::string Le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// The low half goes first, so 0x80000001 becomes 01 00 00 80.
std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// Copies with memcpy because the fields follow strings of varying length and need not be aligned.
// The caller must leave four bytes from the offset on.
uint32_t U32At(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The bytes are taken in the host's order, so the expected values hold on a little-endian machine.
float FloatAt(const std::string& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

double DoubleAt(const std::string& b, size_t at) {
    double v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// Tag of a class met for the first time: FF FF, schema 1, name length 9, then the name, 15 bytes
// in all. The explicit length 6 keeps the zero bytes, at which a plain literal would end.
const std::string kClassTag = std::string("\xFF\xFF\x01\x00\x09\x00", 6) + "CTestData";
// Body size without the strings: a 4-byte test mode, 16 bytes of floats, 84 bytes of full-scale
// values and the sample block.
constexpr size_t kFixedBody = 1920104;
// 80000 triples of three 8-byte doubles.
constexpr size_t kSampleBlock = 1920000;

TEST(LifFormat, NewDocumentFileHasTheDocumentedBytes) {
    test::TempCwd cwd;
    CTarvoDoc doc;
    // SetDefaults leaves samples beyond element 0 alone, so these reach the
    // placeholder and show the interleaving of the channels.
    for (int i = 1; i < kSampleCapacity; ++i) {
        doc.m_workData.m_dSampleZ[i] = i;
        doc.m_workData.m_dSampleX[i] = -i;
        doc.m_workData.m_dSampleY[i] = i + 0.5;
    }
    // Element 0 is the one sample the defaults do reset, so this 77 must not turn up in the file.
    doc.m_workData.m_dSampleZ[0] = 77;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument("x.lif").ok);

    const std::string b = test::ReadFile("x.lif");
    ASSERT_EQ(b.size(), 1920158u);
    // The placeholder counts as a list entry here, although the record count at the end of the
    // file stays 0.
    EXPECT_EQ(b.substr(0, 2), Le16(1));
    EXPECT_EQ(b.substr(2, 15), kClassTag);
    const std::string date = doc.m_workData.m_strTestDate;
    // The expected strings below hard-code the date's length byte as 0A.
    ASSERT_EQ(date.size(), 10u);
    // Each length byte stands in a literal of its own, since a hex escape would swallow the digits
    // that follow it: "\x061000kg" would not be 06 and then "1000kg".
    const std::string strings = std::string("\x00\x00", 2) + Le32(1) + std::string("\x00", 1) + "\x0A" +
                                date +
                                "\x06"
                                "1000kg"
                                "\x01"
                                "1"
                                "\x02"
                                "10"
                                "\x02"
                                "30"
                                "\x03"
                                "ISO";
    EXPECT_EQ(b.substr(17, strings.size()), strings);
    size_t at = 17 + strings.size();
    const float floats[] = {1.0f, 1.0f, 1.0f, 9.81f};
    for (float f : floats) {
        EXPECT_TRUE(test::SameBits(f, FloatAt(b, at))) << at;
        at += 4;
    }
    at += 3 * 4 + 18 * 4;  // full-scale counts and figures, all zero
    EXPECT_EQ(b.substr(17 + strings.size() + 16, 84), std::string(84, '\0'));
    const size_t samples = at;
    // Reached from the front by adding up the fields and from the back by subtracting the block,
    // the two offsets agree only if no field is missing or extra.
    EXPECT_EQ(samples, b.size() - 4 - kSampleBlock);
    // Each triple holds Z, X, Y in 24 bytes. The last index, 79999, starts at 1919976 and so ends
    // exactly with the block.
    for (int i : {0, 1, 2, 40000, kSampleCapacity - 1}) {
        EXPECT_EQ(DoubleAt(b, samples + 24 * i), i == 0 ? 0.0 : i) << i;  // element 0 reset by the defaults
        EXPECT_EQ(DoubleAt(b, samples + 24 * i + 8), i == 0 ? 0.0 : -i) << i;
        EXPECT_EQ(DoubleAt(b, samples + 24 * i + 16), i == 0 ? 0.0 : i + 0.5) << i;
    }
    EXPECT_EQ(U32At(b, b.size() - 4), 0u);  // record count
}

// Up to 254 bytes the length is one byte; from 255 an FF leads to a 16-bit length; from 65534 an
// FFFF leads on to a 32-bit one. The 16-bit form stops at 65533 because FFFE marks UTF-16 text and
// FFFF the longer form.
TEST(LifFormat, StringPrefixesTakeTheirThreeForms) {
    struct Case {
        size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, "\xFF" + Le16(255)},
        {65533, "\xFF" + Le16(65533)},
        {65534, "\xFF\xFF\xFF" + Le32(65534)},
        {70000, "\xFF\xFF\xFF" + Le32(70000)},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        std::string bytes;
        LifOutput out(bytes);
        WriteLifString(out, text);
        ASSERT_TRUE(out.Flush());
        EXPECT_EQ(bytes, c.prefix + text) << c.length;
        LifInput in(bytes);
        std::string back;
        ASSERT_TRUE(ReadLifString(in, back)) << c.length;
        EXPECT_EQ(back, text);
        // Nothing may be left over, or the next field of a real file would be read from the wrong
        // place.
        EXPECT_EQ(in.Remaining(), 0u);
    }
    std::string bytes;
    LifOutput out(bytes);
    // The length counts bytes, not characters: two characters in GBK give 04.
    WriteLifString(out, "\xca\xd4\xd1\xe9");  // "试验"
    out.Flush();
    EXPECT_EQ(bytes, "\x04\xca\xd4\xd1\xe9");
}

TEST(LifFormat, ThreeRecordRoundTripIsByteIdentical) {
    CTestDataList list;
    list.push_back(MakeRecord(1, 1200, 1200, 1200));
    list.push_back(MakeRecord(2, 79999, 30, 0));
    list.push_back(MakeRecord(3, 5, 6, 7));
    // These three lengths bring each prefix form into a whole file, where a wrong one would shift
    // everything behind it.
    list[0]->m_strText1 = std::string(254, '\xb0');
    list[1]->m_strText4 = std::string(255, 'x');
    list[2]->m_strText3 = std::string(65534, '\xc4');
    list[2]->m_strTestDate = "\xb6\xfe\xc1\xe3\xb6\xfe\xcb\xc4\xc4\xea";  // "二零二四年"
    const std::string first = EncodeLif(list, 3);

    EXPECT_EQ(first.substr(0, 2), Le16(3));
    EXPECT_EQ(first.substr(2, 15), kClassTag);
    // The name is written once, with the first record; the search starts at 17 to skip that tag.
    EXPECT_EQ(first.find("CTestData", 17), std::string::npos);

    CTestDataList back;
    int count = -1;
    ASSERT_EQ(DecodeLif(first, back, count), LifStatus::Ok);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) test::ExpectSameRecord(*list[i], *back[i]);
    // Element 0 carries the channel's sample count, here at both ends of its range.
    EXPECT_EQ(back[1]->m_dSampleZ[0], 79999.0);
    EXPECT_EQ(back[1]->m_dSampleY[0], 0.0);
    // Encoding the decoded list again also catches differences that the field comparison might not
    // look at.
    EXPECT_EQ(EncodeLif(back, count), first);
}

TEST(LifFormat, LaterRecordsStartWithTheClassReference) {
    CTestDataList list;
    for (int i = 0; i < 3; ++i) list.push_back(MakeRecord(i, 1, 1, 1));
    const std::string b = EncodeLif(list, 3);
    // Taken off are the list count, the full class tag, the record count and the two short tags.
    const size_t body = (b.size() - 2 - 15 - 4 - 2 * 2) / 3;  // equal records: equal bodies
    EXPECT_GT(body, kFixedBody);
    // 0x8001 in file order: the top bit marks a class, and the class was given number 1.
    EXPECT_EQ(b.substr(2 + 15 + body, 2), "\x01\x80");
    EXPECT_EQ(b.substr(2 + 15 + 2 * body + 2, 2), "\x01\x80");
}

// Accepted forms this program never writes, but which the archive layout allows.
TEST(LifFormat, ReaderAcceptsTheArchiveFormsThisProgramDoesNotWrite) {
    auto rec = MakeRecord(4, 10, 10, 10);
    CTestDataList one;
    one.push_back(MakeRecord(4, 10, 10, 10));
    const std::string valid = EncodeLif(one, 1);
    // Drops the 2-byte list count in front and the 4-byte record count behind.
    const std::string entry = valid.substr(2, valid.size() - 6);  // class tag and body
    const std::string body = entry.substr(15);

    // Numbers are handed out as things are read: the class gets 1, the first record 2. So a tag of
    // 2 names that record again, 0 is a null slot, and 7FFF announces a 32-bit tag whose top bit
    // marks a class.
    struct Case {
        const char* what;
        std::string bytes;
        size_t slots;
    } cases[] = {
        {"count in its DWORD form", "\xFF\xFF" + Le32(1) + entry + Le32(1), 1},
        {"null slot before the record", Le16(2) + Le16(0) + entry + Le32(1), 2},
        {"class reference in its big form",
         Le16(2) + entry + Le16(0x7FFF) + Le32(0x80000001) + body + Le32(2), 2},
        {"reference to a record read before", Le16(2) + entry + Le16(2) + Le32(2), 2},
    };
    for (const Case& c : cases) {
        CTestDataList list;
        int count = 0;
        ASSERT_EQ(DecodeLif(c.bytes, list, count), LifStatus::Ok) << c.what;
        ASSERT_EQ(list.size(), c.slots) << c.what;
        const CTestData* last = list.back().get();
        ASSERT_NE(last, nullptr) << c.what;
        test::ExpectSameRecord(*last, *rec);
        // A repeated reference must yield a separate record, not two slots sharing one. The null
        // case is passed over, having no first record to compare.
        if (c.slots == 2 && list[0]) {
            EXPECT_NE(list[0].get(), list[1].get()) << c.what;
        }
    }
}

TEST(LifFormat, Utf16StringsAreReadAsGbk) {
    // 0xFF, marker 0xFFFE, then a length in UTF-16 units: "试验A" and U+1F600,
    // which GBK lacks.
    const std::string units = std::string("\xd5\x8b\x8c\x9a\x41\x00\x3d\xd8\x00\xde", 10);
    const std::string bytes = "\xFF" + Le16(0xFFFE) + "\x05" + units;
    LifInput in(bytes);
    std::string text;
    ASSERT_TRUE(ReadLifString(in, text));
    EXPECT_EQ(text,
              "\xca\xd4\xd1\xe9"
              "A?");
}

class LifDamage : public ::testing::Test {
protected:
    // Encoded once for the whole suite, as the text runs to several megabytes; the tests only read
    // it.
    static void SetUpTestSuite() {
        CTestDataList list;
        list.push_back(MakeRecord(1, 100, 100, 100));
        list.push_back(MakeRecord(2, 200, 200, 200));
        s_valid = new std::string(EncodeLif(list, 2));
    }
    static void TearDownTestSuite() { delete s_valid; }

    // The list and count start with recognisable values, so that a decoder which fills them before
    // it is sure of success shows up here.
    static void ExpectBadFormat(std::string_view bytes, const std::string& what) {
        CTestDataList list;
        list.push_back(MakeRecord(9, 1, 1, 1));
        const CTestData* before = list[0].get();
        int count = 42;
        EXPECT_EQ(DecodeLif(bytes, list, count), LifStatus::BadFormat) << what;
        // Nothing of a failed read reaches the caller.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].get(), before);
        EXPECT_EQ(count, 42);
    }
    static std::string* s_valid;
};
std::string* LifDamage::s_valid = nullptr;

TEST_F(LifDamage, EveryTruncationFails) {
    const std::string& b = *s_valid;
    // Relies on both records having strings of equal length, which makes their bodies equally
    // long.
    const size_t body = (b.size() - 2 - 15 - 2 - 4) / 2;
    std::vector<size_t> cuts;
    // Every byte of the list count, the class tag, the strings and the numbers
    // before the samples of both records.
    for (size_t i = 0; i < 2 + 15 + (body - kSampleBlock); ++i) cuts.push_back(i);
    for (size_t i = 0; i < 2 + (body - kSampleBlock); ++i) cuts.push_back(2 + 15 + body + i);
    // A spread through the sample blocks, and the final record count.
    for (size_t i = 1; i < 64; ++i)
        cuts.push_back(2 + 15 + body - kSampleBlock + i * (kSampleBlock / 64) + i % 8);
    // The step of 30000 is a multiple of 8, so i % 8 moves the cuts off the boundaries between
    // doubles.
    for (size_t i = 1; i < 64; ++i) cuts.push_back(b.size() - 4 - i * (kSampleBlock / 64) - i % 8);
    for (size_t i = 1; i <= 4; ++i) cuts.push_back(b.size() - i);
    for (size_t cut : cuts)
        ExpectBadFormat(std::string_view(b).substr(0, cut), "cut at " + std::to_string(cut));
}

TEST_F(LifDamage, WrongClassSchemaNameOrTagFails) {
    const std::string& b = *s_valid;
    const std::string rest = b.substr(17);
    // Everything behind the tag stays valid, so only the tag can be the reason for the refusal.
    auto withClass = [&](uint16_t schema, const std::string& name) {
        return Le16(2) + "\xFF\xFF" + Le16(schema) + Le16(static_cast<uint16_t>(name.size())) + name + rest;
    };
    const size_t secondTag = 2 + 15 + (b.size() - 2 - 15 - 2 - 4) / 2;
    auto withSecondTag = [&](const std::string& tag) {
        return b.substr(0, secondTag) + tag + b.substr(secondTag + 2);
    };
    // In the second tag, 2 is the first record's number and not a class, 1 is the class and not a
    // record, and 5 and 9 have not been given out. One 64-byte name has a zero after the right
    // nine letters, so comparing only up to a zero would accept it.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"class named otherwise", withClass(1, "CTestDatb")},
        {"schema 2", withClass(2, "CTestData")},
        {"schema 0", withClass(0, "CTestData")},
        {"name of 64 bytes", withClass(1, "CTestData" + std::string(55, ' '))},
        {"name of 64 bytes starting right",
         withClass(1, std::string("CTestData\0", 10) + std::string(54, 'x'))},
        {"empty name", withClass(1, "")},
        {"reference to an unknown class", withSecondTag(Le16(0x8002))},
        {"reference to the null number as class", withSecondTag(Le16(0x8000))},
        {"reference to an unseen object", withSecondTag(Le16(0x0005))},
        {"object reference naming the class", withSecondTag(Le16(0x0001))},
        {"big tag naming nothing", withSecondTag(Le16(0x7FFF) + Le32(0x80000009))},
        {"first slot refers back to nothing", Le16(1) + Le16(0x8001) + b.substr(17)},
    };
    for (const Case& c : cases) ExpectBadFormat(c.bytes, c.what);
}

TEST_F(LifDamage, ImpossibleCountsFailBeforeAllocating) {
    // 20 bytes that claim four billion records, or strings of gigabytes: the
    // reader must stop right at the count, before reading (and allocating)
    // anything behind it.
    const std::string hugeList = "\xFF\xFF" + Le32(0xFFFFFFFF) + std::string(14, '\0');
    ASSERT_EQ(hugeList.size(), 20u);
    // Even a null slot takes two bytes, so 40000 slots need 80000 bytes where 100 are left.
    const std::string manyNulls = Le16(40000) + std::string(100, '\0');
    const std::string hugeString =
        Le16(1) + kClassTag + "\xFF\xFF\xFF" + Le32(0xFFFFFFFF) + std::string(20, 'a');
    const std::string hugeUtf16 = Le16(1) + kClassTag + "\xFF\xFE\xFF\xFF\xFF\xFF" + Le32(0x7FFFFFFF) + "ab";
    struct Case {
        const char* what;
        std::string bytes;
        size_t unread;
    } cases[] = {
        {"list", hugeList, 14},
        {"nulls", manyNulls, 100},
        {"string", hugeString, 20},
        {"utf16", hugeUtf16, 2},
    };
    for (const Case& c : cases) {
        ExpectBadFormat(c.bytes, c.what);
        // Read again through an input of the test's own, because DecodeLif does not show where the
        // reader stopped.
        LifInput in(c.bytes);
        CTestDataList list;
        int count = 0;
        EXPECT_EQ(ReadLif(in, list, count), LifStatus::BadFormat) << c.what;
        EXPECT_EQ(in.Remaining(), c.unread) << c.what;
    }
}

TEST(LifFile, FailuresNameTheirCause) {
    test::TempCwd cwd;
    CTestDataList list;
    list.push_back(MakeRecord(1, 3, 3, 3));
    // 5000 bytes end inside the sample block, so the file opens but cannot be decoded.
    test::WriteFile("bad.lif", EncodeLif(list, 1).substr(0, 5000));
    std::filesystem::create_directory("folder.lif");

    struct Case {
        const char* path;
        std::string message;
    } cases[] = {
        {"bad.lif", "非预期的文件格式。"},
        {"missing.lif", "没有找到 missing.lif。"},
        {"nodir/x.lif", "没有找到 nodir/x.lif。"},
        {"folder.lif", "对 folder.lif 的存取被拒绝。"},
    };
    for (const Case& c : cases) {
        LifFileContents contents;
        DocResult r = ReadLifFile(c.path, contents);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(WriteLifFile("nodir/x.lif", list, 1).message, "没有找到 nodir/x.lif。");
    EXPECT_EQ(WriteLifFile("folder.lif", list, 1).message, "对 folder.lif 的存取被拒绝。");
    // A failed save leaves no temporary file behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++entries;
    // Just bad.lif and folder.lif, both made by the test itself.
    EXPECT_EQ(entries, 2u);
}

}  // namespace
}  // namespace tarvo
