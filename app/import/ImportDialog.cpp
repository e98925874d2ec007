/*
 * Turns an acceleration recording in a CSV file into a record of the open document. The dialog's
 * constructor parses the file and imports the whole of it at a low rate for the preview; the user
 * then picks a span and a mode, which Options() hands to ImportInto. Preview handles and number
 * boxes both report to OnSpanChanged, which keeps them equal and decides whether the span may be
 * imported. ImportInto reads the file anew, appends the record and remembers a note about its
 * source in a list that lasts for the session. WriteImportNotes uses that list once a document has
 * a path.
 */
#include "app/import/ImportDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/standard/Sidecar.h"
#include "app/FileNames.h"
#include "document/TarvoDoc.h"
#include "platform/ControlIds.h"
#include "view/ImportRecord.h"
#include "view/TarvoView.h"

namespace tarvo::app {

namespace {

// Compared with the menu's full text, mnemonic included, so it must match the title the main
// window gives its file menu.
const char kFileMenuTitle[] = "文件(&File)";
// The preview's own rate: enough to see a ride, light for an hour of data.
constexpr double kPreviewRate = 50.0;
constexpr double kEdgeGrab = 6.0;  // pixels

// The longest span that fits into one record: n samples cover n - 1 intervals, hence the minus
// one.
double Longest() {
    return static_cast<double>(kMaxSamples - 1) / import::kRate;
}

// The notes of this session's imports, by fingerprint of their records.
std::vector<import::SourceNote>& SessionNotes() {
    // Created on first use and kept until the program ends. Entries are not removed after writing,
    // so a later save under another path can find them too.
    static std::vector<import::SourceNote> notes;
    return notes;
}

}  // namespace

// ---- the preview ------------------------------------------------------------

ImportPreview::ImportPreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 200);
    // Move events are wanted without a button held, so that the pointer changes shape over a
    // handle.
    setMouseTracking(true);
    setObjectName(QStringLiteral("importPreview"));
}

// Both vectors must have the same length, since paintEvent indexes them together. The times must
// ascend, because XOf and TimeAt use the first and last as the ends of the axis.
void ImportPreview::SetTrace(std::vector<double> t, std::vector<double> v) {
    m_t = std::move(t);
    m_v = std::move(v);
    update();
}

// Accepts the ends in either order and does not emit spanChanged, so the dialog can call it from
// its own handler of that signal without a loop.
void ImportPreview::SetSpan(double from, double to) {
    m_from = std::min(from, to);
    m_to = std::max(from, to);
    update();
}

// Leaves 44 pixels on the left for the scale, 10 on the right, 8 above and 22 below for the times.
// At 480 by 200 the plot is 426 by 170. The lower bound of 10 keeps TimeAt from dividing by zero
// in a tiny widget.
QRectF ImportPreview::Plot() const {
    return QRectF(44, 8, std::max(10, width() - 54), std::max(10, height() - 30));
}

// Linear map from time to pixels. With a plot from 44 that is 426 wide and a trace of 0 to 60 s,
// 30 s lands at 44 + 213 = 257. With fewer than two points there is no time scale, so the left
// edge is returned.
double ImportPreview::XOf(double t) const {
    const QRectF p = Plot();
    if (m_t.size() < 2) return p.left();
    return p.left() + (t - m_t.front()) / (m_t.back() - m_t.front()) * p.width();
}

// Inverse of XOf, clamped to the trace: a drag that leaves the plot stops at the first or last
// time.
double ImportPreview::TimeAt(double x) const {
    const QRectF p = Plot();
    if (m_t.size() < 2) return 0.0;
    const double f = std::clamp((x - p.left()) / p.width(), 0.0, 1.0);
    return m_t.front() + f * (m_t.back() - m_t.front());
}

void ImportPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF plot = Plot();
    p.setPen(QColor(160, 160, 160));
    p.drawRect(plot);
    if (m_t.size() < 2) return;

    // The span kept, shaded, with its two handles.
    const double x0 = XOf(m_from), x1 = XOf(m_to);
    p.fillRect(QRectF(QPointF(x0, plot.top()), QPointF(x1, plot.bottom())), QColor(255, 236, 179));
    const auto [lo, hi] = std::minmax_element(m_v.begin(), m_v.end());
    // The scale is symmetric about zero, with a tenth of headroom. A peak of 2 gives 2.2, while a
    // peak of 0.2 gives 0.55, because the floor of 0.5 keeps a quiet trace from being blown up to
    // full height.
    const double range = std::max(0.5, std::max(std::fabs(*lo), std::fabs(*hi))) * 1.1;
    auto yOf = [&](double v) { return plot.center().y() - v / range * plot.height() / 2.0; };
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));

    QPainterPath path;
    path.moveTo(XOf(m_t[0]), yOf(m_v[0]));
    for (std::size_t k = 1; k < m_t.size(); ++k) path.lineTo(XOf(m_t[k]), yOf(m_v[k]));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 0, 200), 1.0));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The handles are drawn after the curve so that it does not cover them.
    p.setPen(QPen(QColor(220, 90, 0), 2.0));
    p.drawLine(QPointF(x0, plot.top()), QPointF(x0, plot.bottom()));
    p.drawLine(QPointF(x1, plot.top()), QPointF(x1, plot.bottom()));

    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(QPointF(2, plot.top() + fm.ascent()), QString::number(range, 'f', 1));
    p.drawText(QPointF(2, plot.bottom()), QString::number(-range, 'f', 1));
    p.drawText(QPointF(2, yOf(0) + fm.ascent() / 2.0), QStringLiteral("m/s²"));
    const QString first = QString::number(m_t.front(), 'f', 1) + QStringLiteral(" s");
    const QString last = QString::number(m_t.back(), 'f', 1) + QStringLiteral(" s");
    p.drawText(QPointF(plot.left(), plot.bottom() + fm.ascent() + 2), first);
    p.drawText(QPointF(plot.right() - fm.horizontalAdvance(last), plot.bottom() + fm.ascent() + 2), last);
}

void ImportPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_t.size() < 2) return;
    const double x = event->position().x();
    // When both handles are within reach, this one wins. That is harmless when they coincide,
    // since a drag to the right makes them trade places in mouseMoveEvent.
    if (std::fabs(x - XOf(m_from)) <= kEdgeGrab) {
        m_drag = Drag::From;
    } else if (std::fabs(x - XOf(m_to)) <= kEdgeGrab) {
        m_drag = Drag::To;
    } else {
        // A new span, anchored where the press was.
        m_from = m_to = TimeAt(x);
        m_drag = Drag::To;
    }
    update();
}

// Without a drag this only sets the pointer shape; with one it moves the grabbed end and reports
// the new span.
void ImportPreview::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    if (m_drag == Drag::None) {
        const bool onEdge = std::fabs(x - XOf(m_from)) <= kEdgeGrab || std::fabs(x - XOf(m_to)) <= kEdgeGrab;
        setCursor(onEdge ? Qt::SizeHorCursor : Qt::CrossCursor);
        return;
    }
    const double t = TimeAt(x);
    if (m_drag == Drag::From) {
        m_from = t;
    } else {
        m_to = t;
    }
    // Keeps m_from <= m_to when one end is dragged past the other. With a span of 2 to 5 s,
    // pulling the start to 6 gives 5 to 6, and the drag goes on with the end, which is now the one
    // under the pointer.
    if (m_from > m_to) {
        std::swap(m_from, m_to);
        m_drag = m_drag == Drag::From ? Drag::To : Drag::From;
    }
    update();
    emit spanChanged(m_from, m_to);
}

void ImportPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) return;
    // Handled as a last move, so that a press and release without movement also emits spanChanged,
    // here with a span of zero length.
    mouseMoveEvent(event);
    m_drag = Drag::None;
}

// ---- the dialog -------------------------------------------------------------

ImportDialog::ImportDialog(const QString& path, QWidget* parent) : QDialog(parent), m_path(path) {
    setWindowTitle(tr("导入记录"));
    setObjectName(QStringLiteral("importDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QFileInfo(path).fileName());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_preview = new ImportPreview;
    layout->addWidget(m_preview, 1);

    auto* grid = new QGridLayout;
    m_from = new QDoubleSpinBox;
    m_to = new QDoubleSpinBox;
    for (QDoubleSpinBox* box : {m_from, m_to}) {
        box->setDecimals(2);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" s"));
    }
    m_from->setObjectName(QStringLiteral("importFrom"));
    m_to->setObjectName(QStringLiteral("importTo"));
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("importMode"));
    // The item data, not the text or index, is what Options() passes on as the mode.
    m_mode->addItem(tr("运行测量"), 1);
    m_mode->addItem(tr("跌落测量"), 2);
    grid->addWidget(new QLabel(tr("从")), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(tr("到")), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(new QLabel(tr("测量模式")), 0, 4);
    grid->addWidget(m_mode, 0, 5);
    grid->setColumnStretch(6, 1);
    layout->addLayout(grid);
    m_spanNote = new QLabel;
    layout->addWidget(m_spanNote);
    m_decisions = new QLabel;
    m_decisions->setWordWrap(true);
    m_decisions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_decisions);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("导入"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    std::string text, error;
    // On failure the constructor returns early with m_error set and the preview unconnected, so a
    // caller must check Loaded() before showing the dialog.
    if (!import::ReadTextFile(QFile::encodeName(path).toStdString(), text, error) ||
        !import::ParseCsv(text, m_table, error)) {
        m_error = QString::fromStdString(error);
        return;
    }
    text.clear();
    // The whole recording, at the preview's rate.
    import::ImportOptions whole;
    whole.previewRate = kPreviewRate;
    const import::ImportResult r = import::ImportTable(m_table, whole);
    if (!r.ok) {
        m_error = QString::fromStdString(r.error);
        return;
    }
    m_whole = r.report;
    m_loaded = true;
    // Shown about the level the recording mostly rests at: the start of the
    // whole recording may be anything but rest.
    std::vector<double> sorted = r.z;
    // The middle value of the samples serves as the rest level, and a few strong jolts hardly move
    // it. nth_element reorders its input, so it works on a copy and r.z keeps its time order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double rest = sorted[sorted.size() / 2];
    std::vector<double> t(r.z.size()), v(r.z.size());
    for (std::size_t k = 0; k < r.z.size(); ++k) {
        // Sample k lies k / 50 s after the start of the import: sample 100 is at 2 s.
        t[k] = m_whole.from + static_cast<double>(k) / kPreviewRate;
        // Counts relative to rest become m/s²: a sample kCountsPerG above rest is drawn at
        // kGravity.
        v[k] = (r.z[k] - rest) * import::kGravity / import::kCountsPerG;
    }
    m_preview->SetTrace(std::move(t), std::move(v));
    // The range is set before the first SetSpan, because a spin box clamps to its range and would
    // otherwise cut off times beyond its default maximum.
    for (QDoubleSpinBox* box : {m_from, m_to}) box->setRange(m_whole.sourceFrom, m_whole.sourceTo);
    connect(m_preview, &ImportPreview::spanChanged, this, &ImportDialog::OnSpanChanged);
    auto boxes = [this] { OnSpanChanged(m_from->value(), m_to->value()); };
    connect(m_from, &QDoubleSpinBox::valueChanged, this, boxes);
    connect(m_to, &QDoubleSpinBox::valueChanged, this, boxes);
    // Starts with the whole recording, or with its first part when it is longer than one record
    // can hold.
    SetSpan(m_whole.sourceFrom, std::min(m_whole.sourceTo, m_whole.sourceFrom + Longest()));
    ShowDecisions();
}

void ImportDialog::SetSpan(double from, double to) {
    OnSpanChanged(from, to);
}

void ImportDialog::SetMode(int mode) {
    m_mode->setCurrentIndex(mode == 2 ? 1 : 0);
}

// The one place where the span changes, whether it comes from the preview, the boxes or SetSpan.
// The boxes hold the value that counts, and Options() reads it from them.
void ImportDialog::OnSpanChanged(double from, double to) {
    // Both boxes are silenced, or setting the first would call back here with the new start and
    // the old end.
    for (QDoubleSpinBox* box : {m_from, m_to}) box->blockSignals(true);
    m_from->setValue(from);
    m_to->setValue(to);
    for (QDoubleSpinBox* box : {m_from, m_to}) box->blockSignals(false);
    // Read back from the boxes, which round to two decimals and clamp to the recording, so
    // preview, note and import use the same numbers.
    m_preview->SetSpan(m_from->value(), m_to->value());
    const double length = m_to->value() - m_from->value();
    // The span must have room for kRestSeconds at each end and fit into one record. If the start
    // is typed after the end, as 10 and 4, the length is -6 and the import button is disabled.
    const bool ok = length >= 2.0 * import::kRestSeconds && length <= Longest();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
    // Tested first, so that a span that is not ok further down can only be too short.
    if (length > Longest())
        m_spanNote->setText(tr("一条记录最长 %1 s; 请缩短区间。").arg(Longest(), 0, 'f', 2));
    else if (!ok)
        m_spanNote->setText(tr("区间至少要 %1 s。").arg(2.0 * import::kRestSeconds, 0, 'f', 1));
    else
        m_spanNote->setText(tr("保留 %1 s 到 %2 s (%3 s); 前后应各有静止的一段。")
                                .arg(m_from->value(), 0, 'f', 2)
                                .arg(m_to->value(), 0, 'f', 2)
                                .arg(length, 0, 'f', 2));
}

// Describes the import of the whole recording made in the constructor, so the text does not change
// with the span.
void ImportDialog::ShowDecisions() {
    const import::ImportReport& r = m_whole;
    // Translates the basis strings of the report by exact match. Whatever is not listed falls
    // through to the last text, so a new basis needs a line here.
    auto basis = [](const std::string& b) {
        if (b == "header") return tr("表头");
        if (b == "option") return tr("指定");
        if (b == "gravity at rest") return tr("静止时的重力");
        if (b == "largest low-frequency motion") return tr("低频运动最大");
        if (b == "size of the motion") return tr("运动大小");
        return tr("静止水平");
    };
    QString gaps;
    for (const import::Gap& g : r.gaps)
        gaps += QStringLiteral(" %1-%2 s").arg(g.from, 0, 'f', 2).arg(g.to, 0, 'f', 2);
    QString text = tr("单位: %1 (%2); 重力: %3 (%4); 轴: %5 (%6)")
                       .arg(QString::fromStdString(r.unit == "g" ? "g" : "m/s²"), basis(r.unitBasis),
                            r.gravityIncluded ? tr("含") : tr("不含"), basis(r.gravityBasis),
                            QString::fromStdString(import::AxesText(r.axes)), basis(r.axesBasis));
    text += QLatin1Char('\n');
    text += tr("采样率 %1 /s, 时间抖动 %2 ms; 导入后为 800 /s。")
                .arg(r.sourceRate, 0, 'f', 1)
                .arg(r.jitterMs, 0, 'f', 2);
    if (!gaps.isEmpty()) text += QLatin1Char('\n') + tr("超过 0.2 s 的间断 (以直线连接):") + gaps;
    m_decisions->setText(text);
}

import::ImportOptions ImportDialog::Options() const {import::ImportOptions o;
o.from = m_from->value();
o.to = m_to->value();
o.mode = m_mode->currentData().toInt();
return o;
}  // namespace tarvo::app

// ---- the import itself ------------------------------------------------------

int ImportInto(CTarvoDoc& doc, const QString& path, const import::ImportOptions& options, QString* error) {
    // Returns the new record's number, or 0 when nothing was added. The error text can also be set
    // with a number above 0: the record is then in the document, but its note could not be
    // written.
    std::string text, why;
    const std::string name = QFile::encodeName(path).toStdString();
    if (!import::ReadTextFile(name, text, why)) {
        if (error) *error = QString::fromStdString(why);
        return 0;
    }
    // Works from the file's text rather than the dialog's table, and Options() does not set the
    // preview rate, so the 50 per second of the preview does not carry over.
    const import::ImportResult r = import::ImportCsvText(text, options);
    if (!r.ok) {
        if (error) *error = QString::fromStdString(r.error);
        return 0;
    }
    const int number = AppendImport(doc, r, options.mode);
    if (number == 0) {
        if (error) *error = QObject::tr("内存不足");
        return 0;
    }
    // A document without a file gets the note when it is saved.
    const import::SourceNote note = NoteFor(r.report, doc, name);
    // Remembered even when it is written straight away below, because the document may later be
    // saved under another path.
    SessionNotes().push_back(note);
    if (!doc.GetPathName().empty()) {
        std::string noteError;
        if (!import::WriteSourceNote(standard::SidecarPath(doc.GetPathName()), note, noteError) && error)
            *error = QString::fromStdString(noteError);
    }
    return number;
}

// Meant for after a save, with the path the document was written to. Goes through its records and
// writes the notes of those imported in this session beside it.
void WriteImportNotes(const CTarvoDoc& doc, const std::string& documentPath) {
    if (SessionNotes().empty() || documentPath.empty()) return;
    const std::string sidecar = standard::SidecarPath(documentPath);
    for (const auto& record : doc.m_recordList) {
        if (!record) continue;
        const std::string fingerprint = import::RecordFingerprint(*record);
        for (const import::SourceNote& note : SessionNotes()) {
            // Records are matched by fingerprint rather than by number.
            if (note.fingerprint != fingerprint) continue;
            // What cannot be written leaves the record judged as the
            // collector's own; the document itself is saved.
            std::string ignored;
            // A note already stored for the record is left as it is, so repeated saves do not
            // write it again.
            if (!import::ReadSourceNote(sidecar, *record)) import::WriteSourceNote(sidecar, note, ignored);
            break;
        }
    }
}

// Moves view, document and record box to the given record, which counts from 1.
void ShowRecord(CTarvoView& view, int record) {
    CTarvoDoc* doc = view.GetDocument();
    view.Form().SetSpinRange(ids::kSpinRecord, 1, doc->m_nRecordCount + 1);
    view.m_nRecord = record;
    doc->m_nCurRecord = record;
    view.Form().SetControlText(ids::kEditRecord, std::to_string(record));
    // Called last, so that the view handles the change with the number already set in all three
    // places.
    view.OnChangeRecord();
}

// Returns null without touching the menu bar if the file menu is not found. The frame is the
// connection's context object, so the lambda's reference to it is not used after the frame is
// gone.
QAction* AddImportMenuItem(QMainWindow& frame, std::function<CTarvoView*()> view,
                           std::function<void()> refresh) {
    QMenu* file = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == QString::fromUtf8(kFileMenuTitle)) file = a->menu();
    if (!file) return nullptr;
    file->addSeparator();
    QAction* action = file->addAction(ImportDialog::tr("导入(&Import)..."));
    action->setObjectName(QStringLiteral("importRecording"));
    action->setStatusTip(ImportDialog::tr("把手机或记录仪的加速度 CSV 文件导入为一条记录"));
    QObject::connect(action, &QAction::triggered, &frame, [&frame, view, refresh] {
        const QString path =
            QFileDialog::getOpenFileName(&frame, ImportDialog::tr("导入记录"), QString(),
                                         ImportDialog::tr("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
        if (path.isEmpty()) return;
        ImportDialog dialog(path, &frame);
        if (!dialog.Loaded()) {
            // Both texts go into one arg call, which fills the places in a single pass: a file
            // name containing "%2" is not taken for a placeholder.
            QMessageBox::warning(
                &frame, ImportDialog::tr("导入记录"),
                ImportDialog::tr("无法导入 %1:\n%2")
                    .arg(ShownFileName(QFileInfo(path).fileName()), ShownMessage(dialog.Error())));
            return;
        }
        if (dialog.exec() != QDialog::Accepted) return;
        // Asked for only after the dialog has closed, so that the import goes into the view that
        // is current then; there may be none.
        CTarvoView* v = view();
        if (!v) return;
        QString error;
        const int number = ImportInto(*v->GetDocument(), path, dialog.Options(), &error);
        if (number == 0) {
            QMessageBox::warning(&frame, ImportDialog::tr("导入记录"),
                                 ImportDialog::tr("无法导入 %1:\n%2")
                                     .arg(ShownFileName(QFileInfo(path).fileName()), ShownMessage(error)));
            return;
        }
        // The import succeeded, but its note was not written: the user is warned and the record is
        // still shown.
        if (!error.isEmpty()) QMessageBox::warning(&frame, ImportDialog::tr("导入记录"), ShownMessage(error));
        ShowRecord(*v, number);
        if (refresh) refresh();
    });
    return action;
}

}  // namespace tarvo::app
