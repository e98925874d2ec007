/*
 * Lets the user choose the register's location and the test plan of each kind of inspection, try
 * the location, and write the choices to the settings. The constructor fills the fields from
 * RegisterLocation() and InspectionPlan(), and edits stay in the widgets until OK runs Store().
 * TestConnection() works on the text as typed and writes nothing to the settings, so a location
 * can be tried and then cancelled. Both report into the same result label, where the later message
 * replaces the earlier one.
 */
#include "app/register/RegisterSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/register/RegisterStore.h"
#include "register/Import.h"
#include "register/TestPlan.h"

namespace tarvo::app {

RegisterSettingsDialog::RegisterSettingsDialog(QWidget* parent)
    : QDialog(parent), m_location(new QLineEdit(RegisterLocation())), m_result(new QLabel) {
    setObjectName(QStringLiteral("registerSettingsDialog"));
    setWindowTitle(tr("检验档案设置"));
    // Only the width is chosen; the layout raises the height of 0 to the minimum its contents
    // need.
    resize(640, 0);
    auto* layout = new QVBoxLayout(this);

    auto* where = new QGroupBox(tr("检验档案"));
    auto* whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(
        new QLabel(tr("SQLite 文件路径, 或 PostgreSQL 地址 (postgresql://主机/数据库)。"
                      "密码不保存在这里: 请用 ~/.pgpass 或 PGPASSWORD。")));
    m_location->setObjectName(QStringLiteral("registerLocation"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_location, 1);
    auto* test = new QPushButton(tr("连接测试"));
    test->setObjectName(QStringLiteral("testConnection"));
    row->addWidget(test);
    whereLayout->addLayout(row);
    m_result->setObjectName(QStringLiteral("connectionResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    whereLayout->addWidget(m_result);
    layout->addWidget(where);
    connect(test, &QPushButton::clicked, this, &RegisterSettingsDialog::TestConnection);

    auto* plans = new QGroupBox(tr("各种检验的试验计划"));
    auto* form = new QFormLayout(plans);
    // The legend pairs each plan key with its shown name, because the fields below hold plans as
    // reg::PlanText() writes them and not as shown names.
    QStringList keys;
    for (const std::string& item : reg::PlanItems())
        keys << U(item) + QStringLiteral(" = ") + PurposeName(item);
    auto* legend = new QLabel(tr("可用的试验: %1").arg(keys.join(QStringLiteral(", "))));
    legend->setWordWrap(true);
    form->addRow(legend);
    for (const std::string& kind : reg::InspectionKinds()) {
        auto* edit = new QLineEdit(U(reg::PlanText(InspectionPlan(kind))));
        edit->setObjectName(QStringLiteral("plan_") + U(kind));
        form->addRow(KindName(kind) + QLatin1Char(':'), edit);
        m_plans[kind] = edit;
    }
    layout->addWidget(plans);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    layout->addWidget(buttons);
    // The dialog closes only when Store() succeeds; otherwise it stays open with the typed text
    // and the reason in view.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Store()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RegisterSettingsDialog::TestConnection() {
    // Trimmed in the same way as StoreRegisterLocation() does, so the text tried is the text that
    // would be kept.
    const reg::LocationCheck check = reg::CheckLocation(S(m_location->text().trimmed()));
    const bool ok = check.problem == reg::LocationProblem::None;
    // QT_TR_NOOP only marks the texts for the translation files; tr(headline) below does the
    // lookup once the case is known.
    const char* headline = QT_TR_NOOP("可以使用");
    switch (check.problem) {
        case reg::LocationProblem::None:
            break;
        case reg::LocationProblem::NoServer:
            headline = QT_TR_NOOP("没有服务器");
            break;
        case reg::LocationProblem::Refused:
            headline = QT_TR_NOOP("连接被拒绝");
            break;
        case reg::LocationProblem::WrongPassword:
            headline = QT_TR_NOOP("密码错误或缺少密码");
            break;
        case reg::LocationProblem::NoDatabase:
            headline = QT_TR_NOOP("没有该数据库");
            break;
        case reg::LocationProblem::PasswordGiven:
            headline = QT_TR_NOOP("地址中含有密码");
            break;
        case reg::LocationProblem::NotRegister:
            headline = QT_TR_NOOP("不是检验档案");
            break;
        case reg::LocationProblem::NewerSchema:
            headline = QT_TR_NOOP("由更新版本的程序写入, 只能读取");
            break;
        case reg::LocationProblem::Other:
            headline = QT_TR_NOOP("无法使用");
            break;
    }
    m_result->setText(tr(headline) + QStringLiteral(": ") + U(check.message));
    m_result->setStyleSheet(ok ? QStringLiteral("color: #006030") : QStringLiteral("color: #b00000"));
}

bool RegisterSettingsDialog::Store() {
    QString error;
    // Every plan is parsed before the first write, so one bad plan leaves the stored location and
    // the other plans as they were. The first bad one, in the key order of the map, gets the
    // message and the focus.
    for (const auto& [kind, edit] : m_plans) {
        std::vector<std::string> plan;
        std::string why;
        if (!reg::ParsePlan(S(edit->text()), plan, why)) {
            m_result->setText(tr("%1 的试验计划有误: %2").arg(KindName(kind), U(why)));
            m_result->setStyleSheet(QStringLiteral("color: #b00000"));
            edit->setFocus();
            return false;
        }
    }
    // The location can still be refused here, for holding a password, so it is written ahead of
    // the plans.
    if (!StoreRegisterLocation(m_location->text(), &error)) {
        m_result->setText(error);
        m_result->setStyleSheet(QStringLiteral("color: #b00000"));
        return false;
    }
    // These texts have just passed ParsePlan() above, which is the one check StoreInspectionPlan()
    // makes, so its result is not looked at.
    for (const auto& [kind, edit] : m_plans) StoreInspectionPlan(kind, edit->text(), &error);
    return true;
}

}  // namespace tarvo::app
