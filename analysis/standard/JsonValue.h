#pragma once
// A small JSON reader for the limits file and the lift sidecar. Strict about
// syntax (a damaged file is reported, never half-read), lenient about
// content: callers take what they know and ignore the rest.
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

// False with a message (and the position) when text is not one JSON value.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

// Text as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& s);
// The shortest text that reads back to v ("null" for a non-finite value).
std::string JsonNumber(double v);

}  // namespace tarvo::standard
