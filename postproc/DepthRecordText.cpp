/*
 * Takes apart, rebuilds and shifts depth records, text lines in which the letters N, D, T, B, L,
 * S, E and H each stand before their field. The letters serve as the only separators, so the
 * functions find a field by the letter before it and the letter after it.
 */
#include "DepthRecordText.h"

#include <cmath>
#include <cstdlib>

const char kDepthFieldLetters[kDepthFieldCount + 1] = "NDTBLSEH";

// Looks for each letter only behind the one found before it. FALSE leaves the fields untouched.
// For a line with all letters in order, JoinDepthFileFields gives the same line back.
BOOL SplitDepthFileLine(const CString& line, CString fields[kDepthFieldCount]) {
    if (line.IsEmpty() || line[0] != 'N') return FALSE;
    int pos = 1;
    for (int i = 0; i < kDepthFieldCount - 1; ++i) {
        int at = line.Find(kDepthFieldLetters[i + 1], pos);
        if (at < 0) {
            fields[i].Empty();
            continue;
        }
        fields[i] = line.Mid(pos, at - pos);
        pos = at + 1;
    }
    fields[kDepthFieldCount - 1] = line.Mid(pos);
    return TRUE;
}

CString JoinDepthFileFields(const CString fields[kDepthFieldCount]) {
    CString line;
    for (int i = 0; i < kDepthFieldCount; ++i) {
        line += kDepthFieldLetters[i];
        line += fields[i];
    }
    return line;
}

void CutDepthLineForPrint(const CString& line, CString parts[kDepthFieldCount]) {
    CString text = line;
    text.Trim();
    for (int i = 0; i < kDepthFieldCount - 1; ++i) {
        int a = text.Find(kDepthFieldLetters[i]);
        int b = text.Find(kDepthFieldLetters[i + 1]);
        // A letter that is absent, or a next letter that stands before it, gives an empty part.
        parts[i] = (a >= 0 && b > a) ? text.Mid(a + 1, b - a - 1) : CString();
        parts[i].Trim();
    }
    int h = text.Find('H');
    parts[kDepthFieldCount - 1] = text.Mid(h + 1);
    parts[kDepthFieldCount - 1].Trim();
}

BOOL IsShiftableDepthLine(const CString& line) {
    for (char letter : {'B', 'L', 'S', 'E', 'H'})
        if (line.Find(letter) < 0) return FALSE;
    return TRUE;
}

// Relies on the order B, L, S, E, H when it cuts out the numbers. Text up to B and the E field are
// copied as they are. Shifts of dN 1.5 and dS 0.25 turn "B100L200S5E3H1" into
// "B101L200S5.25E3H1.00", since latitude and longitude lose their fraction.
CString ShiftDepthLine(const CString& line, double dN, double dE, double dH, double dS) {
    if (!IsShiftableDepthLine(line)) return line;
    int h = line.Find('H');
    int e = line.Find('E');
    int b = line.Find('B');
    int l = line.Find('L');
    int s = line.Find('S');
    CString eText = line.Mid(e + 1, h - e - 1);
    double lat = std::atof(line.Mid(b + 1, l - b - 1));
    double lon = std::atof(line.Mid(l + 1, s - l - 1));
    double depth = std::atof(line.Mid(s + 1, e - s - 1));
    double height = std::atof(line.Mid(h + 1));
    CString out = line.Left(b + 1);
    out.AppendFormat("%lld", static_cast<long long>(std::trunc(lat + dN)));
    out.AppendFormat("L%lld", static_cast<long long>(std::trunc(lon + dE)));
    out.AppendFormat("S%.2f", depth + dS);
    out += "E" + eText;
    out.AppendFormat("H%.2f", height + dH);
    return out;
}
