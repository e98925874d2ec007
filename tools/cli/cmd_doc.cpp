// tarvo-cli new FILE.lif / info FILE.lif: documents without the window.
#include <cstdio>
#include <memory>
#include <utility>

#include "analysis/Numeric.h"
#include "document/Gbk.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "platform/Messages.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"

namespace tarvo::cli {
namespace {

// Creates a fresh document on disk, or reads an existing one and prints its records as one JSON
// object. Creation goes through the document class, which sets itself up and then saves. Listing
// goes through ReadLifFile instead, and WriteRecord turns each non-null list entry into JSON. The
// text is gathered in one JsonWriter and printed at the end, so a failed read leaves no partial
// JSON behind.
int RunNew(const Args& args) {
    Args files = Positionals(args, {});
    if (!OnlyKnownOptions("new", args, {}, {"--force"})) return kExitUsage;
    if (files.size() != 1) return UsageError("new", "usage: tarvo-cli new FILE.lif [--force]");
    if (!MayReplace("new", args, files[0])) return kExitFailed;
    auto doc = std::make_unique<CTarvoDoc>();
    if (!doc->OnNewDocument()) return Failed("new", Text(Msg::FileSaveFailed));
    // Trouble with the sensor file is reported but does not stop the command: the new document is
    // saved all the same.
    SayLines("new", doc->m_strSensorFileError);
    DocResult saved = doc->OnSaveDocument(files[0]);
    return saved.ok ? kExitOk : Failed("new", saved.message);
}

// Adds one complete object to the array the caller has open, and closes everything it opens so
// that the next record can follow. The field names serve as JSON keys, so changing a key here
// changes what readers of the output must look for.
void WriteRecord(JsonWriter& json, int index, const CTestData& r) {
    json.BeginObject();
    json.Key("index").Int(index);
    json.Key("mode").Int(r.m_nTestMode);
    json.Key("strings").BeginObject();
    // The table holds pointers into r, so no text is copied, and its order is the order of the
    // keys in the output.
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
    // The record's texts are GBK while JSON output is UTF-8. The conversion has no failure path
    // here, so a damaged text does not stop the listing.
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
    // Name and value are looked up by the same index, so kFigureNames and Figure must keep the
    // same order.
    for (int i = 0; i < CTestData::kFigureCount; ++i) json.Key(CTestData::kFigureNames[i]).Float(r.Figure(i));
    json.EndObject();
    // Element 0 of each channel is its sample count: what the analysis
    // uses of it, and the value stored when that differs.
    const double* stored[3] = {&r.m_dSampleZ[0], &r.m_dSampleX[0], &r.m_dSampleY[0]};
    // The names follow the order of the pointers above, z, x, y, because the loops pair the two
    // arrays by index.
    const char* axes[3] = {"z", "x", "y"};
    bool differs = false;
    json.Key("samples").BeginObject();
    for (int a = 0; a < 3; ++a) {
        json.Key(axes[a]).Int(SampleCount(*stored[a]));
        // The usable count is turned back into a double and compared with the stored one. A stored
        // 1200.5 can equal no whole number, so it sets the flag, and so does a NaN, which is
        // unequal to everything. One differing axis is enough.
        differs = differs || static_cast<double>(SampleCount(*stored[a])) != *stored[a];
    }
    json.EndObject();
    // When any axis differs, the stored values of all three are written, so that they can be set
    // beside the counts above.
    if (differs) {
        json.Key("stored_sample_counts").BeginObject();
        for (int a = 0; a < 3; ++a) json.Key(axes[a]).Double(*stored[a]);
        json.EndObject();
        json.Key("note").String("the stored sample counts are not what the analysis uses");
    }
    json.EndObject();
}

int RunInfo(const Args& args) {
    Args files = Positionals(args, {});
    if (!OnlyKnownOptions("info", args, {})) return kExitUsage;
    if (files.size() != 1) return UsageError("info", "usage: tarvo-cli info FILE.lif");
    SetOwnFilesReadOnly(true);
    LifFileContents contents;
    // The listing shows the sample counts, never the samples.
    DocResult read = ReadLifFile(files[0], contents, LifSamples::CountsOnly);
    if (!read.ok) return Failed("info", read.message);

    JsonWriter json;
    json.BeginObject();
    // This counts the slots of the list, null ones included, while record_count is the number the
    // reader reports. Both are given, so a disagreement between them can be seen.
    json.Key("list_count").Int(static_cast<long long>(contents.list.size()));
    json.Key("record_count").Int(contents.recordCount);
    // The key appears only when it is true, so a reader must take its absence as false.
    if (contents.emptyFile) json.Key("empty_file").Bool(true);
    json.Key("records").BeginArray();
    for (size_t i = 0; i < contents.list.size(); ++i) {
        if (contents.list[i]) {
            WriteRecord(json, static_cast<int>(i), *contents.list[i]);
        } else {  // a null slot of the list
            // A null slot keeps its place in the array: with slot 1 empty, the entries still carry
            // the indexes 0, 1 and 2.
            json.BeginObject().Key("index").Int(static_cast<long long>(i)).Key("null").Bool(true).EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return 0;
}

const Registrar kNew({"new",
                      "new FILE.lif [--force]   write a new document (one placeholder record); --force "
                      "replaces an existing file",
                      RunNew});
// There is no --force here, because the command does not write to FILE.
const Registrar kInfo({"info", "info FILE.lif   print a document's records as JSON", RunInfo});

}  // namespace
}  // namespace tarvo::cli
