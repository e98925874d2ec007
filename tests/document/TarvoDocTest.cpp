// The document: a new document and its sensor files, open and save, and the
// record commands of the Edit menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "document/LifArchive.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"

namespace tarvo {
namespace {

using test::MakeRecord;

// Checks the document in a temporary directory: what a new one holds, how files are opened and
// saved, and how records are deleted and taken back. Data moves between the working record,
// m_workData, and the list: AddRecord and AppendRun copy it in, LoadCurrentRecord copies the
// record under m_pCurRecord out. A list without real records still holds one placeholder, so
// m_nRecordCount can be 0 with one entry present. m_nCurRecord counts from 1, list indexes from 0,
// and a record must be shown before the delete and undo commands apply to it.
TEST(TarvoDocNew, CreatesThePlaceholderAndTheSensorFiles) {
    test::TempCwd cwd;
    CTarvoDoc doc;
    // Leftovers of an earlier document, each of which the new one has to clear.
    doc.m_nRecordCount = 5;
    doc.SetPathName("old.lif");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nRecordCount, 0);
    EXPECT_EQ(doc.m_nCurRecord, 1);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.m_strSensorFileError.empty());
    ASSERT_EQ(doc.m_recordList.size(), 1u);
    const CTestData& p = *doc.m_recordList[0];
    EXPECT_EQ(p.m_strTestMass, "1000kg");
    EXPECT_EQ(p.m_strStartFloor, "1");
    EXPECT_EQ(p.m_strTargetFloor, "10");
    EXPECT_EQ(p.m_strTestDate, doc.m_workData.m_strTestDate);
    EXPECT_EQ(p.m_nTestMode, 1);
    EXPECT_EQ(p.m_fGravity, 9.81f);
    // The missing files are created with exactly five characters and no line end.
    for (const char* name : {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"})
        EXPECT_EQ(test::ReadFile(name), "1.000") << name;
}

TEST(TarvoDocNew, ReadsTheCoefficientsIntoTheWorkingRecordOnly) {
    test::TempCwd cwd;
    test::WriteFile("SensorsZ.TXT", "0.98765");  // only five characters count
    test::WriteFile("SensorsX.TXT", "abc");      // no number: refused, 1.000 applies
    // Cut to five characters this is " 1.2e", where the unfinished exponent is ignored and 1.2
    // remains.
    test::WriteFile("SensorsY.TXT", " 1.2e1xyz");
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // 0.98765 is cut to "0.987" before conversion, not rounded to 0.988.
    EXPECT_EQ(doc.m_workData.m_fCoefZ, 0.987f);
    EXPECT_EQ(doc.m_workData.m_fCoefX, 1.0f);
    EXPECT_EQ(doc.m_workData.m_fCoefY, 1.2f);
    EXPECT_EQ(doc.m_recordList[0]->m_fCoefZ, 1.0f);    // the placeholder came first
    EXPECT_EQ(test::ReadFile("SensorsX.TXT"), "abc");  // existing files are not rewritten
}

TEST(TarvoDocNew, ASensorFileThatCannotBeMadeKeepsOneAndSaysWhy) {
    test::TempCwd cwd;
    std::filesystem::create_directory("SensorsX.TXT");  // neither opened nor created, even by root
    CTarvoDoc doc;
    // A sensor file that fails is no reason to refuse the new document; the error text carries the
    // news instead.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_workData.m_fCoefX, 1.0f);
    EXPECT_NE(doc.m_strSensorFileError.find("SensorsX.TXT"), std::string::npos) << doc.m_strSensorFileError;
    EXPECT_EQ(doc.m_strSensorFileError.find("SensorsZ.TXT"), std::string::npos);
    // The failure of one channel does not keep the others from getting their files.
    EXPECT_EQ(test::ReadFile("SensorsZ.TXT"), "1.000");
}

class TarvoDocFile : public ::testing::Test {
protected:
    // Declared before doc, so the temporary directory is in place when the document is built and
    // outlives it.
    test::TempCwd cwd;
    CTarvoDoc doc;
};

TEST_F(TarvoDocFile, SavedNewDocumentReadsBackWithItsPlaceholder) {
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument("a.lif").ok);
    EXPECT_EQ(doc.GetPathName(), "a.lif");

    CTarvoDoc other;
    // Both values differ from the file's, to tell what loading overwrites from what it leaves
    // alone.
    other.m_workData.m_nFullScaleZ = 4096;
    other.m_workData.m_dSampleZ[5] = 3.0;
    ASSERT_TRUE(other.OnOpenDocument("a.lif").ok);
    EXPECT_EQ(other.m_nRecordCount, 0);
    ASSERT_EQ(other.m_recordList.size(), 1u);
    // With a record count of 0 the placeholder still becomes the current record and fills the
    // working one.
    EXPECT_EQ(other.m_pCurRecord, other.m_recordList[0].get());
    EXPECT_EQ(other.m_workData.m_strTestMass, "1000kg");
    EXPECT_EQ(other.m_workData.m_dSampleZ[5], 0.0);
    EXPECT_EQ(other.m_workData.m_nFullScaleZ, 4096);  // counts per g are not loaded
    EXPECT_EQ(other.GetPathName(), "a.lif");
    EXPECT_FALSE(other.IsModified());
}

// An empty file opens as a success: the path changes and the modified flag is cleared, while
// records, count and working data stay. DecodeLif itself refuses empty input, so the document has
// to treat this case apart.
TEST_F(TarvoDocFile, ZeroLengthFileKeepsWhatTheDocumentHeld) {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_workData.m_dSampleZ[0] = 12;
    // The record goes in behind the placeholder, which makes two entries; the count is then set by
    // hand to match.
    ASSERT_TRUE(doc.AddRecord());
    doc.m_nRecordCount = 2;
    doc.SetModifiedFlag();
    test::WriteFile("empty.lif", "");
    DocResult r = doc.OnOpenDocument("empty.lif");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(doc.GetPathName(), "empty.lif");
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.m_recordList.size(), 2u);
    EXPECT_EQ(doc.m_workData.m_dSampleZ[0], 12.0);
    EXPECT_FALSE(doc.IsModified());
}

// A file that cannot be found fails before anything is replaced, so even the old path survives. A
// damaged one, in the next test, costs the document its contents.
TEST_F(TarvoDocFile, MissingFileLeavesTheDocumentUntouched) {
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.AddRecord());
    doc.m_nRecordCount = 2;
    doc.SetPathName("kept.lif");
    DocResult r = doc.OnOpenDocument("missing.lif");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "没有找到 missing.lif。");
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.GetPathName(), "kept.lif");
}

TEST_F(TarvoDocFile, DamagedFileLeavesANewDocument) {
    CTestDataList list;
    list.push_back(MakeRecord(1, 10, 10, 10));
    list.push_back(MakeRecord(2, 10, 10, 10));
    const std::string bytes = EncodeLif(list, 2);
    // Takes away the 4-byte record count and the last 96 bytes of samples, so the first record is
    // still complete. Even so, none of it may be kept.
    test::WriteFile("cut.lif", bytes.substr(0, bytes.size() - 100));
    doc.m_nRecordCount = 7;
    DocResult r = doc.OnOpenDocument("cut.lif");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "非预期的文件格式。");
    EXPECT_EQ(doc.m_nRecordCount, 0);
    ASSERT_EQ(doc.m_recordList.size(), 1u);
    EXPECT_EQ(doc.m_recordList[0]->m_strTestMass, "1000kg");
    EXPECT_EQ(doc.GetPathName(), "");
}

// A stored count that disagrees with the list is taken from the list when
// the file is read and said once; a missing (null) entry still loads nothing.
TEST_F(TarvoDocFile, ARecordCountThatDisagreesWithTheListIsTakenFromTheList) {
    // The expected count is the number of slots, null ones included, except that a stored 0 with
    // one entry is left at 0. The smallest int is written as a subtraction because 2147483648 does
    // not fit an int.
    struct Case {
        int entries;  // records in the list (0: one null slot)
        int stored;
        int expected;
    } cases[] = {
        {0, 3, 1}, {1, 2147483647, 1}, {2, -1, 2}, {3, 1, 3}, {1, -2147483647 - 1, 1},
        {1, 0, 0},  // the placeholder of a document without records: no disagreement
        {2, 2, 2},
    };
    // The same document opens every file, so the agreeing cases at the end also show that a note
    // from an earlier open is cleared.
    for (const Case& c : cases) {
        CTestDataList list;
        if (c.entries == 0) list.push_back(nullptr);
        for (int i = 0; i < c.entries; ++i) list.push_back(MakeRecord(i + 1, 10, 10, 10));
        test::WriteFile("count.lif", EncodeLif(list, c.stored));
        // Overwritten by any record that loads; it survives only where the slot is null.
        doc.m_workData.m_strTestMass = "kept";
        ASSERT_TRUE(doc.OnOpenDocument("count.lif").ok) << c.stored;
        EXPECT_EQ(doc.m_nRecordCount, c.expected) << c.stored;
        EXPECT_EQ(doc.m_strRecordCountNote.empty(), c.stored == c.expected) << c.stored;
        if (c.stored != c.expected) {
            EXPECT_EQ(doc.m_strRecordCountNote, CTarvoDoc::RecordCountNote(c.stored, c.expected));
        }
        if (c.entries == 0) {
            EXPECT_EQ(doc.m_pCurRecord, nullptr);
            EXPECT_EQ(doc.m_workData.m_strTestMass, "kept");
        }
        // Saved again, the count fits the list.
        ASSERT_TRUE(doc.OnSaveDocument("again.lif").ok);
        CTestDataList back;
        int count = 0;
        ASSERT_EQ(DecodeLif(test::ReadFile("again.lif"), back, count), LifStatus::Ok);
        // The corrected count is what gets written, so opening the saved file raises no second
        // note.
        EXPECT_EQ(count, c.expected);
    }
}

// A save cut short by the file-size limit (as a full disk would) in a child
// process: the earlier file must stay as it was and no temporary remain.
TEST_F(TarvoDocFile, FailedSaveLeavesTheEarlierFileIntact) {
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument("doc.lif").ok);
    const std::string earlier = test::ReadFile("doc.lif");
    // Gives the second save contents unlike the first, so a replaced file could not pass for the
    // earlier one.
    doc.m_workData.CopyFrom(*MakeRecord(5, 100, 100, 100));
    ASSERT_TRUE(doc.AddRecord());
    doc.m_nRecordCount = 1;

    // The size limit holds for a whole process, so it is set in a child and the tests that follow
    // can still write large files.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process; ignored, it lets the write return an error that
        // the save can report.
        signal(SIGXFSZ, SIG_IGN);
        // 1 MiB is less than one record's 1920000 bytes of samples, so the save is bound to break
        // off midway.
        rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        DocResult r = doc.OnSaveDocument("doc.lif");
        // _exit skips destructors and exit handlers, leaving the temporary directory to the
        // parent. The result travels back as the exit code.
        _exit(!r.ok && r.message == "在存取 doc.lif 时磁盘已满。" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to look at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report a full disk";
    EXPECT_EQ(test::ReadFile("doc.lif"), earlier);
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(TarvoDocFile, SaveKeepsTheModeOfTheFileItReplaces) {
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument("doc.lif").ok);
    // A mode that a newly created file would not normally get, so finding it after the save means
    // it was carried over.
    std::filesystem::permissions("doc.lif", std::filesystem::perms(0640));
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument("doc.lif").ok);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(std::filesystem::status("doc.lif").permissions(), std::filesystem::perms(0640));
}

// Saving through a link writes the file it points to and leaves the link.
TEST_F(TarvoDocFile, SaveThroughASymbolicLinkUpdatesTheLinkedFile) {
    ASSERT_TRUE(doc.OnNewDocument());
    std::filesystem::create_directory("real");
    ASSERT_TRUE(doc.OnSaveDocument("real/doc.lif").ok);
    std::filesystem::create_symlink("real/doc.lif", "link.lif");
    doc.m_workData.CopyFrom(*MakeRecord(7, 100, 100, 100));
    ASSERT_TRUE(doc.AddRecord());
    ASSERT_TRUE(doc.OnSaveDocument("link.lif").ok);
    // Replacing the path that was given would have put a plain file where the link was.
    EXPECT_TRUE(std::filesystem::is_symlink("link.lif"));
    EXPECT_EQ(test::ReadFile("real/doc.lif"), test::ReadFile("link.lif"));
    // The first save held the placeholder alone; more than two sample blocks prove that the second
    // reached the target.
    EXPECT_GT(test::ReadFile("real/doc.lif").size(), 2u * 1920000u);
}

// Records 1..3 recorded the way a run ends: count up, placeholder out, copy in.
class TarvoDocRecords : public ::testing::Test {
protected:
    // Afterwards the list holds three entries, not four, because the first run takes the
    // placeholder's place.
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        for (int i = 1; i <= 3; ++i) Record(i);
    }
    // The seed also names the record: seed 2 gives a mass of "2kg", which the tests use to tell
    // records apart. A failed assertion here leaves only this helper, not the test that called it.
    void Record(int seed) {
        doc.m_workData.CopyFrom(*MakeRecord(seed, seed, seed, seed));
        ASSERT_TRUE(doc.AppendRun());
        doc.m_nCurRecord = doc.m_nRecordCount;
    }
    // The index must name an existing record, as GetRecord returns null for others.
    std::string MassOf(int index) const { return doc.GetRecord(index)->m_strTestMass; }

    test::TempCwd cwd;
    CTarvoDoc doc;
};

TEST_F(TarvoDocRecords, DeleteMovesTheFollowingRecordUp) {
    doc.m_nCurRecord = 2;
    ASSERT_TRUE(doc.CanDeleteRecord());
    // Nothing has been deleted yet and record 2 is not the last, so there is nothing to undo from
    // here.
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_TRUE(doc.DeleteShownRecord());
    EXPECT_EQ(doc.m_nRecordCount, 2);
    ASSERT_EQ(doc.m_recordList.size(), 2u);
    EXPECT_EQ(MassOf(0), "1kg");
    EXPECT_EQ(MassOf(1), "3kg");
    EXPECT_EQ(doc.m_pCurRecord, doc.GetRecord(1));
    EXPECT_EQ(doc.m_workData.m_strTestMass, "3kg");
    // The number stays at 2, which now shows what used to be record 3.
    EXPECT_EQ(doc.m_nCurRecord, 2);
}

TEST_F(TarvoDocRecords, CommandEnablingFollowsTheRecordShown) {
    struct Case {
        int shown;
        bool canDelete;
        bool canUndo;
    } cases[] = {
        {1, true, false},  {2, true, false},   {3, false, true}, {4, false, false},  // 4: the empty slot
        {0, false, false}, {-1, false, false},  // typed into the record edit
    };
    // With three records, deleting needs a number from 1 to 2 and undoing needs exactly 3, so the
    // two commands are never enabled together here.
    for (const Case& c : cases) {
        doc.m_nCurRecord = c.shown;
        EXPECT_EQ(doc.CanDeleteRecord(), c.canDelete) << c.shown;
        EXPECT_EQ(doc.CanUndo(), c.canUndo) << c.shown;
        // A disabled command changes nothing when it arrives all the same.
        if (!c.canDelete) {
            EXPECT_FALSE(doc.DeleteShownRecord()) << c.shown;
        }
        if (!c.canUndo) {
            EXPECT_FALSE(doc.UndoLastRecording()) << c.shown;
        }
        EXPECT_EQ(doc.m_nRecordCount, 3);
        EXPECT_EQ(doc.m_recordList.size(), 3u);
    }
}

TEST_F(TarvoDocRecords, UndoDownToThePlaceholderAndRecordAgain) {
    for (int left = 2; left >= 0; --left) {
        // Undo takes back the last recording only while that record is the one shown.
        doc.m_nCurRecord = doc.m_nRecordCount;
        ASSERT_TRUE(doc.UndoLastRecording());
        EXPECT_EQ(doc.m_nRecordCount, left);
        // The list runs 2, 1, 1 while the count runs 2, 1, 0: the last undo lowers the count but
        // keeps the entry.
        EXPECT_EQ(doc.m_recordList.size(), static_cast<size_t>(left == 0 ? 1 : left));
        EXPECT_EQ(doc.m_workData.m_dSampleZ[0], 0.0);
        // The record number now names the empty slot: both commands are off.
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.CanDeleteRecord());
    }
    EXPECT_EQ(MassOf(0), "1kg");  // the last record stays as placeholder
    Record(8);
    // The new run replaces the placeholder instead of joining it.
    ASSERT_EQ(doc.m_recordList.size(), 1u);
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(MassOf(0), "8kg");
}

// Undo takes back the last delete first, putting the record back under its
// number, and otherwise only what was recorded since the file was opened.
TEST_F(TarvoDocRecords, UndoRestoresADeleteAndSparesTheFilesRecords) {
    doc.m_nCurRecord = 1;
    ASSERT_TRUE(doc.DeleteShownRecord());
    // After the delete, 2 is also the number of the last record, so this checks that the delete is
    // taken back before a recording is.
    doc.m_nCurRecord = 2;  // wherever the form stands
    ASSERT_TRUE(doc.CanUndo());
    ASSERT_TRUE(doc.UndoLastRecording());
    EXPECT_EQ(doc.m_nRecordCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MassOf(i), std::to_string(i + 1) + "kg");
    // The form moves to the restored record, not back to where it stood.
    EXPECT_EQ(doc.m_nCurRecord, 1);
    EXPECT_EQ(doc.m_workData.m_strTestMass, "1kg");
    doc.m_nCurRecord = 3;
    EXPECT_TRUE(doc.CanUndo());  // the recordings are still this session's

    ASSERT_TRUE(doc.OnSaveDocument("three.lif").ok);
    auto pOpened = std::make_unique<CTarvoDoc>();
    CTarvoDoc& opened = *pOpened;
    ASSERT_TRUE(opened.OnOpenDocument("three.lif").ok);
    // The last record is shown, which would allow an undo if it had been recorded in this session.
    opened.m_nCurRecord = 3;
    EXPECT_FALSE(opened.CanUndo());
    EXPECT_FALSE(opened.UndoLastRecording());
    EXPECT_EQ(opened.m_nRecordCount, 3);
    // A record deleted and put back is still the file's own.
    opened.m_nCurRecord = 2;
    ASSERT_TRUE(opened.DeleteShownRecord());
    ASSERT_TRUE(opened.UndoLastRecording());
    // Delete and restore must not make the file's records look newly recorded, or undo could now
    // remove one.
    opened.m_nCurRecord = 3;
    EXPECT_FALSE(opened.CanUndo());
}

TEST_F(TarvoDocRecords, OutOfRangeIndexesDoNothing) {
    doc.m_pCurRecord = doc.GetRecord(2);
    // Three records have the indexes 0 to 2, so 3 is the first one past the end.
    for (int index : {-1, 3, 1000}) {
        EXPECT_EQ(doc.GetRecord(index), nullptr);
        doc.DeleteRecord(index);
        EXPECT_EQ(doc.m_recordList.size(), 3u);
    }
    doc.DeleteRecord(2);  // the current record goes: the pointer must not dangle
    EXPECT_EQ(doc.m_pCurRecord, nullptr);
    doc.m_workData.m_strTestMass = "kept";
    // Without a current record, loading does nothing rather than blanking the working record.
    doc.LoadCurrentRecord();
    EXPECT_EQ(doc.m_workData.m_strTestMass, "kept");
}

TEST_F(TarvoDocRecords, LoadKeepsTheCountsPerG) {
    // Three different values, so that channels mixed up with each other would show.
    doc.m_workData.m_nFullScaleZ = 4096;
    doc.m_workData.m_nFullScaleX = 4097;
    doc.m_workData.m_nFullScaleY = 4098;
    doc.m_pCurRecord = doc.GetRecord(1);
    doc.LoadCurrentRecord();
    // The stored record with the working counts put in: all else has to come from the list.
    auto expected = std::make_unique<CTestData>(*doc.GetRecord(1));
    expected->m_nFullScaleZ = 4096;
    expected->m_nFullScaleX = 4097;
    expected->m_nFullScaleY = 4098;
    test::ExpectSameRecord(doc.m_workData, *expected);
    doc.ClearWorkSamples();
    EXPECT_EQ(std::count(doc.m_workData.m_dSampleX.begin(), doc.m_workData.m_dSampleX.end(), 0.0),
              kSampleCapacity);
}

}  // namespace
}  // namespace tarvo
