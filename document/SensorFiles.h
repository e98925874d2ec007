#pragma once
// The sensor coefficient files "SensorsZ.TXT", "SensorsX.TXT" and
// "SensorsY.TXT" of the current folder: five characters of decimal text
// each. A new document reads them; the coefficient edits write them.
#include <string>
#include <string_view>

#include "platform/NumberText.h"

namespace tarvo {

enum class SensorAxis { Z, X, Y };

inline constexpr const char* kSensorFileNames[3] = {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"};
inline constexpr const char* SensorFileName(SensorAxis axis) {
    return kSensorFileNames[static_cast<int>(axis)];
}

// The five characters a new file holds.
inline constexpr char kDefaultCoefficientText[] = "1.000";
inline constexpr size_t kCoefficientChars = 5;

// The coefficients, like the other number edits, are read with
// ParseDecimalText: the leading decimal number whatever the locale.

// Reads the coefficient from the first five characters of the file. Returns
// 0, the errno when the file cannot be opened (or is no regular file), or
// kUnusableCoefficient (coefficient unchanged) when the text is not a finite
// positive number.
inline constexpr int kUnusableCoefficient = -10;
int ReadSensorFile(const char* name, float& coefficient);

// Makes the file with the five characters "1.000". 0 or the errno.
int CreateSensorFile(const char* name);

// Writes five characters over the start of an existing file, keeping what
// follows them. 0 or the errno.
int OverwriteSensorFileStart(const char* name, const std::string& five);

// The message for a sensor file that could not be opened or written: the
// file-system message naming it, else "存取 NAME 时发生意外错误。".
std::string SensorFileMessage(int err, const std::string& name);

}  // namespace tarvo
