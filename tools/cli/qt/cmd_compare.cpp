// tarvo-cli compare FILE.lif[:K[,K...]] ... --png OUT.png [--svg OUT.svg] [--by time|position]:
// the comparison charts of up to eight runs drawn without a display, as in
// the comparison window.
#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Language.h"
#include "app/compare/CompareCharts.h"
#include "document/SafeFile.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "view/compare/RunCurves.h"

namespace tarvo::cli {
namespace {

constexpr int kWidth = 1600;  // the picture is at least 1200 x 800
constexpr int kHeight = 1000;

int Fail(const std::string& message) {
    return Failed("compare", message);
}

// Checks the whole command line and the output names first, then loads the runs, and starts Qt
// only once there is something to draw, so a mistyped call fails quickly.
int RunCompare(const Args& args) {
    const std::vector<std::string> valueOptions = {"--png", "--svg", "--by"};
    if (!OnlyKnownOptions("compare", args, valueOptions)) return kExitUsage;
    const Args specsText = Positionals(args, valueOptions);
    const std::string png = OptionValue(args, "--png");
    const std::string svg = OptionValue(args, "--svg");
    const std::string by = OptionValue(args, "--by", "time");
    if (specsText.empty() || png.empty())
        return UsageError("compare",
                          "usage: tarvo-cli compare FILE.lif[:K[,K...]] ... --png OUT.png [--svg OUT.svg] "
                          "[--by time|position]");
    if (by != "time" && by != "position")
        return UsageError("compare", "--by is time or position, not '" + by + "'");
    std::vector<RunChoice> choices;
    std::vector<std::string> inputs;
    // Each word is parsed into a file and its chosen records; the files are also collected as
    // inputs, so that no output can overwrite one.
    for (const std::string& text : specsText) {
        RunChoice choice;
        std::string error;
        if (!ParseRunChoice(text, choice, error)) return UsageError("compare", error);
        inputs.push_back(choice.file);
        choices.push_back(choice);
    }

    // Asked before the runs are loaded, so an unusable output is reported without that work. The
    // SVG is optional and skipped when empty.
    for (const std::string& out : {png, svg})
        if (!out.empty())
            if (int err = CheckOutput(out, inputs)) return OutputRefused("compare", err, out);
    SetOwnFilesReadOnly(true);  // reading documents makes no files
    RunSet set = LoadRuns(choices, app::CompareCurveOptions());
    // A refusal ends the command, while a problem is only reported and the remaining runs are
    // still drawn.
    if (!set.refused.empty()) return Fail(set.refused);
    for (const std::string& p : set.problems) Say("compare", "not shown: " + p);
    if (set.runs.empty()) return Fail("none of the runs can be shown");

    // Charts need a widget application, but never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication holds on to argc and argv by reference, so they are given static storage.
    static int argc = 1;
    static char name[] = "tarvo-cli";
    static char* argv[] = {name, nullptr};
    // Declared before the charts, so that it is destroyed after them; widgets must not outlive
    // their application.
    QApplication qapp(argc, argv);
    if (Language() == kLanguageEnglish) app::InstallLanguage(&qapp, app::kLanguageEnglish);

    app::CompareCharts charts;
    // Lets show() lay the charts out as for a window without putting one on the screen.
    charts.setAttribute(Qt::WA_DontShowOnScreen);
    charts.resize(kWidth, kHeight);
    // The runs are moved out, so set.runs is not to be used after this.
    charts.SetRuns(std::move(set.runs));
    if (by == "position") charts.SetVibrationAxis(app::CompareCharts::XAxis::Position);
    charts.show();
    // Handling one event can post others, such as a layout followed by a repaint, so several
    // passes are made. The count is fixed because exec() would wait for a quit that nobody sends.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // The cursor at the end of the start, where the runs differ most.
    charts.SetCursorTime(1.0);
    if (by == "position") charts.SetCursorPosition(1.0);
    // Lets the events caused by moving the cursor be handled before the picture is exported.
    QApplication::processEvents();

    QString error;
    // The PNG is written first, so when the SVG then fails the command reports failure with the
    // PNG already in place.
    if (!charts.ExportPng(QString::fromStdString(png), &error, inputs)) return Fail(error.toStdString());
    if (!svg.empty() && !charts.ExportSvg(QString::fromStdString(svg), &error, inputs))
        return Fail(error.toStdString());
    return 0;
}

const Registrar kCompare(
    {"compare", "compare FILE.lif[:K[,K...]] ... --png OUT.png [--svg OUT.svg] [--by time|position]",
     RunCompare});

}  // namespace
}  // namespace tarvo::cli
