#pragma once
// The form's controls as the core sees them: by their numeric ids (1015,
// 1109, 1125 ...). The Qt form implements it; tests use a fake. Texts are
// UTF-8 here; record texts are converted from GBK before they reach a control.
#include <string>

#include "platform/Geometry.h"

namespace tarvo {

// Message box kinds and answers the core asks for. Ok is the program's own
// message (no icon); FileError is a file or printer failure reported the
// way the platform reports one (OK, exclamation icon); YesNoCancel asks;
// YesNo asks before something is undone, No being the default.
enum class MsgType { Ok, YesNoCancel, FileError, YesNo };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class IDrawContext;

class IFormControls {
public:
    virtual ~IFormControls() = default;

    virtual void SetControlText(int id, const std::string& utf8) = 0;
    virtual std::string GetControlText(int id) const = 0;
    virtual void SetSpinRange(int id, int lower, int upper) = 0;
    // Rectangle of a control in the form's client pixels.
    virtual Rect ControlRect(int id) const = 0;
    virtual void InvalidateRect(const Rect& rect, bool erase) = 0;
    // Repaint what is invalid now, not at the next event-loop turn.
    virtual void UpdateWindow() = 0;
    virtual MsgAnswer MessageBox(const std::string& utf8, MsgType type = MsgType::Ok) = 0;
    // Drawing context on the form's graph (the backing image on screen). Owned
    // by the form; valid until the next call.
    virtual IDrawContext* GetGraphContext() = 0;
    // Takes one pending key press addressed to the form, if any (the key code,
    // ' ' for the space bar). Used by the long-running preparation and run.
    virtual bool TakeKeyPress(int& key) = 0;
    // Check marks and enabling of menu commands, where the core decides them.
    virtual void SetCommandChecked(int /*id*/, bool /*checked*/) {}
};

}  // namespace tarvo
