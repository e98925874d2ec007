#include "document/TarvoDoc.h"

#include <algorithm>
#include <limits>
#include <new>

#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/SensorFiles.h"
#include "platform/Messages.h"

namespace tarvo {

namespace {

// Two sentences of a message as the shown language writes them: Chinese ones
// follow each other directly, English ones with a space.
std::string Sentences(const std::string& first, const std::string& second) {
    return first + (ShownLanguage() == Language::English ? " " : "") + second;
}

// The sensor coefficient files of the current directory, in the order Z, X, Y.
struct SensorFile {
    SensorAxis axis;
    float CTestData::*coefficient;
};
constexpr SensorFile kSensorFiles[] = {
    {SensorAxis::Z, &CTestData::m_fCoefZ},
    {SensorAxis::X, &CTestData::m_fCoefX},
    {SensorAxis::Y, &CTestData::m_fCoefY},
};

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

void CTarvoDoc::ForgetRecordHistory() {
    m_nRunsSinceOpen = 0;
    m_pDeleted.reset();
    m_nDeletedIndex = -1;
    m_bDeletedWasRun = false;
}

bool CTarvoDoc::OnNewDocument() {
    ForgetRecordHistory();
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
    m_strSensorFileNote.clear();
    std::string created;
    for (const SensorFile& file : kSensorFiles) {
        const char* name = SensorFileName(file.axis);
        const int read = ReadSensorFile(name, m_workData.*file.coefficient);
        if (read == 0) continue;
        if (read == kUnusableCoefficient) {
            // Kept as it is: the user may have meant another number.
            if (!m_strSensorFileError.empty()) m_strSensorFileError += '\n';
            m_strSensorFileError += Sentences(SensorFileMessage(read, name), Text(Msg::SensorTakenAsOne));
            continue;
        }
        if (OwnFilesReadOnly()) continue;  // a read-only command makes no files
        if (int err = CreateSensorFile(name)) {
            if (!m_strSensorFileError.empty()) m_strSensorFileError += '\n';
            m_strSensorFileError +=
                Sentences(FileErrorMessage(err, name, Text(Msg::FileCannotCreate, {name})),
                          Text(Msg::SensorTakenAsOne));
        } else {
            created += (created.empty() ? "" : ", ") + std::string(name);
        }
    }
    // Made only where none existed, so said once: on the first start.
    if (!created.empty()) m_strSensorFileNote = SensorDefaultsNote(created);
    return true;
}

std::string CTarvoDoc::SensorDefaultsNote(const std::string& files) {
    return Text(Msg::SensorFileCreated, {files});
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
    ForgetRecordHistory();
    if (contents.emptyFile) return result;  // nothing to read: the records stay

    m_pCurRecord = nullptr;
    m_recordList = std::move(contents.list);
    m_nRecordCount = contents.recordCount;
    // A count that disagrees with the list is taken from the list, once, here:
    // every record then shown, printed, analysed or recorded after is one the
    // list holds, and the next save stores the count that fits it.
    m_strRecordCountNote.clear();
    if (ListRecordCount() != m_nRecordCount) {
        m_strRecordCountNote = RecordCountNote(m_nRecordCount, ListRecordCount());
        m_nRecordCount = ListRecordCount();
    }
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

int CTarvoDoc::ListRecordCount() const {
    if (m_nRecordCount == 0 && m_recordList.size() <= 1)
        return 0;  // the placeholder of a document without records
    return static_cast<int>(std::min<size_t>(m_recordList.size(), std::numeric_limits<int>::max() - 1));
}

std::string CTarvoDoc::RecordCountNote(int stored, int held) {
    return Text(Msg::RecordCountMismatch, {std::to_string(stored), std::to_string(held)});
}

// Besides the rules of the Edit menu, a record number below 1 (typed into
// the record edit) enables neither command: deleting "record 0" would drop
// the count without removing a record, and undoing with a count of 0 would
// make it negative.
bool CTarvoDoc::CanDeleteRecord() const {
    return m_nRecordCount != 0 && m_nCurRecord < m_nRecordCount && m_nCurRecord >= 1;
}

bool CTarvoDoc::CanUndo() const {
    if (m_pDeleted) return true;
    return m_nRunsSinceOpen > 0 && m_nCurRecord == m_nRecordCount && m_nRecordCount >= 1;
}

bool CTarvoDoc::DeleteShownRecord() {
    if (!CanDeleteRecord()) return false;
    const int index = m_nCurRecord - 1;
    // The recordings since opening are the last records of the list.
    const bool wasRun = index >= m_nRecordCount - m_nRunsSinceOpen;
    m_nRecordCount -= 1;
    if (index < static_cast<int>(m_recordList.size())) {
        m_pDeleted = std::move(m_recordList[static_cast<size_t>(index)]);
        m_nDeletedIndex = index;
        m_bDeletedWasRun = wasRun;
        if (wasRun) --m_nRunsSinceOpen;
        if (m_pCurRecord == m_pDeleted.get()) m_pCurRecord = nullptr;
    }
    DeleteRecord(index);
    // The record that followed the deleted one now has its number.
    m_pCurRecord = GetRecord(m_nCurRecord - 1);
    LoadCurrentRecord();
    SetModifiedFlag(true);
    return true;
}

bool CTarvoDoc::UndoLastRecording() {
    if (!CanUndo()) return false;
    if (m_pDeleted) {
        const int index = std::min(m_nDeletedIndex, static_cast<int>(m_recordList.size()));
        m_recordList.insert(m_recordList.begin() + index, std::move(m_pDeleted));
        m_pDeleted.reset();
        m_nRecordCount += 1;
        if (m_bDeletedWasRun) ++m_nRunsSinceOpen;
        m_nCurRecord = index + 1;
        m_pCurRecord = GetRecord(index);
        LoadCurrentRecord();
        SetModifiedFlag(true);
        return true;
    }
    --m_nRunsSinceOpen;
    m_nRecordCount -= 1;
    // The last record of all stays in the list as the placeholder.
    if (m_nRecordCount != 0) DeleteRecord(m_nRecordCount);
    ClearWorkSamples();
    SetModifiedFlag(true);
    return true;
}

}  // namespace tarvo
