#include "app/StandardView.h"

#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/import/SourceNote.h"
#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardAnalysis.h"
#include "app/CommandTable.h"
#include "app/FileNames.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/QtPainterContext.h"
#include "app/StandardPurpose.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/ControlIds.h"
#include "view/StandardGraphCurves.h"
#include "view/StandardLabels.h"
#include "view/StandardMarkers.h"
#include "view/StandardReasons.h"
#include "view/StandardReportPage.h"
#include "view/StandardTimeAbove.h"
#include "view/TarvoView.h"

namespace tarvo::app {

namespace {

// Texts from the core come rendered in the window's language (captions,
// verdicts, reasons); data (rule sets, sources, file names) as it is.
QString U(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// A reason of the analysis in the user's language.
QString Reason(const std::string& s) {
    return U(StandardReasonText(s));
}

std::optional<double> PositiveNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

QString NumberText(const std::optional<double>& v) {
    return v ? QString::number(*v) : QString();
}

// A fail reads as one at a glance and in black and white: its word in bold,
// and red.
void MarkFail(QTableWidgetItem* item, standard::Result result) {
    if (!item || result != standard::Result::Fail) return;
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setForeground(QColor(200, 0, 0));
}

// The limits file may carry a rule set's name and a rule's source in
// Chinese beside the English ones, which stay the keys (sidecar, JSON).
bool ChineseShown() {
    return CurrentLanguage() == kLanguageChinese;
}
QString RuleSetTitle(const standard::Limits& limits, const std::string& name) {
    const standard::RuleSet* set = limits.Find(name);
    if (ChineseShown() && set && !set->titleZh.empty()) return QString::fromStdString(set->titleZh);
    return U(name);
}
QString SourceText(const standard::Verdict& v) {
    return U(ChineseShown() && !v.sourceZh.empty() ? v.sourceZh : v.source);
}

// Menus are found by their object names, whatever language they show.
QMenu* FindMenu(CMainFrame& frame, const char* name) {
    return frame.menuBar()->findChild<QMenu*>(QLatin1String(name));
}

}  // namespace

struct StandardView::State {
    std::string documentPath;
    bool sidecarEntered = false;  // the values came from (or went into) the sidecar
    const CTestData* record = nullptr;
    int recordNumber = -1;
    int recordCount = -1;
    bool evaluated = false;
    standard::StandardResult result;
    std::vector<standard::Verdict> verdicts;
    StandardGraphCurves curves;  // drawn over the graph
    StandardPurposeBox* purpose = nullptr;
    std::string purposeKey;  // of the record shown
};

StandardView::StandardView(CTarvoApp& app, CMainFrame& frame)
    : QDockWidget(tr("标准评定"), &frame),
      m_app(app),
      m_frame(frame),
      m_pSpeed(new QLineEdit),
      m_pLoad(new QLineEdit),
      m_pRuleSet(new QComboBox),
      m_pSummary(new QLabel),
      m_pTable(new QTableWidget(0, 6)),
      m_state(std::make_unique<State>()) {
    setObjectName(QStringLiteral("standardView"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* form = new QFormLayout;
    m_pSpeed->setObjectName(QStringLiteral("ratedSpeed"));
    m_pLoad->setObjectName(QStringLiteral("ratedLoad"));
    m_pRuleSet->setObjectName(QStringLiteral("ruleSet"));
    m_pSpeed->setPlaceholderText(tr("未输入"));
    m_pLoad->setPlaceholderText(tr("未输入"));
    // A number or nothing: "abc" is refused as it is typed, not taken
    // silently as "not entered".
    for (QLineEdit* edit : {m_pSpeed, m_pLoad}) {
        auto* number = new QDoubleValidator(0.0, 1e6, 3, edit);
        number->setNotation(QDoubleValidator::StandardNotation);
        number->setLocale(QLocale::c());
        edit->setValidator(number);
    }
    form->addRow(tr("额定速度 (m/s):"), m_pSpeed);
    form->addRow(tr("额定载重 (kg):"), m_pLoad);
    form->addRow(tr("规则集:"), m_pRuleSet);
    // The standard curves over the graph, each beside its classic row.
    auto* curves = new QGridLayout;
    const QString names[4] = {
        U(Text(StandardJerkStyle().caption)), U(Text(StandardVibrationStyle('z').caption)),
        U(Text(StandardVibrationStyle('x').caption)), U(Text(StandardVibrationStyle('y').caption))};
    const char* ids[4] = {"curveJerk", "curveVibZ", "curveVibX", "curveVibY"};
    bool StandardGraphCurves::*const flags[4] = {&StandardGraphCurves::jerk, &StandardGraphCurves::vibZ,
                                                 &StandardGraphCurves::vibX, &StandardGraphCurves::vibY};
    for (int i = 0; i < 4; ++i) {
        m_pCurves[i] = new QCheckBox(names[i]);
        m_pCurves[i]->setObjectName(QLatin1String(ids[i]));
        m_pCurves[i]->setToolTip(tr("在曲线图上画出运行记录的这条标准曲线"));
        curves->addWidget(m_pCurves[i], i / 2, i % 2);
        connect(m_pCurves[i], &QCheckBox::toggled, this, [this, flag = flags[i]](bool on) {
            m_state->curves.*flag = on;
            m_frame.Form().update();
        });
    }
    curves->setColumnStretch(2, 1);
    form->addRow(tr("曲线:"), curves);
    layout->addLayout(form);
    m_state->purpose = new StandardPurposeBox;
    layout->addWidget(m_state->purpose);
    connect(m_state->purpose, &StandardPurposeBox::PurposeChosen, this, [this](const std::string& purpose) {
        // Kept per record beside the document, never as a per-user default.
        StandardReportSettings& settings = m_app.View().m_standardReport;
        if (purpose.empty())
            settings.lift.purposes.erase(m_state->recordNumber);
        else
            settings.lift.purposes[m_state->recordNumber] = purpose;
        m_state->sidecarEntered = true;
        std::string error;
        const std::string path = m_app.Doc().GetPathName();
        if (!path.empty() &&
            !standard::WriteLiftParameters(standard::SidecarPath(path), settings.lift, error))
            m_pSummary->setText(tr("无法保存电梯参数: %1").arg(ShownMessage(U(error))));
        Refresh(true);
    });
    m_pSummary->setObjectName(QStringLiteral("standardSummary"));
    m_pSummary->setWordWrap(true);
    layout->addWidget(m_pSummary);
    m_pTable->setObjectName(QStringLiteral("standardTable"));
    m_pTable->setHorizontalHeaderLabels(
        {tr("项目"), tr("数值"), tr("单位"), tr("限值"), tr("评定"), tr("来源")});
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setWordWrap(true);
    m_pTable->setTextElideMode(Qt::ElideNone);
    layout->addWidget(m_pTable, 1);
    // The chosen row's texts in full, wrapped: limit, verdict and source.
    auto* details = new QLabel;
    details->setObjectName(QStringLiteral("standardDetails"));
    details->setWordWrap(true);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(details);
    connect(m_pTable, &QTableWidget::currentCellChanged, details, [this, details](int row) {
        QStringList lines;
        for (int c = 0; c < m_pTable->columnCount(); ++c) {
            const QTableWidgetItem* item = m_pTable->item(row, c);
            if (item && !item->text().isEmpty())
                lines << m_pTable->horizontalHeaderItem(c)->text() + QStringLiteral(": ") + item->text();
        }
        details->setText(lines.join(QLatin1Char('\n')));
    });
    setWidget(body);
    // The table wraps its long texts, so the dock can stay narrow beside the form.
    setMinimumWidth(300);

    StandardReportSettings& settings = m_app.View().m_standardReport;
    settings.EnsureLimits();
    m_pRuleSet->addItem(tr("默认 (%1)").arg(RuleSetTitle(settings.limits, settings.limits.defaultRuleSet)),
                        QString());
    for (const standard::RuleSet& r : settings.limits.ruleSets)
        m_pRuleSet->addItem(RuleSetTitle(settings.limits, r.name), QString::fromStdString(r.name));

    connect(m_pSpeed, &QLineEdit::editingFinished, this, &StandardView::OnLiftValuesEdited);
    connect(m_pLoad, &QLineEdit::editingFinished, this, &StandardView::OnLiftValuesEdited);
    connect(m_pRuleSet, &QComboBox::activated, this, [this] { OnLiftValuesEdited(); });
    // The dock is hidden once more while the frame is being destroyed: by
    // then only the form's own pointer may be asked.
    QPointer<QWidget> graphForm(&m_frame.Form());
    connect(this, &QDockWidget::visibilityChanged, this, [this, graphForm](bool shown) {
        if (!graphForm) return;
        if (shown) {
            Refresh();
            QTimer::singleShot(0, this, &StandardView::FitBesideForm);
        }
        graphForm->update();
    });
    // At 1024x768 the form and the dock do not fit side by side: the form
    // scrolls so that the classic result panel stays beside the dock (the
    // parameter column, typed before the run, gives way).
    if (auto* scroll = qobject_cast<QScrollArea*>(m_frame.centralWidget())) {
        scroll->viewport()->installEventFilter(this);
        m_scroll = scroll;
        m_viewport = scroll->viewport();
    }
    QPointer<StandardView> self(this);
    m_frame.Form().SetOverlay([self](QPainter& painter) {
        if (self) self->DrawOverlay(painter);
    });
}

StandardView::~StandardView() = default;

bool StandardView::eventFilter(QObject* watched, QEvent* event) {
    // After the scroll area has set its bars for the new size, not before.
    if (m_viewport && watched == m_viewport && event->type() == QEvent::Resize && isVisible() &&
        !isFloating())
        QTimer::singleShot(0, this, &StandardView::KeepResultPanelInSight);
    return QDockWidget::eventFilter(watched, event);
}

void StandardView::KeepResultPanelInSight() {
    if (!m_scroll || !isVisible()) return;
    if (QWidget* panel = m_frame.Form().Control(ids::kGroupResults))
        m_scroll->ensureWidgetVisible(panel, 0, 0);
}

void StandardView::FitBesideForm() {
    // Wide enough for its table's texts to wrap in a few lines, narrow
    // enough to leave the result panel and some of the graph beside it.
    if (!isFloating())
        m_frame.resizeDocks({this}, {std::clamp(m_frame.width() - 600, 300, 460)}, Qt::Horizontal);
    KeepResultPanelInSight();
}

const standard::StandardResult* StandardView::Result() const {
    return m_state->evaluated ? &m_state->result : nullptr;
}

// The document's sidecar when it holds values, else the last values entered
// (the per-user default).
void StandardView::LoadLiftValues() {
    StandardReportSettings& settings = m_app.View().m_standardReport;
    const std::string path = m_app.Doc().GetPathName();
    const std::string sidecar = path.empty() ? std::string() : standard::SidecarPath(path);
    // Asked of the name's own bytes: the toolkit's decoding loses those of a
    // name that is not UTF-8.
    if (!sidecar.empty() && ::access(sidecar.c_str(), F_OK) == 0) {
        settings.lift = standard::ReadLiftParameters(sidecar);
        m_state->sidecarEntered = true;
    } else {
        // A document saved after values were entered for it gets its sidecar now.
        if (!sidecar.empty() && m_state->sidecarEntered && m_state->documentPath.empty()) {
            std::string error;
            standard::WriteLiftParameters(sidecar, settings.lift, error);
        } else {
            const std::string defaults = standard::UserDefaultsPath();
            settings.lift =
                defaults.empty() ? standard::LiftParameters{} : standard::ReadLiftParameters(defaults);
            settings.lift.purposes.clear();
            m_state->sidecarEntered = false;
        }
    }
    m_state->documentPath = path;
    m_pSpeed->setText(NumberText(settings.lift.ratedSpeed));
    m_pLoad->setText(NumberText(settings.lift.ratedLoad));
    const int at = m_pRuleSet->findData(QString::fromStdString(settings.lift.ruleSet));
    m_pRuleSet->setCurrentIndex(at < 0 ? 0 : at);
}

void StandardView::OnLiftValuesEdited() {
    StandardReportSettings& settings = m_app.View().m_standardReport;
    standard::LiftParameters lift;
    lift.ratedSpeed = PositiveNumber(m_pSpeed->text());
    lift.ratedLoad = PositiveNumber(m_pLoad->text());
    lift.ruleSet = m_pRuleSet->currentData().toString().toStdString();
    lift.purposes = settings.lift.purposes;
    if (lift.ratedSpeed == settings.lift.ratedSpeed && lift.ratedLoad == settings.lift.ratedLoad &&
        lift.ruleSet == settings.lift.ruleSet)
        return;
    settings.lift = lift;
    m_state->sidecarEntered = true;
    std::string error;
    const std::string path = m_app.Doc().GetPathName();
    if (!path.empty() && !standard::WriteLiftParameters(standard::SidecarPath(path), lift, error))
        m_pSummary->setText(tr("无法保存电梯参数: %1").arg(ShownMessage(U(error))));
    const std::string defaults = standard::UserDefaultsPath();
    std::string ignored;
    lift.purposes.clear();
    if (!defaults.empty()) standard::WriteLiftParameters(defaults, lift, ignored);
    Refresh(true);
}

void StandardView::Refresh(bool force) {
    CTarvoView& view = m_app.View();
    const CTarvoDoc& doc = m_app.Doc();
    if (doc.GetPathName() != m_state->documentPath || !m_state->evaluated) {
        LoadLiftValues();
        force = true;
    }
    const CTestData* record = ShownStoredRecord(view);
    const int number = view.m_nRecord;
    if (!force && m_state->evaluated && record == m_state->record && number == m_state->recordNumber &&
        doc.m_nRecordCount == m_state->recordCount)
        return;
    m_state->record = record;
    m_state->recordNumber = number;
    m_state->recordCount = doc.m_nRecordCount;
    m_state->evaluated = true;
    StandardReportSettings& settings = view.m_standardReport;
    QString source;
    if (record) {
        // An imported record is judged by its own instrument's rate.
        const std::optional<import::SourceNote> note =
            doc.GetPathName().empty()
                ? std::nullopt
                : import::ReadSourceNote(standard::SidecarPath(doc.GetPathName()), *record);
        m_state->result = standard::AnalyseStandard(*record, note ? note->rate : 0.0);
        if (note)
            source = tr("导入自 %1: 每秒 %2 个采样, 时间抖动 %3 ms")
                         .arg(U(note->source))
                         .arg(note->rate, 0, 'f', 1)
                         .arg(note->jitterMs, 0, 'f', 2);
    } else {
        m_state->result = standard::StandardResult{};
        m_state->result.reason = tr("没有显示已存的记录").toStdString();
    }
    const std::string purpose = record ? settings.lift.PurposeOf(number) : std::string();
    const std::string verdictNote = standard::VerdictNote(m_state->result, purpose);
    m_state->verdicts = standard::Judge(m_state->result, settings.limits, settings.lift, purpose);
    m_state->purpose->Show(m_state->result, purpose);
    m_state->purposeKey = purpose;

    const auto rows = StandardRows(m_state->result, m_state->verdicts);
    m_pTable->setRowCount(static_cast<int>(rows.size()));
    // Every cell carries its whole text as a tooltip: a narrow dock cuts it.
    auto cell = [this](int r, int c, const QString& text, const QString& tip = QString()) {
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(tip.isEmpty() ? text : text + QStringLiteral("\n") + tip);
        m_pTable->setItem(r, c, item);
        return item;
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const StandardRow& row = rows[static_cast<std::size_t>(r)];
        const QString reason = row.value->applicable ? QString() : Reason(row.value->reason);
        cell(r, 0, row.firstOfFigure ? U(StandardCaption(row)) : QString());
        cell(r, 1, row.firstOfFigure ? U(StandardValueText(*row.value, row.label.decimals)) : QString(),
             reason);
        cell(r, 2, row.firstOfFigure ? U(row.label.unit) : QString());
        if (row.verdict) {
            const standard::Verdict& v = *row.verdict;
            cell(r, 3, U(StandardLimitText(v.limit)));
            QString result = U(StandardResultText(v.result));
            if (v.result == standard::Result::NotApplicable)
                result += QStringLiteral(": ") + Reason(v.reason);
            if (!v.note.empty()) result += QStringLiteral(" (") + Reason(v.note) + QStringLiteral(")");
            // A fail must not read like a pass: a mark that prints in black
            // and white, besides the bold red.
            if (v.result == standard::Result::Fail) result = QStringLiteral("✗ ") + result;
            cell(r, 4, result);
            MarkFail(m_pTable->item(r, 4), v.result);
            cell(r, 5, SourceText(v));
        } else if (verdictNote.empty()) {
            cell(r, 3, QString());
            cell(r, 4, QStringLiteral("—"));
            cell(r, 5, tr("规则集中没有此项的限值"));
        } else {  // not judged until the purpose is known: no column of "no limit"
            for (int c = 3; c < 6; ++c) cell(r, c, QString());
        }
    }
    m_pTable->resizeColumnsToContents();
    // Long verdicts and sources wrap inside the dock rather than pushing
    // the columns out of sight.
    const int room = std::max(80, m_pTable->viewport()->width() / 3);
    for (int c : {4, 5})
        if (m_pTable->columnWidth(c) > room) m_pTable->setColumnWidth(c, room);
    // The source column starts in sight: the rule and limit columns give way
    // first (their texts wrap and stay whole in the tooltips).
    const int width = m_pTable->viewport()->width();
    for (int c : {3, 2, 0}) {
        int used = 0;
        for (int k = 0; k < 5; ++k) used += m_pTable->columnWidth(k);
        if (used < width - 40) break;
        m_pTable->setColumnWidth(c, std::max(40, m_pTable->columnWidth(c) - (used - (width - 40))));
    }
    m_pTable->resizeRowsToContents();

    QString summary = tr("记录 %1, %2").arg(number).arg(U(StandardKindText(m_state->result.kind)));
    if (!source.isEmpty()) summary += QStringLiteral("\n") + source;
    if (!m_state->result.reason.empty())
        summary += QStringLiteral("\n") + tr("无标准评定: %1").arg(Reason(m_state->result.reason));
    for (const standard::Verdict& v : m_state->verdicts)
        if (v.figure == "*") summary += QStringLiteral("\n") + tr("没有评定: %1").arg(Reason(v.reason));
    if (!verdictNote.empty()) summary += QStringLiteral("\n") + Reason(verdictNote);
    const bool brakeRules = m_state->result.kind == standard::Kind::Brake && !m_state->verdicts.empty();
    summary += QStringLiteral("\n") +
               tr("规则集: %1")
                   .arg(RuleSetTitle(settings.limits,
                                     brakeRules ? m_state->verdicts.front().rule
                                                : StandardRuleSetName(settings.limits, settings.lift)));
    summary += QStringLiteral("\n") + tr("方法: %1").arg(U(standard::MethodText()));
    if (!settings.limitsWarning.empty()) summary += QStringLiteral("\n") + Reason(settings.limitsWarning);
    m_pSummary->setText(summary);
    m_frame.Form().update();
}

void StandardView::DrawOverlay(QPainter& painter) {
    if (!isVisible()) return;
    // A record change repaints the graph: evaluate the new record after it.
    CTarvoView& view = m_app.View();
    if (ShownStoredRecord(view) != m_state->record || view.m_nRecord != m_state->recordNumber ||
        m_app.Doc().GetPathName() != m_state->documentPath)
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::QueuedConnection);
    if (!m_state->evaluated) return;
    painter.save();
    QtPainterContext dc(painter);
    DrawStandardMarkers(dc, view, m_state->result);
    if (m_state->purposeKey == "buffer") DrawStandardTimeAbove(dc, view, m_state->result);
    DrawStandardCurves(dc, view, m_state->result, m_state->curves);
    painter.restore();
}

QAction* AddStandardView(CTarvoApp& app, CMainFrame& frame) {
    auto* dock = new StandardView(app, frame);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();

    QAction* toggle = nullptr;
    if (QMenu* view = FindMenu(frame, kMenuView)) {
        toggle = dock->toggleViewAction();
        toggle->setText(QObject::tr("标准评定(&D)"));
        toggle->setObjectName(QStringLiteral("standardView"));
        toggle->setStatusTip(QObject::tr("显示所示记录的标准评定: 数值、限值和评定"));
        view->addAction(toggle);
        frame.AddAppendedAction(toggle);
    }
    if (QMenu* choices = FindMenu(frame, kMenuPrintChoice)) {
        QAction* choice = choices->addAction(QObject::tr("打印标准报告(Print&Standard)"));
        choice->setObjectName(QStringLiteral("printStandard"));
        choice->setStatusTip(QObject::tr("打印所示记录的标准评定报告"));
        frame.AddAppendedAction(choice);
        QObject::connect(choice, &QAction::triggered, &frame, [&app, &frame] {
            SelectStandardReport(app.View());
            app.View().OnUpdatePrintSelection();
            frame.UpdateCommandUI();
        });
        // Checked while it is the choice; unchecked items show no empty box.
        QObject::connect(choices, &QMenu::aboutToShow, choice, [choice, &app] {
            const bool on = IsStandardReportSelected(app.View());
            choice->setCheckable(on);
            choice->setChecked(on);
        });
    }
    return toggle;
}

}  // namespace tarvo::app
