/*
 * Writes and reads DXF entities as pairs of lines, a group code followed by its value. Writers
 * send each pair through Put and PutReal; entities belong between WriteHeader and WriteFooter.
 * Readers share the position of the caller's stream: they start after an entity name, scan line by
 * line for the codes they know and fetch each value with a second ReadCutLine. Text conversion is
 * left to the codec functions.
 */
#include "DxfText.h"

#include "DxfTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes CR LF itself, so on Windows the stream must be opened in binary mode, or each line would
// end in CR CR LF.
void Put(FILE* fp, const char* text) {
    std::fputs(text, fp);
    std::fputs("\r\n", fp);
}

void PutReal(FILE* fp, double value) {
    char buf[64];
    // Gives six decimals: 12.5 becomes "12.500000".
    std::snprintf(buf, sizeof buf, "%lf", value);
    Put(fp, buf);
}

bool Is(const char* line, const char* code) { return std::strcmp(line, code) == 0; }

bool BeginsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

}  // namespace

void DxfText::WriteHeader(FILE* fp) {
    if (!fp) return;
    Put(fp, "0");
    Put(fp, "SECTION");
    Put(fp, "2");
    Put(fp, "ENTITIES");
}

void DxfText::WriteFooter(FILE* fp) {
    if (!fp) return;
    Put(fp, "0");
    Put(fp, "ENDSEC");
    Put(fp, "0");
    Put(fp, "EOF");
}

void DxfText::WriteLine(FILE* fp, double x1, double y1, double x2, double y2) {
    if (!fp) return;
    Put(fp, "0");
    Put(fp, "LINE");
    Put(fp, "8");
    Put(fp, "line");
    Put(fp, "10");
    PutReal(fp, x1);
    Put(fp, "20");
    PutReal(fp, y1);
    Put(fp, "11");
    PutReal(fp, x2);
    Put(fp, "21");
    PutReal(fp, y2);
}

void DxfText::WritePolyline(FILE* fp, const double* xs, const double* ys, int count) {
    if (!fp) return;
    Put(fp, "0");
    Put(fp, "POLYLINE");
    Put(fp, "8");
    Put(fp, "Polyline");
    Put(fp, "70");
    Put(fp, "0");
    // Group 66 with value 1 announces that VERTEX entities follow; SEQEND below ends them.
    Put(fp, "66");
    Put(fp, "1");
    Put(fp, "10");
    Put(fp, "0.0");
    Put(fp, "20");
    Put(fp, "0.0");
    for (int i = 0; i < count; ++i) {
        Put(fp, "0");
        Put(fp, "VERTEX");
        Put(fp, "8");
        Put(fp, "Polyline");
        Put(fp, "10");
        PutReal(fp, xs[i]);
        Put(fp, "20");
        PutReal(fp, ys[i]);
    }
    Put(fp, "0");
    Put(fp, "SEQEND");
    Put(fp, "8");
    Put(fp, "0");
}

void DxfText::WritePoint(FILE* fp, double x, double y) {
    if (!fp) return;
    Put(fp, "0");
    Put(fp, "POINT");
    Put(fp, "8");
    Put(fp, "point");
    Put(fp, "10");
    PutReal(fp, x);
    Put(fp, "20");
    PutReal(fp, y);
}

// The text is a copy, so trimming it leaves the caller's string alone.
void DxfText::WriteText(FILE* fp, CString text, double x, double y, double height) {
    if (!fp) return;
    text.TrimLeft();
    text.TrimRight();
    Put(fp, "0");
    Put(fp, "TEXT");
    Put(fp, "8");
    Put(fp, "text");
    Put(fp, "7");
    Put(fp, "Style1");
    Put(fp, "10");
    PutReal(fp, x);
    Put(fp, "20");
    PutReal(fp, y);
    Put(fp, "40");
    PutReal(fp, height);
    Put(fp, "1");
    Put(fp, text);
}

// Looking from the second character on means that "AB\r\n" becomes "AB" while a lone "\n" stays.
// ReadText handles that case itself.
void DxfText::CutLineEnd(char* line) {
    if (!line[0]) return;
    for (char* p = line + 1; *p; ++p)
        if (*p == '\r' || *p == '\n') {
            *p = '\0';
            return;
        }
}

// The size counts the closing zero, so a buffer of kMaxLine + 1 takes 255 characters. A last line
// without a line end is still delivered.
BOOL DxfText::ReadCutLine(FILE* fp, char* buf, int size) {
    if (!fp || !std::fgets(buf, size, fp)) return FALSE;
    // A longer line goes on as the next line, as it would with a 255-character buffer.
    CutLineEnd(buf);
    return TRUE;
}

// Collects the characters of a plain decimal number before calling strtod, which by itself would
// also accept hexadecimal, "inf" and "nan". "-.5E+2x" is collected as "-.5e+2" and gives -50.
double DxfText::ValueOf(const char* line) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    std::string number;
    const char* q = p;
    if (*q == '+' || *q == '-') number += *q++;
    bool digits = false;
    while (*q >= '0' && *q <= '9') number += *q++, digits = true;
    if (*q == '.') {
        number += *q++;
        while (*q >= '0' && *q <= '9') number += *q++, digits = true;
    }
    // A sign or a point without any digit is no number.
    if (!digits) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        std::string exponent = "e";
        if (*e == '+' || *e == '-') exponent += *e++;
        // The exponent counts only when it has a digit, so "1.5e" gives 1.5.
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') exponent += *e++;
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

// The readers end an entity at its closing "  0" line. The groups they need complete the
// entity at the first other group after them, or at that closing line when none follows.
int DxfText::ReadLine(FILE* fp, double* x1, double* y1, double* x2, double* y2) {
    char line[kMaxLine + 1];
    // One flag for each coordinate lets the groups come in any order; a repeated group overwrites
    // the earlier value.
    bool seen[4] = {false, false, false, false};
    while (ReadCutLine(fp, line, sizeof line)) {
        if (Is(line, "  0")) break;
        double* target = nullptr;
        int index = -1;
        if (Is(line, " 10")) target = x1, index = 0;
        else if (Is(line, " 20")) target = y1, index = 1;
        else if (Is(line, " 11")) target = x2, index = 2;
        else if (Is(line, " 21")) target = y2, index = 3;
        if (target) {
            // When the file ends after a code, its flag stays unset and the entity is reported as
            // incomplete.
            if (!ReadCutLine(fp, line, sizeof line)) break;
            *target = ValueOf(line);
            seen[index] = true;
        }
    }
    return seen[0] && seen[1] && seen[2] && seen[3] ? 1 : 0;
}

int DxfText::ReadPoint(FILE* fp, double* x, double* y) {
    char line[kMaxLine + 1];
    bool haveX = false, haveY = false;
    while (ReadCutLine(fp, line, sizeof line)) {
        if (Is(line, "  0")) break;
        if (Is(line, " 10") || Is(line, " 20")) {
            // Must be worked out before the next read, which overwrites the code in the same
            // buffer.
            const bool isX = line[1] == '1';
            if (!ReadCutLine(fp, line, sizeof line)) break;
            (isX ? *x : *y) = ValueOf(line);
            (isX ? haveX : haveY) = true;
        }
    }
    return haveX && haveY ? 1 : 0;
}

int DxfText::ReadText(FILE* fp, char text[256], double* x, double* y, double* height, double* angle) {
    char line[kMaxLine + 1];
    bool haveX = false, haveY = false, haveHeight = false, haveText = false;
    *angle = 0.0;
    while (ReadCutLine(fp, line, sizeof line)) {
        if (Is(line, "  0")) break;
        if (Is(line, "  1")) {
            if (!ReadCutLine(fp, line, sizeof line)) break;
            // The value line without its line end (a lone CR or LF is no text).
            if (line[0] == '\r' || line[0] == '\n') line[0] = '\0';
            // strncpy writes no closing zero when the text fills all 255 places, hence the next
            // line.
            std::strncpy(text, line, 255);
            text[255] = '\0';
            haveText = true;
            continue;
        }
        double* target = nullptr;
        // Stays null for the angle, which is optional and keeps its preset 0.
        bool* flag = nullptr;
        if (Is(line, " 10")) target = x, flag = &haveX;
        else if (Is(line, " 20")) target = y, flag = &haveY;
        else if (Is(line, " 40")) target = height, flag = &haveHeight;
        else if (Is(line, " 50")) target = angle;
        if (target) {
            if (!ReadCutLine(fp, line, sizeof line)) break;
            *target = ValueOf(line);
            if (flag) *flag = true;
        }
    }
    return haveX && haveY && haveHeight && haveText ? 1 : 0;
}

int DxfText::ReadLwPolyline(FILE* fp, double* xs, double* ys) {
    char line[kMaxLine + 1];
    int count = 0;
    // Pairs an x with the y that follows it. A y without a fresh x is ignored, and a second x
    // replaces one still waiting.
    bool haveX = false;
    double x = 0.0;
    while (ReadCutLine(fp, line, sizeof line)) {
        if (Is(line, "  0")) break;
        if (Is(line, " 10")) {
            if (!ReadCutLine(fp, line, sizeof line)) break;
            x = ValueOf(line);
            haveX = true;
        } else if (Is(line, " 20")) {
            if (!ReadCutLine(fp, line, sizeof line)) break;
            const double y = ValueOf(line);
            // Points past the limit are read but not stored, so the arrays never overflow and the
            // stream still reaches the end of the entity.
            if (haveX && count < kMaxPolylinePoints) {
                xs[count] = x;
                ys[count] = y;
                ++count;
            }
            haveX = false;
        }
    }
    return count;
}

int DxfText::ReadPolyline(FILE* fp, double* xs, double* ys) {
    char line[kMaxLine + 1];
    int count = 0;
    bool more = false;
    // Skips the groups of the POLYLINE itself up to the first VERTEX. Coming to SEQEND first means
    // that there are no points.
    while ((more = ReadCutLine(fp, line, sizeof line))) {
        if (BeginsWith(line, "VERTEX")) break;
        if (BeginsWith(line, "SEQEND")) return count;
    }
    while (more && BeginsWith(line, "VERTEX")) {
        bool haveX = false, haveY = false, stored = false;
        double x = 0.0, y = 0.0;
        // Takes the vertex once both coordinates are in; the flag stops the later calls for the
        // same vertex from adding it again. After " 10", " 20" and their values, a following "  8"
        // stores the point, and the closing line then adds nothing.
        auto store = [&] {
            if (haveX && haveY && !stored) {
                stored = true;
                if (count < kMaxPolylinePoints) {
                    xs[count] = x;
                    ys[count] = y;
                    ++count;
                }
            }
        };
        while ((more = ReadCutLine(fp, line, sizeof line))) {
            if (Is(line, "  0")) break;
            if (Is(line, " 10") || Is(line, " 20")) {
                const bool isX = line[1] == '1';
                if (!(more = ReadCutLine(fp, line, sizeof line))) break;
                (isX ? x : y) = ValueOf(line);
                (isX ? haveX : haveY) = true;
            } else {
                store();
            }
        }
        // Needed for a vertex whose coordinates are its last groups, also when the file ends right
        // after them.
        store();
        if (!more) break;
        // The next entity's name: another VERTEX, or SEQEND (anything else ends the polyline too).
        more = ReadCutLine(fp, line, sizeof line);
    }
    return count;
}

UINT DxfText::CodePageOf(const char* page, const char* version) {
    return DxfCodePage(page ? page : "", version ? version : "");
}

CString DxfText::TextOf(const char* value, UINT codePage) {
    return CString(DxfTextToUtf8(value ? value : "", codePage).c_str());
}

int DxfText::HasDoubleByteText(const CString& text) {
    // The label in the Chinese code page: a lead byte 0xA1..0xFE followed by a trail byte
    // 0xA1..0xFE is a double-byte character of the GB ranges.
    std::string bytes;
    // A label that cannot be converted counts as having no such character.
    if (!platform::Utf8ToGbk(std::string(text), bytes)) return 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead >= 0x80) {
            // The lead byte counts only up to 0xF7.
            if (lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) return 1;
            // Steps over the trail byte so that it is not taken for a lead. In 0x81 0xB0 0xC1 the
            // pair 0xB0 0xC1 would otherwise count, though 0xB0 belongs to 0x81.
            ++i;
        }
    }
    return 0;
}
