// tarvo_ts_table IN.ts OUT.cpp NAMESPACE CONTEXT...: writes the finished
// translations of the given contexts of a Qt Linguist file as a C++ table,
//   namespace NAMESPACE { extern const TextPair kTranslations[]; extern const
//   std::size_t kTranslationCount; }
// (TextPair: { const char* source; const char* translation; }, both UTF-8),
// so that a program without Qt can show the translated texts. Run by the
// build; reads only the little of the format a .ts written by lupdate holds.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

// The text between <tag ...> and </tag> from `at` on, within [at, limit);
// attrs gets what the opening tag holds after its name. False when absent.
bool Element(const std::string& xml, const std::string& tag, std::size_t at, std::size_t limit,
             std::string* text, std::string* attrs = nullptr, std::size_t* after = nullptr) {
    const std::string open = "<" + tag;
    std::size_t start = at;
    for (;;) {
        start = xml.find(open, start);
        if (start == std::string::npos || start >= limit) return false;
        const char c = xml[start + open.size()];
        if (c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\n') break;
        start += open.size();
    }
    const std::size_t close = xml.find('>', start);
    if (close == std::string::npos || close >= limit) return false;
    if (attrs) *attrs = xml.substr(start + open.size(), close - start - open.size());
    if (xml[close - 1] == '/') {  // <tag/>: empty
        text->clear();
        if (after) *after = close + 1;
        return true;
    }
    const std::size_t end = xml.find("</" + tag + ">", close);
    if (end == std::string::npos || end >= limit) return false;
    *text = xml.substr(close + 1, end - close - 1);
    if (after) *after = end + tag.size() + 3;
    return true;
}

// The XML text with its entities and character references resolved.
bool Unescape(const std::string& in, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            *out += in[i];
            continue;
        }
        const std::size_t semi = in.find(';', i);
        if (semi == std::string::npos) return false;
        const std::string name = in.substr(i + 1, semi - i - 1);
        if (name == "amp") {
            *out += '&';
        } else if (name == "lt") {
            *out += '<';
        } else if (name == "gt") {
            *out += '>';
        } else if (name == "quot") {
            *out += '"';
        } else if (name == "apos") {
            *out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            if (digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                    std::string::npos ||
                digits.size() > 8)
                return false;
            const unsigned long cp = std::stoul(digits, nullptr, hex ? 16 : 10);
            if (cp == 0 || cp > 0x10FFFF) return false;
            tarvo::AppendUtf8(*out, static_cast<char32_t>(cp));
        } else {
            return false;
        }
        i = semi;
    }
    return true;
}

// A C++ string literal of UTF-8 text: bytes above 0x7F as they are, control
// characters as octal escapes (three digits, so no following digit joins).
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else if (c == '?') {
            out += "\\?";  // no trigraphs
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: tarvo_ts_table IN.ts OUT.cpp NAMESPACE CONTEXT...\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "tarvo_ts_table: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string xml = buffer.str();
    const std::set<std::string> wanted(argv + 4, argv + argc);

    std::vector<std::pair<std::string, std::string>> pairs;
    std::set<std::string> seen;
    std::size_t at = 0;
    std::string body;
    while (Element(xml, "context", at, xml.size(), &body, nullptr, &at)) {
        std::string name;
        if (!Element(body, "name", 0, body.size(), &name) || !wanted.count(name)) continue;
        std::size_t m = 0;
        std::string message, messageAttrs;
        while (Element(body, "message", m, body.size(), &message, &messageAttrs, &m)) {
            std::string source, translation, attrs, comment;
            if (messageAttrs.find("numerus=\"yes\"") != std::string::npos) continue;
            if (Element(message, "comment", 0, message.size(), &comment) && !comment.empty()) continue;
            if (!Element(message, "source", 0, message.size(), &source) ||
                !Element(message, "translation", 0, message.size(), &translation, &attrs))
                continue;
            if (attrs.find("type=") != std::string::npos) continue;  // unfinished, vanished, obsolete
            std::string s, t;
            if (!Unescape(source, &s) || !Unescape(translation, &t)) {
                std::cerr << "tarvo_ts_table: " << argv[1] << ": cannot read the entry " << source << "\n";
                return 1;
            }
            if (t.empty() || !seen.insert(s).second) continue;
            pairs.emplace_back(s, t);
        }
    }

    std::ostringstream cpp;
    cpp << "// Written by tarvo_ts_table from " << argv[1] << "; do not edit.\n"
        << "#include <cstddef>\n\n#include \"tools/tstable/TextPair.h\"\n\nnamespace " << argv[3] << " {\n\n"
        << "extern const TextPair kTranslations[];\nextern const std::size_t kTranslationCount;\n\n"
        << "const TextPair kTranslations[] = {\n";
    for (const auto& [s, t] : pairs) cpp << "    {" << Literal(s) << ", " << Literal(t) << "},\n";
    if (pairs.empty()) cpp << "    {\"\", \"\"},\n";
    cpp << "};\nconst std::size_t kTranslationCount = " << pairs.size() << ";\n\n}  // namespace " << argv[3]
        << "\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << cpp.str();
    if (!out.flush()) {
        std::cerr << "tarvo_ts_table: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
