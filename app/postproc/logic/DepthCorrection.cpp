#include "DepthCorrection.h"

#include "CommaField.h"
#include "MainGeodesy.h"
#include "PlaneGeometry.h"
#include "PostFileLines.h"

#include <cmath>
#include <cstdlib>

CString RebuildSampleLine(const CString& line, double depth) {
    CString out;
    for (int i = 0; i < 5; ++i) out += GetCommaField(line, i) + ",";
    out.AppendFormat("%.2f,", depth);
    out += GetCommaField(line, 6);
    return out;
}

double SampleTimeSeconds(const CString& text) {
    DMS dms;
    dms.iGet(text);
    return 3600.0 * dms.nDeg + 60.0 * dms.nMin + dms.dSec;
}

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kMetresPerNauticalMile = 1852.0;

// Reads the input and hands every line to the rule (which counts the lines it corrects); writes
// the output in one step.
template <typename Rule>
postfile::FileOutcome CorrectSampleFile(const CString& input, const CString& output, Rule rule) {
    using postfile::FileFault;
    using postfile::FileOutcome;
    std::vector<postfile::TextLine> lines;
    const FileFault fault = postfile::ReadJobInput(input, output, lines);
    if (fault != FileFault::None) return FileOutcome::Failed(fault);
    FileOutcome done;
    postfile::TextWriter out;
    for (const postfile::TextLine& line : lines) out.WriteLine(rule(line.text, done.changed));
    if (!out.Commit(output)) return FileOutcome::Failed(FileFault::CannotWrite);
    done.lines = out.LineCount();
    return done;
}

}  // namespace

postfile::FileOutcome ApplySounderDeviation(CString input, CString output, CString parFile) {
    std::vector<CParam> table = LoadCorrectionTable(kSounderTableSection, parFile);
    return CorrectSampleFile(input, output, [&](const CString& line, int& corrected) {
        if (line.IsEmpty()) return line;  // a blank line is no fix
        ++corrected;
        double d = std::atof(GetCommaField(line, 5));
        return RebuildSampleLine(line, d + LookupCorrection(table, d));
    });
}

postfile::FileOutcome ApplyDynamicWaterline(CString input, CString output, CString parFile) {
    std::vector<CParam> table = LoadCorrectionTable(kWaterlineTableSection, parFile);
    CString previous;
    bool haveSpeed = false;
    double lastSpeed = 0.0;
    return CorrectSampleFile(input, output, [&](const CString& line, int& corrected) {
        CString result = line;
        if (!previous.IsEmpty() && !line.IsEmpty()) {
            ++corrected;
            double dt = std::fabs(SampleTimeSeconds(GetCommaField(line, 2)) -
                                  SampleTimeSeconds(GetCommaField(previous, 2)));
            double dist = Distance(std::atof(GetCommaField(line, 3)), std::atof(GetCommaField(line, 4)),
                                   std::atof(GetCommaField(previous, 3)), std::atof(GetCommaField(previous, 4)));
            if (dt > 0.0) {
                // The table's keys are knots (its column says so): the speed is compared in knots,
                // in whole knots as the table is read. A hair of rounding may not drop a knot.
                lastSpeed = std::trunc(dist / dt * kSecondsPerHour / kMetresPerNauticalMile + 1e-9);
                haveSpeed = true;
            }
            double d = std::atof(GetCommaField(line, 5));
            double correction = haveSpeed ? LookupCorrection(table, lastSpeed) : 0.0;
            result = RebuildSampleLine(line, d + correction);
        }
        previous = line;
        return result;
    });
}
