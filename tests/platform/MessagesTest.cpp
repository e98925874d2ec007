// The catalogue of the core's texts: each id has its Chinese and its English
// text with the same slots, slots are filled in one pass, and no Chinese text
// is written anywhere in the sources but the catalogue and the window's own
// texts (app/, translated through Qt's catalogue).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Utf8.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

bool IsChinese(char32_t c) {
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool HasChinese(const std::string& utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); i += n)
        if (IsChinese(DecodeUtf8(utf8, i, &n))) return true;
    return false;
}

// How many times each "%1".."%9" occurs.
std::map<int, int> Slots(const std::string& text) {
    std::map<int, int> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') ++out[text[i + 1] - '0'];
    return out;
}

TEST(Messages, EveryIdHasBothTextsWithTheSameSlots) {
    ASSERT_GT(MessageCount(), 0u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < MessageCount(); ++i) {
        const Msg id = static_cast<Msg>(i);
        const std::string name = MessageName(id);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second);
        const std::string zh = CatalogueText(id, Language::Chinese);
        const std::string en = CatalogueText(id, Language::English);
        EXPECT_TRUE(HasChinese(zh)) << zh;
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(HasChinese(en)) << en;
        EXPECT_EQ(Slots(zh), Slots(en)) << zh << " | " << en;
        // The slots a text uses run from %1 without a gap, so no part given
        // by a caller goes unshown.
        const std::map<int, int> slots = Slots(zh);
        if (!slots.empty()) {
            EXPECT_EQ(slots.rbegin()->first, static_cast<int>(slots.size())) << zh;
        }
    }
}

TEST(Messages, SlotsAreFilledInOnePass) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* filled;
    } cases[] = {
        {"%1 and %2", {"a", "b"}, "a and b"},
        // A part that holds a slot of its own is shown as it is.
        {"%1 and %2", {"x%2y", "b"}, "x%2y and b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1, %1 again", {"a"}, "a, a again"},
        // A slot without its part, a lone or trailing "%" and "%0" stay.
        {"%1 of %2", {"a"}, "a of %2"},
        {"100% done %", {}, "100% done %"},
        {"%0%1", {"a"}, "%0a"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillSlots(c.pattern, c.args), c.filled) << c.pattern;
}

// The shown language decides, and each language orders the parts its own
// way (the English names the record before the file).
TEST(Messages, RenderedInTheChosenLanguage) {
    const Message m(Msg::InspRecordChanged, {"3", "/tmp/数据 %2.lif", "7"});
    EXPECT_EQ(Render(m, Language::Chinese),
              "第 3 项: 文件 /tmp/数据 %2.lif 的第 7 条记录已不是登记的记录, 其标准报告页未附上。");
    EXPECT_EQ(
        Render(m, Language::English),
        "Test 3: record 7 of the file /tmp/数据 %2.lif is no longer the registered one; its standard report "
        "pages are not included.");
    SetShownLanguage(Language::English);
    EXPECT_EQ(Text(Msg::ResultPass), "Pass");
    EXPECT_EQ(Render(m), Render(m, Language::English));
    SetShownLanguage(Language::Chinese);
    EXPECT_EQ(Text(Msg::ResultPass), "合格");
    EXPECT_EQ(Text(Msg::StdSite, {"北京"}), "地点: 北京");
}

// ---- the sources ------------------------------------------------------------

// The string literals of a line of C++ with their escapes decoded ("\xE5..."
// spells a character as surely as writing it); a "//" comment is skipped.
std::vector<std::string> Literals(const std::string& line) {
    std::vector<std::string> out;
    bool in = false;
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!in) {
            if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
            if (c == '\'' && i + 2 < line.size()) {  // a character literal: '"' is no string
                i += line[i + 1] == '\\' ? 3 : 2;
                continue;
            }
            if (c == '"') {
                in = true;
                text.clear();
            }
            continue;
        }
        if (c == '"') {
            in = false;
            out.push_back(text);
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            if (e == 'x') {
                unsigned value = 0;
                int digits = 0;
                while (i + 1 < line.size() && digits < 2 &&
                       std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                    const char h = line[++i];
                    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                                                   ? h - '0'
                                                                   : (std::tolower(h) - 'a' + 10));
                    ++digits;
                }
                text += static_cast<char>(value);
            } else {
                text += e;
            }
        } else {
            text += c;
        }
    }
    return out;
}

TEST(Messages, LiteralsAreReadWithTheirEscapes) {
    EXPECT_EQ(Literals(R"(f("a", "\xE5\xAE\x8B\"b"); // "c")"), (std::vector<std::string>{"a", "宋\"b"}));
    EXPECT_EQ(Literals(R"(c == '"' ? "x" : "y")"), (std::vector<std::string>{"x", "y"}));
}

// The name of the printed reports' font, not a text shown to anyone.
const std::set<std::string> kNotTexts = {"宋体"};

// Every source folder, present and future: the core's layers, the front ends
// and anything added beside them. app/ holds the window's own texts, which
// Qt's catalogue translates and its own test keeps complete.
TEST(Messages, NoChineseTextOutsideTheCatalogue) {
    const fs::path root = TARVO_SOURCE_DIR;
    const std::set<std::string> notSources = {"tests",     "fuzz",    "bench",        "docs", "data",
                                              "packaging", "scripts", "translations", "app"};
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0 || notSources.count(name))
            continue;
        folders.push_back(entry.path());
    }
    for (const char* layer :
         {"platform", "document", "analysis", "acquisition", "simulation", "view", "register", "tools"})
        EXPECT_TRUE(fs::is_directory(root / layer)) << layer;

    int files = 0;
    for (const fs::path& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            if (rel == "platform/MessageTable.inc") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                for (const std::string& text : Literals(line)) {
                    if (!HasChinese(text) || kNotTexts.count(text)) continue;
                    ADD_FAILURE() << rel << ":" << n << ": \"" << text
                                  << "\" belongs in platform/MessageTable.inc";
                }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace tarvo
