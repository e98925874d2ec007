#pragma once
// Writing a JsonValue back as text, and merging into a file's object what a
// writer of only some of its keys would otherwise drop: the sidecar is shared
// by the lift's values and the notes of imported records, each written by
// its own code.
#include <string>

#include "analysis/standard/JsonValue.h"

namespace tarvo::standard {

// Indented text of the value (object members in the value's own order).
std::string JsonText(const JsonValue& v, int indent = 0);

// The object of objectText with every member of the object in the file at
// path that objectText does not have itself. objectText as it stands when
// the file is missing, damaged or not an object, or objectText is not one.
std::string WithMembersKept(const std::string& path, const std::string& objectText);

// The object in the file at path, or an empty object when the file is
// missing, damaged or holds something else.
JsonValue ReadJsonObject(const std::string& path);

}  // namespace tarvo::standard
