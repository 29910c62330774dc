/*
 * Converts echo-sounder formats between SoundParam values and comma-separated lines, and whole
 * lists between memory and file. Reading and writing a list both go through the single-line
 * functions, so the field order has to stay the same in those two. The enable flag and the index
 * are not stored: a parsed format starts disabled and takes its index from its line.
 */
#include "SoundFormatList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A line longer than this keeps only its start, as the reader's line buffer does.
constexpr int kMaxLine = 255;
}  // namespace

namespace {

// Two decimals, and more where two would change the value: a multiplier of 0.001 (millimetres)
// must not come back as 0, which would make every depth 0.
CString Decimals(double value) {
    // 0.001 reads back as 0 from "0.00", so a third decimal is added and "0.001" is kept; 1.5
    // stays "1.50".
    CString text;
    for (int decimals = 2; decimals <= 17; ++decimals) {
        text.Format("%.*f", decimals, value);
        if (std::atof(text) == value) break;
    }
    return text;
}

}  // namespace

CString FormatSoundFormatLine(const SoundParam& f) {
    CString line;
    line.Format("%s,%s,%d,%d,%d,%s,%s,%d,%d,%s", (LPCTSTR)f.strName, (LPCTSTR)f.strHead, f.nTail, f.nBegin, f.nEnd,
                Decimals(f.dMult).GetString(), (LPCTSTR)f.strError, f.nErrPos, f.nErrAnd, Decimals(f.dWrap).GetString());
    return line;
}

SoundParam ParseSoundFormatLine(const CString& line, int index) {
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int comma = line.Find(',', start);
        if (comma < 0) {
            // The rest after the last comma is a field as well, even when empty, so an empty line
            // yields one empty field.
            fields.push_back(line.Mid(start));
            break;
        }
        fields.push_back(line.Mid(start, comma - start));
        start = comma + 1;
    }
    SoundParam f;
    f.nEnable = 0;
    f.nIndex = index;
    // A missing field differs from an empty one: the first keeps the constructor value, while an
    // empty number field is read as 0.
    const auto has = [&](size_t i) { return i < fields.size(); };
    if (has(0)) f.strName = fields[0];
    if (has(1)) f.strHead = fields[1];
    if (has(2)) f.nTail = std::atoi(fields[2]);
    if (has(3)) f.nBegin = std::atoi(fields[3]);
    if (has(4)) f.nEnd = std::atoi(fields[4]);
    if (has(5)) f.dMult = std::atof(fields[5]);
    if (has(6)) f.strError = fields[6];
    if (has(7)) f.nErrPos = std::atoi(fields[7]);
    if (has(8)) f.nErrAnd = std::atoi(fields[8]);
    if (has(9)) f.dWrap = std::atof(fields[9]);
    return f;
}

BOOL ReadSoundFormatList(const CString& path, CList<SoundParam>& list) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return FALSE;
    list.RemoveAll();
    int number = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // The CR is already gone, so it does not count towards the limit. Fields cut off here are
        // treated as missing.
        if (text.size() > kMaxLine) text.resize(kMaxLine);
        // Blank lines are added and numbered too, which keeps nIndex equal to the line number.
        list.AddTail(ParseSoundFormatLine(CString(text.c_str()), ++number));
    }
    return TRUE;
}

BOOL WriteSoundFormatList(const CString& path, const CList<SoundParam>& list) {
    std::string bytes;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        bytes += (LPCTSTR)FormatSoundFormatLine(list.GetNext(pos));
        bytes += "\r\n";
    }
    return platform::WriteFileAtomically(path, bytes) ? TRUE : FALSE;
}
