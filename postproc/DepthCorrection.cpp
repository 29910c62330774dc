/*
 * Adds corrections from the parameter file's tables to the depths of comma-separated sample files.
 * Each public function loads its table and hands CorrectSampleFile a rule that turns one input
 * line into one output line. The sounder rule looks up the depth itself, the waterline rule the
 * speed between neighbouring lines, so it depends on the lines arriving in file order.
 */
#include "DepthCorrection.h"

#include "CommaField.h"
#include "MainGeodesy.h"
#include "PlaneGeometry.h"
#include "PostFileLines.h"

#include <cmath>
#include <cstdlib>

// Copies fields 0 to 4, puts the new depth in field 5 and ends with field 6; anything after that
// is dropped. A depth of 10.256 is written as 10.26.
CString RebuildSampleLine(const CString& line, double depth) {
    CString out;
    for (int i = 0; i < 5; ++i) out += GetCommaField(line, i) + ",";
    out.AppendFormat("%.2f,", depth);
    out += GetCommaField(line, 6);
    return out;
}

double SampleTimeSeconds(const CString& text) {
    // Parts 1, 2 and 3.5 give 3600 + 120 + 3.5 = 3723.5 seconds.
    DMS dms;
    dms.iGet(text);
    return 3600.0 * dms.nDeg + 60.0 * dms.nMin + dms.dSec;
}

namespace {

// Reads the input and hands every line to the rule; writes the output in one step.
template <typename Rule>
void CorrectSampleFile(const CString& input, const CString& output, Rule rule) {
    if (input.IsEmpty() || output.IsEmpty() || postfile::IsSameFile(input, output)) return;
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(input, lines)) return;
    postfile::TextWriter out;
    for (const CString& line : lines) out.WriteLine(rule(line));
    out.Commit(output);
}

}  // namespace

void ApplySounderDeviation(CString input, CString output, CString parFile) {
    std::vector<CParam> table = LoadCorrectionTable(kSounderTableSection, parFile);
    CorrectSampleFile(input, output, [&](const CString& line) {
        if (line.IsEmpty()) return line;  // a blank line is no fix
        double d = std::atof(GetCommaField(line, 5));
        return RebuildSampleLine(line, d + LookupCorrection(table, d));
    });
}

void ApplyDynamicWaterline(CString input, CString output, CString parFile) {
    std::vector<CParam> table = LoadCorrectionTable(kWaterlineTableSection, parFile);
    CString previous;
    bool haveSpeed = false;
    double lastSpeed = 0.0;
    CorrectSampleFile(input, output, [&](const CString& line) {
        CString result = line;
        if (!previous.IsEmpty() && !line.IsEmpty()) {
            double dt = std::fabs(SampleTimeSeconds(GetCommaField(line, 2)) -
                                  SampleTimeSeconds(GetCommaField(previous, 2)));
            double dist = Distance(std::atof(GetCommaField(line, 3)), std::atof(GetCommaField(line, 4)),
                                   std::atof(GetCommaField(previous, 3)), std::atof(GetCommaField(previous, 4)));
            // Two lines with the same time give no speed, so the last one found is used again;
            // before any is found the correction is 0. A distance of 25 in 10 seconds gives 2.5,
            // cut to 2 for the lookup.
            if (dt > 0.0) {
                lastSpeed = std::trunc(dist / dt);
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
