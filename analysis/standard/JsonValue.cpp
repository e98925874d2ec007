#include "analysis/standard/JsonValue.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/NumberText.h"

namespace tarvo::standard {

namespace {

// Nesting beyond any file of ours; the values are freed and written back
// recursively, so a hostile file must not nest without bound.
constexpr std::size_t kMaxDepth = 64;

// Builds a JsonValue as the library's parser reports the grammar's events,
// without an intermediate document.
class Builder : public nlohmann::json::json_sax_t {
public:
    explicit Builder(JsonValue& root) : m_root(root) {}

    bool null() override {
        Put(JsonValue());
        return true;
    }
    bool boolean(bool v) override {
        JsonValue& x = Put(JsonValue());
        x.type = JsonValue::Type::Bool;
        x.boolean = v;
        return true;
    }
    bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(static_cast<double>(v)); }
    bool number_float(number_float_t, const string_t& token) override {
        // Our own reading of the digits the grammar let through, the same
        // double under every locale. The library hands the token over with
        // its decimal point turned into LC_NUMERIC's (a comma under de_DE);
        // the grammar allows nothing else there, so it is put back.
        std::string text = token;
        for (char& c : text)
            if ((c < '0' || c > '9') && c != 'e' && c != 'E' && c != '+' && c != '-') c = '.';
        const std::optional<double> v = ParseNumber(text);
        if (!v) return Fail("number out of range: " + text);
        return Number(*v);
    }
    bool string(string_t& v) override {
        JsonValue& x = Put(JsonValue());
        x.type = JsonValue::Type::String;
        x.text = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return Fail("binary value"); }
    bool start_object(std::size_t) override { return Open(JsonValue::Type::Object); }
    bool key(string_t& name) override {
        JsonValue& object = *m_open.back();
        if (object.members.count(name))
            return Fail("the member \"" + name + "\" is given twice in one object");
        m_key = std::move(name);
        return true;
    }
    bool end_object() override {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(JsonValue::Type::Array); }
    bool end_array() override {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2:
        // ..." without the library's tag.
        std::string why = e.what();
        if (const std::size_t tag = why.find("] "); why.rfind("[json.exception.", 0) == 0 && tag != why.npos)
            why.erase(0, tag + 2);
        return Fail(why);
    }

    const std::string& Error() const { return m_error; }

private:
    // The new value in its place: the root, the next item of the innermost
    // array, or the member named by the last key.
    JsonValue& Put(JsonValue v) {
        if (m_open.empty()) return m_root = std::move(v);
        JsonValue& in = *m_open.back();
        if (in.IsArray()) {
            in.items.push_back(std::move(v));
            return in.items.back();
        }
        return in.members[m_key] = std::move(v);
    }
    bool Number(double v) {
        JsonValue& x = Put(JsonValue());
        x.type = JsonValue::Type::Number;
        x.number = v;
        return true;
    }
    bool Open(JsonValue::Type type) {
        if (m_open.size() >= kMaxDepth)
            return Fail("nested more than " + std::to_string(kMaxDepth) + " deep");
        JsonValue v;
        v.type = type;
        m_open.push_back(&Put(std::move(v)));
        return true;
    }
    bool Fail(std::string why) {
        if (m_error.empty()) m_error = std::move(why);
        return false;
    }

    JsonValue& m_root;
    // The objects and arrays being filled, innermost last. Pointers stay
    // valid: a container's items only grow while it is innermost.
    std::vector<JsonValue*> m_open;
    std::string m_key;
    std::string m_error;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue kNull;
    const auto it = members.find(key);
    return it == members.end() ? kNull : it->second;
}

namespace {

bool Parse(const std::string& text, JsonValue& out, std::string& error) {
    JsonValue root;
    Builder builder(root);
    // Strict: exactly one value and nothing after it; no comments.
    if (!nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, false)) {
        error = builder.Error().empty() ? "not JSON" : builder.Error();
        out = JsonValue();
        return false;
    }
    out = std::move(root);
    return true;
}

// The text with U+FFFD for every byte sequence that is not UTF-8, by the
// library's own replacement rule.
std::string WithBadUtf8Replaced(const std::string& text) {
    const std::string quoted =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace

bool ParseJson(const std::string& text, JsonValue& out, std::string& error, BadUtf8 bad) {
    if (Parse(text, out, error)) return true;
    if (bad == BadUtf8::Refuse) return false;
    // Only a text that changes is worth a second reading (and its reason).
    const std::string replaced = WithBadUtf8Replaced(text);
    if (replaced == text) return false;
    std::string second;
    if (!Parse(replaced, out, second)) return false;
    error.clear();
    return true;
}

std::string JsonQuote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    // "-0" is an integer to the reader and reads back as 0; with a fraction
    // the sign survives.
    if (v == 0.0 && std::signbit(v)) return "-0.0";
    std::string text;
    for (int prec = 6; prec <= 17; ++prec) {
        text = GeneralText(v, prec);
        if (ParseNumber(text) == v) break;
    }
    return text;
}

}  // namespace tarvo::standard
