#include "analysis/standard/JsonValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/NumberText.h"

namespace tarvo::standard {

namespace {

class Parser {
public:
    explicit Parser(const std::string& s) : m_s(s) {}

    bool Parse(JsonValue& out, std::string& error) {
        if (!Value(out, 0) || (Skip(), m_pos != m_s.size())) {
            if (m_error.empty()) m_error = "unexpected text";
            error = m_error + " at byte " + std::to_string(m_pos + 1);
            return false;
        }
        return true;
    }

private:
    void Skip() {
        while (m_pos < m_s.size() &&
               (m_s[m_pos] == ' ' || m_s[m_pos] == '\t' || m_s[m_pos] == '\n' || m_s[m_pos] == '\r'))
            ++m_pos;
    }
    bool Fail(const char* why) {
        if (m_error.empty()) m_error = why;
        return false;
    }
    bool Literal(const char* word) {
        const std::string w(word);
        if (m_s.compare(m_pos, w.size(), w) != 0) return Fail("unknown word");
        m_pos += w.size();
        return true;
    }
    bool Value(JsonValue& v, int depth) {
        if (depth > 64) return Fail("nested too deeply");
        Skip();
        if (m_pos >= m_s.size()) return Fail("unexpected end");
        const char c = m_s[m_pos];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return String(v.text);
        }
        if (c == 't') {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
            return Literal("true");
        }
        if (c == 'f') {
            v.type = JsonValue::Type::Bool;
            v.boolean = false;
            return Literal("false");
        }
        if (c == 'n') {
            v.type = JsonValue::Type::Null;
            return Literal("null");
        }
        return Number(v);
    }
    bool Number(JsonValue& v) {
        const std::size_t start = m_pos;
        while (m_pos < m_s.size() && std::string("+-0123456789.eE").find(m_s[m_pos]) != std::string::npos)
            ++m_pos;
        if (m_pos == start) return Fail("unexpected character");
        const std::string t = m_s.substr(start, m_pos - start);
        // Read with a point whatever LC_NUMERIC says.
        const std::optional<double> number = ParseNumber(t);
        if (!number) return Fail("bad number");
        v.number = *number;
        v.type = JsonValue::Type::Number;
        return true;
    }
    bool String(std::string& out) {
        ++m_pos;  // opening quote
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_s.size()) break;
            const char e = m_s[m_pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (m_pos + 4 > m_s.size()) return Fail("bad escape");
                    const unsigned long cp = std::strtoul(m_s.substr(m_pos, 4).c_str(), nullptr, 16);
                    m_pos += 4;
                    // UTF-8 of the code unit (pairs are not joined; these files hold no such text).
                    if (cp < 0x80) {
                        out += static_cast<char>(cp);
                    } else if (cp < 0x800) {
                        out += static_cast<char>(0xC0 | (cp >> 6));
                        out += static_cast<char>(0x80 | (cp & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (cp >> 12));
                        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (cp & 0x3F));
                    }
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
        return Fail("unterminated string");
    }
    bool Array(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Array;
        ++m_pos;
        Skip();
        if (m_pos < m_s.size() && m_s[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            v.items.emplace_back();
            if (!Value(v.items.back(), depth + 1)) return false;
            Skip();
            if (m_pos >= m_s.size()) return Fail("unexpected end");
            if (m_s[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_s[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            return Fail("expected , or ]");
        }
    }
    bool Object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        ++m_pos;
        Skip();
        if (m_pos < m_s.size() && m_s[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            Skip();
            if (m_pos >= m_s.size() || m_s[m_pos] != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            Skip();
            if (m_pos >= m_s.size() || m_s[m_pos] != ':') return Fail("expected :");
            ++m_pos;
            JsonValue member;
            if (!Value(member, depth + 1)) return false;
            v.members[key] = std::move(member);
            Skip();
            if (m_pos >= m_s.size()) return Fail("unexpected end");
            if (m_s[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_s[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            return Fail("expected , or }");
        }
    }

    const std::string& m_s;
    std::size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue kNull;
    const auto it = members.find(key);
    return it == members.end() ? kNull : it->second;
}

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
    out = JsonValue();
    return Parser(text).Parse(out, error);
}

std::string JsonQuote(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    std::string text;
    for (int prec = 6; prec <= 17; ++prec) {
        text = GeneralText(v, prec);
        if (ParseNumber(text) == v) break;
    }
    return text;
}

}  // namespace tarvo::standard
