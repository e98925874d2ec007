#include "view/StandardReasons.h"

#include "platform/CoreTextTranslator.h"
#include "platform/TextTranslator.h"

namespace tarvo {

namespace {

// The analysis' reason with %1, %2 for its varying parts, and the text shown
// for it (a core text: put into the user's language by the translator).
struct ReasonText {
    const char* reason;
    const char* shown;
};

const ReasonText kReasons[] = {
    // Figures
    {"not computed", "未计算"},
    {"the record holds no vertical samples", "记录中没有垂直方向的采样"},
    {"the record's calibration (gravity or sensor coefficient) is not valid",
     "记录的标定 (重力加速度或传感器系数) 无效"},
    {"vertical channel: %1", "垂直通道: %1"},
    {"x channel: %1", "X 通道: %1"},
    {"y channel: %1", "Y 通道: %1"},
    {"damaged counts (sample %1 is not a collector reading)", "计数损坏 (第 %1 个采样不是采集器的读数)"},
    {"clipped samples (the channel sat at its limit of the count range)",
     "采样被削顶 (通道停在计数范围的极限上)"},
    {"the channel's length differs from the vertical one", "该通道的长度与垂直通道不同"},
    {"the sensor coefficient is not valid", "传感器系数无效"},
    {"record too short for the rest segments (%1; %2 of rest needed at each end)",
     "记录太短, 取不出静止段 (%1; 两端各需 %2 静止)"},
    {"no motion in the record", "记录中没有运动"},
    {"too little rest before the motion (%1; %2 needed)", "运动前静止时间不足 (%1; 需要 %2)"},
    {"too little rest after the motion (%1; %2 needed)", "运动后静止时间不足 (%1; 需要 %2)"},
    {"travel too short for the 0.5 m boundaries", "行程太短, 定不出 0.5 m 边界"},
    {"motion shorter than the jerk window", "运动时间短于加加速度的计算窗口"},
    {"constant-speed region too short for the 2 s settling margins",
     "匀速段太短, 留不出两端各 2 s 的稳定余量"},
    {"no complete vibration cycle in the window", "评定区间内没有完整的振动周期"},
    {"the source's %1 samples/s are below 2.5 x the weighting's upper band edge (%2 samples/s needed)",
     "数据源每秒 %1 个采样, 低于计权上限频率的 2.5 倍 (需要每秒 %2 个)"},
    {"the source's %1 samples/s are below the %2 samples/s jerk needs",
     "数据源每秒 %1 个采样, 低于加加速度所需的每秒 %2 个"},
    {"metering records have no standard figures", "计量记录没有标准评定数值"},
    {"no free fall in the record", "记录中没有自由落体"},
    {"the fall is not braked within the record", "记录内下落没有开始制动"},
    {"the car does not stop within the record", "记录内轿厢没有停止"},
    {"the car does not stop within the record (%1)", "记录内轿厢没有停止 (%1)"},
    {"no braking in the record (no deceleration of at least 0.1 gn)",
     "记录中没有制动 (没有至少 0.1 gn 的减速度)"},
    {"no braking in the record", "记录中没有制动"},
    {"not a fall: the car ran at constant speed before the braking", "不是下落: 制动前轿厢以恒定速度运行"},
    {"no fall time", "没有下落时间"},
    {"no braking time", "没有制动时间"},
    {"no braking distance", "没有制动距离"},
    // Verdicts
    {"rated speed not entered", "未输入额定速度"},
    {"rule not for this rated speed", "此规则不适用于该额定速度"},
    {"no rule set entered", "未输入规则集"},
    {"rule set \"%1\" is not in the limits file", "限值文件中没有规则集 “%1”"},
    {"the test purpose is not entered: choose what this brake test was for to judge it",
     "未输入试验目的: 请选择本次制动试验的目的后再评定"},
    {"no rule set for the test purpose \"%1\" in the limits file", "限值文件中没有试验目的 “%1” 的规则集"},
    {"the limit is set for a %1; this record is a %2", "此限值针对%1; 本记录为%2"},
    {"free fall", "自由落体"},
    {"fall slower than free fall", "低于 1 g 的下落"},
    {"stop from speed", "运行中制停"},
    {"motion not found", "未识别的运动"},
    // The brake test's calibration
    {"not attempted", "未进行"},
    {"not attempted: %1", "未进行: %1"},
    {"no free fall found (%1)", "未找到自由落体 (%1)"},
    {"no stretch of at least 0.05 s near 0 g", "没有至少 0.05 s 接近 0 g 的区段"},
    {"free fall level not below the rest level", "自由落体的读数不低于静止的读数"},
    {"rest and free fall found", "已找到静止段和自由落体段"},
    {"rest level and the record's counts per g (no free fall to calibrate on)",
     "按静止读数和记录的每 g 计数标定 (没有可用于标定的自由落体)"},
    // The limits file
    {"limits file %1 not used (%2); the shipped limits apply", "未使用限值文件 %1 (%2); 采用程序自带的限值"},
    {"cannot read limits file %1; the shipped limits apply", "无法读取限值文件 %1; 采用程序自带的限值"},
    {"shipped", "程序自带"},
};

}  // namespace

std::string StandardLimitText(const std::string& limit) {
    static const std::string kWords = "rated speed";
    const std::string shown = TranslateText("额定速度");
    std::string out;
    std::size_t at = 0;
    for (std::size_t found; (found = limit.find(kWords, at)) != std::string::npos; at = found + kWords.size())
        out += limit.substr(at, found - at) + shown;
    return out + limit.substr(at);
}

std::string StandardReasonText(const std::string& reason) {
    for (const ReasonText& r : kReasons) {
        TemplateArgs parts;
        if (!MatchTemplate(r.reason, reason, parts)) continue;
        for (std::string& part : parts)
            if (!part.empty()) part = StandardReasonText(part);
        return FillTemplate(TranslateText(r.shown), parts);
    }
    return reason;
}

}  // namespace tarvo
