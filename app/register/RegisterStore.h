#pragma once
// What the window keeps of the register in its settings (where the register
// is, the test plan of each kind of inspection; never a password) and the
// shown names of the register's keys.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "register/Register.h"

namespace tarvo::app {

// The register's location: the settings' choice, else TARVO_REGISTER, else
// the SQLite file in the user's data folder.
QString RegisterLocation();
// Stores the choice; an empty one goes back to the default. False (nothing
// stored) for an address that holds a password.
bool StoreRegisterLocation(const QString& location, QString* error);
// Opens the register at RegisterLocation(); null with the reason.
std::unique_ptr<reg::Register> OpenRegister(QString* error);

// The test plan of a kind of inspection: the settings' one, else the default.
std::vector<std::string> InspectionPlan(const std::string& kind);
bool StoreInspectionPlan(const std::string& kind, const QString& text, QString* error);

// Shown names of the register's keys in the window's language.
QString KindName(const std::string& kind);
QString PurposeName(const std::string& purpose);
QString ResultName(const std::optional<std::string>& result);
QString PlanStatusText(int status);  // reg::PlanStatus

// The purposes the inspector can choose before a run, in the order offered:
// the rides' directions, then the brake records' purposes.
const std::vector<std::string>& RunPurposes();

QString U(const std::string& s);
std::string S(const QString& s);

}  // namespace tarvo::app
