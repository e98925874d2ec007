/*
 * Reads the words of a PDF and their boxes by running pdftotext and matching its output line by
 * line. Each word goes to the page begun last. When the tool can't be run or fails, the current
 * test is marked as failed and the list comes back empty, so callers check the page count before
 * they index it.
 */
#include "tests/report/PdfText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace tarvo::test {

namespace {

// "&amp;" has to come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand
// first would turn it into "<". Searching on from at + 1 keeps a decoded "&" from being read
// again, so "&amp;amp;" ends as "&amp;".
std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string(from).size(), to);
    }
    return s;
}

}  // namespace

std::vector<PdfPage> ReadPdfWords(const std::string& pdfPath) {
    std::vector<PdfPage> pages;
    // The path stands in single quotes and so must not contain one. Error output is joined to the
    // normal output so that the failure message can show it.
    const std::string command = "pdftotext -bbox '" + pdfPath + "' - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run pdftotext (poppler-utils; scripts/install-deps.sh installs it)";
        return pages;
    }
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdfPath << " (status " << status << "): " << out;
        return pages;
    }
    static const std::regex pageRe(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex wordRe(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::size_t lineStart = 0;
    while (lineStart < out.size()) {
        std::size_t lineEnd = out.find('\n', lineStart);
        // A last line without a line break ends at the end of the text; lineStart then passes it
        // and the loop stops.
        if (lineEnd == std::string::npos) lineEnd = out.size();
        const std::string line = out.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::smatch m;
        if (std::regex_search(line, m, pageRe)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, wordRe) && !pages.empty()) {
            pages.back().words.push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescape(m[5])});
        }
    }
    return pages;
}

// Matches a whole word exactly and returns the first in page order. The pointer refers into the
// page, so the page must outlive it.
const PdfWord* FindWord(const PdfPage& page, const std::string& text) {
    for (const auto& w : page.words)
        if (w.text == text) return &w;
    return nullptr;
}

}  // namespace tarvo::test
