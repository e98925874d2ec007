// tarvo-cli new FILE.lif / info FILE.lif: documents without the window.
#include <cstdio>
#include <memory>
#include <utility>

#include "document/Gbk.h"
#include "document/LifFile.h"
#include "document/TarvoDoc.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"

namespace tarvo::cli {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int RunNew(const Args& args) {
    Args files = Positionals(args, {});
    if (files.size() != 1) return Fail("usage: tarvo-cli new FILE.lif");
    auto doc = std::make_unique<CTarvoDoc>();
    if (!doc->OnNewDocument()) return Fail(kMsgSaveFailed);
    if (!doc->m_strSensorFileError.empty()) std::fprintf(stderr, "%s\n", doc->m_strSensorFileError.c_str());
    DocResult saved = doc->OnSaveDocument(files[0]);
    return saved.ok ? 0 : Fail(saved.message);
}

void WriteRecord(JsonWriter& json, int index, const CTestData& r) {
    json.BeginObject();
    json.Key("index").Int(index);
    json.Key("mode").Int(r.m_nTestMode);
    json.Key("strings").BeginObject();
    const std::pair<const char*, const std::string*> texts[] = {
        {"m_strText1", &r.m_strText1},
        {"m_strText4", &r.m_strText4},
        {"m_strPlace", &r.m_strPlace},
        {"m_strTestDate", &r.m_strTestDate},
        {"m_strTestMass", &r.m_strTestMass},
        {"m_strStartFloor", &r.m_strStartFloor},
        {"m_strTargetFloor", &r.m_strTargetFloor},
        {"m_strText2", &r.m_strText2},
        {"m_strText3", &r.m_strText3},
    };
    for (const auto& [name, text] : texts) json.Key(name).String(GbkToUtf8Lossy(*text));
    json.EndObject();
    json.Key("m_fCoefZ").Float(r.m_fCoefZ);
    json.Key("m_fCoefX").Float(r.m_fCoefX);
    json.Key("m_fCoefY").Float(r.m_fCoefY);
    json.Key("m_fGravity").Float(r.m_fGravity);
    json.Key("m_nFullScaleZ").Int(r.m_nFullScaleZ);
    json.Key("m_nFullScaleX").Int(r.m_nFullScaleX);
    json.Key("m_nFullScaleY").Int(r.m_nFullScaleY);
    json.Key("figures").BeginObject();
    for (int i = 0; i < CTestData::kFigureCount; ++i) json.Key(CTestData::kFigureNames[i]).Float(r.Figure(i));
    json.EndObject();
    // Element 0 of each channel is its sample count.
    json.Key("samples").BeginObject();
    json.Key("z").Double(r.m_dSampleZ[0]);
    json.Key("x").Double(r.m_dSampleX[0]);
    json.Key("y").Double(r.m_dSampleY[0]);
    json.EndObject();
    json.EndObject();
}

int RunInfo(const Args& args) {
    Args files = Positionals(args, {});
    if (files.size() != 1) return Fail("usage: tarvo-cli info FILE.lif");
    LifFileContents contents;
    DocResult read = ReadLifFile(files[0], contents);
    if (!read.ok) return Fail(read.message);

    JsonWriter json;
    json.BeginObject();
    json.Key("list_count").Int(static_cast<long long>(contents.list.size()));
    json.Key("record_count").Int(contents.recordCount);
    if (contents.emptyFile) json.Key("empty_file").Bool(true);
    json.Key("records").BeginArray();
    for (size_t i = 0; i < contents.list.size(); ++i) {
        if (contents.list[i]) {
            WriteRecord(json, static_cast<int>(i), *contents.list[i]);
        } else {  // a null slot of the list
            json.BeginObject().Key("index").Int(static_cast<long long>(i)).Key("null").Bool(true).EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return 0;
}

const Registrar kNew({"new", "new FILE.lif    write a new document (one placeholder record)", RunNew});
const Registrar kInfo({"info", "info FILE.lif   print a document's records as JSON", RunInfo});

}  // namespace
}  // namespace tarvo::cli
