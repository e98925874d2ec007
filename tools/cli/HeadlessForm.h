/*
 * Implements the core's form and drawing interfaces without a screen, so code that expects a
 * window can run inside a command. Control texts live in a map keyed by control id, and the form
 * lends out one drawing context that it owns.
 */
#pragma once
// The form and graph of the command-line tool: nobody sees them. The view
// reads back the texts it wrote; drawing goes nowhere; a message the core
// would show in a box goes to standard error.
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/DrawContext.h"
#include "platform/FormControls.h"

namespace tarvo::cli {

class NullDrawContext : public IDrawContext {
public:
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    // Each Select and Set call stores the new value and returns the previous one, so callers that
    // save and later restore a pen, font or colour get back what they had.
    Pen SelectPen(const Pen& p) override { return std::exchange(m_pen, p); }
    Brush SelectBrush(const Brush& b) override { return std::exchange(m_brush, b); }
    Font SelectFont(const Font& f) override { return std::exchange(m_font, f); }
    void FillRect(const Rect&, const Brush&) override {}
    void Rectangle(const Rect&) override {}
    Rgb SetBkColor(Rgb c) override { return std::exchange(m_bk, c); }
    Rgb SetTextColor(Rgb c) override { return std::exchange(m_text, c); }
    BkMode SetBkMode(BkMode m) override { return std::exchange(m_mode, m); }
    void TextOut(int, int, const std::string&) override {}

private:
    Pen m_pen{};
    Brush m_brush{};
    Font m_font{};
    Rgb m_bk{};
    Rgb m_text{};
    BkMode m_mode = BkMode::Opaque;
};

class HeadlessForm : public IFormControls {
public:
    void SetControlText(int id, const std::string& utf8) override { m_texts[id] = utf8; }
    // An id that was never written reads as empty text, and looking it up adds no entry to the
    // map.
    std::string GetControlText(int id) const override {
        auto it = m_texts.find(id);
        return it == m_texts.end() ? std::string() : it->second;
    }
    void SetSpinRange(int, int, int) override {}
    Rect ControlRect(int) const override { return {}; }
    void InvalidateRect(const Rect&, bool) override {}
    void UpdateWindow() override {}
    // Never waits for input: whatever the message type, the answer is Ok, so a question put by the
    // core is taken as agreed.
    MsgAnswer MessageBox(const std::string& utf8, MsgType) override {
        std::fprintf(stderr, "%s\n", utf8.c_str());
        return MsgAnswer::Ok;
    }
    // Points into this form, so it must not be used after the form is gone or be deleted by the
    // caller.
    IDrawContext* GetGraphContext() override { return &m_graph; }
    bool TakeKeyPress(int&) override { return false; }

private:
    std::map<int, std::string> m_texts;
    NullDrawContext m_graph;
};

}  // namespace tarvo::cli
