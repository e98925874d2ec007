/*
 * Writes one record's analysis as members of a JSON object that the caller must have opened and
 * must close, since only the nested objects are opened and closed here.
 */
#include "tools/cli/AnalysisJson.h"

#include "analysis/Numeric.h"

namespace tarvo::cli {

void WriteAnalysisMembers(JsonWriter& json, int number, const Phases& phases, const CTestData& record) {
    json.Key("record").Int(number);
    json.Key("mode").Int(record.m_nTestMode);
    json.Key("figures").BeginObject();
    // Name and value share the index, so kFigureNames must keep the order of Figure().
    for (int i = 0; i < CTestData::kFigureCount; ++i)
        json.Key(CTestData::kFigureNames[i]).Float(record.Figure(i));
    json.EndObject();
    json.Key("phases").BeginObject();
    json.Key("m_nMoveStart").Int(phases.m_nMoveStart);
    json.Key("m_nAccEnd").Int(phases.m_nAccEnd);
    json.Key("m_nAcc5").Int(phases.m_nAcc5);
    json.Key("m_nAcc95").Int(phases.m_nAcc95);
    json.Key("m_nDecStart").Int(phases.m_nDecStart);
    json.Key("m_nDecEnd").Int(phases.m_nDecEnd);
    json.Key("m_nDec95").Int(phases.m_nDec95);
    json.Key("m_nDec5").Int(phases.m_nDec5);
    json.EndObject();
    json.Key("samples").BeginObject();
    // Element 0 of a sample array holds its count; the samples start at 1.
    json.Key("z").Int(SampleCount(record.m_dSampleZ[0]));
    json.Key("x").Int(SampleCount(record.m_dSampleX[0]));
    json.Key("y").Int(SampleCount(record.m_dSampleY[0]));
    json.EndObject();
}

}  // namespace tarvo::cli
