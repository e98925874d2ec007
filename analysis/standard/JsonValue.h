#pragma once
// JSON values for the limits file, the lift sidecar and the import notes.
// Reading goes through nlohmann/json and holds to the grammar: no "+1", "01"
// or ".5", no bad escapes or half surrogate pairs, text in valid UTF-8, and
// an object that names a member twice is refused rather than settled by
// keeping one of the two. A damaged file is reported, never half-read; the
// callers stay lenient about content and take what they know.
#include <map>
#include <string>
#include <vector>

namespace tarvo::standard {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool IsNumber() const { return type == Type::Number; }
    bool IsString() const { return type == Type::String; }
    bool IsObject() const { return type == Type::Object; }
    bool IsArray() const { return type == Type::Array; }
    // The member of that name, or a null value.
    const JsonValue& operator[](const std::string& key) const;
};

// What reading does with bytes in a string that are not UTF-8. Files the
// user writes are refused (names turned into U+FFFD would match nothing);
// side files that earlier versions of the program wrote may hold such bytes
// copied from a path or a CSV header, and are read with U+FFFD in their place
// so that nothing else in them is lost.
enum class BadUtf8 { Refuse, Replace };

// False with the reason (and where: line and column) when text is not
// exactly one JSON value.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error, BadUtf8 bad = BadUtf8::Refuse);

// Text as a JSON string literal, quotes included, escaped by the library;
// bytes that are not UTF-8 become U+FFFD so the output is always valid JSON.
std::string JsonQuote(const std::string& s);
// The shortest text that reads back to v, negative zero included ("null"
// for a non-finite value).
std::string JsonNumber(double v);

}  // namespace tarvo::standard
