#pragma once
// What the document keeps about the instrument an imported record came from,
// in the document's sidecar (NAME.lif.json, key "imported"): its own sample
// rate and time-stamp jitter, so that figures the source cannot support are
// told as such. A record is found again by a fingerprint of its horizontal
// channels, which no analysis changes, so deleting or reordering records
// cannot attach a note to the wrong one.
#include <optional>
#include <string>

namespace tarvo {
class CTestData;
}

namespace tarvo::import {

struct SourceNote {
    std::string fingerprint;
    std::string source;  // the file's name, without its folder
    double rate = 0.0;   // samples per second
    double jitterMs = 0.0;
    int gaps = 0;
    int clipped = 0;
    std::string unit, axes;
    double from = 0.0, to = 0.0;  // span kept, the source's own seconds
};

std::string RecordFingerprint(const CTestData& record);

// Adds (or replaces, for the same record) the note; the sidecar's other keys
// stay. Written through a temporary file and a rename; false with the reason.
bool WriteSourceNote(const std::string& sidecarPath, const SourceNote& note, std::string& error);

// The note of this record, if the sidecar has one. A missing or damaged
// sidecar, or damaged entries, mean none.
std::optional<SourceNote> ReadSourceNote(const std::string& sidecarPath, const CTestData& record);

}  // namespace tarvo::import
