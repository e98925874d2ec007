#pragma once
// A drawing context that records every call, for tests that assert on what
// was drawn (lines with their pens, texts and their positions, fills).
#include <string>
#include <vector>

#include "platform/DrawContextBase.h"

namespace tarvo::test {

class RecordingDrawContext : public DrawContextBase {
public:
    struct Line {
        Point from, to;
        Pen pen;
    };
    struct Text {
        Point at;
        std::string text;
        Rgb color;
        Font font;
        Rect clip;  // the cell a clipped text was held to; empty for none
    };
    struct Fill {
        Rect rect;
        Brush brush;
    };

    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Rect> rectangles;
    Point current{};

    void Clear() {
        lines.clear();
        texts.clear();
        fills.clear();
        rectangles.clear();
    }

    void MoveTo(int x, int y) override { current = {x, y}; }
    void LineTo(int x, int y) override {
        lines.push_back({current, {x, y}, m_pen});
        current = {x, y};
    }
    void FillRect(const Rect& r, const Brush& b) override { fills.push_back({r, b}); }
    void Rectangle(const Rect& r) override { rectangles.push_back(r); }
    void TextOut(int x, int y, const std::string& utf8) override {
        texts.push_back({{x, y}, utf8, m_textColor, m_font, Rect{}});
    }
    void TextOutClipped(const Rect& cell, int x, int y, const std::string& utf8) override {
        texts.push_back({{x, y}, utf8, m_textColor, m_font, cell});
    }
};

}  // namespace tarvo::test
