#pragma once
// The 2-D drawing context the display, the result panel and the report pages
// draw on. Implemented by QPainter on the graph's backing image, by QPainter
// on a printer or PDF, and by a recording fake in the tests.
#include <string>

#include "platform/Geometry.h"

namespace tarvo {

enum class PenStyle { Solid, Dot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Rgb color{};
    bool operator==(const Pen& o) const { return style == o.style && width == o.width && color == o.color; }
};

enum class BrushStyle { Solid, HatchCross, Null };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Rgb color{};
    bool operator==(const Brush& o) const { return style == o.style && color == o.color; }
};

// A font as the printing code asks for it: face name, height and average
// character width in logical units, weight (400 normal, 700 bold).
struct Font {
    std::string face;
    int height = 0;
    int width = 0;
    int weight = 400;
    bool operator==(const Font& o) const {
        return face == o.face && height == o.height && width == o.width && weight == o.weight;
    }
};

enum class BkMode { Opaque, Transparent };

class IDrawContext {
public:
    virtual ~IDrawContext() = default;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Each Select returns the object selected before, so callers can restore it.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual Font SelectFont(const Font& font) = 0;
    virtual void FillRect(const Rect& rect, const Brush& brush) = 0;
    // Outline with the current pen, inside filled with the current brush.
    virtual void Rectangle(const Rect& rect) = 0;
    virtual Rgb SetBkColor(Rgb color) = 0;
    virtual Rgb SetTextColor(Rgb color) = 0;
    virtual BkMode SetBkMode(BkMode mode) = 0;
    // Text is UTF-8; (x, y) is the top-left corner of the text cell.
    virtual void TextOut(int x, int y, const std::string& utf8) = 0;
    // As TextOut, but nothing is drawn outside `cell` (a table cell; its
    // corners in any order). Contexts without clipping draw the whole text.
    virtual void TextOutClipped(const Rect& /*cell*/, int x, int y, const std::string& utf8) {
        TextOut(x, y, utf8);
    }
    // Device to logical coordinates; the identity on screen.
    virtual Rect DPtoLP(const Rect& rect) { return rect; }
};

}  // namespace tarvo
