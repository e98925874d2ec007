/*
 * Code under test drives the form through the IFormControls overrides, while the test presets
 * answers and inspects results through the public members behind them.
 */
#pragma once
// A form for tests: remembers control texts, spin ranges, invalidations and
// message boxes, hands out scripted key presses and a recording drawing
// context for the graph.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/FormControls.h"
#include "tests/support/RecordingDrawContext.h"

namespace tarvo::test {

class FakeForm : public IFormControls {
public:
    std::map<int, std::string> texts;
    std::map<int, std::pair<int, int>> spinRanges;
    std::map<int, Rect> controlRects;
    std::map<int, bool> checked;
    std::vector<std::string> messages;
    std::deque<int> pendingKeys;
    // Stays in force for each later MessageBox call until the test changes it.
    MsgAnswer nextAnswer = MsgAnswer::Ok;
    int invalidations = 0;
    int repaints = 0;
    RecordingDrawContext graph;

    void SetControlText(int id, const std::string& utf8) override { texts[id] = utf8; }
    std::string GetControlText(int id) const override {
        // find() instead of operator[] keeps this const and adds no entry, so texts holds just
        // what was set; an unknown id reads as empty.
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetSpinRange(int id, int lower, int upper) override { spinRanges[id] = {lower, upper}; }
    Rect ControlRect(int id) const override {
        auto it = controlRects.find(id);
        return it == controlRects.end() ? Rect{} : it->second;
    }
    // Counts calls only, so invalidating the same rectangle twice adds 2.
    void InvalidateRect(const Rect&, bool) override { ++invalidations; }
    void UpdateWindow() override { ++repaints; }
    MsgAnswer MessageBox(const std::string& utf8, MsgType) override {
        messages.push_back(utf8);
        return nextAnswer;
    }
    // Points into this form, so it must not outlive it.
    IDrawContext* GetGraphContext() override { return &graph; }
    // With 5 and 7 queued, successive calls yield 5, then 7, then false with key left unchanged.
    bool TakeKeyPress(int& key) override {
        if (pendingKeys.empty()) return false;
        key = pendingKeys.front();
        pendingKeys.pop_front();
        return true;
    }
    void SetCommandChecked(int id, bool on) override { checked[id] = on; }
};

}  // namespace tarvo::test
