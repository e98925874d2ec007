#pragma once
// The single document: the stored records of one .lif file and the working
// record through which every record passes on its way to and from the form.
#include <memory>
#include <string>
#include <vector>

#include "document/TestData.h"

namespace tarvo {

// The typed array of record pointers the file's framing rests on. The
// document owns the records; a null slot is possible in a file and kept.
using CTestDataList = std::vector<std::unique_ptr<CTestData>>;

// Result of opening or saving: ok, or the message the user is shown.
struct DocResult {
    bool ok = true;
    std::string message;  // UTF-8, empty when ok
    static DocResult Ok() { return {}; }
    static DocResult Fail(std::string msg) { return {false, std::move(msg)}; }
};

class CTarvoDoc : public LargeAllocated {
public:
    CTarvoDoc();

    CTestDataList m_recordList;
    CTestData m_workData;
    CTestData* m_pCurRecord = nullptr;
    int m_nCurRecord = 1;
    int m_nRecordCount = 0;

    // Appends a copy of the working record. False (and nothing appended) when
    // the memory for it cannot be had.
    bool AddRecord();
    // A finished recording run: appends the working record as the last
    // record, counts it and marks the document for saving; the placeholder of
    // a new document gives way to it. False, and the document unchanged, when
    // the memory for the record cannot be had.
    bool AppendRun();
    // Out of range: nothing happens.
    void DeleteRecord(int index);
    CTestData* GetRecord(int index) const;
    void LoadCurrentRecord();
    void ClearWorkSamples();

    // The new-document step; sensor files are read from (or created in) the
    // current directory. Returns false only when the document could not be
    // made.
    bool OnNewDocument();
    // Set by OnNewDocument when a sensor file could neither be read nor
    // created (its coefficient stays 1.0): the message to show, else empty.
    std::string m_strSensorFileError;
    // Set by OnNewDocument when it has just created sensor files with the
    // default 1.000: the note telling the inspector to enter the real
    // coefficients, else empty.
    std::string m_strSensorFileNote;
    static std::string SensorDefaultsNote(const std::string& files);

    // Open and save a .lif file. On a format failure the document is started
    // afresh (as a new document) and the message tells why.
    DocResult OnOpenDocument(const std::string& path);
    DocResult OnSaveDocument(const std::string& path);

    // The records the list really holds: its entries, except the one
    // placeholder of a document without records. The count read from a file
    // is taken from here when it disagrees (m_strRecordCountNote then says so).
    int ListRecordCount() const;
    std::string m_strRecordCountNote;
    static std::string RecordCountNote(int stored, int held);

    // Command enabling of the Edit menu. Undo takes back the last delete, or
    // else a recording made since the document was made or read: a record
    // that came with the file is never taken back by a key.
    bool CanDeleteRecord() const;
    bool CanUndo() const;

    // The document's part of Delete record and Undo; the view then runs the
    // record choice with the unchanged record number. Both do nothing and
    // return false while their command is disabled.
    bool DeleteShownRecord();
    bool UndoLastRecording();
    // Undo of a delete puts the record back at its number: true then, with
    // m_nCurRecord naming it.
    bool UndoRestoresDeleted() const { return m_pDeleted != nullptr; }
    // Recordings appended since the document was made or read (the last
    // records of the list).
    int RunsSinceOpen() const { return m_nRunsSinceOpen; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }

private:
    void ForgetRecordHistory();
    int m_nRunsSinceOpen = 0;
    std::unique_ptr<CTestData> m_pDeleted;  // what the last delete took out
    int m_nDeletedIndex = -1;
    bool m_bDeletedWasRun = false;
    bool m_bModified = false;
    std::string m_strPathName;
};

}  // namespace tarvo
