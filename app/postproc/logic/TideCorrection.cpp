/*
 * Turns station files into readings that each cover a span of minutes, and uses them to put a tide
 * level on each fix of a sample file. LoadStationFile appends, so several stations can be gathered
 * in one list before ProcessTideFile runs. For each non-blank line that function asks
 * SelectReadings for a level, which may pass the matches on to CombineTideLevels. Two special
 * values travel the same way as real levels: kNoTide for no reading and NaN for one that can't be
 * read.
 */
#include "TideCorrection.h"

#include "CommaField.h"
#include "NumberText.h"
#include "TideStationFile.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

// The parts are joined as text, so month and day need two digits each: "2024-03-05" gives
// 20240305.
int DateYmdToNumber(const CString& text) {
    CString number;
    number.Format("%d", std::atoi(text.Left(4)));
    number += text.Mid(5, 2) + text.Right(2);
    return std::atoi(number);
}

// "03-05-2024" gives 20240305, the same form as a reading's nDate, so the two can be compared
// directly.
int DateMdyToNumber(const CString& text) {
    CString number;
    number.Format("%d", std::atoi(text.Right(4)));
    number += text.Left(2) + text.Mid(3, 2);
    return std::atoi(number);
}

// "07:45:30" gives 7 * 60 + 45 = 465.
int TimeToMinutes(const CString& text) {
    return std::atoi(text.Left(2)) * 60 + std::atoi(text.Mid(3, 2));
}

namespace {

// The station's position of an "X,Y" line; NaN for a coordinate that is no number.
double Coordinate(const CString& text) {
    double v = 0.0;
    return ReadWholeNumber(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

const double kUnreadable = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// NaN is unequal even to itself, so a comparison with == would never find it.
bool IsUnreadableTide(double level) { return std::isnan(level); }

BOOL LoadStationFile(const char* path, std::vector<TideData>& readings) {
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) return FALSE;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    double x = unknown, y = unknown;
    // A first pass finds the position ahead of time, so readings above the "X,Y" line get it too.
    // In the main pass a further such line sets the position for the readings after it.
    for (const CString& line : lines)
        if (CountCommaFields(line) == 2) {
            x = Coordinate(GetCommaField(line, 0));
            y = Coordinate(GetCommaField(line, 1));
            break;
        }
    std::map<int, int> lastTimeOfDate;
    // Readings that could not be placed in time: the next one of their date (of any date, when
    // the date itself cannot be read) may cover their time.
    std::set<int> taintedDates;
    bool taintNext = false;
    for (const CString& line : lines) {
        const int fields = CountCommaFields(line);
        if (fields == 2) {
            x = Coordinate(GetCommaField(line, 0));
            y = Coordinate(GetCommaField(line, 1));
            continue;
        }
        if (CString(line).Trim().IsEmpty()) continue;
        // A reading as the editor reads it: date, time, and the rest of the line as the level.
        const int first = line.Find(','), second = first < 0 ? -1 : line.Find(',', first + 1);
        const CString dateText = first < 0 ? CString() : line.Left(first);
        const CString timeText = second < 0 ? CString() : line.Mid(first + 1, second - first - 1);
        const CString levelText = second < 0 ? line : line.Mid(second + 1);
        TideData t;
        const bool dateOk = ReadTideDate(CString(dateText).Trim(), t.nDate);
        if (!dateOk || !ReadTimeOfDay(CString(timeText).Trim(), t.nTime)) {
            // With a known date only that date is marked; otherwise the next reading that can be
            // placed, whatever its date, takes the mark.
            if (dateOk) taintedDates.insert(t.nDate);
            else taintNext = true;
            continue;
        }
        const bool levelOk = ReadWholeNumber(levelText, t.dLevel) && t.dLevel >= -1000.0 && t.dLevel <= 1000.0;
        // The erase comes first because || stops at a true left side: with taintNext in front, the
        // date's mark could survive and spoil a second reading.
        const bool tainted = taintedDates.erase(t.nDate) > 0 || taintNext;
        taintNext = false;
        if (!levelOk || tainted) t.dLevel = kUnreadable;
        t.dX = x;
        t.dY = y;
        auto last = lastTimeOfDate.find(t.nDate);
        // Readings at 06:00 and 07:00 get intervals of 360 and 60 minutes. A reading with an
        // unreadable level still sets the last time, so the next interval starts from it.
        t.nInterval = last == lastTimeOfDate.end() ? t.nTime : t.nTime - last->second;
        lastTimeOfDate[t.nDate] = t.nTime;
        readings.push_back(t);
    }
    return TRUE;
}

double CombineTideLevels(const std::vector<TideData>& selected, double x, double y) {
    double weightSum = 0.0, weighted = 0.0, plain = 0.0;
    for (const TideData& t : selected) {
        plain += t.dLevel;
        double d2 = (t.dX - x) * (t.dX - x) + (t.dY - y) * (t.dY - y);
        // Written as a negated test so that a NaN distance, from a station without a position, is
        // skipped together with zero.
        if (!(d2 > 0.0) || !std::isfinite(d2)) continue;  // at the fix, or no position
        weightSum += 1.0 / d2;
        weighted += t.dLevel / d2;
    }
    // Levels 1 and 2 at distances 1 and 2 weigh 1 and 0.25, giving 1.5 / 1.25 = 1.2.
    if (weightSum > 0.0) return weighted / weightSum;
    return selected.empty() ? kNoTide : plain / static_cast<double>(selected.size());
}

double SelectReadings(const std::vector<TideData>& readings, int date, int time, double x, double y,
                      BOOL singleStation) {
    std::vector<TideData> selected;
    // Both ends of the interval count, so a fix at exactly 06:00 matches the 06:00 reading and
    // also the one that follows it.
    for (const TideData& t : readings)
        if (t.nDate == date && t.nTime - t.nInterval <= time && time <= t.nTime) selected.push_back(t);
    if (selected.empty()) return kNoTide;
    // Checked before either way of choosing a level, so one unreadable match decides the result
    // even when the last match is good.
    for (const TideData& t : selected)
        if (IsUnreadableTide(t.dLevel)) return kUnreadable;
    if (singleStation) return selected.back().dLevel;
    return CombineTideLevels(selected, x, y);
}

TideOutcome ProcessTideFile(const char* input, const char* output, const std::vector<TideData>& readings,
                            BOOL singleStation, int progressBase, const postfile::Progress& progress) {
    using postfile::FileFault;
    TideOutcome done;
    std::vector<postfile::TextLine> lines;
    ULONGLONG length = 0;
    done.fault = postfile::ReadJobInput(input, output, lines, &length);
    if (done.fault != FileFault::None) return done;
    postfile::TextWriter out;
    for (const postfile::TextLine& l : lines) {
        if (l.text.IsEmpty()) {
            out.WriteLine(l.text);  // a blank line is no fix
        } else {
            CString f[7];
            for (int i = 0; i < 7; ++i) f[i] = GetCommaField(l.text, i);
            double level = SelectReadings(readings, DateMdyToNumber(f[1]), TimeToMinutes(f[2]), std::atof(f[3]),
                                          std::atof(f[4]), singleStation);
            CString line;
            for (int i = 0; i < 6; ++i) line += f[i] + ",";
            // kNoTide lies outside the range and NaN fails both comparisons, so either one keeps
            // the fix's old field 6; only NaN is counted as unreadable.
            if (level >= -1000.0 && level <= 1000.0) {
                line.AppendFormat("%.2f", level);
                ++done.changed;
            } else {
                if (IsUnreadableTide(level)) ++done.unreadable;
                line += f[6];
            }
            out.WriteLine(line);
        }
        // With a base of 100, a line ending halfway through the input reports 150.
        if (progress && length > 0) progress(progressBase + static_cast<int>(l.end * 100 / length));
    }
    if (!out.Commit(output)) {
        // A fresh outcome drops the counts gathered so far, since none of those levels reached the
        // output.
        TideOutcome failed;
        failed.fault = FileFault::CannotWrite;
        return failed;
    }
    done.lines = out.LineCount();
    return done;
}
