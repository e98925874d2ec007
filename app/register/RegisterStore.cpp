/*
 * Keeps the register's location and the test plans in QSettings, opens the register from there and
 * turns its keys into shown names. OpenRegister() asks RegisterLocation() at each call, so a
 * changed location takes effect at the next open. Input is checked before it is stored, and a
 * stored plan is parsed again when it is read. A kind, purpose or result that has no name here is
 * shown as its key.
 */
#include "app/register/RegisterStore.h"

#include <QCoreApplication>
#include <QSettings>

#include "app/AppStrings.h"
#include "register/Import.h"
#include "register/TestPlan.h"

namespace tarvo::app {
namespace {

const char* kLocationKey = "Register/Location";

// QSettings cannot be copied; the returned temporary is built directly in the caller. Each call
// makes a fresh object on the same organisation and application, so readers and writers meet in
// one store.
QSettings Settings() {
    return QSettings(kSettingsOrganisation, kSettingsApplication);
}

// The context "Register" must match the one in the QT_TRANSLATE_NOOP marks; otherwise the lookup
// fails and the source text is shown.
QString T(const char* text) {
    return QCoreApplication::translate("Register", text);
}

}  // namespace

QString U(const std::string& s) {
    // The size is passed, so the text does not end at an embedded zero byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) {
    return s.toUtf8().toStdString();
}

QString RegisterLocation() {
    const QString stored = Settings().value(QLatin1String(kLocationKey)).toString();
    return stored.isEmpty() ? U(reg::DefaultRegisterLocation()) : stored;
}

bool StoreRegisterLocation(const QString& location, QString* error) {
    const QString trimmed = location.trimmed();
    // Checked before the settings are touched, so a refused address leaves the earlier choice in
    // force.
    if (reg::LocationHoldsPassword(S(trimmed))) {
        if (error)
            *error = T(QT_TRANSLATE_NOOP("Register",
                                         "地址中含有密码。密码从不保存: 请写入 ~/.pgpass 或 PGPASSWORD。"));
        return false;
    }
    QSettings settings = Settings();
    if (trimmed.isEmpty())
        settings.remove(QLatin1String(kLocationKey));
    else
        settings.setValue(QLatin1String(kLocationKey), trimmed);
    return true;
}

std::unique_ptr<reg::Register> OpenRegister(QString* error) {
    std::string why;
    auto r = reg::Register::Open(S(RegisterLocation()), why);
    if (!r && error) *error = U(why);
    return r;
}

std::vector<std::string> InspectionPlan(const std::string& kind) {
    const QVariant stored = Settings().value(QStringLiteral("Register/Plan/") + U(kind));
    std::vector<std::string> plan;
    std::string error;
    // A stored plan that does not parse is passed over for the default, as if none had been
    // stored.
    if (stored.isValid() && reg::ParsePlan(S(stored.toString()), plan, error)) return plan;
    return reg::DefaultPlan(kind);
}

bool StoreInspectionPlan(const std::string& kind, const QString& text, QString* error) {
    std::vector<std::string> plan;
    std::string why;
    if (!reg::ParsePlan(S(text), plan, why)) {
        if (error) *error = U(why);
        return false;
    }
    // The parsed plan is written back through PlanText(), so the settings hold its regular form
    // and not the text as typed.
    Settings().setValue(QStringLiteral("Register/Plan/") + U(kind), U(reg::PlanText(plan)));
    return true;
}

QString KindName(const std::string& kind) {
    if (kind == "acceptance") return T(QT_TRANSLATE_NOOP("Register", "验收检验"));
    if (kind == "periodic") return T(QT_TRANSLATE_NOOP("Register", "定期检验"));
    if (kind == "after_repair") return T(QT_TRANSLATE_NOOP("Register", "修理后检验"));
    if (kind == "other") return T(QT_TRANSLATE_NOOP("Register", "其他检验"));
    return U(kind);
}

QString PurposeName(const std::string& purpose) {
    const struct {
        const char* key;
        const char* text;
    } names[] = {
        {"ride_up", QT_TRANSLATE_NOOP("Register", "上行运行")},
        {"ride_down", QT_TRANSLATE_NOOP("Register", "下行运行")},
        {"ride", QT_TRANSLATE_NOOP("Register", "运行")},
        {"safety_gear", QT_TRANSLATE_NOOP("Register", "安全钳")},
        {"machine_brake", QT_TRANSLATE_NOOP("Register", "制动器")},
        {"acop", QT_TRANSLATE_NOOP("Register", "上行超速保护")},
        {"buffer", QT_TRANSLATE_NOOP("Register", "缓冲器")},
        {"ucmp", QT_TRANSLATE_NOOP("Register", "意外移动保护")},
    };
    for (const auto& n : names)
        if (purpose == n.key) return T(n.text);
    // An unknown purpose shows its key, so a run with one can still be told apart; an empty
    // purpose reads as undecided.
    return purpose.empty() ? T(QT_TRANSLATE_NOOP("Register", "(未定)")) : U(purpose);
}

QString ResultName(const std::optional<std::string>& result) {
    if (!result) return T(QT_TRANSLATE_NOOP("Register", "(无评定)"));
    if (*result == "pass") return T(QT_TRANSLATE_NOOP("Register", "合格"));
    if (*result == "fail") return T(QT_TRANSLATE_NOOP("Register", "不合格"));
    if (*result == "not applicable") return T(QT_TRANSLATE_NOOP("Register", "不适用"));
    return U(*result);
}

QString PlanStatusText(int status) {
    switch (static_cast<reg::PlanStatus>(status)) {
        case reg::PlanStatus::Done:
            return T(QT_TRANSLATE_NOOP("Register", "已完成"));
        case reg::PlanStatus::Failed:
            return T(QT_TRANSLATE_NOOP("Register", "不合格"));
        case reg::PlanStatus::Pending:
            break;
    }
    // Pending leaves the switch to end here, and so does a number outside the enum.
    return T(QT_TRANSLATE_NOOP("Register", "待做"));
}

const std::vector<std::string>& RunPurposes() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::string> purposes = {"ride_up",       "ride_down", "ride",   "safety_gear",
                                                      "machine_brake", "acop",      "buffer", "ucmp"};
    return purposes;
}

}  // namespace tarvo::app
