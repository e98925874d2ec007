#pragma once
// The controls of form 101 in dialog units, and the one dialog-unit-to-pixel
// scale of the window. The scale is fixed rather than taken from the font so
// that the graph's pixel offsets (up to 475 right and 387 down from the top
// of its frame 1059) always fit inside that frame.
#include <QRect>
#include <vector>

namespace tarvo::app {

enum class FormControlKind { Group, Label, Edit, Button, Logo, Spin };

enum FormControlFlags : unsigned {
    kAlignLeft = 0,
    kAlignRight = 1u << 0,
    kAlignCenter = 1u << 1,
    kReadOnly = 1u << 2,
    kDigitsOnly = 1u << 3,
    kBorder = 1u << 4,  // edit with a plain border (the type and maker edits)
};

// Controls of this program beside the classic ones: visible counterparts of
// the graph's click zones (time scale, one column earlier or later).
constexpr int kButtonTimeScale = 2101;
constexpr int kButtonEarlier = 2102;
constexpr int kButtonLater = 2103;

struct FormControlDef {
    int id;  // 0 for the labels the program never addresses
    FormControlKind kind;
    const char* text;  // UTF-8
    int x, y, w, h;    // dialog units
    unsigned flags;
};

// Pixels per dialog unit: 2 across, 7/4 down (a 15-pixel "宋体" face).
constexpr int kDluNumX = 2, kDluDenX = 1;
constexpr int kDluNumY = 7, kDluDenY = 4;
constexpr int kFormWidthDlu = 501;
constexpr int kFormHeightDlu = 307;
constexpr int kFormFontPixels = 15;

QRect DluToPixels(int x, int y, int w, int h);
QSize FormSizePixels();

// Every control of the form, the result panel included.
const std::vector<FormControlDef>& FormControls();

}  // namespace tarvo::app
