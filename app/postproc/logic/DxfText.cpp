#include "DxfText.h"

#include "DxfTextCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The line end is written as explicit CR LF, so the stream should be open in binary mode; a
// Windows text-mode stream would turn it into CR CR LF.
void Put(FILE* fp, const char* text) {
    std::fputs(text, fp);
    std::fputs("\r\n", fp);
}

// Six decimals are kept: 1.5 is written as 1.500000 and further digits are rounded away.
void PutReal(FILE* fp, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lf", value);
    Put(fp, buf);
}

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
    // Group 66 with value 1 announces that VERTEX entities follow. The 10/20 pair after it is only
    // a dummy point; the real coordinates are in the vertices.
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

// The text comes by value, so trimming it leaves the caller's string as it was.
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

// An empty line returns first because the scan starts at the second character and would otherwise
// begin beyond the terminator. A line that is only a line end keeps it, which ReadText later turns
// into an empty text.
void DxfText::CutLineEnd(char* line) {
    if (!line[0]) return;
    for (char* p = line + 1; *p; ++p)
        if (*p == '\r' || *p == '\n') {
            *p = '\0';
            return;
        }
}

BOOL DxfText::ReadCutLine(FILE* fp, char* buf, int size) {
    if (!fp || size < 2 || !std::fgets(buf, std::min(size, kMaxLine + 2), fp)) return FALSE;
    // A longer line: the rest up to its end is passed over, so that the next line read is the
    // next line of the file.
    const size_t n = std::strlen(buf);
    // No newline in the buffer means the line did not fit. With a 256-byte buffer a line of
    // exactly 255 characters also lands here, and the loop then takes just its newline.
    if (n > 0 && buf[n - 1] != '\n' && !std::feof(fp)) {
        int c;
        while ((c = std::fgetc(fp)) != EOF && c != '\n') {
        }
    }
    CutLineEnd(buf);
    // Takes effect only with buffers larger than 256 bytes, where fgets may deliver 256 characters
    // before the terminator.
    if (std::strlen(buf) > static_cast<size_t>(kMaxLine)) buf[kMaxLine] = '\0';
    return TRUE;
}

// A sign is not accepted, so "-1" gives FALSE. The output is written only on success.
BOOL DxfText::CodeOf(const char* line, int* code) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return FALSE;
    long v = 0;
    // The clamp at 1000000 keeps v * 10 plus a digit within a 32-bit long however many digits the
    // line has; a clamped number still counts as a code.
    for (; *p >= '0' && *p <= '9'; ++p) v = std::min(v * 10 + (*p - '0'), 1000000L);
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (*p) return FALSE;
    *code = static_cast<int>(v);
    return TRUE;
}

// Only characters checked here reach strtod, so forms it would also accept, such as "inf", "nan"
// or hexadecimal, are not taken: "0x10" gives 0 and "1.5abc" gives 1.5.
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
    if (!digits) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        // The exponent is collected apart and joined only when it has a digit, so "12e" and "12e+"
        // both read as 12.
        std::string exponent = "e";
        if (*e == '+' || *e == '-') exponent += *e++;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') exponent += *e++;
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

namespace {

// The group reading shared by the readers: a code line, then for any code but 0 its value line.
class Groups {
public:
    // Without the caller's notes the reader records into its own, so the other methods can write
    // through m_notes without a null check.
    Groups(FILE* fp, DxfText::ReadNotes* notes) : m_fp(fp), m_notes(notes ? notes : &m_own) {}

    // The next group's code; a line that is no code is passed over (the lines are out of step).
    // False at the end of the file, which cuts the entity.
    bool Code(int* code) {
        char line[DxfText::kMaxLine + 1];
        for (;;) {
            if (!DxfText::ReadCutLine(m_fp, line, sizeof line)) {
                m_notes->cut = true;
                return false;
            }
            if (DxfText::CodeOf(line, code)) return true;
            m_notes->outOfStep = true;
        }
    }
    // The value line of the group whose code was read.
    bool Value(char* line, int size) {
        if (DxfText::ReadCutLine(m_fp, line, size)) return true;
        m_notes->cut = true;
        return false;
    }
    bool Number(double* out) {
        char line[DxfText::kMaxLine + 1];
        if (!Value(line, sizeof line)) return false;
        *out = DxfText::ValueOf(line);
        return true;
    }
    // The groups up to the next group 0: each code with its value line read by take (code,
    // line), which tells whether it was the caller's; false at the end of the file.
    template <class F>
    bool Each(F&& take) {
        int code = 0;
        char line[DxfText::kMaxLine + 1];
        while (Code(&code)) {
            if (code == 0) return true;
            // The value line is taken even when the caller ignores the code; left unread, it would
            // be tried as the next code and put the reading out of step.
            if (!Value(line, sizeof line)) return false;
            take(code, line);
        }
        return false;
    }

    FILE* File() const { return m_fp; }
    DxfText::ReadNotes* Notes() const { return m_notes; }

private:
    FILE* m_fp;
    DxfText::ReadNotes m_own;
    DxfText::ReadNotes* m_notes;
};

}  // namespace

// Values go straight to the caller's variables, so some may have changed even when the result is
// 0. A repeated code overwrites the earlier value. An entity cut by the end of the file still
// gives 1 if all four coordinates came before the cut; only the notes tell.
int DxfText::ReadLine(FILE* fp, double* x1, double* y1, double* x2, double* y2, ReadNotes* notes) {
    bool seen[4] = {false, false, false, false};
    double* const targets[4] = {x1, y1, x2, y2};
    Groups(fp, notes).Each([&](int code, const char* value) {
        const int index = code == 10 ? 0 : code == 20 ? 1 : code == 11 ? 2 : code == 21 ? 3 : -1;
        if (index < 0) return;
        *targets[index] = ValueOf(value);
        seen[index] = true;
    });
    return seen[0] && seen[1] && seen[2] && seen[3] ? 1 : 0;
}

int DxfText::ReadPoint(FILE* fp, double* x, double* y, ReadNotes* notes) {
    bool haveX = false, haveY = false;
    Groups(fp, notes).Each([&](int code, const char* value) {
        if (code == 10) *x = ValueOf(value), haveX = true;
        else if (code == 20) *y = ValueOf(value), haveY = true;
    });
    return haveX && haveY ? 1 : 0;
}

int DxfText::ReadText(FILE* fp, char text[256], double* x, double* y, double* height, double* angle,
                      ReadNotes* notes) {
    bool haveX = false, haveY = false, haveHeight = false, haveText = false;
    *angle = 0.0;
    Groups(fp, notes).Each([&](int code, const char* value) {
        switch (code) {
        case 1:
            // The value line without its line end (a lone CR or LF is no text).
            std::strncpy(text, value[0] == '\r' || value[0] == '\n' ? "" : value, 255);
            text[255] = '\0';
            haveText = true;
            break;
        case 10: *x = ValueOf(value), haveX = true; break;
        case 20: *y = ValueOf(value), haveY = true; break;
        case 40: *height = ValueOf(value), haveHeight = true; break;
        case 50: *angle = ValueOf(value); break;
        default: break;
        }
    });
    return haveX && haveY && haveHeight && haveText ? 1 : 0;
}

// Each X waits until a 20 completes the point. A second 10 before that replaces the waiting X, and
// a 20 without one is ignored. Points beyond kMaxPolylinePoints are read but not stored.
int DxfText::ReadLwPolyline(FILE* fp, double* xs, double* ys, ReadNotes* notes) {
    int count = 0;
    bool haveX = false;
    double x = 0.0;
    Groups(fp, notes).Each([&](int code, const char* value) {
        if (code == 10) {
            x = ValueOf(value);
            haveX = true;
        } else if (code == 20) {
            if (haveX && count < kMaxPolylinePoints) {
                xs[count] = x;
                ys[count] = ValueOf(value);
                ++count;
            }
            haveX = false;
        }
    });
    return count;
}

int DxfText::ReadPolyline(FILE* fp, double* xs, double* ys, ReadNotes* notes) {
    Groups groups(fp, notes);
    int count = 0;
    if (!groups.Each([](int, const char*) {})) return count;  // the POLYLINE's own groups
    char name[kMaxLine + 1];
    for (;;) {
        // Remembered so that a name line belonging to another entity can be given back to the
        // stream.
        const long before = std::ftell(fp);
        if (!ReadCutLine(fp, name, sizeof name)) {
            groups.Notes()->cut = true;
            return count;
        }
        if (BeginsWith(name, "SEQEND")) {
            // SEQEND has groups of its own; reading them to the next code 0 leaves the stream at
            // the following entity's name, as the other readers do.
            groups.Each([](int, const char*) {});
            return count;
        }
        if (!BeginsWith(name, "VERTEX")) {
            // Another entity ends the polyline without its SEQEND: its name is the next to read.
            if (before >= 0) std::fseek(fp, before, SEEK_SET);
            int code;
            // A number where an entity name belongs shows that code and value lines have changed
            // places.
            if (CodeOf(name, &code)) groups.Notes()->outOfStep = true;
            return count;
        }
        // Both flags start afresh for each vertex, so one lacking X or Y is skipped instead of
        // borrowing a coordinate from the one before.
        bool haveX = false, haveY = false;
        double x = 0.0, y = 0.0;
        const bool closed = groups.Each([&](int code, const char* value) {
            if (code == 10) x = ValueOf(value), haveX = true;
            else if (code == 20) y = ValueOf(value), haveY = true;
        });
        if (haveX && haveY && count < kMaxPolylinePoints) {
            xs[count] = x;
            ys[count] = y;
            ++count;
        }
        // Tested after storing, so a vertex whose coordinates were complete before the file ended
        // is still counted.
        if (!closed) return count;
    }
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
    if (!platform::Utf8ToGbk(std::string(text), bytes)) return 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        // A high byte is passed over together with its trail byte to stay on character boundaries.
        // In 81 B0 A1 40, stepping by single bytes would wrongly match B0 A1, which straddles two
        // characters.
        if (lead >= 0x80) {
            if (lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) return 1;
            ++i;
        }
    }
    return 0;
}
