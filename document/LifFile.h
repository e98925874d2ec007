#pragma once
// .lif documents on disk: reading a file and saving one atomically, with the
// messages the user is shown when either fails.
#include <string>

#include "document/LifArchive.h"
#include "document/TarvoDoc.h"

namespace tarvo {

// The file-system message naming the file for an errno, or fallback when the
// error is none of missing file, access denied and disk full.
std::string FileErrorMessage(int err, const std::string& fileName, const std::string& fallback);
// The same for a failed output file, which may also have been refused for
// being one of the files read.
std::string OutputErrorMessage(int err, const std::string& fileName, const std::string& fallback);

struct LifFileContents {
    CTestDataList list;
    int recordCount = 0;
    bool emptyFile = false;  // zero length: nothing was parsed
    bool opened = false;     // the file could be opened (a failure came while reading it)
};

// Reads a whole document file (or, for a listing, all but the samples).
DocResult ReadLifFile(const std::string& path, LifFileContents& contents,
                      LifSamples samples = LifSamples::All);

// Writes a temporary file beside path, flushes it to the disk and renames it
// over path, so a failed save leaves the earlier file as it was.
DocResult WriteLifFile(const std::string& path, const CTestDataList& list, int recordCount);

}  // namespace tarvo
