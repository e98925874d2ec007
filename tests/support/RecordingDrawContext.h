#pragma once
// A drawing context that records every call, for tests that assert on what
// was drawn (lines with their pens, texts and their positions, fills).
#include <string>
#include <vector>

#include "platform/DrawContext.h"

namespace tarvo::test {

class RecordingDrawContext : public IDrawContext {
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
    Pen pen{};
    Brush brush{};
    Font font{};
    Rgb bkColor{255, 255, 255};
    Rgb textColor{0, 0, 0};
    BkMode bkMode = BkMode::Opaque;

    void Clear() {
        lines.clear();
        texts.clear();
        fills.clear();
        rectangles.clear();
    }

    void MoveTo(int x, int y) override { current = {x, y}; }
    void LineTo(int x, int y) override {
        lines.push_back({current, {x, y}, pen});
        current = {x, y};
    }
    Pen SelectPen(const Pen& p) override {
        Pen old = pen;
        pen = p;
        return old;
    }
    Brush SelectBrush(const Brush& b) override {
        Brush old = brush;
        brush = b;
        return old;
    }
    Font SelectFont(const Font& f) override {
        Font old = font;
        font = f;
        return old;
    }
    void FillRect(const Rect& r, const Brush& b) override { fills.push_back({r, b}); }
    void Rectangle(const Rect& r) override { rectangles.push_back(r); }
    Rgb SetBkColor(Rgb c) override {
        Rgb old = bkColor;
        bkColor = c;
        return old;
    }
    Rgb SetTextColor(Rgb c) override {
        Rgb old = textColor;
        textColor = c;
        return old;
    }
    BkMode SetBkMode(BkMode m) override {
        BkMode old = bkMode;
        bkMode = m;
        return old;
    }
    void TextOut(int x, int y, const std::string& utf8) override { texts.push_back({{x, y}, utf8, textColor, font}); }
};

}  // namespace tarvo::test
