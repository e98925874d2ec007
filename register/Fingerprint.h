#pragma once
// A record's identity in the register: the SHA-256 of its body as the .lif
// file stores it (texts, mode, calibration, figures and samples). The same
// run is recognised whatever the file is called or where it lies.
#include <cstdint>
#include <string>
#include <string_view>

#include "document/TestData.h"

namespace tarvo::reg {

// Lower-case hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

std::string RecordFingerprint(const CTestData& record);

}  // namespace tarvo::reg
