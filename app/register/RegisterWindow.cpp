/*
 * Shows the register in one window: the lifts, and for the chosen lift its values, its inspections
 * with their runs and plan, and the trend of a figure. SelectLift() sets m_code, then refills the
 * form, the inspections, the runs and the trend in that order. Register work opens its own handle
 * through OpenRegister(), while m_inspectionList keeps the inspections last read, row for row as
 * in the table. Table refills emit no signals, so the code that refills must call the next step
 * itself. AddRegisterMenuItem() makes the session first and the window when its action is
 * triggered.
 */
#include "app/register/RegisterWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "analysis/standard/Limits.h"
#include "app/CommandTable.h"
#include "app/MainFrm.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "app/compare/CompareWindow.h"
#include "app/register/InspectionReportPrint.h"
#include "app/register/InspectionSession.h"
#include "app/register/RegisterSettings.h"
#include "app/register/RegisterStore.h"
#include "app/register/TrendChart.h"
#include "platform/ControlIds.h"
#include "register/Import.h"
#include "register/TestPlan.h"
#include "view/TarvoView.h"

namespace tarvo::app {
namespace {

// The values index m_fields, and the label, name and value arrays follow the same order, so a new
// field must be added at the same place in each. Site to Model must stay adjacent, because
// SaveLift() walks them as one range.
enum Field {
    Code,
    Site,
    Address,
    Building,
    Owner,
    Maker,
    Model,
    Speed,
    Load,
    Floors,
    Year,
    RuleSet,
    FieldCount
};

// The inspections table's columns the inspector may edit.
constexpr int kInspectorColumn = 2;
// These two numbers must follow the header list given to MakeTable() in BuildUi() and the cell
// order in ShowInspections().
constexpr int kNotesColumn = 5;

// Makes a read-only table with whole-row, single selection; BuildUi() loosens both for the
// inspections.
QTableWidget* MakeTable(const QString& name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Refills a table a row a line and chooses the row asked for (-1: none).
// Its signals stay quiet meanwhile: a refill is not the user choosing a row.
void FillTable(QTableWidget* t, const std::vector<QStringList>& rows, int choose = -1) {
    const QSignalBlocker block(t);
    // Going through 0 rows drops the old items, the selection and the current row, so nothing of
    // the former content stays chosen.
    t->setRowCount(0);
    t->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QStringList& cells = rows[static_cast<std::size_t>(row)];
        for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    if (choose >= 0) t->selectRow(choose);
    t->resizeColumnsToContents();
}

QString Number(const std::optional<double>& v) {
    // Ten significant digits, always with a decimal point, which is the form SaveLift() reads
    // back: 1.75 shows as 1.75 and 630 as 630. A missing value gives an empty field.
    return v ? QString::number(*v, 'g', 10) : QString();
}
QString Number(const std::optional<long long>& v) {
    return v ? QString::number(*v) : QString();
}

// The limits the lift's rule set puts on the figure (for runs of that
// purpose) at its rated speed: none, one, or a lower and an upper one.
std::vector<double> FigureLimits(const standard::Limits& limits, const reg::Lift& lift,
                                 const std::string& purpose, const std::string& figure) {
    const standard::RuleSet* set = nullptr;
    // For a test purpose the set must carry that purpose: the first such set is taken, and one
    // that also bears the lift's rule set name replaces it. A lift whose named set is for rides
    // therefore still gets limits for its brake tests.
    if (!purpose.empty() && standard::IsTestPurpose(purpose)) {
        for (const standard::RuleSet& s : limits.ruleSets)
            if (s.purpose == purpose && (!set || s.name == lift.ruleSet)) set = &s;
    } else {
        // For rides, or with no purpose chosen, the set is looked up by name alone, and the
        // default set stands in when the lift names none.
        set = limits.Find(lift.ruleSet.empty() ? limits.defaultRuleSet : lift.ruleSet);
    }
    std::vector<double> out;
    if (!set) return out;
    const std::optional<double> v = lift.ratedSpeed;
    for (const standard::Rule& r : set->rules) {
        if (r.figure != figure) continue;
        // The speed range leaves out its lower end and includes its upper end: a rule above 1.0
        // and up to 2.5 skips a lift of 1.0 m/s and fits one of 2.5 m/s. With the rated speed
        // unknown, a rule that has either bound is skipped.
        if ((r.ratedSpeedAbove && (!v || *v <= *r.ratedSpeedAbove)) ||
            (r.ratedSpeedUpTo && (!v || *v > *r.ratedSpeedUpTo)))
            continue;
        for (const std::optional<double>& l : {r.min, r.max})
            if (l) out.push_back(*l);
        // Ratios are shares of the rated speed, so they give a limit only when the speed is known:
        // a maxRatio of 1.2 at 2.0 m/s adds 2.4.
        if (v)
            for (const std::optional<double>& ratio : {r.minRatio, r.maxRatio})
                if (ratio) out.push_back(*ratio * *v);
        // The first rule that fits the figure and the speed decides; later ones are not added, so
        // the order of the rules in the set matters.
        break;
    }
    return out;
}

}  // namespace

RegisterWindow::RegisterWindow(CTarvoApp& app, InspectionSession& session, QWidget* parent)
    : QWidget(parent), m_app(app), m_session(session) {
    setObjectName(QStringLiteral("registerWindow"));
    setWindowTitle(tr("检验档案"));
    resize(1180, 760);
    BuildUi();
    // Connected after BuildUi(), because the handler writes to m_active, which is created there.
    connect(&m_session, &InspectionSession::changed, this,
            [this] { m_active->setText(m_session.Active() ? m_session.Caption() : tr("没有进行中的检验")); });
    // Reload() refills the lifts without signals, so SelectLift() does not follow from it and the
    // inspections must be refreshed by hand.
    connect(&m_session, &InspectionSession::runsRegistered, this, [this](long long, const QString& message) {
        Say(message);
        Reload();  // the lift's last result may have changed
        ShowInspections();
    });
    // Sent by hand once so that the line at the top has its text from the start; other receivers
    // of this signal hear it too.
    emit m_session.changed();
    Reload();
}

void RegisterWindow::BuildUi() {
    auto* top = new QVBoxLayout(this);
    m_active = new QLabel;
    m_active->setObjectName(QStringLiteral("activeInspectionLine"));
    QFont bold = m_active->font();
    bold.setBold(true);
    m_active->setFont(bold);
    top->addWidget(m_active);
    auto* split = new QSplitter;
    top->addWidget(split, 1);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("registerStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_status);

    // The lifts.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("liftSearch"));
    m_search->setPlaceholderText(tr("搜索: 注册代码、地点、使用单位、制造单位..."));
    m_search->setClearButtonEnabled(true);
    leftLayout->addWidget(m_search);
    m_lifts = MakeTable(QStringLiteral("lifts"),
                        {tr("注册代码"), tr("地点"), tr("额定速度"), tr("上次检验"), tr("上次结论")});
    leftLayout->addWidget(m_lifts, 1);
    auto* leftButtons = new QHBoxLayout;
    auto* newLift = new QPushButton(tr("新建电梯"));
    newLift->setObjectName(QStringLiteral("newLift"));
    auto* settings = new QPushButton(tr("检验档案设置..."));
    settings->setObjectName(QStringLiteral("registerSettings"));
    leftButtons->addWidget(newLift);
    leftButtons->addWidget(settings);
    leftLayout->addLayout(leftButtons);
    split->addWidget(left);
    // Each change of the search text reads the lifts again; m_code stays, so the chosen lift
    // remains shown at the right even when the search hides its row.
    connect(m_search, &QLineEdit::textChanged, this, [this] { Reload(); });
    // Runs for the user's choice of a row; FillTable() and SelectLift() block the table's signals
    // when they select one.
    connect(m_lifts, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_lifts->currentRow();
        if (row >= 0 && m_lifts->item(row, 0)) SelectLift(m_lifts->item(row, 0)->text());
    });
    connect(newLift, &QPushButton::clicked, this, &RegisterWindow::NewLift);
    connect(settings, &QPushButton::clicked, this, &RegisterWindow::OpenSettings);

    // The order in which the tabs are added matters: NewLift() goes to index 0 for the lift and
    // StartInspection() to index 1 for the inspections.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("liftPage"));
    split->addWidget(m_tabs);
    // Extra width goes to the lift's page, since the list of lifts keeps the default factor of 0.
    split->setStretchFactor(1, 2);
    split->setSizes({420, 760});

    // The lift's values.
    auto* liftTab = new QWidget;
    auto* form = new QFormLayout(liftTab);
    // One label and one object name for each Field, in its order; FieldCount sizes both arrays.
    const char* labels[FieldCount] = {
        QT_TR_NOOP("注册代码:"), QT_TR_NOOP("地点:"),           QT_TR_NOOP("地址:"),
        QT_TR_NOOP("楼宇:"),     QT_TR_NOOP("使用单位:"),       QT_TR_NOOP("制造单位:"),
        QT_TR_NOOP("型号:"),     QT_TR_NOOP("额定速度 (m/s):"), QT_TR_NOOP("额定载重 (kg):"),
        QT_TR_NOOP("层站数:"),   QT_TR_NOOP("投入使用年份:"),   QT_TR_NOOP("规则集:")};
    const char* names[FieldCount] = {"code",  "site",       "address",   "building", "owner", "maker",
                                     "model", "ratedSpeed", "ratedLoad", "floors",   "year",  "ruleSet"};
    for (int i = 0; i < FieldCount; ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(names[i]));
        m_fields.push_back(edit);
        form->addRow(tr(labels[i]), edit);
        // The type is a list and not a text field, so it is placed after the model row but kept
        // out of m_fields, whose positions must go on matching Field.
        if (i == Model) {
            m_type = new QComboBox;
            m_type->setObjectName(QStringLiteral("liftType"));
            m_type->addItem(tr("(未填)"), QString());
            m_type->addItem(tr("曳引"), QStringLiteral("traction"));
            m_type->addItem(tr("液压"), QStringLiteral("hydraulic"));
            m_type->addItem(tr("其他"), QStringLiteral("other"));
            form->addRow(tr("类型:"), m_type);
        }
    }
    auto* saveLift = new QPushButton(tr("保存电梯"));
    saveLift->setObjectName(QStringLiteral("saveLift"));
    form->addRow(QString(), saveLift);
    connect(saveLift, &QPushButton::clicked, this, &RegisterWindow::SaveLift);
    m_tabs->addTab(liftTab, tr("电梯"));

    // Its inspections and their runs.
    auto* inspTab = new QWidget;
    auto* inspLayout = new QVBoxLayout(inspTab);
    auto* start = new QHBoxLayout;
    m_date = new QLineEdit(QDate::currentDate().toString(Qt::ISODate));
    m_date->setObjectName(QStringLiteral("inspectionDate"));
    m_date->setMaximumWidth(110);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("inspectionKind"));
    // The shown name is for the user; the key travels as item data and is what StartInspection()
    // sends to the register.
    for (const std::string& k : reg::InspectionKinds()) m_kind->addItem(KindName(k), U(k));
    m_kind->setCurrentIndex(1);  // periodic
    m_inspector = new QLineEdit;
    m_inspector->setObjectName(QStringLiteral("inspector"));
    m_inspector->setPlaceholderText(tr("检验员"));
    auto* newInspection = new QPushButton(tr("新建检验"));
    newInspection->setObjectName(QStringLiteral("newInspection"));
    start->addWidget(new QLabel(tr("日期:")));
    start->addWidget(m_date);
    start->addWidget(m_kind);
    start->addWidget(m_inspector, 1);
    start->addWidget(newInspection);
    inspLayout->addLayout(start);
    connect(newInspection, &QPushButton::clicked, this, [this] { StartInspection(); });

    m_inspections = MakeTable(QStringLiteral("inspections"),
                              {tr("日期"), tr("种类"), tr("检验员"), tr("运行"), tr("结论"), tr("备注")});
    // Several rows may be selected so that two inspections can be compared; the actions on a
    // single inspection use the current row.
    m_inspections->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The inspector and the notes are edited in place (double-click or F2);
    // the other columns are the register's own.
    m_inspections->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (const int column : {kInspectorColumn, kNotesColumn})
        m_inspections->horizontalHeaderItem(column)->setToolTip(tr("双击修改"));
    // This signal also comes when an item's flags are changed, as ShowInspections() does, so
    // SaveInspectionNotes() first checks whether the texts differ.
    connect(m_inspections, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { SaveInspectionNotes(item->row()); });
    inspLayout->addWidget(m_inspections, 2);
    auto* inspButtons = new QHBoxLayout;
    auto* activate = new QPushButton(tr("设为当前检验"));
    activate->setObjectName(QStringLiteral("activateInspection"));
    auto* endActive = new QPushButton(tr("结束当前检验"));
    endActive->setObjectName(QStringLiteral("endInspection"));
    auto* compare = new QPushButton(tr("比较两次检验..."));
    compare->setObjectName(QStringLiteral("compareInspections"));
    compare->setToolTip(tr("选中两次检验, 把它们的运行叠在一起比较"));
    auto* print = new QPushButton(tr("打印检验报告"));
    print->setObjectName(QStringLiteral("printInspection"));
    auto* preview = new QPushButton(tr("预览检验报告"));
    preview->setObjectName(QStringLiteral("previewInspection"));
    for (QPushButton* b : {activate, endActive, compare, print, preview}) inspButtons->addWidget(b);
    inspButtons->addStretch(1);
    inspLayout->addLayout(inspButtons);
    connect(activate, &QPushButton::clicked, this, &RegisterWindow::ActivateChosen);
    connect(endActive, &QPushButton::clicked, this, [this] { m_session.End(); });
    connect(compare, &QPushButton::clicked, this, &RegisterWindow::CompareInspections);
    // The two buttons differ only in the flag sent with the signal. It is captured as isPreview =
    // isPreview because a structured binding cannot be captured by its plain name in C++17.
    for (auto [button, isPreview] : {std::pair{print, false}, std::pair{preview, true}})
        connect(button, &QPushButton::clicked, this, [this, isPreview = isPreview] {
            if (const long long id = ChosenInspection())
                emit printInspectionRequested(id, isPreview);
            else
                Say(tr("请先选择一次检验"), true);
        });
    // ShowRuns() follows the current row, so with two inspections selected the runs are those of
    // the row chosen last.
    connect(m_inspections, &QTableWidget::itemSelectionChanged, this, &RegisterWindow::ShowRuns);

    auto* lower = new QHBoxLayout;
    auto* runsBox = new QVBoxLayout;
    m_runs =
        MakeTable(QStringLiteral("runs"), {tr("文件"), tr("记录"), tr("试验目的"), tr("日期"), tr("结论")});
    runsBox->addWidget(m_runs, 1);
    auto* runButtons = new QHBoxLayout;
    m_moveTarget = new QComboBox;
    m_moveTarget->setObjectName(QStringLiteral("moveTarget"));
    auto* move = new QPushButton(tr("移到该检验"));
    move->setObjectName(QStringLiteral("moveRun"));
    auto* remove = new QPushButton(tr("从检验中移除"));
    remove->setObjectName(QStringLiteral("removeRun"));
    remove->setToolTip(tr("只从检验档案中移除; .lif 文件中的记录保留"));
    runButtons->addWidget(m_moveTarget, 1);
    runButtons->addWidget(move);
    runButtons->addWidget(remove);
    runsBox->addLayout(runButtons);
    lower->addLayout(runsBox, 3);
    connect(move, &QPushButton::clicked, this, &RegisterWindow::MoveRun);
    connect(remove, &QPushButton::clicked, this, &RegisterWindow::RemoveRun);
    // The file and the record come from the stored summary, because the first cell shows just the
    // file name without its folder.
    connect(m_runs, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (const reg::RunSummary* r = ChosenRun(); r && row >= 0) OpenRun(U(r->file), r->record);
    });

    auto* planBox = new QVBoxLayout;
    planBox->addWidget(new QLabel(tr("下次记录的试验目的:")));
    m_purpose = new QComboBox;
    m_purpose->setObjectName(QStringLiteral("nextPurpose"));
    // Filled before the signal is connected, so filling it does not set the session's purpose. The
    // first entry, ride_up, is also the purpose a new session starts with.
    for (const std::string& p : RunPurposes()) m_purpose->addItem(PurposeName(p), U(p));
    planBox->addWidget(m_purpose);
    connect(m_purpose, &QComboBox::currentIndexChanged, this,
            [this] { m_session.SetNextPurpose(S(m_purpose->currentData().toString())); });
    planBox->addWidget(new QLabel(tr("试验计划:")));
    m_plan = new QListWidget;
    m_plan->setObjectName(QStringLiteral("plan"));
    planBox->addWidget(m_plan, 1);
    lower->addLayout(planBox, 2);
    inspLayout->addLayout(lower, 3);
    m_tabs->addTab(inspTab, tr("检验"));

    // The trend of one figure over the years.
    auto* trendTab = new QWidget;
    auto* trendLayout = new QVBoxLayout(trendTab);
    auto* trendBar = new QHBoxLayout;
    m_figure = new QComboBox;
    m_figure->setObjectName(QStringLiteral("trendFigure"));
    // Editable, so that a figure stays selected by its name even when the lift shown has no run
    // with it.
    m_figure->setEditable(true);
    m_trendPurpose = new QComboBox;
    m_trendPurpose->setObjectName(QStringLiteral("trendPurpose"));
    m_trendPurpose->addItem(tr("所有试验目的"), QString());
    for (const std::string& p : RunPurposes()) m_trendPurpose->addItem(PurposeName(p), U(p));
    trendBar->addWidget(new QLabel(tr("参数:")));
    trendBar->addWidget(m_figure, 1);
    trendBar->addWidget(m_trendPurpose);
    trendLayout->addLayout(trendBar);
    m_trend = new TrendChart;
    trendLayout->addWidget(m_trend, 1);
    auto* hint = new QLabel(tr("点击一个点, 在主窗口中打开该次运行"));
    trendLayout->addWidget(hint);
    m_tabs->addTab(trendTab, tr("趋势"));
    // SelectLift() blocks this signal while it refills the list, otherwise the trend would be
    // drawn again for each passing text.
    connect(m_figure, &QComboBox::currentTextChanged, this, [this](const QString& f) { ShowTrend(f); });
    connect(m_trendPurpose, &QComboBox::currentIndexChanged, this,
            [this] { ShowTrend(m_figure->currentText()); });
    connect(m_trend, &TrendChart::runClicked, this, &RegisterWindow::OpenRun);
}

// Returns null after showing the reason, so callers need only leave; the handle closes when the
// caller's pointer goes out of scope.
std::unique_ptr<reg::Register> RegisterWindow::OpenRegisterOrSay() {
    QString error;
    auto reg = OpenRegister(&error);
    if (!reg) Say(error, true);
    return reg;
}

// One line serves for notices and errors, and a later call replaces the text; only errors are red.
void RegisterWindow::Say(const QString& text, bool error) {
    m_status->setText(text);
    m_status->setStyleSheet(error ? QStringLiteral("color: #b00000") : QString());
}

QString RegisterWindow::Status() const {
    return m_status->text();
}

void RegisterWindow::Reload() {
    // Emptied first, so that when the register cannot be opened or read, no lifts of an earlier
    // read stay on show.
    FillTable(m_lifts, {});
    auto reg = OpenRegisterOrSay();
    if (!reg) return;
    std::string why;
    const auto lifts = reg->Lifts(S(m_search->text().trimmed()), why);
    if (!lifts) {
        Say(U(why), true);
        return;
    }
    // A register that can only be read is still listed; the reason is shown and the reading goes
    // on.
    if (!reg->ReadOnlyReason().empty()) Say(U(reg->ReadOnlyReason()), true);
    std::vector<QStringList> rows;
    int chosen = -1;
    for (const reg::Lift& l : *lifts) {
        QString last, result;
        // The last entry of the list is taken as the latest inspection. A lift whose inspections
        // cannot be read, or that has none, keeps its row with both cells blank.
        if (const auto ins = reg->Inspections(l.code, why); ins && !ins->empty()) {
            last = U(ins->back().date);
            result = ResultName(ins->back().result);
        }
        // The size before the push is the index this lift's row will get. If the search leaves the
        // chosen lift out, chosen stays -1 and no row is selected.
        if (l.code == m_code) chosen = static_cast<int>(rows.size());
        rows.push_back({U(l.code), U(l.site), Number(l.ratedSpeed), last, result});
    }
    FillTable(m_lifts, rows, chosen);
}

// Makes the lift of that code the current one. The lift is read before m_code changes, so when it
// cannot be found the window stays on the former lift.
bool RegisterWindow::SelectLift(const QString& code) {
    auto reg = OpenRegisterOrSay();
    if (!reg) return false;
    std::string why;
    const auto lift = reg->FindLift(S(code), why);
    if (!lift) {
        Say(U(why), true);
        return false;
    }
    m_code = lift->code;
    // Set before ShowLift(), which derives from it whether the code can be typed.
    m_newLift = false;
    ShowLift(lift);
    // Called from code, the table may still stand on another row. Its signals are blocked while
    // the row is selected, or this method would be entered again for the same lift.
    for (int row = 0; row < m_lifts->rowCount(); ++row)
        if (m_lifts->item(row, 0)->text() == code && m_lifts->currentRow() != row) {
            const QSignalBlocker block(m_lifts);
            m_lifts->selectRow(row);
        }
    ShowInspections();
    // The figures the lift's runs have, for the trend.
    const QString figure =
        m_figure->currentText().isEmpty() ? QStringLiteral("v95") : m_figure->currentText();
    {
        // Blocked because clearing and refilling would each report a new text; ShowTrend() is
        // called once below instead.
        const QSignalBlocker block(m_figure);
        m_figure->clear();
        // A set gives each figure name once and in alphabetical order, however many runs carry it.
        std::set<std::string> names;
        if (const auto runs = reg->Runs(m_code, why))
            for (const reg::RunRow& r : *runs)
                for (const reg::RunFigure& f : r.figures) names.insert(f.name);
        for (const std::string& n : names) m_figure->addItem(U(n));
        // The former figure is put back even when the new lift's runs lack it, so the user can
        // follow one figure from lift to lift; v95 is the start when the field is empty.
        m_figure->setCurrentText(figure);
    }
    ShowTrend(figure);
    return true;
}

void RegisterWindow::ShowLift(const std::optional<reg::Lift>& lift) {
    // Without a lift a default one is used, so the same path empties the fields for a new lift.
    const reg::Lift l = lift.value_or(reg::Lift{});
    const QString values[FieldCount] = {U(l.code),
                                        U(l.site),
                                        U(l.address),
                                        U(l.building),
                                        U(l.owner),
                                        U(l.maker),
                                        U(l.model),
                                        Number(l.ratedSpeed),
                                        Number(l.ratedLoad),
                                        Number(l.floors),
                                        Number(l.yearCommissioned),
                                        U(l.ruleSet)};
    for (int i = 0; i < FieldCount; ++i) m_fields[static_cast<std::size_t>(i)]->setText(values[i]);
    // The code is the lift's identity: typed once, when the lift is new.
    m_fields[Code]->setReadOnly(!m_newLift);
    const int type = m_type->findData(U(l.type));
    // A type that is not in the list falls back to the first entry, the one for not filled in.
    // Saving then writes that entry's value in place of the unknown one.
    m_type->setCurrentIndex(type < 0 ? 0 : type);
}

void RegisterWindow::NewLift() {
    // With no code set, ShowInspections(), ShowTrend() and StartInspection() have no lift to work
    // on until the new one is saved.
    m_code.clear();
    m_newLift = true;
    ShowLift(std::nullopt);
    // The list is emptied before the rows go, because removing a selected row can call ShowRuns(),
    // which must then find nothing to show.
    m_inspectionList.clear();
    m_inspections->setRowCount(0);
    m_runs->setRowCount(0);
    m_plan->clear();
    m_tabs->setCurrentIndex(0);
    m_fields[Code]->setFocus();
    Say(tr("输入新电梯的注册代码和参数, 然后按 \"保存电梯\""));
}

void RegisterWindow::SaveLift() {
    reg::Lift l;
    l.code = S(m_fields[Code]->text().trimmed());
    if (l.code.empty()) {
        Say(tr("注册代码不能为空"), true);
        return;
    }
    // The pointers stand in the order of Field from Site to Model, so field i belongs to entry i -
    // Site: Maker goes to the fifth, l.maker.
    std::string* texts[] = {&l.site, &l.address, &l.building, &l.owner, &l.maker, &l.model};
    for (int i = Site; i <= Model; ++i)
        *texts[i - Site] = S(m_fields[static_cast<std::size_t>(i)]->text().trimmed());
    l.ruleSet = S(m_fields[RuleSet]->text().trimmed());
    l.type = S(m_type->currentData().toString());
    // Numbers with a point, whatever the locale; a wrong one keeps the
    // lift as it was.
    auto number = [this](int field, bool whole, auto& out) -> bool {
        const QString t = m_fields[static_cast<std::size_t>(field)]->text().trimmed();
        // An empty field is allowed and leaves the value unset, since l starts without numbers.
        if (t.isEmpty()) return true;
        bool ok = false;
        const double v = t.toDouble(&ok);
        // Written as !(v > 0) so that a NaN is refused along with zero and negative numbers. A
        // whole number must survive the way through long long: 12 does, 12.5 becomes 12 and is
        // refused.
        if (!ok || !(v > 0) || (whole && v != static_cast<double>(static_cast<long long>(v)))) {
            Say(tr("\"%1\" 不是有效的数值: 电梯未保存").arg(t), true);
            m_fields[static_cast<std::size_t>(field)]->setFocus();
            return false;
        }
        using T = typename std::decay_t<decltype(out)>::value_type;
        // out is an optional of double or of long long; its value_type picks the conversion.
        out = static_cast<T>(v);
        return true;
    };
    // The chain stops at the first wrong field, so the message and the focus belong to that field.
    // The register is opened only after the four have passed.
    if (!number(Speed, false, l.ratedSpeed) || !number(Load, false, l.ratedLoad) ||
        !number(Floors, true, l.floors) || !number(Year, true, l.yearCommissioned))
        return;
    auto reg = OpenRegisterOrSay();
    if (!reg) return;
    std::string why;
    // AddLift() for a code typed new, UpdateLift() for a lift already chosen, whose code field is
    // read-only.
    const bool ok = m_newLift ? reg->AddLift(l, why) : reg->UpdateLift(l, why);
    if (!ok) {
        Say(U(why), true);
        return;
    }
    // The message depends on m_newLift, so it must be built before the flag is cleared below.
    Say(m_newLift ? tr("电梯 %1 已加入检验档案").arg(U(l.code)) : tr("电梯 %1 已保存").arg(U(l.code)));
    m_code = l.code;
    m_newLift = false;
    // The handle used for writing is closed before Reload() and SelectLift() open their own.
    reg.reset();
    // The list is read again first, so that SelectLift() finds the row of a lift just added;
    // m_code is already set, so Reload() marks it too.
    Reload();
    SelectLift(U(l.code));
}

void RegisterWindow::ShowInspections() {
    // Read before the list and the table are emptied; afterwards there is no current row to ask
    // for.
    const long long chosen = ChosenInspection();
    m_inspectionList.clear();
    m_inspections->setRowCount(0);
    m_moveTarget->clear();
    if (m_code.empty()) return;
    auto reg = OpenRegisterOrSay();
    if (!reg) return;
    std::string why;
    auto list = reg->Inspections(m_code, why);
    if (!list) {
        Say(U(why), true);
        return;
    }
    m_inspectionList = std::move(*list);
    std::vector<QStringList> rows;
    int select = -1;
    for (const reg::Inspection& i : m_inspectionList) {
        QString date = U(i.date);
        // The mark is part of the shown date only; the plain date stays in m_inspectionList.
        if (m_session.Active() && m_session.Id() == i.id) date += tr(" (当前)");
        // The inspection chosen before is kept. If none was chosen, the active one is taken.
        if (i.id == chosen || (chosen == 0 && m_session.Active() && i.id == m_session.Id()))
            select = static_cast<int>(rows.size());
        rows.push_back({date, KindName(i.kind), U(i.inspector), QString::number(i.runs.size()),
                        ResultName(i.result), U(i.notes)});
        // The id travels as item data, and MoveRun() reads it from there as the target.
        m_moveTarget->addItem(tr("移到: %1 %2").arg(U(i.date), KindName(i.kind)), i.id);
    }
    // When neither is in the list, as after a change of lift, the last row is taken: with three
    // inspections, row 2.
    if (select < 0 && !rows.empty()) select = static_cast<int>(rows.size()) - 1;
    FillTable(m_inspections, rows, select);
    // Removing the editable flag emits itemChanged, for SaveInspectionNotes() to receive. The rows
    // then match m_inspectionList already, so unchanged texts cause no write.
    for (int row = 0; row < m_inspections->rowCount(); ++row)
        for (int column = 0; column < m_inspections->columnCount(); ++column)
            if (column != kInspectorColumn && column != kNotesColumn)
                if (QTableWidgetItem* item = m_inspections->item(row, column))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // FillTable() keeps the selection signal back, so the runs and the plan are refreshed here.
    ShowRuns();
}

// Stores the inspector and the notes of a row after an edit. The cells are compared with
// m_inspectionList, which holds what was last read or saved.
void RegisterWindow::SaveInspectionNotes(int row) {
    if (row < 0 || row >= static_cast<int>(m_inspectionList.size())) return;
    reg::Inspection& inspection = m_inspectionList[static_cast<std::size_t>(row)];
    const auto text = [&](int column) {
        const QTableWidgetItem* item = m_inspections->item(row, column);
        return item ? S(item->text().trimmed()) : std::string();
    };
    const std::string inspector = text(kInspectorColumn), notes = text(kNotesColumn);
    if (inspector == inspection.inspector && notes == inspection.notes) return;
    std::string why;
    auto reg = OpenRegisterOrSay();
    if (reg && reg->UpdateInspectionNotes(inspection.id, inspector, notes, why)) {
        // The copy in memory follows the register, so the next change is compared with what is now
        // stored.
        inspection.inspector = inspector;
        inspection.notes = notes;
        Say(tr("已保存 %1 的检验员和备注").arg(U(inspection.date)));
        return;
    }
    // Without a handle, OpenRegisterOrSay() has already shown the reason.
    if (reg) Say(U(why), true);
    // What the register holds is shown again.
    const QSignalBlocker block(m_inspections);
    m_inspections->item(row, kInspectorColumn)->setText(U(inspection.inspector));
    m_inspections->item(row, kNotesColumn)->setText(U(inspection.notes));
}

// Gives the id of the current row, or 0 when there is none; callers treat 0 as nothing chosen, as
// the session does with its own id.
long long RegisterWindow::ChosenInspection() const {
    const int row = m_inspections->currentRow();
    if (row < 0 || row >= static_cast<int>(m_inspectionList.size())) return 0;
    return m_inspectionList[static_cast<std::size_t>(row)].id;
}

// The pointer leads into m_inspectionList, so it is good only until ShowInspections() or NewLift()
// replaces the list. Null when no run is chosen.
const reg::RunSummary* RegisterWindow::ChosenRun() const {
    const int i = m_inspections->currentRow();
    const int r = m_runs->currentRow();
    if (i < 0 || i >= static_cast<int>(m_inspectionList.size()) || r < 0) return nullptr;
    const auto& runs = m_inspectionList[static_cast<std::size_t>(i)].runs;
    return r < static_cast<int>(runs.size()) ? &runs[static_cast<std::size_t>(r)] : nullptr;
}

void RegisterWindow::ShowRuns() {
    // Emptied before the checks, so that without a current inspection both lists end up blank.
    m_runs->setRowCount(0);
    m_plan->clear();
    const int row = m_inspections->currentRow();
    if (row < 0 || row >= static_cast<int>(m_inspectionList.size())) return;
    const reg::Inspection& i = m_inspectionList[static_cast<std::size_t>(row)];
    std::vector<QStringList> rows;
    for (const reg::RunSummary& s : i.runs)
        rows.push_back({QFileInfo(U(s.file)).fileName(), QString::number(s.record),
                        PurposeName(s.purpose.value_or("")), U(s.recorded.empty() ? i.date : s.recorded),
                        ResultName(s.result)});
    // No row is chosen after the refill, so moving or removing a run needs a fresh choice by the
    // user.
    FillTable(m_runs, rows);
    // The cell shows the file name alone; the full path is in the tooltip, which tells files of
    // the same name in different folders apart.
    for (int r = 0; r < static_cast<int>(i.runs.size()); ++r)
        m_runs->item(r, 0)->setToolTip(U(i.runs[static_cast<std::size_t>(r)].file));
    // The plan is taken from the settings at each display and set against this inspection's runs,
    // so a plan changed in the settings shows at the next refresh.
    for (const reg::PlanLine& line : reg::PlanProgress(InspectionPlan(i.kind), i)) {
        auto* item = new QListWidgetItem(
            tr("%1: %2").arg(PurposeName(line.item), PlanStatusText(static_cast<int>(line.status))));
        // The item's key and the status name are kept as data, apart from the shown text, which
        // depends on the language and carries a mark.
        item->setData(Qt::UserRole, U(line.item));
        item->setData(Qt::UserRole + 1, U(reg::PlanStatusName(line.status)));
        // A mark besides the colour, for a grey print or a colour-blind eye.
        if (line.status == reg::PlanStatus::Failed) {
            item->setForeground(QColor(180, 0, 0));
            item->setText(QStringLiteral("✗ ") + item->text());
        } else if (line.status == reg::PlanStatus::Done) {
            item->setForeground(QColor(0, 120, 50));
            item->setText(QStringLiteral("✓ ") + item->text());
        } else {
            item->setText(QStringLiteral("○ ") + item->text());
        }
        m_plan->addItem(item);
    }
}

// Creates an inspection of the chosen lift from the entered date, kind and inspector, makes it the
// active one and shows it. False with the reason in the status line when a step fails.
bool RegisterWindow::StartInspection() {
    if (m_code.empty()) {
        Say(tr("请先选择或新建一台电梯"), true);
        return false;
    }
    auto reg = OpenRegisterOrSay();
    if (!reg) return false;
    std::string why;
    const auto id =
        reg->StartInspection(m_code, S(m_date->text().trimmed()), S(m_kind->currentData().toString()),
                             S(m_inspector->text().trimmed()), std::string(), why);
    if (!id) {
        Say(U(why), true);
        return false;
    }
    // The inspection is in the register from here on, even if Activate() below fails. The handle
    // is closed before the session takes over.
    reg.reset();
    QString error;
    if (!m_session.Activate(*id, &error)) {
        Say(error, true);
        return false;
    }
    // The session takes the purpose the list shows now, so the first run is registered with it
    // although the user has not touched the list.
    m_session.SetNextPurpose(S(m_purpose->currentData().toString()));
    ShowInspections();
    // ShowInspections() keeps an earlier choice if there was one, so the new inspection is
    // selected explicitly. This selection is not blocked and brings up its runs and plan.
    for (int row = 0; row < static_cast<int>(m_inspectionList.size()); ++row)
        if (m_inspectionList[static_cast<std::size_t>(row)].id == *id) m_inspections->selectRow(row);
    m_tabs->setCurrentIndex(1);
    Say(tr("检验已开始: 现在记录的每次运行都登记到 %1").arg(m_session.Caption()));
    // Brings the new inspection's date into the list of lifts.
    Reload();
    return true;
}

void RegisterWindow::ActivateChosen() {
    const long long id = ChosenInspection();
    QString error;
    if (id == 0) {
        Say(tr("请先选择一次检验"), true);
    } else if (!m_session.Activate(id, &error)) {
        Say(error, true);
    } else {
        m_session.SetNextPurpose(S(m_purpose->currentData().toString()));
        Say(tr("当前检验: %1").arg(m_session.Caption()));
        // Refilled so that the mark for the active inspection moves to the new row.
        ShowInspections();
    }
}

void RegisterWindow::MoveRun() {
    // The pointer is used up to the MoveRun() call on the register, before ShowInspections()
    // replaces the list it points into.
    const reg::RunSummary* run = ChosenRun();
    if (!run || m_moveTarget->currentIndex() < 0) {
        Say(tr("请先选择一次运行和目标检验"), true);
        return;
    }
    QString error;
    auto reg = OpenRegister(&error);
    std::string why;
    if (!reg || !reg->MoveRun(run->fingerprint, m_moveTarget->currentData().toLongLong(), why)) {
        // With a handle the move itself failed and why holds the reason; without one the reason is
        // in error.
        Say(reg ? U(why) : error, true);
        return;
    }
    Say(tr("运行已移动"));
    Reload();
    // The same inspection stays chosen by its id, so the user sees the run gone from it and the
    // counts changed.
    ShowInspections();
}

void RegisterWindow::RemoveRun() {
    const reg::RunSummary* run = ChosenRun();
    if (!run) {
        Say(tr("请先选择一次运行"), true);
        return;
    }
    QString error;
    auto reg = OpenRegister(&error);
    std::string why;
    // The run is named by its fingerprint, not by its file and record.
    if (!reg || !reg->RemoveRun(run->fingerprint, why)) {
        Say(reg ? U(why) : error, true);
        return;
    }
    // The file name is taken from run here, while the list still holds it; ShowInspections() below
    // replaces that list.
    Say(tr("运行已从检验中移除 (%1 中的记录保留)").arg(QFileInfo(U(run->file)).fileName()));
    Reload();
    ShowInspections();
}

void RegisterWindow::ShowTrend(const QString& figure) {
    // Without a lift or a figure the chart is left as it was.
    if (m_code.empty() || figure.isEmpty()) return;
    auto reg = OpenRegisterOrSay();
    if (!reg) return;
    std::string why;
    const std::string purpose = S(m_trendPurpose->currentData().toString());
    // The lift is read as well because FigureLimits() needs its rated speed and rule set.
    const auto lift = reg->FindLift(m_code, why);
    // An empty purpose becomes nullopt, which stands for the list's entry for all purposes;
    // otherwise the chosen purpose is passed on.
    const auto points = reg->Trend(m_code, S(figure),
                                   purpose.empty() ? std::nullopt : std::optional<std::string>(purpose), why);
    if (!lift || !points) {
        Say(U(why), true);
        return;
    }
    std::string warning;
    const standard::Limits limits = standard::LoadLimits("", warning);
    // The limits are worked out for the same purpose and figure as the points, so the lines and
    // the runs belong together.
    m_trend->Show(figure, *points, FigureLimits(limits, *lift, purpose, S(figure)));
}

void RegisterWindow::CompareInspections() {
    // The set holds each selected row once and in table order; exactly two are needed.
    std::set<int> rows;
    for (const QModelIndex& i : m_inspections->selectionModel()->selectedRows()) rows.insert(i.row());
    if (rows.size() != 2) {
        Say(tr("请选中两次检验 (按住 Ctrl 点击)"), true);
        return;
    }
    // Runs are grouped by file, so records from one file go to the compare window as one choice.
    std::map<std::string, std::vector<int>> byFile;
    int count = 0;
    // At most 8 runs are taken, in row order: with 5 runs in the upper inspection and 6 in the
    // lower, 5 and then 3 are compared.
    for (int row : rows)
        for (const reg::RunSummary& r : m_inspectionList[static_cast<std::size_t>(row)].runs)
            if (count < 8) {
                byFile[r.file].push_back(r.record);
                ++count;
            }
    std::vector<RunChoice> choices;
    for (const auto& [file, records] : byFile) choices.push_back({file, records});
    auto* window = new CompareWindow(nullptr, QString(), this);
    window->setObjectName(QStringLiteral("inspectionCompare"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Has this window as its parent but stands as a window of its own; WA_DeleteOnClose frees it
    // when the user closes it.
    window->setWindowFlag(Qt::Window, true);
    window->AddRuns(choices);
    window->show();
    // A count of 8 means the limit was reached, and the note is then shown; otherwise the status
    // line is emptied.
    Say(count == 8 ? tr("比较窗口最多显示 8 次运行") : QString());
}

// Brings up the run in the main window. The work waits for WhenIdle(), so the file name and the
// record are captured by value and do not depend on the caller's data.
void RegisterWindow::OpenRun(const QString& file, int record) {
    CMainFrame& frame = m_app.Frame();
    frame.WhenIdle([this, file, record] {
        const std::string path = QFile::encodeName(file).toStdString();
        // The document is opened only if another one is loaded; if that fails, the main window is
        // not brought forward.
        if (m_app.Doc().GetPathName() != path && !m_app.OpenDocumentFile(file)) return;
        // Records count from 1. The range is checked after opening, against the document now
        // loaded, since the register's number may no longer fit the file.
        if (record < 1 || record > m_app.Doc().m_nRecordCount) return;
        // The number is put into the record field before OnChangeRecord() is called, and that call
        // is left out when the view already stands on this record.
        m_app.Frame().Form().SetControlText(ids::kEditRecord, std::to_string(record));
        if (m_app.View().m_nRecord != record) m_app.View().OnChangeRecord();
        m_app.Frame().raise();
        m_app.Frame().activateWindow();
    });
}

void RegisterWindow::OpenSettings() {
    RegisterSettingsDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        // The settings may now name another register, where the old code need not exist. With the
        // code empty, ShowInspections() clears its list and table and stops.
        m_code.clear();
        Reload();
        ShowInspections();
    }
}

namespace {

const char* kSessionName = "inspectionSession";

// A card-index box: the register's picture beside the toolbar's others.
QIcon RegisterIcon() {
    QPixmap p(24, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(QColor(250, 240, 200));
    // The half-pixel coordinates put the 1-pixel pen on pixel centres, which keeps the edges sharp
    // with antialiasing on.
    g.drawRect(QRectF(5.5, 2.5, 13, 15));
    g.setBrush(QColor(70, 110, 180));
    // Drawn after the card and over its lower part, from y 9.5 down, so the card seems to stand in
    // the box.
    g.drawRect(QRectF(3.5, 9.5, 17, 8));
    g.setPen(QPen(QColor(40, 40, 40), 1));
    // The two lines lie at y 5.5 and 7.5, on the part of the card that stays visible above the
    // box.
    for (int y : {5, 7}) g.drawLine(QPointF(8, y + 0.5), QPointF(16, y + 0.5));
    g.setPen(QPen(Qt::white, 1.5));
    g.drawLine(QPointF(9, 13.5), QPointF(15, 13.5));
    return QIcon(p);
}

}  // namespace

InspectionSession* FindInspectionSession(CMainFrame& frame) {
    // Found by object name among the frame's direct children; null if AddRegisterMenuItem() has
    // not made a session.
    return frame.findChild<InspectionSession*>(QLatin1String(kSessionName), Qt::FindDirectChildrenOnly);
}

RegisterWindow* FindRegisterWindow(CMainFrame& frame) {
    // The menu action bears the same object name, but the search asks for the type RegisterWindow
    // and so passes it by. Null until the window has been built.
    return frame.findChild<RegisterWindow*>(QStringLiteral("registerWindow"));
}

// Adds the register to the view menu and, where there is one, to the toolbar. Returns null without
// making a session when the frame has no view menu.
QAction* AddRegisterMenuItem(CMainFrame& frame, CTarvoApp& app) {
    QMenu* view = frame.menuBar()->findChild<QMenu*>(QLatin1String(kMenuView));
    if (!view) return nullptr;
    // The session is made with the menu item and not with the window, so FindInspectionSession()
    // can give it before the window is first opened.
    auto* session = new InspectionSession(frame, app);
    session->setObjectName(QLatin1String(kSessionName));
    QAction* action = view->addAction(QObject::tr("检验档案(&R)..."));
    action->setObjectName(QStringLiteral("registerWindow"));
    action->setStatusTip(QObject::tr("电梯、检验和运行的档案; 开始一次检验, 看历年趋势"));
    action->setToolTip(QObject::tr("检验档案"));
    action->setIcon(RegisterIcon());
    // The picture is meant for the toolbar button; the menu shows the text alone.
    action->setIconVisibleInMenu(false);
    if (QToolBar* bar = frame.ToolBar()) {
        bar->addAction(action);
        // As large as the buttons before it.
        if (QWidget* button = bar->widgetForAction(action)) button->setFixedSize(53, 28);
    }
    QObject::connect(action, &QAction::triggered, &frame, [&frame, &app, session] {
        RegisterWindow* window = FindRegisterWindow(frame);
        // The window is built at the first call and reused after that, so its connections are made
        // once; repeating them would print a report several times for one click.
        if (!window) {
            window = new RegisterWindow(app, *session, &frame);
            window->setWindowFlag(Qt::Window, true);
            // The location is asked for when the report is requested, so a report follows a
            // location changed in the settings meanwhile.
            QObject::connect(window, &RegisterWindow::printInspectionRequested, window,
                             [window](long long id, bool preview) {
                                 PrintInspectionReport(window, S(RegisterLocation()), id, preview);
                             });
        } else {
            // The register may have changed since the window was last shown, so the lifts are read
            // again.
            window->Reload();
        }
        window->show();
        window->raise();
        window->activateWindow();
    });
    return action;
}

}  // namespace tarvo::app
