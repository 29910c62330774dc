// Tide station files, the editor's times and the tide correction of sample files.
#include "TideCorrection.h"
#include "TideStationFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(TideTimes, AdvanceRetreatAndTheirLimits) {
    struct Case {
        const char* current;
        int interval;
        const char* advanced;
        const char* retreated;
    };
    // Advancing may reach 1440 minutes, "24:00", but not pass it. Retreating must stay above zero:
    // 10 - 10 = 0 already gives "ERROR". Text not in HH:MM form reads as -1 minutes, so "8:30"
    // advanced by 10 becomes minute 9, "00:09", whereas "ERROR" stays "ERROR" for either sign of
    // the interval.
    const Case cases[] = {
        {"23:50", 10, "24:00", "23:40"}, {"24:00", 10, "ERROR", "23:50"}, {"00:10", 10, "00:20", "ERROR"},
        {"8:30", 10, "00:09", "ERROR"},  {"ERROR", 10, "ERROR", "ERROR"}, {"ERROR", -10, "ERROR", "ERROR"},
        {"08:30", 0, "08:30", "08:30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdvanceTideTime(c.current, c.interval), c.advanced) << c.current;
        EXPECT_EQ(RetreatTideTime(c.current, c.interval), c.retreated) << c.current;
    }
    // 8 × 60 + 30 = 510; the hour needs two digits, so "8:30" gives -1.
    EXPECT_EQ(TimeTextToMinutes("08:30"), 510);
    EXPECT_EQ(TimeTextToMinutes("8:30"), -1);
    EXPECT_EQ(FormatMinutes(1440), "24:00");
}

TEST(TideTimes, TheEditorTakesOnlyTimesOfTheDay) {
    struct Case {
        const char* text;
        // "24:00" is accepted as the end of the day, 1440, and "24:01" is already out of range.
        // Two digits, a colon and two digits are required, which rules out "8:30" and "008:30".
        int minutes;  // -1: refused
    } cases[] = {{"08:30", 510}, {"00:00", 0}, {"24:00", 1440}, {"23:59", 1439}, {"24:01", -1}, {"8:30", -1},
                 {"08:60", -1}, {"08-30", -1}, {"ab:cd", -1}, {"", -1}, {"008:30", -1}};
    for (const Case& c : cases) {
        int minutes = -1;
        // On refusal the comparison uses -1 itself, so nothing is claimed about what the call
        // leaves in minutes.
        EXPECT_EQ(ReadTimeOfDay(c.text, minutes) ? minutes : -1, c.minutes) << c.text;
    }
}

TEST(TideTimes, BatchAddEndsAtTheFirstTimeNotBeforeTheEnd) {
    struct Case {
        const char* start;
        const char* end;
        int interval;
        size_t rows;
        const char* last;
        const char* next;
    };
    // From 08:30 to 18:30 there are 600 / 10 + 1 = 61 times. With the end at 08:35, 08:30 is still
    // before it, so 08:40 is added as well and ends the batch. An unreadable end or an interval of
    // zero or less adds nothing and leaves the current time alone.
    const Case cases[] = {
        {"08:30", "18:30", 10, 61, "18:30", "18:40"}, {"08:30", "08:35", 10, 2, "08:40", "08:50"},
        {"23:50", "24:00", 10, 2, "24:00", "ERROR"},  {"08:30", "bad", 10, 0, "", "08:30"},
        {"08:30", "18:30", 0, 0, "", "08:30"},        {"08:30", "18:30", -5, 0, "", "08:30"},
    };
    for (const Case& c : cases) {
        // A copy is passed because the call moves it on to the time after the last one added,
        // ready for the next batch.
        CString current = c.start;
        std::vector<CString> times = BatchTideTimes(current, c.end, c.interval);
        ASSERT_EQ(times.size(), c.rows) << c.start << "-" << c.end;
        // back() must not be called on an empty vector, and three of the cases add no rows.
        if (c.rows) {
            EXPECT_EQ(times.back(), c.last);
        }
        EXPECT_EQ(current, c.next);
    }
}

TEST(TideStationFileFormat, SavedAndReadBack) {
    TempDir dir;
    std::string path = dir.file("Pier.tid");
    TideStationFile st;
    // Position and levels are held as text, so "1.30" keeps its trailing zero in the saved file.
    st.x = "3456789.12";
    st.y = "512345.67";
    st.readings = {{"2021-03-15", "08:30", "1.25"}, {"2021-03-15", "08:40", "1.30"}};
    ASSERT_TRUE(st.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "3456789.12,512345.67\r\n2021-03-15,08:30,1.25\r\n2021-03-15,08:40,1.30\r\n");

    // A reading with more commas keeps them in its level; a line without commas is all level.
    WriteBytes(path, "2021-03-15,08:20,1.0,extra\n3456789.12,512345.67\n2021-03-15,08:30,1.25\nplain\n\n1,2\n");
    TideStationFile read;
    ASSERT_TRUE(read.Load(path.c_str()));
    EXPECT_EQ(read.x, "1");  // the last X,Y line counts
    EXPECT_EQ(read.y, "2");
    // Of the six lines two are positions, one is empty and adds nothing, and three become
    // readings.
    ASSERT_EQ(read.readings.size(), 3u);
    EXPECT_EQ(read.readings[0].level, "1.0,extra");
    EXPECT_EQ(read.readings[1].time, "08:30");
    EXPECT_EQ(read.readings[2].date, "");
    EXPECT_EQ(read.readings[2].level, "plain");
    EXPECT_FALSE(read.Load(dir.file("missing.tid").c_str()));
}

TEST(TideCorrectionRules, DateAndTimeNumbers) {
    // 2021 × 10000 + 3 × 100 + 15 = 20210315. Station files put the year first and sample files
    // the month, so both must reach the same number before dates can be compared.
    EXPECT_EQ(DateYmdToNumber("2021-03-15"), 20210315);
    EXPECT_EQ(DateMdyToNumber("03-15-2021"), 20210315);
    // 8 × 60 + 35 = 515; the seconds are dropped.
    EXPECT_EQ(TimeToMinutes("08:35:10"), 515);
    TideData t;
    static_assert(sizeof(TideData) == 40, "a reading is 40 bytes");
    (void)t;
}

TEST(TideCorrectionRules, OneStationReadingsCoverBackToThePreviousReading) {
    TempDir dir;
    std::string st = dir.file("A.tid");
    WriteBytes(st, "100,200\r\n2021-03-15,08:30,1.20\r\n2021-03-15,08:40,1.30\r\n2021-03-16,08:30,2.00\r\nbad line\r\n");
    std::vector<TideData> readings;
    ASSERT_TRUE(LoadStationFile(st.c_str(), readings));
    ASSERT_EQ(readings.size(), 3u);
    // nInterval is the number of minutes a reading covers back from its own time. The first
    // reading of a date reaches back to midnight, 510 minutes for 08:30; the next one to its
    // predecessor, 520 - 510 = 10. A new date starts from midnight again.
    EXPECT_EQ(readings[0].nInterval, 510);
    EXPECT_EQ(readings[1].nInterval, 10);
    EXPECT_EQ(readings[2].nInterval, 510);
    EXPECT_DOUBLE_EQ(readings[1].dX, 100.0);

    struct Case {
        int date;
        const char* time;
        double level;
    };
    // 08:35 is minute 515, inside the ten minutes before 08:40. 08:30 is the end of one span and
    // the start of the next, and the later reading is taken, 1.30. 07:00 falls in the span from
    // midnight. 08:45 lies after the last reading of its day, so there is no tide, nor is there on
    // a date without readings.
    const Case cases[] = {
        {20210315, "08:35:10", 1.30}, {20210315, "08:30:00", 1.30}, {20210315, "07:00:00", 1.20},
        {20210315, "08:45:00", kNoTide}, {20210317, "08:30:00", kNoTide},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SelectReadings(readings, c.date, TimeToMinutes(c.time), 0, 0, TRUE), c.level) << c.time;
}

TEST(TideCorrectionRules, SeveralStationsWeighNearerStationsMore) {
    std::vector<TideData> sel(2);
    sel[0].dLevel = 1.0;
    sel[0].dX = 0;
    sel[0].dY = 10;
    sel[1].dLevel = 2.0;
    sel[1].dX = 0;
    sel[1].dY = 30;
    // Fix at 0,0: weights 1/100 and 1/900.
    EXPECT_NEAR(CombineTideLevels(sel, 0, 0), (1.0 / 100 + 2.0 / 900) / (1.0 / 100 + 1.0 / 900), 1e-12);
    // From 0,20 both stations are 10 away, so equal weights give the mean.
    EXPECT_NEAR(CombineTideLevels(sel, 0, 20), 1.5, 1e-12);
    // A station at the fix is left out of the weighting; all at the fix give their mean.
    EXPECT_NEAR(CombineTideLevels(sel, 0, 10), 2.0, 1e-12);
    // Now both stations stand at the fix; no weight is left and the plain mean of 1.0 and 2.0 is
    // used.
    sel[1].dY = 10;
    EXPECT_NEAR(CombineTideLevels(sel, 0, 10), 1.5, 1e-12);
    // Readings of a station file without a position weigh nothing.
    sel[0].dX = sel[0].dY = std::nan("");
    // Just the second station still has a usable distance, so its level comes back unchanged.
    EXPECT_NEAR(CombineTideLevels(sel, 0, 0), 2.0, 1e-12);
}

TEST(TideCorrectionRules, StationPositionAppliesToReadingsBeforeItsLine) {
    TempDir dir;
    std::string st = dir.file("B.tid");
    // The position stands between the readings here, so it can be filled in for the first one just
    // after the whole file has been seen.
    WriteBytes(st, "2021-03-15,08:30,1.20\n5,6\n2021-03-15,08:40,1.30\n");
    std::vector<TideData> readings;
    ASSERT_TRUE(LoadStationFile(st.c_str(), readings));
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_DOUBLE_EQ(readings[0].dX, 5.0);
    EXPECT_DOUBLE_EQ(readings[0].dY, 6.0);
    WriteBytes(st, "2021-03-15,08:30,1.20\n");
    readings.clear();
    ASSERT_TRUE(LoadStationFile(st.c_str(), readings));
    // Without a position line the coordinates stay NaN, not zero, so CombineTideLevels can tell
    // such a station from one at the origin.
    EXPECT_TRUE(std::isnan(readings[0].dX));
}

TEST(TideCorrectionRules, SampleFileGetsTheLevelInItsLastField) {
    TempDir dir;
    std::string st = dir.file("A.tid"), in = dir.file("s.zsm"), out = dir.file("out.zsm");
    WriteBytes(st, "100,200\n2021-03-15,08:30,1.20\n2021-03-15,08:40,1.30\n");
    // The first fix, minute 515, gets 1.30. The second, minute 525, and the one on the 16th have
    // no covering reading and keep 9.99 and 7.77. The blank line is carried over, and the eighth
    // field of the last line is cut off.
    WriteBytes(in,
               "1,03-15-2021,08:35:10,1,2,5.00,0.00\n"
               "2,03-15-2021,08:45:00,1,2,5.00,9.99\n"
               "\n"
               "3,03-16-2021,08:35:00,1,2,5.00,7.77,extra\n");
    std::vector<TideData> readings;
    ASSERT_TRUE(LoadStationFile(st.c_str(), readings));
    std::vector<int> progress;
    const postfile::FileOutcome done =
        ProcessTideFile(in.c_str(), out.c_str(), readings, TRUE, 100, [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(done);
    // The blank line counts as a line too.
    EXPECT_EQ(done.lines, 4);
    EXPECT_EQ(done.changed, 1);  // one fix found a covering reading
    EXPECT_EQ(ReadBytes(out),
              "1,03-15-2021,08:35:10,1,2,5.00,1.30\r\n"
              "2,03-15-2021,08:45:00,1,2,5.00,9.99\r\n"
              "\r\n"
              "3,03-16-2021,08:35:00,1,2,5.00,7.77\r\n");
    ASSERT_FALSE(progress.empty());
    // The base passed is 100, so reports start above it and end at 100 + 100 = 200.
    EXPECT_GT(progress.front(), 100);
    EXPECT_EQ(progress.back(), 200);
    // Input and output must differ, since creating the output would empty the input before it is
    // read.
    EXPECT_EQ(ProcessTideFile(in.c_str(), in.c_str(), readings, TRUE).fault, postfile::FileFault::SameFile);
    EXPECT_EQ(ProcessTideFile(dir.file("none").c_str(), out.c_str(), readings, TRUE).fault,
              postfile::FileFault::CannotRead);
}

}  // namespace
