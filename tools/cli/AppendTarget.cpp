/*
 * Asks stat whether the path exists before any reading, then opens it or starts a new document;
 * the caller receives a document it owns, or nullptr with error filled.
 */
#include "tools/cli/AppendTarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tarvo::cli {

std::unique_ptr<CTarvoDoc> DocumentToAppendTo(const std::string& path, std::string& note, bool& created,
                                              std::string& error) {
    auto doc = std::make_unique<CTarvoDoc>();
    created = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        DocResult opened = doc->OnOpenDocument(path);
        if (!opened.ok) {
            error = path + ": " + opened.message + " (the file is left as it is)";
            return nullptr;
        }
        if (!doc->m_strRecordCountNote.empty()) note = path + ": " + doc->m_strRecordCountNote;
    } else if (errno == ENOENT) {
        // Only ENOENT counts as absent. A path stat cannot examine, say for lack of permission
        // (EACCES), is an error, since the file may well exist.
        if (!doc->OnNewDocument()) {
            error = "cannot start a new document";
            return nullptr;
        }
        created = true;
    } else {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    return doc;
}

}  // namespace tarvo::cli
