#include "document/TarvoDoc.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <new>

#include "document/LifFile.h"

namespace tarvo {

namespace {

// The sensor coefficient files of the current directory, in the order Z, X, Y.
struct SensorFile {
    const char* name;
    float CTestData::*coefficient;
};
constexpr SensorFile kSensorFiles[] = {
    {"SensorsZ.TXT", &CTestData::m_fCoefZ},
    {"SensorsX.TXT", &CTestData::m_fCoefX},
    {"SensorsY.TXT", &CTestData::m_fCoefY},
};
constexpr char kDefaultCoefficientText[] = "1.000";
constexpr size_t kCoefficientChars = 5;

// The leading decimal number (blanks, sign, digits, point, exponent; 0 when
// there is none), whatever locale the window set up. The same rule as the
// coefficient edits that write these files, so a coefficient reads back as
// it was typed: strtod would also take hexadecimal, "inf" and "nan".
double ParseLeadingNumber(const char* text) {
    const char* p = text;
    const char* const end = text + std::strlen(text);
    while (p < end && std::strchr(" \t\n\v\f\r", *p)) ++p;
    if (p < end && *p == '+' && !(p + 1 < end && p[1] == '-')) ++p;
    const char* mantissa = p < end && *p == '-' ? p + 1 : p;
    if (mantissa >= end || !((*mantissa >= '0' && *mantissa <= '9') || *mantissa == '.')) return 0.0;
    double value = 0.0;
    if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc()) return 0.0;
    return value;
}

int OpenForReading(const char* name) {
    int fd = ::open(name, O_RDWR | O_CLOEXEC);
    // A file the user may read but not write still holds the calibration.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(name, O_RDONLY | O_CLOEXEC);
    return fd;
}

float ReadCoefficient(int fd) {
    char text[kCoefficientChars + 1] = {};
    size_t got = 0;
    while (got < kCoefficientChars) {
        ssize_t n = ::read(fd, text + got, kCoefficientChars - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text[got] = '\0';
    return static_cast<float>(ParseLeadingNumber(text));
}

// Creates the file with the default text; 0 or the errno of the failure.
int CreateDefaultFile(const char* name) {
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int err = 0;
    ssize_t n = ::write(fd, kDefaultCoefficientText, kCoefficientChars);
    if (n < 0)
        err = errno;
    else if (static_cast<size_t>(n) != kCoefficientChars)
        err = ENOSPC;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

}  // namespace

CTarvoDoc::CTarvoDoc() = default;

bool CTarvoDoc::AddRecord() {
    try {
        m_recordList.push_back(std::make_unique<CTestData>(m_workData));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CTarvoDoc::DeleteRecord(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_recordList.size()) return;
    if (m_pCurRecord == m_recordList[index].get()) m_pCurRecord = nullptr;
    m_recordList.erase(m_recordList.begin() + index);
}

CTestData* CTarvoDoc::GetRecord(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_recordList.size()) return nullptr;
    return m_recordList[index].get();
}

void CTarvoDoc::LoadCurrentRecord() {
    if (!m_pCurRecord) return;
    // The counts per g stay those of the collector last prepared.
    const int fullScaleZ = m_workData.m_nFullScaleZ;
    const int fullScaleX = m_workData.m_nFullScaleX;
    const int fullScaleY = m_workData.m_nFullScaleY;
    m_workData.CopyFrom(*m_pCurRecord);
    m_workData.m_nFullScaleZ = fullScaleZ;
    m_workData.m_nFullScaleX = fullScaleX;
    m_workData.m_nFullScaleY = fullScaleY;
}

void CTarvoDoc::ClearWorkSamples() {
    m_workData.m_dSampleZ.fill(0.0);
    m_workData.m_dSampleX.fill(0.0);
    m_workData.m_dSampleY.fill(0.0);
}

bool CTarvoDoc::OnNewDocument() {
    m_workData.SetDefaults();
    m_nCurRecord = 1;
    m_nRecordCount = 0;
    m_strPathName.clear();
    m_bModified = false;
    m_pCurRecord = nullptr;
    m_recordList.clear();
    // The placeholder: a copy of the defaults, so it carries coefficients 1.0.
    if (!AddRecord()) return false;

    m_strSensorFileError.clear();
    for (const SensorFile& file : kSensorFiles) {
        int fd = OpenForReading(file.name);
        if (fd >= 0) {
            m_workData.*file.coefficient = ReadCoefficient(fd);
            ::close(fd);
            continue;
        }
        if (int err = CreateDefaultFile(file.name)) {
            if (!m_strSensorFileError.empty()) m_strSensorFileError += '\n';
            m_strSensorFileError +=
                FileErrorMessage(err, file.name, std::string("无法创建 ") + file.name + "。") +
                "传感器系数按 1.000 计算。";
        }
    }
    return true;
}

DocResult CTarvoDoc::OnOpenDocument(const std::string& path) {
    LifFileContents contents;
    DocResult result = ReadLifFile(path, contents);
    if (!result.ok) {
        // A file that could not be opened leaves the document as it was; one
        // that failed while being read leaves a new document in its place.
        if (contents.opened) OnNewDocument();
        return result;
    }
    m_strPathName = path;
    m_bModified = false;
    if (contents.emptyFile) return result;  // nothing to read: the records stay

    m_pCurRecord = nullptr;
    m_recordList = std::move(contents.list);
    m_nRecordCount = contents.recordCount;
    m_pCurRecord = GetRecord(0);
    LoadCurrentRecord();
    return result;
}

DocResult CTarvoDoc::OnSaveDocument(const std::string& path) {
    DocResult result = WriteLifFile(path, m_recordList, m_nRecordCount);
    if (result.ok) {
        m_strPathName = path;
        m_bModified = false;
    }
    return result;
}

// Besides the rules of the Edit menu, a record number below 1 (typed into
// the record edit) enables neither command: deleting "record 0" would drop
// the count without removing a record, and undoing with a count of 0 would
// make it negative.
bool CTarvoDoc::CanDeleteRecord() const {
    return m_nRecordCount != 0 && m_nCurRecord < m_nRecordCount && m_nCurRecord >= 1;
}

bool CTarvoDoc::CanUndo() const {
    return m_nCurRecord == m_nRecordCount && m_nRecordCount >= 1;
}

bool CTarvoDoc::DeleteShownRecord() {
    if (!CanDeleteRecord()) return false;
    m_nRecordCount -= 1;
    DeleteRecord(m_nCurRecord - 1);
    // The record that followed the deleted one now has its number.
    m_pCurRecord = GetRecord(m_nCurRecord - 1);
    LoadCurrentRecord();
    return true;
}

bool CTarvoDoc::UndoLastRecording() {
    if (!CanUndo()) return false;
    m_nRecordCount -= 1;
    // The last record of all stays in the list as the placeholder.
    if (m_nRecordCount != 0) DeleteRecord(m_nRecordCount);
    ClearWorkSamples();
    return true;
}

}  // namespace tarvo
