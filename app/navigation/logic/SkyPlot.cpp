/*
 * Turns satellite data into what the sky plot and its table show. The two row builders fill the
 * same SkyRow from different sources, texts in groups of four or six-byte records, while position
 * and mark style are computed for one satellite at a time. Nothing is kept between calls.
 */
#include "SkyPlot.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

POINT SkyPlotPoint(int cx, int cy, double radius, double elevation, double azimuth) {
    // The distance from the centre falls linearly with elevation: with centre 100,100 and radius
    // 100, elevation 45 at azimuth 90 gives r = 50 and the point 150,100.
    const double r = (1.0 - elevation / 90.0) * radius;
    const double a = azimuth * kDegToRad;
    return {cx + static_cast<int>(r * std::sin(a)), cy - static_cast<int>(r * std::cos(a))};
}

std::vector<SkyRow> SkyRowsFromSatInfo(const CString* satInfo, int count) {
    std::vector<SkyRow> rows;
    // An incomplete last group is left out: a count of 10 yields the groups at 0 and 4.
    for (int i = 0; i + 3 < count && i < 48; i += 4) {
        if (satInfo[i + 1].IsEmpty()) continue;
        SkyRow row;
        row.prn = satInfo[i];
        row.elevation.Format("%d°", std::atoi(satInfo[i + 1]));
        row.azimuth.Format("%d°", std::atoi(satInfo[i + 2]));
        row.snr = satInfo[i + 3];
        rows.push_back(row);
    }
    return rows;
}

std::vector<SkyRow> SkyRowsFromRecords(const BYTE* buffer, int count) {
    std::vector<SkyRow> rows;
    if (count > kSkyMaxRecords) count = kSkyMaxRecords;
    for (int i = 0; i < count; ++i) {
        const BYTE* r = buffer + i * kSkyRecordSize;
        SkyRow row;
        row.prn.Format("%d", r[0]);
        row.elevation.Format("%d", r[1]);
        // The azimuth exceeds one byte, so it is stored low byte first: 0x2C, 0x01 is 300.
        row.azimuth.Format("%d", r[2] | (r[3] << 8));
        row.snr.Format("%d", r[4]);
        rows.push_back(row);
    }
    return rows;
}

SkyMarkStyle SkyRecordStyle(int family, const BYTE* record) {
    constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
    SkyMarkStyle style{kWhite, RGB(255, 0, 0), ""};
    // Number 32 needs the six-bit mask; five bits would turn it into 00.
    if (family == 2) {
        // The control stores the satellite number itself (1 to 32) in byte 0 for this family and
        // no constellation code, so the mark shows that number and the signal like the others.
        style.label.Format("%02d", record[0] & 0x3F);
    } else {
        style.label.Format("%02d", record[0] & 0x1F);
    }
    // In family 3 the two top bits of byte 0 choose the colours and the signal byte is not
    // consulted: 0x45 is labelled 05, white on black.
    if (family == 3) {
        if (record[0] & 0x40) {
            style.fill = kBlack;
            style.text = kWhite;
        } else if (record[0] & 0x80) {
            style.fill = kWhite;
            style.text = RGB(255, 0, 0);
        } else {
            style.fill = kWhite;
            style.text = RGB(0, 255, 0);
        }
    } else if (record[4] > 0) {
        style.fill = kBlack;
        style.text = kWhite;
    }
    return style;
}
