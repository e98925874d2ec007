#pragma once
// The document a command appends a record to (record, import).
#include <memory>
#include <string>

#include "document/TarvoDoc.h"

namespace tarvo::cli {

// FILE as it is, or a new document where there is no file of that name. A
// file that cannot be read is never replaced by a new document: nullptr,
// with the message in error. The reader's note on the file (a record count
// that did not match) goes to note; created says a new document was started.
std::unique_ptr<CTarvoDoc> DocumentToAppendTo(const std::string& path, std::string& note, bool& created,
                                              std::string& error);

}  // namespace tarvo::cli
