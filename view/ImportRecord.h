#pragma once
// An imported recording appended to a document as a record, analysed first
// as a finished run of the collector is, so that its stored figures are the
// ones a recorded run would carry. Shared by tarvo-cli import and the window.
#include <string>

#include "analysis/import/Import.h"
#include "analysis/import/SourceNote.h"

namespace tarvo {

class CTarvoDoc;
struct Phases;

// Appends the import as the document's last record (the working record is
// overwritten) and returns its number; 0, and the document unchanged, when
// the memory for it cannot be had. phases, when given, takes the phases the
// analysis found.
int AppendImport(CTarvoDoc& doc, const import::ImportResult& imported, int mode, Phases* phases = nullptr);

// The note for the sidecar about the record just appended from sourceName.
import::SourceNote NoteFor(const import::ImportReport& report, const CTarvoDoc& doc,
                           const std::string& sourceName);

}  // namespace tarvo
