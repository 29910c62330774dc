// Real receiver captures through the assemblers and the processors, checked against the decoded
// reports that come with them (the TPV and ATT reports of each ".chk" file).
#include "LiveStateFixture.h"
#include "TestSupport.h"

#include "CommaField.h"
#include "GpsFormat.h"
#include "SoundFormat.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

struct Report {
    double lat = 0, lon = 0, altMSL = 0, altHAE = 0;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool NumberAfter(const std::string& json, const char* key, double& value) {
    const std::string k = std::string("\"") + key + "\":";
    const size_t at = json.find(k);
    if (at == std::string::npos) return false;
    value = std::strtod(json.c_str() + at + k.size(), nullptr);
    return true;
}

// For each GGA sentence of the decoded file, the first TPV report with a position that follows
// it before the next GGA (other sentences of the same epoch may come between).
std::vector<std::pair<std::string, Report>> GgaReports(const std::string& chk) {
    std::vector<std::pair<std::string, Report>> out;
    std::string sentence;
    for (const std::string& line : Lines(chk)) {
        if (line.rfind("$GPGGA", 0) == 0) {
            sentence = line;
        } else if (!sentence.empty() && line.rfind("{\"class\":\"TPV\"", 0) == 0) {
            Report r;
            if (NumberAfter(line, "lat", r.lat) && NumberAfter(line, "lon", r.lon)) {
                NumberAfter(line, "altMSL", r.altMSL);
                NumberAfter(line, "altHAE", r.altHAE);
                out.push_back({sentence, r});
                sentence.clear();
            }
        }
    }
    return out;
}

double NmeaDegrees(double nmea) {
    const double a = std::fabs(nmea), d = std::trunc(a / 100);
    return (nmea < 0 ? -1 : 1) * (d + (a - 100 * d) / 60);
}

class CaptureTest : public LiveStateTest {
protected:
    void UseCentralMeridian(const char* l0) {
        g_ProjectDatum.m_strL0 = l0;
        SetSystem(g_ProjectDatum.GetSystemParameters());
    }
    // Every GGA of the capture must give the report's position and altitudes.
    void ExpectGgaReports(const std::string& log, const std::string& chk) {
        const auto reports = GgaReports(chk);
        ASSERT_FALSE(reports.empty());
        size_t next = 0, checked = 0;
        CGpsFormat assembler;
        for (char c : log) {
            if (!assembler.AddChar(c)) continue;
            const CString record = assembler.RecordText();
            if (record.Left(1) == "#") continue;
            const int result = processor.ProcessGpsSentence(record);
            if (record.Left(6) != "$GPGGA") continue;
            SCOPED_TRACE(record.GetString());
            while (next < reports.size() && reports[next].first + "\n" != record.str() &&
                   reports[next].first + "\r\n" != record.str())
                ++next;  // sentences without a position have no report
            if (next == reports.size()) {
                // No report: the decoder saw no fix (no position, or no satellites in use).
                if (record.Find(",,,,,") > 0) {
                    EXPECT_EQ(result, 0);
                }
                next = 0;
                continue;
            }
            const Report& r = reports[next++].second;
            ASSERT_EQ(result, 1);
            // To the reports' printed precision: 9 decimals of degrees, 4 of metres.
            EXPECT_NEAR(NmeaDegrees(g_dLatNmea), r.lat, 5e-10 + 1e-12);
            EXPECT_NEAR(NmeaDegrees(g_dLonNmea), r.lon, 5e-10 + 1e-12);
            EXPECT_NEAR(processor.LastGga().dLatitude, r.lat, 5e-10 + 1e-12);
            EXPECT_NEAR(processor.LastGga().dLongitude, r.lon, 5e-10 + 1e-12);
            EXPECT_NEAR(processor.LastGga().dAltitude, r.altMSL, 5e-5);
            EXPECT_NEAR(g_dHeight, r.altHAE, 5e-5);
            // The grid position converts back to the same place (to about a millimetre).
            BLH back;
            GridToWgs84Blh(XYH(g_dPosX, g_dPosY, g_dSurfaceH), &back);
            EXPECT_NEAR(back.B * 180 / M_PI, r.lat, 1e-8);
            EXPECT_NEAR(back.L * 180 / M_PI, r.lon, 1e-8);
            ++checked;
        }
        EXPECT_EQ(checked, reports.size());
    }
};

}  // namespace

TEST_F(CaptureTest, SouthernReceiverGivesTheReportedPositions) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    UseCentralMeridian("175");
    const std::string log = testing_support::ReadBytes(testdata_path);
    ExpectGgaReports(log, testing_support::ReadBytes(testdata_path + ".chk"));
    EXPECT_LT(g_dLatNmea, 0.0);
    EXPECT_EQ(g_strLatitude.Left(1), CString("-"));
    // The satellite texts of the last GSV group of three.
    const char* first[] = {"17", "71", "207", "31"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_strSatInfo[i], CString(first[i]));
    const char* last[] = {"24", "12", "219", ""};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_strSatInfo[44 + i], CString(last[i]));
}

TEST_F(CaptureTest, HeadingReceiverGivesItsHeadingsAndWesternPositions) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    UseCentralMeridian("71W");
    const std::string log = testing_support::ReadBytes(testdata_path);
    const std::string chk = testing_support::ReadBytes(testdata_path + ".chk");

    std::vector<double> expected;
    for (const std::string& line : Lines(chk)) {
        double heading = 0;
        if (line.rfind("{\"class\":\"ATT\"", 0) == 0 && NumberAfter(line, "heading", heading)) expected.push_back(heading);
    }
    ASSERT_FALSE(expected.empty());

    // The receiver port carries GGA and heading sentences, dispatched as the view does it.
    std::vector<double> headings;
    CGpsFormat assembler;
    for (char c : log) {
        if (!assembler.AddChar(c)) continue;
        const CString record = assembler.RecordText();
        if (record.Left(6) == "$GPGGA") processor.ProcessGpsSentence(record);
        if (record.Left(2) == "$C" || record.Left(6) == "$GPHDT" || record.Left(6) == "$HEHDT") {
            g_bSensorHeading = 0;
            processor.ProcessHeadingSentence(record);
            if (g_bSensorHeading) headings.push_back(g_dSensorHeading);
        }
    }
    ASSERT_EQ(headings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(headings[i], expected[i], 5e-4) << i;

    ResetLiveState();
    RealTimeProcessor fresh;
    processor = fresh;
    ExpectGgaReports(log, chk);
    EXPECT_LT(g_dLonNmea, 0.0);
}

TEST_F(CaptureTest, SounderFormatGivesTheMetreDepthsOfDbtSentences) {
    REQUIRE_TESTDATA("gnss/sounder.log");
    const std::string log = testing_support::ReadBytes(testdata_path);
    // "$SDDBT,7.7,f,2.3,M,1.3,F": the metres are three characters from the 8th behind the header.
    g_SoundParam.nEnable = 1;
    g_SoundParam.strName = "DBT metres";
    g_SoundParam.strHead = "$SDDBT";
    g_SoundParam.nTail = 13;
    g_SoundParam.nBegin = 7;
    g_SoundParam.nEnd = 3;
    g_SoundParam.dWrap = 0.0;
    g_SoundParam.dMult = 1.0;

    std::vector<double> expected;
    for (const std::string& line : Lines(log))
        if (line.rfind("$SDDBT,", 0) == 0) expected.push_back(std::atof(GetCommaField(line.c_str(), 3)));
    ASSERT_EQ(expected.size(), 122u);

    std::vector<double> depths;
    CSoundFormat assembler;
    for (char c : log) {
        if (!assembler.AddChar(c, 64)) continue;
        const CString record = assembler.RecordText();
        g_dDepth = -1.0;
        processor.ProcessSounderRecord(record);
        if (record.Left(6) == "$SDDBT") depths.push_back(g_dDepth);
        else EXPECT_DOUBLE_EQ(g_dDepth, -1.0) << record.GetString();
    }
    ASSERT_EQ(depths.size(), expected.size());
    for (size_t i = 0; i < depths.size(); ++i) EXPECT_DOUBLE_EQ(depths[i], expected[i]) << i;
}

TEST_F(CaptureTest, GarbageAndCutSentencesNeverCorruptTheNextGoodOne) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    UseCentralMeridian("175");
    std::vector<std::string> good;
    for (const std::string& line : Lines(testing_support::ReadBytes(testdata_path)))
        if (line.rfind("$GP", 0) == 0) good.push_back(line + "\r\n");

    // The state each good GGA gives on a clean run.
    std::vector<std::pair<double, double>> clean;
    for (const std::string& line : good) {
        processor.ProcessGpsSentence(line.c_str());
        clean.push_back({g_dLatNmea, g_dHeight});
    }

    std::mt19937 random(20141231);
    for (int round = 0; round < 20; ++round) {
        ResetLiveState();
        RealTimeProcessor p;
        CGpsFormat assembler;
        std::vector<CString> records;
        for (const std::string& line : good) {
            std::string noise;
            switch (random() % 4) {
                case 0: {  // binary garbage, any bytes
                    const size_t n = random() % 400;
                    for (size_t i = 0; i < n; ++i) noise += static_cast<char>(random() & 0xFF);
                    break;
                }
                case 1:  // a sentence cut anywhere, with or without its line end
                    noise = line.substr(0, random() % line.size()) + ((random() & 1) ? "\r\n" : "");
                    break;
                case 2:  // a sentence with a flipped character
                    noise = line;
                    noise[1 + random() % (line.size() - 6)] ^= static_cast<char>(1 + random() % 0x7F);
                    break;
                default: break;
            }
            for (char c : noise + line)
                if (assembler.AddChar(c)) records.push_back(assembler.RecordText());
        }
        // Every good sentence comes out whole, and each GGA leaves the state of the clean run.
        size_t at = 0;
        for (size_t i = 0; i < good.size(); ++i) {
            bool found = false;
            for (; at < records.size(); ++at) {
                const double lat = g_dLatNmea;
                p.ProcessGpsSentence(records[at]);
                if (records[at].str() == good[i]) {
                    found = true;
                    ++at;
                    break;
                }
                // Whatever came before it changed nothing that its own sentence would not have.
                if (g_dLatNmea != lat) {
                    const bool known = std::find_if(clean.begin(), clean.end(), [&](const auto& state) {
                                           return state.first == g_dLatNmea && state.second == g_dHeight;
                                       }) != clean.end();
                    EXPECT_TRUE(known) << records[at].GetString();
                }
            }
            ASSERT_TRUE(found) << "round " << round << ": lost " << good[i];
            if (good[i].rfind("$GPGGA", 0) == 0) {
                EXPECT_EQ(g_dLatNmea, clean[i].first) << good[i];
                EXPECT_EQ(g_dHeight, clean[i].second) << good[i];
            }
        }
    }
}

namespace {

// The live state a record left, to the last bit.
std::string StateText(int result) {
    std::string s = std::to_string(result) + "|" + g_strLastGpsLine.str() + "|" + g_strLatitude.str() + "|" +
                    g_strLongitude.str() + "|";
    char numbers[400];
    std::snprintf(numbers, sizeof numbers, "%a %a %a %a %a %a %a %a %a %d %d", g_dLatNmea, g_dLonNmea, g_dHeight,
                  g_dHdop, g_dPosX, g_dPosY, g_dSurfaceH, g_dHeading, g_dSpeed, g_nFixQuality, g_nSatCount);
    s += numbers;
    for (const CString& sat : g_strSatInfo) s += "|" + sat.str();
    return s;
}

}  // namespace

TEST_F(CaptureTest, RecordsReadInPlaceLeaveTheStateOfCopiedRecords) {
    // Every capture, binary ones too, in the drain pieces of a slow and a busy port.
    const char* captures[] = {"gnss/bu353s4.log", "gnss/hemi.log", "gnss/ac12_binary.log",
                              "gnss/trimble-lassen_iq-3dfix.log", "gnss/oemv_200911218.gps"};
    for (const char* capture : captures) {
        REQUIRE_TESTDATA(capture);
        SCOPED_TRACE(capture);
        const std::string log = testing_support::ReadBytes(testdata_path);
        std::vector<std::string> copied;
        {
            ResetLiveState();
            RealTimeProcessor p;
            CGpsFormat assembler;
            for (char c : log)
                if (assembler.AddChar(c)) copied.push_back(StateText(p.ProcessGpsSentence(assembler.RecordText())));
        }
        ASSERT_GT(copied.size(), 10u);
        for (size_t piece : {size_t{13}, size_t{4096}}) {
            ResetLiveState();
            RealTimeProcessor p;
            CGpsFormat assembler;
            std::vector<std::string> inPlace;
            for (size_t at = 0; at < log.size(); at += piece)
                assembler.AddBytes(log.data() + at, std::min(piece, log.size() - at), [&](CGpsFormat& r) {
                    inPlace.push_back(StateText(p.ProcessGpsRecord(r.Record())));
                });
            ASSERT_EQ(inPlace.size(), copied.size()) << piece;
            for (size_t i = 0; i < copied.size(); ++i) ASSERT_EQ(inPlace[i], copied[i]) << piece << " record " << i;
        }
    }
}
