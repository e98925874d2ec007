// The texts the core shows, in its own words (Chinese, UTF-8): the captions
// it sets on the form and draws on the printed report, and the lines of its
// messages. The core stays free of Qt, so its texts are marked for the
// translation tools here and looked up at the edge (see Language.cpp). "%1",
// "%2", "%3" stand for the parts that vary: file names, numbers, user data.
#include <QCoreApplication>
#include <QStringList>

#include "app/Language.h"

namespace tarvo::app {

namespace {

// Each text is a lookup key as well as a default wording, so it must match what the core emits
// character for character. "V95 速度" and "V95速度" differ by one space and are two separate keys,
// each with its own translation. Some entries are pieces of a longer line, such as "), 自由落体", and
// keep their odd brackets for that reason. At run time the macro leaves only the text: the context
// "core" is seen by the translation tools but not stored, so a lookup has to name it again.
const char* const kCoreTexts[] = {
    // The standard evaluation: captions, verdicts, the standard report
    QT_TRANSLATE_NOOP("core", "V95 速度"),
    QT_TRANSLATE_NOOP("core", "A95 加速度"),
    QT_TRANSLATE_NOOP("core", "A95 减速度"),
    QT_TRANSLATE_NOOP("core", "最大加加速度"),
    QT_TRANSLATE_NOOP("core", "行程"),
    QT_TRANSLATE_NOOP("core", "Z 振动最大峰峰值"),
    QT_TRANSLATE_NOOP("core", "Z 振动 A95 峰峰值"),
    QT_TRANSLATE_NOOP("core", "X 振动最大峰峰值"),
    QT_TRANSLATE_NOOP("core", "X 振动 A95 峰峰值"),
    QT_TRANSLATE_NOOP("core", "Y 振动最大峰峰值"),
    QT_TRANSLATE_NOOP("core", "Y 振动 A95 峰峰值"),
    QT_TRANSLATE_NOOP("core", "下落时间"),
    QT_TRANSLATE_NOOP("core", "下落距离"),
    QT_TRANSLATE_NOOP("core", "制动时间"),
    QT_TRANSLATE_NOOP("core", "平均减速度 v/t"),
    QT_TRANSLATE_NOOP("core", "平均减速度 v²/2s"),
    QT_TRANSLATE_NOOP("core", "峰值减速度"),
    QT_TRANSLATE_NOOP("core", "超过 2.5 gn 总时间"),
    QT_TRANSLATE_NOOP("core", "超过 2.5 gn 最长时间"),
    QT_TRANSLATE_NOOP("core", "合格"),
    QT_TRANSLATE_NOOP("core", "不合格"),
    QT_TRANSLATE_NOOP("core", "不适用"),
    QT_TRANSLATE_NOOP("core", "运行"),
    QT_TRANSLATE_NOOP("core", "制动"),
    QT_TRANSLATE_NOOP("core", "无"),
    QT_TRANSLATE_NOOP("core", "未输入"),
    QT_TRANSLATE_NOOP("core", "下行 (跌落)"),
    QT_TRANSLATE_NOOP("core", "层"),
    QT_TRANSLATE_NOOP("core", "电梯标准评定报告"),
    QT_TRANSLATE_NOOP("core", "电梯型号:"),
    QT_TRANSLATE_NOOP("core", "额定速度:"),
    QT_TRANSLATE_NOOP("core", "额定载重:"),
    QT_TRANSLATE_NOOP("core", "方向和楼层:"),
    QT_TRANSLATE_NOOP("core", "试验载荷:"),
    QT_TRANSLATE_NOOP("core", "测试:"),
    QT_TRANSLATE_NOOP("core", "采集器: 三轴加速度采集器, 每 g 计数"),
    QT_TRANSLATE_NOOP("core", "采样率:"),
    QT_TRANSLATE_NOOP("core", "次/秒"),
    QT_TRANSLATE_NOOP("core", "程序版本: tarvo"),
    QT_TRANSLATE_NOOP("core", "规则集:"),
    QT_TRANSLATE_NOOP("core", "方法:"),
    QT_TRANSLATE_NOOP("core", "限值文件:"),
    QT_TRANSLATE_NOOP("core", "项目"),
    QT_TRANSLATE_NOOP("core", "数值"),
    QT_TRANSLATE_NOOP("core", "单位"),
    QT_TRANSLATE_NOOP("core", "限值"),
    QT_TRANSLATE_NOOP("core", "评定"),
    QT_TRANSLATE_NOOP("core", "来源"),
    QT_TRANSLATE_NOOP("core", "规则集中没有此项的限值"),
    QT_TRANSLATE_NOOP("core", "本记录没有标准评定:"),
    QT_TRANSLATE_NOOP("core", "没有评定:"),
    QT_TRANSLATE_NOOP("core", "现场标定: 静止"),
    QT_TRANSLATE_NOOP("core", "计数 (1 g), 自由落体"),
    QT_TRANSLATE_NOOP("core", "计数 (0 g), 每 g"),
    QT_TRANSLATE_NOOP("core", "计数 (记录标定"),
    QT_TRANSLATE_NOOP("core", "), 自由落体"),
    QT_TRANSLATE_NOOP("core", "现场标定: 未找到自由落体段, 使用记录标定 ("),
    QT_TRANSLATE_NOOP("core", "] 不适用:"),
    QT_TRANSLATE_NOOP("core", "最大峰峰值"),
    QT_TRANSLATE_NOOP("core", "电梯标准评定报告 — 曲线 ("),
    QT_TRANSLATE_NOOP("core", "加速度 (m/s², 10 Hz 低通)"),
    QT_TRANSLATE_NOOP("core", "速度 (m/s)"),
    QT_TRANSLATE_NOOP("core", "加加速度 (m/s³)"),
    QT_TRANSLATE_NOOP("core", "Z 计权振动 Wk (m/s²)"),
    QT_TRANSLATE_NOOP("core", "X 计权振动 Wd (m/s²)"),
    QT_TRANSLATE_NOOP("core", "Y 计权振动 Wd (m/s²)"),
    QT_TRANSLATE_NOOP("core", "加速度 (m/s², 向上为正, 100 Hz 低通)"),
    QT_TRANSLATE_NOOP("core", "速度 (m/s, 向上为正)"),
    QT_TRANSLATE_NOOP("core", "本记录没有可绘制的标准评定曲线:"),
    // Result panel: captions and headings (ride and brake test, metering)
    QT_TRANSLATE_NOOP("core", "最大速度"),
    QT_TRANSLATE_NOOP("core", "V95速度"),
    QT_TRANSLATE_NOOP("core", "峰峰值"),
    QT_TRANSLATE_NOOP("core", "最大加速度"),
    QT_TRANSLATE_NOOP("core", "加速时间"),
    QT_TRANSLATE_NOOP("core", "正峰值"),
    QT_TRANSLATE_NOOP("core", "最大减速度"),
    QT_TRANSLATE_NOOP("core", "负峰值"),
    QT_TRANSLATE_NOOP("core", "平均加速度"),
    QT_TRANSLATE_NOOP("core", "平均减速度"),
    QT_TRANSLATE_NOOP("core", "减速时间"),
    QT_TRANSLATE_NOOP("core", "A95加速度"),
    QT_TRANSLATE_NOOP("core", "A95减速度"),
    QT_TRANSLATE_NOOP("core", "垂直振动加速度峰峰值"),
    QT_TRANSLATE_NOOP("core", "最大振动加速度"),
    QT_TRANSLATE_NOOP("core", "溜车距离"),
    QT_TRANSLATE_NOOP("core", "A95振动加速度"),
    QT_TRANSLATE_NOOP("core", "制动距离"),
    QT_TRANSLATE_NOOP("core", "X轴水平振动加速度峰峰值"),
    QT_TRANSLATE_NOOP("core", "总移动距离"),
    QT_TRANSLATE_NOOP("core", "Y轴水平振动加速度峰峰值"),
    // The start/stop button
    QT_TRANSLATE_NOOP("core", "开始"),
    QT_TRANSLATE_NOOP("core", "结束"),
    // The printed report
    QT_TRANSLATE_NOOP("core", "电梯起制动加速度和振动测试报表"),
    QT_TRANSLATE_NOOP("core", "电梯制动器制动试验报表"),
    QT_TRANSLATE_NOOP("core", "地点: %1"),
    QT_TRANSLATE_NOOP("core", "地点:"),
    QT_TRANSLATE_NOOP("core", "型号:"),
    QT_TRANSLATE_NOOP("core", "日期:"),
    QT_TRANSLATE_NOOP("core", "日期: %1"),
    QT_TRANSLATE_NOOP("core", "数据%1"),
    QT_TRANSLATE_NOOP("core", "序号"),
    QT_TRANSLATE_NOOP("core", "载荷"),
    QT_TRANSLATE_NOOP("core", "方向"),
    QT_TRANSLATE_NOOP("core", "上行"),
    QT_TRANSLATE_NOOP("core", "下行"),
    QT_TRANSLATE_NOOP("core", "A95速度"),
    QT_TRANSLATE_NOOP("core", "最大振动值Z"),
    QT_TRANSLATE_NOOP("core", "A95振动值Z"),
    QT_TRANSLATE_NOOP("core", "最大振动值X"),
    QT_TRANSLATE_NOOP("core", "A95振动值X"),
    QT_TRANSLATE_NOOP("core", "最大振动值Y"),
    QT_TRANSLATE_NOOP("core", "A95振动值Y"),
    QT_TRANSLATE_NOOP("core", "最大减速度(g)"),
    QT_TRANSLATE_NOOP("core", "平均减速度(g)"),
    QT_TRANSLATE_NOOP("core", "制动距离(mm)"),
    // Test modes (comparison labels)
    QT_TRANSLATE_NOOP("core", "运行测量"),
    QT_TRANSLATE_NOOP("core", "跌落测量"),
    // Messages, line by line
    QT_TRANSLATE_NOOP("core", "请查看用户使用手册"),
    QT_TRANSLATE_NOOP("core", "无权打开串口 %1：请将用户加入 %2 组，然后重新登录。"),
    QT_TRANSLATE_NOOP("core", "采集器连接中断"),
    QT_TRANSLATE_NOOP("core", "已采集的数据已作为新记录保存"),
    QT_TRANSLATE_NOOP("core", "请检查电源和连接电缆"),
    QT_TRANSLATE_NOOP("core", "内存不足"),
    QT_TRANSLATE_NOOP("core", "这次试验的数据未能作为新记录保存"),
    QT_TRANSLATE_NOOP("core", "抱歉,连接失败"),
    QT_TRANSLATE_NOOP("core", "然后从新开始"),
    QT_TRANSLATE_NOOP("core", "Quorvin电子科技公司"),
    QT_TRANSLATE_NOOP("core", "初始化采集器失败"),
    QT_TRANSLATE_NOOP("core", "然后从新初始化"),
    QT_TRANSLATE_NOOP("core", "没有找到 %1。"),
    QT_TRANSLATE_NOOP("core", "对 %1 的存取被拒绝。"),
    QT_TRANSLATE_NOOP("core", "在存取 %1 时磁盘已满。"),
    QT_TRANSLATE_NOOP("core", "非预期的文件格式。"),
    QT_TRANSLATE_NOOP("core", "打开文档失败。"),
    QT_TRANSLATE_NOOP("core", "保存文档失败。"),
    QT_TRANSLATE_NOOP("core", "无法创建 %1。"),
    QT_TRANSLATE_NOOP("core", "传感器系数按 1.000 计算。"),
    QT_TRANSLATE_NOOP("core", "文件中记录数为 %1，实存 %2 条记录；按实存记录处理。"),
    QT_TRANSLATE_NOOP("core", "存取 %1 时发生意外错误。"),
};

}  // namespace

// Gives the marked texts in the order of the table above, as source texts and not as translations.
// The list therefore stays the same when the language changes, and a caller that wants the shown
// wording has to translate each entry. Markers such as %1 are still in place, so an entry with
// markers is a pattern: "数据%1" will not equal a finished line like "数据3", and a caller has to
// allow for the part that varies.
const QStringList& CoreTexts() {
    // The function literal is called on the spot, so the list is filled once, on the first call,
    // and later calls only return it. The language guarantees that this first initialisation is
    // done by one thread while others wait. Filling the list in a separate step would need a guard
    // of its own.
    static const QStringList texts = [] {
        // The list is filled through a local variable so that the static one can be const: after
        // this point nothing can add, drop or reorder entries.
        QStringList out;
        // The loop takes its bounds from the array itself, so a text added to the table is picked
        // up with no count to maintain. The literals are UTF-8 bytes and must be decoded as such:
        // "行程" is six bytes and becomes two characters, while a Latin-1 conversion would make six
        // wrong ones, and the entry would no longer equal the core's text.
        for (const char* t : kCoreTexts) out << QString::fromUtf8(t);
        return out;
    }();
    // The reference stays valid until the program's static objects are destroyed. A caller that
    // needs a changed list takes a copy, which QStringList makes cheaply by sharing the data until
    // one side is written to.
    return texts;
}

}  // namespace tarvo::app
