#pragma once
// The form and graph of the command-line tool: nobody sees them. The view
// reads back the texts it wrote; drawing goes nowhere; a message the core
// would show in a box goes to standard error.
#include <cstdio>
#include <map>
#include <string>

#include "platform/DrawContextBase.h"
#include "platform/FormControls.h"

namespace tarvo {

class HeadlessForm : public IFormControls {
public:
    // Drawing goes to graph when given, else nowhere.
    explicit HeadlessForm(IDrawContext* graph = nullptr) : m_pGraph(graph ? graph : &m_graph) {}

    // Where a control lies, for code that lays out by it (the graph frame).
    void SetControlRect(int id, const Rect& rect) { m_rects[id] = rect; }

    void SetControlText(int id, const std::string& utf8) override { m_texts[id] = utf8; }
    std::string GetControlText(int id) const override {
        auto it = m_texts.find(id);
        return it == m_texts.end() ? std::string() : it->second;
    }
    void SetSpinRange(int, int, int) override {}
    Rect ControlRect(int id) const override {
        auto it = m_rects.find(id);
        return it == m_rects.end() ? Rect{} : it->second;
    }
    void InvalidateRect(const Rect&, bool) override {}
    void UpdateWindow() override {}
    MsgAnswer MessageBox(const std::string& utf8, MsgType) override {
        std::string text = utf8;  // rendered in the front end's language already
        for (char& c : text)
            if (c == '\r') c = '\n';  // the core's line breaks
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::Ok;
    }
    IDrawContext* GetGraphContext() override { return m_pGraph; }
    bool TakeKeyPress(int&) override { return false; }

private:
    std::map<int, std::string> m_texts;
    std::map<int, Rect> m_rects;
    NullDrawContext m_graph;
    IDrawContext* m_pGraph;
};

}  // namespace tarvo
