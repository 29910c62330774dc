// The program's own small DXF text writer and reader for exchanging chart objects with CAD
// programs (not the drawing library): LINE, POLYLINE, LWPOLYLINE, POINT and TEXT entities of the
// ENTITIES section. Values are written in DXF order (x east, y north); callers swap axes.
#pragma once

#include "PlatformCore.h"

#include <cstdio>

class DxfText {
public:
    enum { kMaxPolylinePoints = 2000, kMaxLine = 255 };

    static void WriteHeader(FILE* fp);
    static void WriteFooter(FILE* fp);
    static void WriteLine(FILE* fp, double x1, double y1, double x2, double y2);
    // A POLYLINE with one VERTEX per point, then SEQEND.
    static void WritePolyline(FILE* fp, const double* xs, const double* ys, int count);
    static void WritePoint(FILE* fp, double x, double y);
    // The text is written with its leading and trailing white space removed.
    static void WriteText(FILE* fp, CString text, double x, double y, double height);

    // What a reader met besides its groups: a line where a group code belongs that is no code
    // (a line of the file lost or repeated: the entity is not to be trusted; the line is passed
    // over), and the end of the file before the entity's closing group 0 (the entity is cut).
    struct ReadNotes {
        bool outOfStep = false;
        bool cut = false;
    };

    // Readers start after the entity's name line and read its groups, a code line and a value
    // line each, up to its closing group 0, whose code line they take ("0", "  0" and other forms
    // of a code alike), or the end of the file; each gives 1 when the groups it needs were all
    // read. Notes, when given, collect what else they met.
    static int ReadLine(FILE* fp, double* x1, double* y1, double* x2, double* y2, ReadNotes* notes = nullptr);
    static int ReadPoint(FILE* fp, double* x, double* y, ReadNotes* notes = nullptr);
    static int ReadText(FILE* fp, char text[256], double* x, double* y, double* height, double* angle,
                        ReadNotes* notes = nullptr);
    // The number of points stored into the caller's arrays (at most kMaxPolylinePoints each). A
    // POLYLINE's VERTEX entities and its SEQEND are read with it; an entity other than those
    // that follows ends it and is left to be read, its name line the next.
    static int ReadPolyline(FILE* fp, double* xs, double* ys, ReadNotes* notes = nullptr);
    static int ReadLwPolyline(FILE* fp, double* xs, double* ys, ReadNotes* notes = nullptr);

    // The code page of a drawing's texts from its header variables $DWGCODEPAGE ("ANSI_1252",
    // "ANSI_936", "UTF-8"...) and $ACADVER (AC1021, 2007, and later write UTF-8); 0 when they name
    // none. Either may be null.
    static UINT CodePageOf(const char* dwgCodePage, const char* acadVersion);
    // A text value as UTF-8: "\U+XXXX" is that Unicode character and "\M+nXXXX" a double-byte
    // character of code page n (1 Japanese, 2 traditional Chinese, 3 Korean, 4 Johab, 5 simplified
    // Chinese); every other backslash stays as it is with the character after it. The bytes between
    // are read in the drawing's code page. With none named, UTF-8 is kept, and other bytes are read
    // as GBK where every byte of 0x80 and above pairs with another one. Bytes that are no text of
    // that page are read as the western page (1252, else Latin-1), so no byte is ever dropped.
    static CString TextOf(const char* value, UINT codePage);

    // 1 when the text holds a double-byte character of the Chinese code page.
    static int HasDoubleByteText(const CString& text);

    // Reads one line into buf, at most kMaxLine characters of it and no more than buf holds (the
    // rest of a longer line is passed over), and cuts its line end; FALSE at the end of the file.
    static BOOL ReadCutLine(FILE* fp, char* buf, int size);
    // A group code line as its number: blanks, digits, blanks; FALSE for any other line.
    static BOOL CodeOf(const char* line, int* code);
    // Cuts the line end: from the second character on, the first CR or LF ends the text.
    static void CutLineEnd(char* line);
    // A value line as a number: leading blanks skipped, stopping at the first character that
    // cannot continue a number; 0 when there is none.
    static double ValueOf(const char* line);
};
