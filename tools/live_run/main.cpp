// live_check: compares the record file of a live run with what went in. The positions must be
// the capture's GGA positions in their order, with their hemisphere; the depths the simulated
// bottom once the first depth arrived; and the office tools (sampling, scatter, conversion) must
// read the same positions back. Prints PASS or FAIL with the reasons; exit status 0 on PASS.
//   live_check [OPTIONS] RECORD.dep CAPTURE.log DEPTH [TOLERANCE]
// The project's transverse Mercator grid (WGS-84): --b0 DEG, --l0 DEG (origin latitude and
// central meridian, default 0 and 177), --k SCALE (1), --e0 METRES (500000). --skips lets the
// record file skip capture positions (a record rule of a second or more); --grid FILE writes
// "longitude latitude north east tool line" for every grid position of the office tools, the
// angles in degrees of the record's position, for a check with another projection program.
// --loop lets the positions run on from the capture's last to its first (a capture replayed in a
// loop). --track FILE gives the chart's track of the line, "north east" per vertex in order: it
// must hold one vertex per fix line, each at the grid of a capture position that the fix line
// records; the grid file then also gets, for each vertex, the capture's position (in full) nearest
// to it, as tool "track".
// Rows whose "E" marks their depth (no current depth, demo) are counted: a demo row must hold the
// simulated boat's own position (its track vertex there), a row without a current depth a capture
// position; the office tools must leave both out. --clock-depth: a row's depth may also be the time
// of day it was measured at, in seconds modulo 10000 (clock_sounder.py); a sounded row whose such
// depth is more than the limit older than the row is stale. --silence FROM,TO (seconds of day, as
// often as the bottom fell silent): the bottom's depth of a sounded row recorded from FROM plus the
// limit to TO is stale. Any stale row
// fails. The last line before PASS or FAIL counts the rows: "rows: N sounded, N marked, N demo, N
// stale, N timed" (timed: sounded rows whose depth is a time of day).
#include "AngleText.h"
#include "DepthConversion.h"
#include "DepthRowMark.h"
#include "DepthSampling.h"
#include "MainGeodesy.h"
#include "ProjectCoordinates.h"
#include "ScatterFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

void Fail(const std::string& what) {
    if (++g_failures <= 20) std::printf("  %s\n", what.c_str());
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) out.push_back(field);
    return out;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string Centi(const std::string& nmea) { return std::string(NmeaToCentiSeconds(nmea.c_str()).GetString()); }

// A GGA position of the capture: the NMEA texts with the hemisphere as a sign, and the fix line's
// values of them (two texts may round to one value).
struct Position {
    std::string latitude, longitude;
    std::string b = Centi(latitude), l = Centi(longitude);
    bool operator==(const Position& o) const { return b == o.b && l == o.l; }
};

double NmeaRadians(const std::string& text) {
    const double v = std::atof(text.c_str()), a = std::fabs(v), d = std::trunc(a / 100);
    return (v < 0 ? -1 : 1) * (d + (a - 100 * d) / 60) * M_PI / 180;
}

XYH Grid(const Position& p) {
    XYH out;
    Wgs84ToGrid(BLH(NmeaRadians(p.latitude), NmeaRadians(p.longitude), 0.0), &out);
    return out;
}

// Seconds of the day of a fix line's "hh:mm:ss".
double SecondsOfDay(const CString& time) {
    int h = 0, m = 0, sec = 0;
    if (std::sscanf(time.GetString(), "%d:%d:%d", &h, &m, &sec) != 3) return -1;
    return h * 3600.0 + m * 60.0 + sec;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string b0 = "0", l0 = "177", scale = "1", e0 = "500000", gridPath, trackPath;
    std::vector<std::pair<double, double>> silences;  // seconds of the day the bottom was silent
    bool skips = false, loop = false, clockDepth = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string* value = a == "--b0" ? &b0 : a == "--l0" ? &l0 : a == "--k" ? &scale : a == "--e0" ? &e0
                           : a == "--grid" ? &gridPath : a == "--track" ? &trackPath : nullptr;
        double from = 0, to = 0;
        if (value && i + 1 < argc) *value = argv[++i];
        else if (a == "--silence" && i + 1 < argc && std::sscanf(argv[++i], "%lf,%lf", &from, &to) == 2)
            silences.emplace_back(from, to);
        else if (a == "--skips") skips = true;
        else if (a == "--clock-depth") clockDepth = true;
        else if (a == "--loop") loop = true;
        else args.push_back(a);
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: live_check [--b0 DEG] [--l0 DEG] [--k SCALE] [--e0 METRES] [--skips] [--loop] "
                             "[--grid FILE] [--track FILE] [--clock-depth] [--silence FROM,TO] RECORD.dep CAPTURE.log DEPTH "
                             "[TOLERANCE]\n");
        return 2;
    }
    const std::string depPath = args[0], capturePath = args[1];
    const double depth = std::atof(args[2].c_str()), tolerance = args.size() > 3 ? std::atof(args[3].c_str()) : 0.02;
    // A depth is current for two seconds after it was measured (the sounders here send several a
    // second); a fix line's time is whole seconds, and the telegram's way takes a moment.
    const double limit = 2.0, slack = 0.3;

    // The project's grid, its angles as the project file keeps them (degrees read as D:00:00).
    CDatum project;
    project.m_strB0 = (b0 + ":00:00").c_str();
    project.m_strBm = project.m_strB0;
    project.m_strL0 = (l0 + ":00:00").c_str();
    project.m_dM = std::atof(scale.c_str());
    project.m_dE0 = std::atof(e0.c_str());
    g_ProjectDatum = project;
    SetSystem(project.GetSystemParameters());
    FILE* grid = gridPath.empty() ? nullptr : std::fopen(gridPath.c_str(), "w");
    if (!gridPath.empty() && !grid) {
        std::printf("FAIL: %s cannot be written\n", gridPath.c_str());
        return 1;
    }

    // The capture's positions in order, a repeated position once; and every one of them.
    std::vector<Position> capture, every;
    for (const std::string& line : ReadLines(capturePath)) {
        if (line.rfind("$GPGGA", 0) != 0) continue;
        const std::vector<std::string> f = Split(line);
        if (f.size() < 6 || f[2].empty() || f[4].empty()) continue;
        Position p{(f[3] == "S" ? "-" : "") + f[2], (f[5] == "W" ? "-" : "") + f[4]};
        every.push_back(p);
        if (capture.empty() || !(capture.back() == p)) capture.push_back(p);
    }
    // Replayed in a loop, the last position is followed by the first.
    if (loop && capture.size() > 1 && capture.back() == capture.front()) capture.pop_back();
    if (capture.empty()) {
        std::printf("FAIL: no GGA position in %s\n", capturePath.c_str());
        return 1;
    }

    std::vector<DepthRecord> records;
    if (!ReadDepthRecords(depPath.c_str(), records) || records.empty()) {
        std::printf("FAIL: no fix line in %s\n", depPath.c_str());
        return 1;
    }
    std::printf("%zu fix lines, %zu capture positions\n", records.size(), capture.size());

    // N counts from 1; B and L run through the capture's positions in order (lines recorded
    // before the first position carry none); a demo row holds the simulated boat's position and
    // stands outside that order. A sounded row's S is the bottom's depth, or with --clock-depth a
    // time of day at most the limit before the row.
    std::vector<int> positionOf(records.size(), -1);
    int at = -1;
    size_t sounded = 0, marked = 0, demo = 0, stale = 0, timed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const DepthRecord& r = records[i];
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (r.number != static_cast<int>(i) + 1) Fail(where + "N" + std::to_string(r.number));
        const DepthMark mark = DepthMarkOf(r.error);
        if (mark == DepthMark::Demo) {
            ++demo;
            continue;
        }
        const std::string b = r.latitude.GetString(), l = r.longitude.GetString();
        const int count = static_cast<int>(capture.size());
        // The position k after `at`: in a loop the first follows the last, and a line may start
        // anywhere in the capture.
        auto after = [&](int k) { return loop ? (at + k) % count : at + k; };
        auto matches = [&](int j) { return j >= 0 && j < count && b == capture[j].b && l == capture[j].l; };
        if (at < 0 && (std::atof(b.c_str()) == 0 && std::atof(l.c_str()) == 0)) {
            // no position yet
        } else if (at >= 0 && matches(at)) {
            positionOf[i] = at;
        } else if (matches(after(1))) {
            positionOf[i] = at = after(1);
        } else if (skips || (loop && at < 0)) {
            int k = 2;
            const int limitK = loop ? count + 1 : count - at;
            while (k < limitK && !matches(after(k))) ++k;
            if (k < limitK) positionOf[i] = at = after(k);
            else Fail(where + "B" + b + " L" + l + " is none of the capture's later positions");
        } else {
            Fail(where + "B" + b + " L" + l + " is not the capture's next position");
        }
        if (mark != DepthMark::Sounded) {
            ++marked;
            continue;
        }
        ++sounded;
        const double s = std::atof(r.depth), t = SecondsOfDay(r.time);
        if (std::fabs(s - depth) <= tolerance) {
            // The echo-sounder program's bottom: stale when recorded well into its silence.
            const auto silent = [&](const std::pair<double, double>& w) { return t >= w.first + limit + 1 && t <= w.second; };
            if (std::any_of(silences.begin(), silences.end(), silent)) {
                ++stale;
                Fail(where + "S" + std::string(r.depth.GetString()) + " at " + r.time.GetString() +
                     " while the echo-sounder program was silent");
            }
        } else if (clockDepth && t >= 0) {
            // Seconds of the day modulo 10000: the row is t..t+1, its depth is current within the limit.
            ++timed;
            const double age = std::fmod(t - s + 20000.0, 10000.0);
            if (age > limit + slack && age < 10000 - 1) {
                ++stale;
                Fail(where + "S" + std::string(r.depth.GetString()) + " at " + r.time.GetString() + " is " +
                     std::to_string(age) + " s old");
            }
        } else {
            Fail(where + "S" + std::string(r.depth.GetString()) + " is not the bottom's depth");
        }
    }
    if (!loop && at + 1 != static_cast<int>(capture.size()) && !(skips && at + 1 >= static_cast<int>(capture.size()) - 2))
        Fail("the file ends at " + std::to_string(at + 1) + " of the capture's positions");
    if (sounded == 0 && marked > 0) Fail("no line carries a depth");

    auto checkGrid = [](const std::string& where, double x, double y, const XYH& expected) {
        if (std::fabs(x - expected.x) > 0.3 || std::fabs(y - expected.y) > 0.3) {
            char text[160];
            std::snprintf(text, sizeof text, "%s X %.3f Y %.3f, the capture gives X %.3f Y %.3f", where.c_str(), x, y,
                          expected.x, expected.y);
            Fail(text);
        }
    };
    // Every grid position of the office tools, with the record's position it comes from.
    auto note = [&](const char* tool, size_t i, double x, double y) {
        if (grid && i < records.size())
            std::fprintf(grid, "%.10f %.10f %.4f %.4f %s %zu\n", std::atof(records[i].longitude) / 360000.0,
                         std::atof(records[i].latitude) / 360000.0, x, y, tool, i + 1);
    };

    // Sampling: track points and the sample file.
    std::vector<DepthTrackPoint> points = BuildTrackPoints(records);
    if (points.size() != records.size()) Fail("sampling made " + std::to_string(points.size()) + " track points");
    for (size_t i = 0; i < points.size() && i < records.size(); ++i) note("sampling", i, points[i].x, points[i].y);
    for (size_t i = 0; i < points.size() && i < records.size(); ++i)
        if (positionOf[i] >= 0) checkGrid("sampling, line " + std::to_string(i + 1) + ":", points[i].x, points[i].y, Grid(capture[positionOf[i]]));
    // The rows the office tools take: the sounded ones.
    std::vector<size_t> soundedRows;
    for (size_t i = 0; i < records.size(); ++i)
        if (IsSoundedDepthRow(records[i].error)) soundedRows.push_back(i);
    for (DepthTrackPoint& p : points) p.sampled = 1;
    const std::string samplePath = depPath + ".check.zsm";
    const postfile::FileOutcome sampled = WriteSampleRecords(samplePath.c_str(), records, points);
    if (!sampled) Fail("the sample file cannot be written");
    if (records.size() >= 2 && sampled.unsounded != static_cast<int>(marked + demo))
        Fail("sampling left out " + std::to_string(sampled.unsounded) + " marked rows");
    const std::vector<std::string> samples = ReadLines(samplePath);
    if (records.size() >= 2 && samples.size() != soundedRows.size())
        Fail("the sample file holds " + std::to_string(samples.size()) + " lines");
    for (size_t k = 0; k < samples.size() && k < soundedRows.size(); ++k) {
        const size_t i = soundedRows[k];
        const std::vector<std::string> f = Split(samples[k]);
        if (f.size() != 7) Fail("sample line " + std::to_string(i + 1) + " has " + std::to_string(f.size()) + " fields");
        else note("sample-file", i, std::atof(f[3].c_str()), std::atof(f[4].c_str()));
        if (f.size() == 7 && positionOf[i] >= 0)
            checkGrid("sample line " + std::to_string(k + 1) + ":", std::atof(f[3].c_str()), std::atof(f[4].c_str()), Grid(capture[positionOf[i]]));
    }
    std::remove(samplePath.c_str());

    // Scatter points: X, Y and the bed level H - S of every sounded line.
    const std::string scatterPath = depPath + ".check.xyz";
    std::vector<std::string> scatter;
    {
        CStdioFile out;
        int unsounded = 0;
        if (!out.Open(scatterPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
            Fail("the scatter file cannot be written");
        } else {
            const int points = AppendDepthRecords(out, depPath.c_str(), 0, {}, &unsounded);
            out.Close();
            if (points != static_cast<int>(soundedRows.size()) || unsounded != static_cast<int>(marked + demo))
                Fail("the scatter took " + std::to_string(points) + " points and left out " + std::to_string(unsounded));
            scatter = ReadLines(scatterPath);
        }
    }
    std::remove(scatterPath.c_str());
    for (size_t k = 0; k < scatter.size() && k < soundedRows.size(); ++k) {
        const size_t i = soundedRows[k];
        const std::vector<std::string> f = Split(scatter[k]);
        if (f.size() < 3) {
            Fail("scatter: line " + std::to_string(i + 1) + " gives " + scatter[k]);
            continue;
        }
        note("scatter", i, std::atof(f[0].c_str()), std::atof(f[1].c_str()));
        if (positionOf[i] >= 0) checkGrid("scatter, line " + std::to_string(i + 1) + ":", std::atof(f[0].c_str()), std::atof(f[1].c_str()), Grid(capture[positionOf[i]]));
        const double bed = std::atof(records[i].height) - std::atof(records[i].depth);
        if (std::fabs(std::atof(f[2].c_str()) - bed) > 0.006) Fail("scatter: line " + std::to_string(i + 1) + " bed level " + f[2]);
    }

    // Conversion into the layout "N,X,Y,S".
    const std::string converted = depPath + ".check.txt";
    const postfile::FileOutcome convertedOutcome = ConvertDepthFile(depPath.c_str(), converted.c_str(), kDepthInputRecord, 4, 0);
    if (!convertedOutcome) Fail("conversion failed");
    else if (convertedOutcome.unsounded != static_cast<int>(marked + demo))
        Fail("the conversion left out " + std::to_string(convertedOutcome.unsounded) + " marked rows");
    const std::vector<std::string> out = ReadLines(converted);
    if (out.size() != soundedRows.size()) Fail("the conversion holds " + std::to_string(out.size()) + " lines");
    for (size_t k = 0; k < out.size() && k < soundedRows.size(); ++k) {
        const size_t i = soundedRows[k];
        const std::vector<std::string> f = Split(out[k]);
        if (f.size() != 4 || std::atoi(f[0].c_str()) != records[i].number || f[3] != records[i].depth.GetString()) {
            Fail("conversion: line " + std::to_string(i + 1) + " is " + out[k]);
            continue;
        }
        note("conversion", i, std::atof(f[1].c_str()), std::atof(f[2].c_str()));
        if (positionOf[i] >= 0) checkGrid("conversion, line " + std::to_string(i + 1) + ":", std::atof(f[1].c_str()), std::atof(f[2].c_str()), Grid(capture[positionOf[i]]));
    }
    std::remove(converted.c_str());

    // The chart's track: a vertex per fix line, at the grid of a capture position the line records.
    if (!trackPath.empty()) {
        std::vector<std::pair<double, double>> track;  // (north, east)
        for (const std::string& line : ReadLines(trackPath)) {
            std::istringstream in(line);
            double north = 0, east = 0;
            if (in >> north >> east) track.emplace_back(north, east);
        }
        std::printf("%zu track vertices for %zu fix lines\n", track.size(), records.size());
        if (track.size() != records.size())
            Fail("the track holds " + std::to_string(track.size()) + " vertices for " + std::to_string(records.size()) +
                 " fix lines");
        for (size_t i = 0; i < track.size() && i < records.size(); ++i) {
            if (DepthMarkOf(records[i].error) == DepthMark::Demo) {
                // The simulated boat's vertex at the row's own position.
                XYH own;
                GetRecordPosition(records[i].latitude, records[i].longitude, records[i].height, &own);
                const double d = std::hypot(own.x - track[i].first, own.y - track[i].second);
                if (d > 0.25) {  // a fix line holds its angles to a hundredth of an arc-second
                    char text[160];
                    std::snprintf(text, sizeof text, "track vertex %zu (demo): %.3f m from the fix line's position", i + 1, d);
                    Fail(text);
                }
                continue;
            }
            const Position* nearest = nullptr;
            double best = 1e30;
            for (const Position& p : every) {
                if (p.b != records[i].latitude.GetString() || p.l != records[i].longitude.GetString()) continue;
                const XYH g = Grid(p);
                const double d = std::hypot(g.x - track[i].first, g.y - track[i].second);
                if (d < best) best = d, nearest = &p;
            }
            if (!nearest) {
                Fail("track vertex " + std::to_string(i + 1) + ": its fix line records no capture position");
                continue;
            }
            if (best > 0.01) {
                char text[160];
                std::snprintf(text, sizeof text, "track vertex %zu: %.3f m from the fix line's position", i + 1, best);
                Fail(text);
            }
            if (grid)
                std::fprintf(grid, "%.10f %.10f %.4f %.4f track %zu\n", NmeaRadians(nearest->longitude) * 180 / M_PI,
                             NmeaRadians(nearest->latitude) * 180 / M_PI, track[i].first, track[i].second, i + 1);
        }
    }
    if (grid) std::fclose(grid);

    std::printf("rows: %zu sounded, %zu marked, %zu demo, %zu stale, %zu timed\n", sounded, marked, demo, stale, timed);
    if (g_failures) {
        std::printf("FAIL: %d faults\n", g_failures);
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
