/*
 * Keeps the set of runs being compared and drives the charts, the legend and the offset box from
 * it. Runs come in from file choices or from record numbers of the open document, and both ways
 * end in Append, which enforces the limit and calls Refresh. m_runs and m_offsets are parallel
 * vectors, and their index is also the legend row and the run number the charts use, so they must
 * change together and be followed by Refresh. Refusals and partial failures go to the problem line
 * under the charts. The free functions at the end create the window from a menu action or from
 * textual run choices.
 */
#include "app/compare/CompareWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/CommandTable.h"
#include "app/FileNames.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"

namespace tarvo::app {
namespace {

QIcon Swatch(const QColor& colour) {
    QPixmap p(14, 14);
    p.fill(colour);
    return QIcon(p);
}

// Reads "1, 3" as {1, 3}. Empty pieces are skipped, so "1,,3" gives the same list, and an empty
// text gives an empty list with ok true; the callers decide what that means. One bad piece, such
// as "0" or "a", discards the whole list and sets ok false.
std::vector<int> ParseRecordList(const QString& text, bool* ok) {
    std::vector<int> out;
    *ok = true;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool good = false;
        const int k = part.trimmed().toInt(&good);
        if (!good || k < 1) {
            *ok = false;
            return {};
        }
        out.push_back(k);
    }
    return out;
}

}  // namespace

// openDoc is kept as a function and called at the moment of use, so the window holds no document
// pointer of its own. It may be empty.
CompareWindow::CompareWindow(DocumentSource openDoc, QString docName, QWidget* parent)
    : QMainWindow(parent), m_openDoc(std::move(openDoc)), m_docName(std::move(docName)) {
    setWindowTitle(tr("运行比较"));
    // Closing only hides the window, so its runs and offsets are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1400, 900);
    BuildUi();
}

// The toolbar's lambdas use m_legend and m_charts, which are created further down. That works
// because they run on user actions, after this method has finished.
void CompareWindow::BuildUi() {
    QToolBar* bar = addToolBar(tr("比较"));
    bar->setObjectName(QStringLiteral("compareToolBar"));
    bar->addAction(tr("添加文件..."), this, &CompareWindow::OnAddFile);
    bar->addAction(tr("添加本文档记录..."), this, &CompareWindow::OnAddFromDocument);
    QAction* remove = bar->addAction(tr("移除"), this, [this] {
        const int row = m_legend->currentRow();
        if (row >= 0) RemoveRun(row);
    });
    remove->setObjectName(QStringLiteral("removeRun"));
    bar->addSeparator();
    bar->addWidget(new QLabel(tr(" 时间偏移 s: ")));
    m_offset = new QDoubleSpinBox;
    m_offset->setObjectName(QStringLiteral("offset"));
    m_offset->setRange(-60.0, 60.0);
    m_offset->setDecimals(3);
    m_offset->setSingleStep(0.05);
    m_offset->setEnabled(false);
    bar->addWidget(m_offset);
    connect(m_offset, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        const int row = m_legend->currentRow();
        if (row < 0 || row >= static_cast<int>(m_offsets.size())) return;
        // The offset is stored here as well as in the charts, because Refresh hands the charts a
        // fresh set of runs and has to put the offsets back.
        m_offsets[static_cast<std::size_t>(row)] = v;
        m_charts->SetOffset(row, v);
    });
    m_byPosition = bar->addAction(tr("振动对位置"));
    m_byPosition->setObjectName(QStringLiteral("byPosition"));
    m_byPosition->setCheckable(true);
    connect(m_byPosition, &QAction::toggled, this, [this](bool on) {
        m_charts->SetVibrationAxis(on ? CompareCharts::XAxis::Position : CompareCharts::XAxis::Time);
    });
    bar->addAction(tr("复位缩放"), this, [this] { m_charts->ResetZoom(); });
    bar->addWidget(new QLabel(tr(" 频谱: ")));
    m_axis = new QComboBox;
    m_axis->addItems({QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("Y")});
    bar->addWidget(m_axis);
    // Connected after addItems: adding the first item makes index 0 current and emits this signal,
    // and m_charts is still null at that point. The index is cast straight to Axis, so the items
    // must stay in the order of that enum's values.
    connect(m_axis, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_charts->SetSpectrumAxis(static_cast<Axis>(i)); });
    bar->addSeparator();
    bar->addAction(tr("导出 PNG..."), this, &CompareWindow::OnExportPng);
    bar->addAction(tr("导出 SVG..."), this, &CompareWindow::OnExportSvg);
    bar->addAction(tr("打印..."), this, &CompareWindow::OnPrint);
    bar->addAction(tr("打印预览..."), this, &CompareWindow::OnPrintPreview)
        ->setObjectName(QStringLiteral("printPreview"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal);
    m_legend = new QListWidget;
    m_legend->setMaximumWidth(320);
    connect(m_legend, &QListWidget::currentRowChanged, this, &CompareWindow::OnSelectionChanged);
    split->addWidget(m_legend);
    m_charts = new CompareCharts;
    split->addWidget(m_charts);
    // Index 1 is the charts: they take the extra width when the window grows.
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    m_problems = new QLabel;
    m_problems->setObjectName(QStringLiteral("problems"));
    m_problems->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problems->setWordWrap(true);
    m_problems->hide();
    layout->addWidget(m_problems);
    setCentralWidget(central);
}

// One entry per run, so a file appears as often as it has runs.
std::vector<std::string> CompareWindow::RunFiles() const {
    std::vector<std::string> files;
    for (const LoadedRun& run : m_runs) files.push_back(run.label.file);
    return files;
}

QString CompareWindow::Problems() const {
    return m_problems->text();
}

// Replaces whatever the line showed before. An empty list hides it, which is how a successful add
// removes an older message.
void CompareWindow::ShowProblems(const std::vector<std::string>& problems) {
    QStringList lines;
    // A file name in a problem never drives the label with its control characters.
    for (const std::string& p : problems) lines << ShownMessage(QString::fromStdString(p));
    m_problems->setText(lines.join(QLatin1Char('\n')));
    m_problems->setVisible(!lines.isEmpty());
}

// Takes the runs in or refuses them as a whole: the count is checked before anything is moved.
// With 6 runs held and 3 offered the total is 9, so none of the 3 is added and the 6 stay as they
// were.
bool CompareWindow::Append(std::vector<LoadedRun> runs, const std::vector<std::string>& problems) {
    const int total = static_cast<int>(m_runs.size() + runs.size());
    if (total > kMaxComparedRuns) {
        ShowProblems({TooManyRunsMessage(total)});
        return false;
    }
    for (LoadedRun& r : runs) {
        m_runs.push_back(std::move(r));
        // One push to each vector per run keeps the indexes matched; a new run starts unshifted.
        m_offsets.push_back(0.0);
    }
    ShowProblems(problems);
    Refresh();
    return true;
}

// A non-empty refused text means the request was turned down as a whole, while problems accompany
// runs that can still be added. LoadRuns is not told how many runs the window holds, so Append has
// to check the total again.
bool CompareWindow::AddRuns(const std::vector<RunChoice>& choices) {
    RunSet set = LoadRuns(choices, CompareCurveOptions());
    if (!set.refused.empty()) {
        ShowProblems({set.refused});
        return false;
    }
    return Append(std::move(set.runs), set.problems);
}

bool CompareWindow::AddDocumentRecords(const std::vector<int>& records) {
    // The source itself can be empty, as in a window made by OpenCompareWindow, so it is tested
    // before the call.
    const CTarvoDoc* doc = m_openDoc ? m_openDoc() : nullptr;
    if (!doc) {
        ShowProblems({tr("没有打开的文档").toStdString()});
        return false;
    }
    // Checked on the numbers asked for, before the curves are computed, so an oversized request
    // costs no work.
    if (static_cast<int>(m_runs.size() + records.size()) > kMaxComparedRuns) {
        ShowProblems({TooManyRunsMessage(static_cast<int>(m_runs.size() + records.size()))});
        return false;
    }
    const std::string name = m_docName.toStdString();
    std::vector<LoadedRun> runs;
    std::vector<std::string> problems;
    for (int k : records) {
        // Record numbers count from 1 but GetRecord counts from 0: record 3 is GetRecord(2).
        const CTestData* data = k >= 1 && k <= doc->m_nRecordCount ? doc->GetRecord(k - 1) : nullptr;
        // A missing record, or one whose curves fail, is noted and skipped; the rest are still
        // added.
        if (!data) {
            problems.push_back(name + " record " + std::to_string(k) +
                               ": no such record (the document holds " + std::to_string(doc->m_nRecordCount) +
                               ")");
            continue;
        }
        CurveResult c = ComputeRunCurves(*data, CompareCurveOptions());
        if (!c.ok) {
            problems.push_back(name + " record " + std::to_string(k) + ": " + c.message);
            continue;
        }
        // Elements of a braced list are evaluated left to right, so LabelOf reads the curves
        // before they are moved out. Swapping the two would label the run from emptied curves.
        runs.push_back({LabelOf(name, k, *data, c.curves), std::move(c.curves)});
    }
    return Append(std::move(runs), problems);
}

// An index out of range is ignored. The runs after the removed one move up a row and take the
// colour of their new row.
void CompareWindow::RemoveRun(int index) {
    if (index < 0 || index >= static_cast<int>(m_runs.size())) return;
    m_runs.erase(m_runs.begin() + index);
    m_offsets.erase(m_offsets.begin() + index);
    Refresh();
}

void CompareWindow::ClearRuns() {
    m_runs.clear();
    m_offsets.clear();
    Refresh();
}

// Rebuilds the charts and the legend from the two vectors. SetRuns takes its argument by value, so
// the charts work on a copy and see a change to m_runs only through this call.
void CompareWindow::Refresh() {
    m_charts->SetRuns(m_runs);
    // Only shifted runs are sent again, which relies on SetRuns leaving the others at zero.
    for (std::size_t r = 0; r < m_offsets.size(); ++r)
        if (m_offsets[r] != 0.0) m_charts->SetOffset(static_cast<int>(r), m_offsets[r]);
    m_legend->clear();
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const RunLabel& l = m_runs[r].label;
        auto* item = new QListWidgetItem(
            Swatch(CompareCharts::RunColour(static_cast<int>(r))),
            CompareCharts::RunName(l) + QStringLiteral("\n") +
                tr("%1  %2  %3")
                    .arg(QString::fromStdString(l.date), QString::fromStdString(l.direction),
                         QString::fromStdString(l.mode)));
        item->setToolTip(QString::fromStdString(l.file));
        m_legend->addItem(item);
    }
    // The old items are gone, so the offset box is set from whatever row is current now; with none
    // it shows 0 and is disabled.
    OnSelectionChanged();
}

void CompareWindow::OnSelectionChanged() {
    const int row = m_legend->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(m_offsets.size());
    m_offset->setEnabled(any);
    // Without the blocker, merely picking a run would store its offset again and send it to the
    // charts once more.
    const QSignalBlocker block(m_offset);
    m_offset->setValue(any ? m_offsets[static_cast<std::size_t>(row)] : 0.0);
}

// Cancelling either dialog changes nothing. The record list applies to each chosen file: "3" with
// two files asks for record 3 of both, and an empty list stands for all records.
void CompareWindow::OnAddFile() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("添加文件"), QString(), QStringLiteral("RIDO(*.lif);;") + tr("所有文件 (*)"));
    if (files.isEmpty()) return;
    bool ok = false;
    const QString list = QInputDialog::getText(this, tr("添加文件"), tr("记录 (如 1,3; 空为全部):"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok) return;
    bool valid = false;
    const std::vector<int> records = ParseRecordList(list, &valid);
    if (!valid) {
        ShowProblems({tr("记录号应为从 1 起的数字, 以逗号分开").toStdString()});
        return;
    }
    std::vector<RunChoice> choices;
    for (const QString& f : files) choices.push_back({FileSystemName(f), records});
    AddRuns(choices);
}

// The document is used here only to suggest a record number. AddDocumentRecords asks for it again
// after the dialog, so no pointer is kept while the dialog is open.
void CompareWindow::OnAddFromDocument() {
    const CTarvoDoc* doc = m_openDoc ? m_openDoc() : nullptr;
    if (!doc) return;
    bool ok = false;
    const QString list =
        QInputDialog::getText(this, tr("添加本文档记录"), tr("记录 (如 1,3):"), QLineEdit::Normal,
                              QString::number(std::max(1, doc->m_nCurRecord)), &ok);
    if (!ok) return;
    bool valid = false;
    const std::vector<int> records = ParseRecordList(list, &valid);
    // Unlike in OnAddFile, an empty list is refused here.
    if (!valid || records.empty()) {
        ShowProblems({tr("记录号应为从 1 起的数字, 以逗号分开").toStdString()});
        return;
    }
    AddDocumentRecords(records);
}

void CompareWindow::OnExportPng() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出 PNG"), QStringLiteral("compare.png"),
                                                      QStringLiteral("PNG (*.png)"));
    QString error;
    // An empty path means the dialog was cancelled. RunFiles names the files the export must not
    // overwrite.
    if (!path.isEmpty() && !m_charts->ExportPng(path, &error, RunFiles()))
        ShowProblems({error.toStdString()});
}

void CompareWindow::OnExportSvg() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出 SVG"), QStringLiteral("compare.svg"),
                                                      QStringLiteral("SVG (*.svg)"));
    QString error;
    if (!path.isEmpty() && !m_charts->ExportSvg(path, &error, RunFiles()))
        ShowProblems({error.toStdString()});
}

void CompareWindow::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so landscape A4 is a starting point the user can still change.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Printing into a file goes through the writer the exports use: never
    // onto a run's document, a FIFO or through a planted link.
    QString error;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (!m_charts->PrintPdf(printer.outputFileName(), &error, RunFiles()))
            ShowProblems({error.toStdString()});
        return;
    }
    m_charts->Print(printer);
}

void CompareWindow::OnPrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("打印预览"));
    // The preview emits this whenever it needs its pages again, for instance after a change of
    // paper or orientation, so Print has to be repeatable.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { m_charts->Print(*p); });
    preview.exec();
}

// Returns null when the View menu is not found by its object name.
QAction* AddCompareMenuItem(QMainWindow& frame, CompareWindow::DocumentSource openDoc,
                            std::function<QString()> docName, std::function<int()> currentRecord) {
    QMenu* view = frame.menuBar()->findChild<QMenu*>(QLatin1String(kMenuView));
    if (!view) return nullptr;
    QAction* action = view->addAction(QObject::tr("运行比较(&C)..."));
    action->setObjectName(QStringLiteral("compareRuns"));
    action->setStatusTip(QObject::tr("把多达 8 次运行的曲线叠在一起比较"));
    // Shared so that the lambda, whose captures are const, can still set the pointer. QPointer
    // turns null when the window is destroyed, and the next trigger then builds a new one.
    auto window = std::make_shared<QPointer<CompareWindow>>();
    QObject::connect(action, &QAction::triggered, &frame, [&frame, openDoc, docName, currentRecord, window] {
        if (!*window) {
            *window = new CompareWindow(openDoc, docName(), &frame);
            (*window)->setWindowFlag(Qt::Window, true);
            // The record on display is added only when the window is created; raising an existing
            // window leaves its runs alone.
            const CTarvoDoc* doc = openDoc();
            const int k = currentRecord();
            if (doc && k >= 1 && k <= doc->m_nRecordCount) (*window)->AddDocumentRecords({k});
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
    return action;
}

// Parses every choice before creating the window, so a bad one returns null with nothing to clean
// up. The window is returned without being shown.
CompareWindow* OpenCompareWindow(const QStringList& choices, QWidget* parent, QString* error) {
    std::vector<RunChoice> parsed;
    for (const QString& s : choices) {
        RunChoice choice;
        std::string why;
        if (!ParseRunChoice(FileSystemName(s), choice, why)) {
            if (error) *error = QString::fromStdString(why);
            return nullptr;
        }
        parsed.push_back(choice);
    }
    auto* window = new CompareWindow(nullptr, QString(), parent);
    if (parent) window->setWindowFlag(Qt::Window, true);
    // The result is not needed: if the runs are refused, the window still opens with the reason on
    // its problem line.
    window->AddRuns(parsed);
    return window;
}

}  // namespace tarvo::app
