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

    // Readers start after the entity's name line and stop at its closing "  0" line (or the end
    // of the file); each gives 1 when the groups it needs were all read.
    static int ReadLine(FILE* fp, double* x1, double* y1, double* x2, double* y2);
    static int ReadPoint(FILE* fp, double* x, double* y);
    static int ReadText(FILE* fp, char text[256], double* x, double* y, double* height, double* angle);
    // The number of points stored into the caller's arrays (at most kMaxPolylinePoints each).
    static int ReadPolyline(FILE* fp, double* xs, double* ys);
    static int ReadLwPolyline(FILE* fp, double* xs, double* ys);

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

    // Reads one line of at most kMaxLine characters into buf and cuts its line end; FALSE at the
    // end of the file.
    static BOOL ReadCutLine(FILE* fp, char* buf, int size);
    // Cuts the line end: from the second character on, the first CR or LF ends the text.
    static void CutLineEnd(char* line);
    // A value line as a number: leading blanks skipped, stopping at the first character that
    // cannot continue a number; 0 when there is none.
    static double ValueOf(const char* line);
};
