#include "view/StandardLabels.h"

#include <cstdio>

#include "platform/NumberText.h"
#include "platform/TextTranslator.h"

namespace tarvo {

namespace {

const StandardFigureLabel kRideLabels[] = {
    {"max_speed", "最大速度", "m/s", 3},
    {"v95", "V95 速度", "m/s", 3},
    {"max_acc", "最大加速度", "m/s²", 3},
    {"max_dec", "最大减速度", "m/s²", 3},
    {"a95_acc", "A95 加速度", "m/s²", 3},
    {"a95_dec", "A95 减速度", "m/s²", 3},
    {"max_jerk", "最大加加速度", "m/s³", 2},
    {"travel", "行程", "m", 3},
    {"vib_z_max_pp", "Z 振动最大峰峰值", "m/s²", 3},
    {"vib_z_a95_pp", "Z 振动 A95 峰峰值", "m/s²", 3},
    {"vib_x_max_pp", "X 振动最大峰峰值", "m/s²", 3},
    {"vib_x_a95_pp", "X 振动 A95 峰峰值", "m/s²", 3},
    {"vib_y_max_pp", "Y 振动最大峰峰值", "m/s²", 3},
    {"vib_y_a95_pp", "Y 振动 A95 峰峰值", "m/s²", 3},
};

const StandardFigureLabel kBrakeLabels[] = {
    {"max_speed", "最大速度", "m/s", 3},
    {"fall_time", "下落时间", "s", 3},
    {"fall_distance", "下落距离", "m", 3},
    {"fall_acc_g", "平均下落加速度", "gn", 3},
    {"braking_time", "制动时间", "s", 3},
    {"braking_distance", "制动距离", "m", 3},
    {"total_distance", "总距离 t0-tS", "m", 3},
    {"avg_dec_g", "平均减速度 v/t", "gn", 3},
    {"avg_dec_distance_g", "平均减速度 v²/2s", "gn", 3},
    {"peak_dec_g", "峰值减速度", "gn", 2},
    {"time_above_2_5g", "超过 2.5 gn 总时间", "s", 3},
    {"longest_above_2_5g", "超过 2.5 gn 最长时间", "s", 3},
};

}  // namespace

StandardFigureLabel StandardLabelOf(standard::Kind kind, const std::string& key) {
    if (kind == standard::Kind::Ride) {
        for (const auto& l : kRideLabels)
            if (key == l.key) return l;
    } else if (kind == standard::Kind::Brake) {
        for (const auto& l : kBrakeLabels)
            if (key == l.key) return l;
    }
    return {"", "", "", 3};
}

const char* StandardResultText(standard::Result r) {
    switch (r) {
        case standard::Result::Pass:
            return "合格";
        case standard::Result::Fail:
            return "不合格";
        case standard::Result::NotApplicable:
            break;
    }
    return "不适用";
}

const char* StandardKindText(standard::Kind k) {
    switch (k) {
        case standard::Kind::Ride:
            return "运行";
        case standard::Kind::Brake:
            return "制动";
        case standard::Kind::None:
            break;
    }
    return "无";
}

const char* StandardMotionText(standard::BrakeMotion m) {
    switch (m) {
        case standard::BrakeMotion::FreeFall:
            return "自由落体";
        case standard::BrakeMotion::PartialFall:
            return "低于 1 g 的下落";
        case standard::BrakeMotion::StopFromSpeed:
            return "运行中制停";
        case standard::BrakeMotion::None:
            break;
    }
    return "未识别的运动";
}

const char* StandardDirectionText(int direction) {
    return direction < 0 ? "向下" : direction > 0 ? "向上" : "—";
}

const char* StandardPurposeText(const std::string& purpose) {
    static const struct {
        const char* key;
        const char* text;
    } kPurposes[] = {{"safety_gear", "渐进式安全钳"},
                     {"machine_brake", "驱动主机制动器"},
                     {"acop", "轿厢上行超速保护"},
                     {"buffer", "耗能型缓冲器"},
                     {"ucmp", "轿厢意外移动保护"}};
    for (const auto& p : kPurposes)
        if (purpose == p.key) return p.text;
    return "未选择";
}

std::string StandardValueText(const standard::Figure& f, int decimals) {
    if (!f.applicable) return "不适用";
    return FixedText(f.value, decimals);
}

std::vector<StandardRow> StandardRows(const standard::StandardResult& r,
                                      const std::vector<standard::Verdict>& verdicts) {
    std::vector<StandardRow> rows;
    for (const auto& [key, figure] : standard::NamedFigures(r)) {
        StandardRow row;
        row.key = key;
        row.label = StandardLabelOf(r.kind, key);
        row.value = figure;
        bool any = false;
        for (const standard::Verdict& v : verdicts) {
            if (v.figure != key) continue;
            row.verdict = &v;
            row.firstOfFigure = !any;
            rows.push_back(row);
            any = true;
        }
        if (!any) rows.push_back(row);
    }
    return rows;
}

std::string StandardCaption(const StandardRow& row) {
    return row.label.caption[0] != '\0' ? row.label.caption : row.key;
}

std::string StandardRuleSetName(const standard::Limits& limits, const standard::LiftParameters& lift) {
    return lift.ruleSet.empty() ? limits.defaultRuleSet : lift.ruleSet;
}

std::string StandardRuleSetShown(const standard::Limits& limits, const std::string& name) {
    const standard::RuleSet* set = limits.Find(name);
    return SourceLanguageShown() && set && !set->titleZh.empty() ? set->titleZh : name;
}

std::string StandardSourceShown(const standard::Verdict& v) {
    return SourceLanguageShown() && !v.sourceZh.empty() ? v.sourceZh : v.source;
}

}  // namespace tarvo
