/*
 * Describes the form as a list of controls in dialog units and converts such units to pixels.
 * Build() writes the fixed controls first and then expands a compact table of result lines into
 * labels; FormControls() keeps the finished list for the life of the program. Positions in the
 * list stay in dialog units until a caller passes them through DluToPixels(), which
 * FormSizePixels() also uses, so form and controls share one scale.
 */
#include "app/FormLayout.h"

#include "platform/ControlIds.h"

namespace tarvo::app {

namespace {

// Adds half the divisor before the integer division, which rounds to the nearest pixel: 5 units at
// 3/2 give (15 + 1) / 2 = 8. This holds from zero upward; a negative result would be cut toward
// zero.
int Px(int dlu, int num, int den) {
    return (dlu * num + den / 2) / den;
}

using K = FormControlKind;

// The result group: caption, value, unit and superscript controls per line.
struct PanelLine {
    int caption, value, unit, super, y;
};
// A value of 0 marks a heading, which has a caption only: 1138, 1141 and 1144. A super of 0, as in
// the first two lines, drops just the superscript. The tops are listed one by one because the
// steps between lines vary from 14 to 18 units.
constexpr PanelLine kPanelLines[] = {
    {1130, 1110, 1147, 0, 20},     {1131, 1111, 1148, 0, 37},     {1132, 1112, 1150, 1162, 52},
    {1133, 1113, 1151, 1163, 68},  {1134, 1114, 1152, 1164, 84},  {1135, 1115, 1153, 1165, 100},
    {1136, 1116, 1154, 1166, 116}, {1137, 1117, 1155, 1167, 132}, {1138, 0, 0, 0, 150},
    {1139, 1118, 1156, 1168, 164}, {1140, 1119, 1157, 1169, 180}, {1141, 0, 0, 0, 197},
    {1142, 1120, 1158, 1170, 213}, {1143, 1121, 1159, 1171, 229}, {1144, 0, 0, 0, 247},
    {1145, 1122, 1160, 1172, 261}, {1146, 1123, 1161, 1173, 277},
};

// Three labels carry id 0 and so cannot be told apart by id. Marked texts are stored untranslated;
// a lookup has to name the context "FormLayout" again.
std::vector<FormControlDef> Build() {
    std::vector<FormControlDef> c = {
        {ids::kGroupParameters, K::Group, QT_TRANSLATE_NOOP("FormLayout", "试验参数"), 4, 4, 99, 294, 0},
        {ids::kLabelTestMass, K::Label, QT_TRANSLATE_NOOP("FormLayout", "试验质量"), 21, 28, 31, 8,
         kAlignLeft},
        {ids::kEditTestMass, K::Edit, "", 55, 27, 41, 12, 0},
        {ids::kLabelStartFloor, K::Label, QT_TRANSLATE_NOOP("FormLayout", " 出发楼层"), 17, 49, 35, 8,
         kAlignLeft},
        {ids::kEditStartFloor, K::Edit, "", 55, 48, 41, 12, 0},
        {ids::kLabelTargetFloor, K::Label, QT_TRANSLATE_NOOP("FormLayout", "目的楼层"), 21, 70, 31, 8,
         kAlignLeft},
        {ids::kEditTargetFloor, K::Edit, "", 55, 69, 41, 12, 0},
        {0, K::Label, QT_TRANSLATE_NOOP("FormLayout", "试验日期"), 21, 91, 31, 8, kAlignLeft},
        {ids::kEditTestDate, K::Edit, "", 55, 90, 41, 12, 0},
        {ids::kLabelFilterZ, K::Label, QT_TRANSLATE_NOOP("FormLayout", "Z轴滤波"), 24, 112, 28, 8,
         kAlignLeft},
        {ids::kEditFilterZ, K::Edit, "", 55, 111, 41, 12, 0},
        {ids::kLabelFilterXYZ, K::Label, QT_TRANSLATE_NOOP("FormLayout", "XYZ振动滤波"), 9, 133, 43, 8,
         kAlignLeft},
        {ids::kEditFilterXYZ, K::Edit, "", 55, 132, 41, 12, 0},
        {ids::kLabelCoefZ, K::Label, QT_TRANSLATE_NOOP("FormLayout", "传感器系数Z"), 9, 154, 43, 8,
         kAlignLeft},
        {ids::kEditCoefZ, K::Edit, "", 55, 153, 41, 12, 0},
        {ids::kLabelCoefX, K::Label, QT_TRANSLATE_NOOP("FormLayout", "传感器系数X"), 9, 175, 43, 8,
         kAlignLeft},
        {ids::kEditCoefX, K::Edit, "", 55, 174, 41, 12, 0},
        {ids::kLabelCoefY, K::Label, QT_TRANSLATE_NOOP("FormLayout", "传感器系数Y"), 9, 196, 43, 8,
         kAlignLeft},
        {ids::kEditCoefY, K::Edit, "", 55, 195, 41, 12, 0},
        {ids::kLabelGravity, K::Label, QT_TRANSLATE_NOOP("FormLayout", "重力加速度"), 13, 217, 39, 8,
         kAlignLeft},
        {ids::kEditGravity, K::Edit, "", 55, 216, 41, 12, 0},
        {ids::kLogo, K::Logo, "", 11, 233, 82, 63, 0},
        {ids::kGraphFrame, K::Group, "", 113, 4, 254, 233, 0},
        {ids::kCaptionSpeedAcc, K::Label, "VA", 104, 62, 8, 8, kAlignRight},
        {ids::kCaptionAccZ, K::Label, "Az", 104, 105, 8, 8, kAlignRight},
        {ids::kCaptionAccX, K::Label, "Ax", 104, 146, 8, 8, kAlignRight},
        {ids::kCaptionAccY, K::Label, "Ay", 104, 189, 8, 8, kAlignRight},
        {ids::kButtonStartStop, K::Button, QT_TRANSLATE_NOOP("FormLayout", "开始"), 112, 239, 45, 23, 0},
        {ids::kLegendSpeed, K::Label, "V:1.0m/s", 162, 242, 33, 8, kAlignLeft},
        {ids::kLegendAcc, K::Label, "A:1.0m/s2", 162, 251, 37, 8, kAlignLeft},
        {ids::kLegendVib, K::Label, "Axyz:4.0cm/s2", 211, 242, 53, 8, kAlignLeft},
        {ids::kEditRecord, K::Edit, "", 286, 243, 19, 12, kAlignCenter | kReadOnly | kDigitsOnly},
        {ids::kSpinRecord, K::Spin, "", 305, 237, 62, 24, 0},
        {0, K::Label, QT_TRANSLATE_NOOP("FormLayout", "型  号:"), 115, 268, 28, 8, kAlignLeft},
        {ids::kEditModel, K::Edit, "", 150, 266, 150, 14, kBorder},
        {0, K::Label, QT_TRANSLATE_NOOP("FormLayout", "制造商:"), 115, 287, 28, 8, kAlignLeft},
        {ids::kEditMaker, K::Edit, "", 150, 284, 150, 14, kBorder},
        // The graph's click zones made visible, under the record selector.
        {kButtonTimeScale, K::Button, QT_TRANSLATE_NOOP("FormLayout", "时间刻度"), 305, 266, 62, 14, 0},
        {kButtonEarlier, K::Button, "◀", 305, 284, 30, 14, 0},
        {kButtonLater, K::Button, "▶", 337, 284, 30, 14, 0},
        {ids::kGroupResults, K::Group, QT_TRANSLATE_NOOP("FormLayout", "试验结果"), 372, 4, 123, 295, 0},
    };
    // Captions right-aligned before the values, headings left-aligned across
    // the group, values right-aligned, units, and the superscript "2" one
    // dialog unit above its unit.
    for (const PanelLine& line : kPanelLines) {
        // Leaving early keeps a heading from adding value and unit labels with id 0. The 17 lines
        // give 57 labels: 3 headings, 14 times three labels, and 12 superscripts.
        if (line.value == 0) {
            c.push_back({line.caption, K::Label, "", 378, line.y, 114, 8, kAlignLeft});
            continue;
        }
        c.push_back({line.caption, K::Label, "", 375, line.y, 58, 8, kAlignRight});
        c.push_back({line.value, K::Label, "", 435, line.y, 26, 8, kAlignRight});
        c.push_back({line.unit, K::Label, "", 463, line.y, 18, 8, kAlignLeft});
        // 481 is the right edge of the unit label, 463 + 18, so the superscript follows it
        // directly.
        if (line.super) c.push_back({line.super, K::Label, "", 481, line.y - 1, 8, 8, kAlignLeft});
    }
    return c;
}

}  // namespace

// Converts the edges and takes the size as their difference, so that controls which touch in
// dialog units also touch in pixels. At 3/2, x = 1 and w = 1 give edges 2 and 3, and a neighbour
// at 2 starts at pixel 3; scaling the width alone would give 2 and overlap it.
QRect DluToPixels(int x, int y, int w, int h) {
    int left = Px(x, kDluNumX, kDluDenX), top = Px(y, kDluNumY, kDluDenY);
    int right = Px(x + w, kDluNumX, kDluDenX), bottom = Px(y + h, kDluNumY, kDluDenY);
    return QRect(left, top, right - left, bottom - top);
}

QSize FormSizePixels() {
    return DluToPixels(0, 0, kFormWidthDlu, kFormHeightDlu).size();
}

// The list is built on the first call, and the same one is returned afterwards.
const std::vector<FormControlDef>& FormControls() {
    static const std::vector<FormControlDef> controls = Build();
    return controls;
}

}  // namespace tarvo::app
