/*
 * Serialises a JsonValue recursively into one growing string, and carries members of a file's
 * object over into a new text for that file. The merge parses the new text, reads the old object
 * leniently, and writes the result out again only if something was added.
 */
#include "analysis/standard/JsonText.h"

#include <fstream>
#include <sstream>

#include "document/SafeFile.h"

namespace tarvo::standard {

namespace {

constexpr std::size_t kMaxSidecarBytes = 1u << 20;

void Write(const JsonValue& v, int indent, std::string& out) {
    // The padding is for the children, two columns deeper than this value; the closing bracket
    // goes back to indent itself.
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    switch (v.type) {
        case JsonValue::Type::Null:
            out += "null";
            break;
        case JsonValue::Type::Bool:
            out += v.boolean ? "true" : "false";
            break;
        case JsonValue::Type::Number:
            out += JsonNumber(v.number);
            break;
        case JsonValue::Type::String:
            out += JsonQuote(v.text);
            break;
        case JsonValue::Type::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& item : v.items) {
                // The separator goes before each item, so no comma trails the last one, and an
                // empty array comes out as "[]".
                out += first ? "\n" : ",\n";
                first = false;
                out += pad;
                Write(item, indent + 2, out);
            }
            if (!v.items.empty()) out += "\n" + std::string(static_cast<std::size_t>(indent), ' ');
            out += ']';
            break;
        }
        case JsonValue::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.members) {
                out += first ? "\n" : ",\n";
                first = false;
                out += pad + JsonQuote(key) + ": ";
                Write(member, indent + 2, out);
            }
            if (!v.members.empty()) out += "\n" + std::string(static_cast<std::size_t>(indent), ' ');
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string JsonText(const JsonValue& v, int indent) {
    std::string out;
    Write(v, indent, out);
    return out;
}

JsonValue ReadJsonObject(const std::string& path) {
    JsonValue root;
    root.type = JsonValue::Type::Object;
    // Through the side files' guard: a FIFO or a device at the name must not
    // hang or flood the program.
    std::string text;
    if (ReadSideFile(path, kMaxSidecarBytes, text) != 0) return root;
    JsonValue parsed;
    std::string error;
    // The parsed value replaces the empty object only once it proves to be an object itself.
    if (ParseJson(text, parsed, error, BadUtf8::Replace) && parsed.IsObject()) root = std::move(parsed);
    return root;
}

std::string WithMembersKept(const std::string& path, const std::string& objectText) {
    JsonValue object;
    std::string error;
    if (!ParseJson(objectText, object, error) || !object.IsObject()) return objectText;
    const JsonValue old = ReadJsonObject(path);
    bool added = false;
    // emplace leaves an existing key alone, so the new text wins: {"a":1,"b":2} in the file and
    // {"a":3} as the text give a = 3, b = 2. Objects nested under a shared key are not merged.
    for (const auto& [key, member] : old.members)
        if (object.members.emplace(key, member).second) added = true;
    return added ? JsonText(object) + "\n" : objectText;
}

}  // namespace tarvo::standard
