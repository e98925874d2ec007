#pragma once
// tarvo-cli's JSON output, written as it goes. Strings are quoted by the
// JSON library (standard::JsonQuote): every escape JSON needs, and valid
// UTF-8 whatever the bytes (a path or a legacy text that is not UTF-8 shows
// U+FFFD where it is damaged). Floats are written with the shortest text that
// reads back to the same float, with a point under every locale, so figures
// printed here compare exactly with the stored ones.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/standard/JsonValue.h"
#include "platform/NumberText.h"

namespace tarvo::cli {

class JsonWriter {
public:
    JsonWriter& BeginObject() {
        Sep();
        m_out += '{';
        m_first = true;
        return *this;
    }
    JsonWriter& EndObject() {
        m_out += '}';
        m_first = false;
        return *this;
    }
    JsonWriter& BeginArray() {
        Sep();
        m_out += '[';
        m_first = true;
        return *this;
    }
    JsonWriter& EndArray() {
        m_out += ']';
        m_first = false;
        return *this;
    }
    JsonWriter& Key(const std::string& k) {
        Sep();
        Quote(k);
        m_out += ':';
        m_first = true;  // the value that follows takes no comma
        return *this;
    }
    JsonWriter& String(const std::string& s) {
        Sep();
        Quote(s);
        return *this;
    }
    JsonWriter& Int(long long v) {
        Sep();
        m_out += std::to_string(v);
        return *this;
    }
    JsonWriter& Bool(bool v) {
        Sep();
        m_out += v ? "true" : "false";
        return *this;
    }
    JsonWriter& Null() {
        Sep();
        m_out += "null";
        return *this;
    }
    JsonWriter& Float(float v) {
        Sep();
        if (!std::isfinite(v)) {
            m_out += "null";
            return *this;
        }
        std::string text;
        for (int prec = 6; prec <= 9; ++prec) {
            text = GeneralText(static_cast<double>(v), prec);
            if (ParseFloat(text) == v) break;
        }
        m_out += text;
        return *this;
    }
    JsonWriter& Double(double v) {
        Sep();
        if (!std::isfinite(v)) {
            m_out += "null";
            return *this;
        }
        m_out += GeneralText(v, 17);
        return *this;
    }
    const std::string& str() const { return m_out; }

private:
    void Sep() {
        if (!m_first) m_out += ',';
        m_first = false;
    }
    void Quote(const std::string& s) { m_out += standard::JsonQuote(s); }
    std::string m_out;
    bool m_first = true;
};

}  // namespace tarvo::cli
