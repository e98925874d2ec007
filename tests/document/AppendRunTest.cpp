// Storing a finished run in the document.
#include <gtest/gtest.h>

#include "document/TarvoDoc.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

TEST(AppendRun, ReplacesTheNewDocumentsPlaceholderThenAppendsAndMarksForSaving) {
    test::ScopedTempCwd cwd;  // the sensor files of a new document
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.m_recordList.size(), 1u);  // the placeholder
    doc.SetModifiedFlag(false);

    doc.m_workData.m_fMaxSpeed = 1.5f;
    ASSERT_TRUE(doc.AppendRun());
    EXPECT_EQ(doc.m_nRecordCount, 1);
    ASSERT_EQ(doc.m_recordList.size(), 1u);
    EXPECT_EQ(doc.m_recordList[0]->m_fMaxSpeed, 1.5f);
    EXPECT_TRUE(doc.IsModified());

    doc.m_workData.m_fMaxSpeed = 2.5f;
    ASSERT_TRUE(doc.AppendRun());
    EXPECT_EQ(doc.m_nRecordCount, 2);
    ASSERT_EQ(doc.m_recordList.size(), 2u);
    EXPECT_EQ(doc.m_recordList[0]->m_fMaxSpeed, 1.5f);
    EXPECT_EQ(doc.m_recordList[1]->m_fMaxSpeed, 2.5f);
}

}  // namespace
}  // namespace tarvo
