// The standard report written by tarvo-cli report --standard and read back:
// two pages, the figures of the chosen record as the analysis gives them,
// the verdicts against the rated speed given, and the marked instants.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/standard/StandardAnalysis.h"
#include "document/TarvoDoc.h"
#include "tests/report/PdfText.h"

namespace tarvo::test {
namespace {

std::string Temp(const std::string& name) {
    return std::string(TARVO_BINARY_DIR) + "/standard-report-test-" + name;
}

std::string Cli() {
    return std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

bool Has(const PdfPage& page, const std::string& word) {
    return FindWord(page, word) != nullptr;
}

std::vector<PdfPage> Report(const std::string& lif, const std::string& options) {
    const std::string pdf = Temp("out.pdf");
    std::remove(pdf.c_str());
    const std::string command =
        "'" + Cli() + "' report '" + lif + "' --pdf '" + pdf + "' --standard" + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadPdfWords(pdf);
}

TEST(StandardReport, RideAndBrakeRecordsOfADocument) {
    // The per-user default the command keeps goes to a folder of the test's.
    setenv("XDG_CONFIG_HOME", Temp("config").c_str(), 1);
    const std::string lif = Temp("demo.lif");
    std::remove(lif.c_str());
    std::remove((lif + ".json").c_str());
    ASSERT_EQ(std::system(("'" + Cli() + "' demo '" + lif + "' >/dev/null").c_str()), 0);
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(lif).ok);
    ASSERT_GE(doc.m_nRecordCount, 2);
    const standard::StandardResult ride = standard::AnalyseStandard(*doc.GetRecord(0));
    const standard::StandardResult brake = standard::AnalyseStandard(*doc.GetRecord(1));
    ASSERT_EQ(ride.kind, standard::Kind::Ride);
    ASSERT_EQ(brake.kind, standard::Kind::Brake);
    ASSERT_TRUE(ride.ride.v95.applicable && ride.ride.boundariesValid);
    ASSERT_TRUE(brake.brake.maxSpeed.applicable && brake.brake.instantsValid);

    // A rated speed of twice the V95: the speed rule fails, the others judge.
    const std::string speed = Fixed(2 * ride.ride.v95.value);
    auto pages = Report(lif, " --record 1 --rated-speed " + speed + " --rated-load 1000");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "电梯标准评定报告"));
    EXPECT_TRUE(Has(pages[0], Fixed(ride.ride.v95.value)));
    EXPECT_TRUE(Has(pages[0], Fixed(ride.ride.maxAcc.value)));
    EXPECT_TRUE(Has(pages[0], Fixed(ride.ride.travel.value)));
    EXPECT_TRUE(Has(pages[0], "不合格"));
    EXPECT_TRUE(Has(pages[0], "合格"));
    EXPECT_TRUE(Has(pages[0], "运行"));
    // The rule set and the sources as the limits give them in Chinese.
    EXPECT_TRUE(Has(pages[0], "运行质量"));
    EXPECT_TRUE(Has(pages[0], "速度为额定速度的"));
    EXPECT_FALSE(Has(pages[0], "quality"));
    for (const char* b : {"B0", "B1", "B2", "B3"}) EXPECT_TRUE(Has(pages[1], b)) << b;
    EXPECT_TRUE(Has(pages[1], "最大峰峰值"));

    // The values given were kept beside the document: the brake report of
    // the same document names the rated speed without being told again.
    pages = Report(lif, " --record 2");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], Fixed(brake.brake.maxSpeed.value)));
    EXPECT_TRUE(Has(pages[0], Fixed(brake.brake.brakingDistance.value)));
    EXPECT_TRUE(Has(pages[0], "制动"));
    char rated[32];
    std::snprintf(rated, sizeof rated, "%.2f", std::strtod(speed.c_str(), nullptr));
    EXPECT_TRUE(Has(pages[0], rated)) << rated;
    for (const char* t : {"t0", "tB", "tS"}) EXPECT_TRUE(Has(pages[1], t)) << t;
    EXPECT_FALSE(Has(pages[1], "B1"));

    // Without --standard the classic report is printed, one page.
    const std::string pdf = Temp("classic.pdf");
    ASSERT_EQ(std::system(("'" + Cli() + "' report '" + lif + "' --pdf '" + pdf + "'").c_str()), 0);
    pages = ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(Has(pages[0], "电梯标准评定报告"));
}

}  // namespace
}  // namespace tarvo::test
