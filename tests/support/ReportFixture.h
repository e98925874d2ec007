#pragma once
// Documents for the report tests, built directly from records whose figures
// and samples the test sets itself, so the page does not depend on the analysis.
#include <memory>
#include <string>

#include "document/TarvoDoc.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo::test {

// "北京" and "2024年3月7日" as GBK bytes, as a record keeps them.
inline const std::string kPlaceGbk = "\xB1\xB1\xBE\xA9";
inline const std::string kPlaceUtf8 = "北京";
inline const std::string kDateGbk =
    "2024\xC4\xEA"
    "3\xD4\xC2"
    "7\xC8\xD5";
inline const std::string kDateUtf8 = "2024年3月7日";

// Record i (0-based) of a fixture: distinct figures so each column can be
// told apart, mass "<i+1>00kg", upward when i is even.
inline std::unique_ptr<CTestData> MakeRecord(int i, int mode) {
    auto r = std::make_unique<CTestData>();
    r->m_nTestMode = mode;
    r->m_strTestMass = std::to_string(i + 1) + "00kg";
    r->m_strPlace = kPlaceGbk;
    r->m_strTestDate = kDateGbk;
    r->m_fGravity = 9.81f;
    r->m_fCoefZ = r->m_fCoefX = r->m_fCoefY = 1.0f;
    for (int f = 0; f < CTestData::kFigureCount; ++f) r->Figure(f) = static_cast<float>(i + 1) + 0.125f * f;
    r->m_dSampleZ[0] = 2000;
    r->m_dSampleZ[1600] = i % 2 == 0 ? 35.0 : -35.0;
    return r;
}

// A view on a document of `count` records of `mode` (the list keeps one
// placeholder when count is 0), with record `shown` on the form.
struct ReportFixture {
    std::unique_ptr<CTarvoDoc> doc = std::make_unique<CTarvoDoc>();
    FakeForm form;
    std::unique_ptr<CTarvoView> view;

    explicit ReportFixture(int count, int mode = 1, int shown = 1) {
        doc->m_recordList.clear();
        for (int i = 0; i < count; ++i) doc->m_recordList.push_back(MakeRecord(i, mode));
        if (count == 0) doc->m_recordList.push_back(MakeRecord(0, mode));
        doc->m_nRecordCount = count;
        doc->m_pCurRecord = doc->GetRecord(shown - 1);
        if (doc->m_pCurRecord) doc->LoadCurrentRecord();
        doc->m_workData.m_nTestMode = mode;
        doc->m_nCurRecord = shown;
        view = std::make_unique<CTarvoView>(*doc, form);
        view->m_nRecord = shown;
        form.texts[1015] = std::to_string(shown);
    }
};

}  // namespace tarvo::test
