#pragma once
// The lift's values kept beside a document ("NAME.lif.json") and the last
// values entered, kept per user as the default for new documents. Written
// atomically; read leniently: a missing or damaged file means "not entered".
#include <string>
#include <vector>

#include "analysis/standard/Limits.h"

namespace tarvo::standard {

std::string SidecarPath(const std::string& documentPath);
// $XDG_CONFIG_HOME/tarvo, else $HOME/.config/tarvo; empty when neither is set.
std::string UserConfigDir();
std::string UserDefaultsPath();

// What the file holds; whatever is missing, damaged or of the wrong type is
// left out. When the file exists but cannot be used, problem (if given)
// says why, naming it.
LiftParameters ReadLiftParameters(const std::string& path, std::string* problem = nullptr);
std::string LiftParametersText(const LiftParameters& lift);
// Writes through a temporary file in the same folder and renames it over the
// target, creating the folder of a per-user file; false with the reason
// (nothing changed) on failure. inputs: files that must not be written over.
bool WriteLiftParameters(const std::string& path, const LiftParameters& lift, std::string& error,
                         const std::vector<std::string>& inputs = {});

}  // namespace tarvo::standard
