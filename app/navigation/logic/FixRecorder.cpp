/*
 * Decides when a position fix is due, formats it as one text line and writes it to uniquely named
 * files. FixRule holds the memory of the last fix that the time and distance rules measure from,
 * so one object has to live through a whole recording. The line text comes from the live globals
 * at the moment of the call, so those must be up to date first. File names are built from a
 * cleaned line name and then counted on until none of the set exists.
 */
#include "FixRecorder.h"

#include "AngleText.h"
#include "ProgramFolder.h"
#include "RealTimeState.h"
#include "ReviseParams.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <string>

FixRule::FixRule() {
    // The steady clock does not follow changes of the system time, so setting the computer's clock
    // neither delays nor hurries a fix.
    m_fnSeconds = [] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
}

BOOL FixRule::Fires(int recType, int recTime, double recDis, double x, double y, int recordState, int& manualFix) {
    switch (recType) {
    case kRecByTime: {
        const long long now = m_fnSeconds();
        // The first call only starts the interval. With recTime 5 and a first call at second 100,
        // the first fix comes at 105; if the next due call arrives late at 112, the count goes on
        // from 112.
        if (!m_bHaveTime) {
            m_bHaveTime = true;
            m_nLastTime = now;
        }
        // A clock set back starts the count again instead of stopping the records.
        if (now >= m_nLastTime && now - m_nLastTime < recTime) return FALSE;
        m_nLastTime = now;
        return TRUE;
    }
    case kRecByDistance: {
        if (!m_bHavePosition) {
            m_bHavePosition = true;
            m_dLastX = x;
            m_dLastY = y;
        }
        // Straight-line distance from the last fix, not the length of the route, so circling
        // within recDis of that point gives no new fix.
        const double d = std::hypot(x - m_dLastX, y - m_dLastY);
        if (d < recDis) return FALSE;
        m_dLastX = x;
        m_dLastY = y;
        return TRUE;
    }
    case kRecByKey:
        // The key press is consumed only when the fix is let through; one made while recording is
        // off stays pending.
        if (recordState != 1 || manualFix != 1) return FALSE;
        manualFix = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

void MakeRecordLine(double depth, CString& line, DepthMark mark) {
    line.Format("N%dD%sT%sB%sL%sS%.3lfE%sH%.3lf\n", g_nFixNumber, static_cast<const char*>(g_strDate),
                static_cast<const char*>(g_strTime), static_cast<const char*>(NmeaToCentiSeconds(g_strLatitude)),
                static_cast<const char*>(NmeaToCentiSeconds(g_strLongitude)), depth - g_ReviseParams.dDepthDatum, DepthMarkText(mark),
                g_dSurfaceH);
}

CString AutoLineName(const CString& head, int number, const CString& tail) {
    CString name;
    name.Format("%s%d%s", head.GetString(), number, tail.GetString());
    return name;
}

CString MakeSafeLineName(const CString& name) {
    std::string out(static_cast<const char*>(name));
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string("/\\:*?\"<>|").find(c) != std::string::npos) c = '_';
    }
    return CString(out.c_str());
}

void MakeRecordFileNames(CString folder, const CString& lineName, const CString& timeStamp, BOOL dualFreq,
                         CString& high, CString& low) {
    // Only the line name is cleaned, because the folder must keep its separators.
    const CString base = FolderWithSeparator(folder) + MakeSafeLineName(lineName) + "-" + timeStamp;
    if (dualFreq) {
        high = base + "H.dep";
        low = base + "L.dep";
    } else {
        high = base + ".dep";
        low.Empty();
    }
}

void MakeUnusedRecordFileNames(CString folder, const CString& lineName, const CString& timeStamp, BOOL dualFreq,
                               CString& high, CString& low) {
    MakeRecordFileNames(folder, lineName, timeStamp, dualFreq, high, low);
    auto used = [&] { return PathFileExists(high) || (dualFreq && PathFileExists(low)); };
    // Counting starts at 2 because the plain name is the first of the series. The number joins the
    // stamp, so a dual pair shares it: "_2H.dep" and "_2L.dep".
    for (int n = 2; used() && n < INT_MAX; ++n) {
        CString stamp;
        stamp.Format("%s_%d", static_cast<const char*>(timeStamp), n);
        MakeRecordFileNames(folder, lineName, stamp, dualFreq, high, low);
    }
}

BOOL WriteRecordLine(CFile& file, const CString& line) {
    if (!file.IsOpen()) return FALSE;
    std::string out;
    const char* text = line;
    for (const char* p = text; *p; ++p) {
        // A line feed that already follows a carriage return is left alone, so the pair is not
        // doubled.
        if (*p == '\n' && (p == text || p[-1] != '\r')) out += '\r';
        out += *p;
    }
    try {
        file.Write(out.data(), static_cast<UINT>(out.size()));
        file.Flush();
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}
