#pragma once
// The selection state every drawing context keeps: pen, brush, font, text
// and background colours and the background mode, each Select/Set returning
// what was selected before. A context that must pass a change on to its
// device overrides the matching On...Changed hook.
#include <utility>

#include "platform/DrawContext.h"

namespace tarvo {

class DrawContextBase : public IDrawContext {
public:
    Pen SelectPen(const Pen& pen) override {
        Pen old = std::exchange(m_pen, pen);
        OnPenChanged();
        return old;
    }
    Brush SelectBrush(const Brush& brush) override {
        Brush old = std::exchange(m_brush, brush);
        OnBrushChanged();
        return old;
    }
    Font SelectFont(const Font& font) override {
        Font old = std::exchange(m_font, font);
        OnFontChanged();
        return old;
    }
    Rgb SetBkColor(Rgb color) override { return std::exchange(m_bkColor, color); }
    Rgb SetTextColor(Rgb color) override { return std::exchange(m_textColor, color); }
    BkMode SetBkMode(BkMode mode) override { return std::exchange(m_bkMode, mode); }

    const Pen& CurrentPen() const { return m_pen; }
    const Brush& CurrentBrush() const { return m_brush; }
    const Font& CurrentFont() const { return m_font; }
    Rgb BkColor() const { return m_bkColor; }
    Rgb TextColor() const { return m_textColor; }
    BkMode CurrentBkMode() const { return m_bkMode; }

protected:
    virtual void OnPenChanged() {}
    virtual void OnBrushChanged() {}
    virtual void OnFontChanged() {}

    // A new context: solid black pen, white brush, default font, black text
    // on an opaque white background.
    Pen m_pen{};
    Brush m_brush{BrushStyle::Solid, RGB(255, 255, 255)};
    Font m_font{};
    Rgb m_bkColor = RGB(255, 255, 255);
    Rgb m_textColor = RGB(0, 0, 0);
    BkMode m_bkMode = BkMode::Opaque;
};

// Draws nothing and keeps only the selection state: the graph of a form
// nobody sees.
class NullDrawContext : public DrawContextBase {
public:
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void FillRect(const Rect&, const Brush&) override {}
    void Rectangle(const Rect&) override {}
    void TextOut(int, int, const std::string&) override {}
};

}  // namespace tarvo
