#pragma once
// Reads a PDF back with poppler's pdftotext -bbox: the words of each page
// with their boxes, in points from the page's top-left corner.
#include <string>
#include <vector>

namespace tarvo::test {

struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// Fails the calling test (and returns no pages) when pdftotext is missing or
// the file cannot be read.
std::vector<PdfPage> ReadPdfWords(const std::string& pdfPath);

// Points of the page from tenths of a millimetre.
constexpr double PtFromUnits(double units) {
    return units / 254.0 * 72.0;
}

const PdfWord* FindWord(const PdfPage& page, const std::string& text);

}  // namespace tarvo::test
