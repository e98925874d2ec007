#pragma once
// The .lif document file: the record list in the object-archive layout the
// program has always written (list count, tagged records, record count).
// Pure functions over LifInput/LifOutput; no file names, no messages.
#include <string>
#include <string_view>

#include "document/LifStream.h"
#include "document/TarvoDoc.h"
#include "document/TestData.h"

namespace tarvo {

// The class the records are registered under, and its schema.
inline constexpr std::string_view kLifClassName = "CTestData";
inline constexpr uint16_t kLifSchema = 1;

enum class LifStatus {
    Ok,
    BadFormat,  // ends early, wrong class or schema, unknown tag, impossible count
    IoError,    // the input failed; LifInput::Error() tells why
    NoMemory,   // the records the file holds do not fit in memory
};

// What of a record's sample block a reader takes: all of it, or only the
// sample counts (element 0 of each axis; the other elements are left unset),
// for a listing that never looks at the samples.
enum class LifSamples { All, CountsOnly };

// Strings: a byte-count prefix in one of three sizes, then the bytes.
void WriteLifString(LifOutput& out, std::string_view text);
bool ReadLifString(LifInput& in, std::string& text);

// One record body, the same field order both ways.
void WriteRecordBody(LifOutput& out, const CTestData& record);
bool ReadRecordBody(LifInput& in, CTestData& record, LifSamples samples = LifSamples::All);

// The whole document: the list (null slots included) and the record count.
// WriteLif returns false when the output failed (see LifOutput::Error()).
bool WriteLif(LifOutput& out, const CTestDataList& list, int recordCount);
// On failure list and recordCount are left untouched.
LifStatus ReadLif(LifInput& in, CTestDataList& list, int& recordCount, LifSamples samples = LifSamples::All);

// Convenience for tests and tools.
std::string EncodeLif(const CTestDataList& list, int recordCount);
LifStatus DecodeLif(std::string_view bytes, CTestDataList& list, int& recordCount);

}  // namespace tarvo
