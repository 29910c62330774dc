// The printout of a positioning file (mode 0: a title box from the header line, then the point
// lines in nine columns) or of a depth record file (mode 1: the eight letter fields in columns):
// the page layout and the drawing of one page on a device context in device units.
#pragma once

#include "PlatformUi.h"

#include <vector>

enum FilePrintMode { PrintPositionFile = 0, PrintDepthFile = 1 };

// The page layout in device units.
struct FilePrintLayout {
    int mode = PrintPositionFile;
    int deviceWidth = 0;
    int deviceHeight = 0;
    int lineHeight = 1;  // H: height plus external leading of the measuring font
    int left = 200;
    int right = 200;
    int top = 300;
    int bottom = 250;

    int W() const { return deviceWidth - left - right; }
    int R() const { return deviceWidth - right; }
    int Y() const { return deviceHeight - bottom; }
    int LinesPerPage() const { return lineHeight > 0 ? (deviceHeight - bottom - top) / lineHeight : 0; }
    // Data rows a page holds: the first page of mode 0 gives six lines to the title box.
    int RowsOnPage(int page) const;
    // Index of the first file line printed on a page (line 0 is never a row).
    int FirstLineOfPage(int page) const;
    // Smallest number of pages that holds every data line; at least 1.
    int PageCount(int lineCount) const;
};

// Draws one page (1-based): the mode's body, then the page header and footer. Labels and column
// titles come from the string table of the current resource module; the header's file kind and
// the page number follow the language.
void DrawFilePrintPage(CDC* pDC, const FilePrintLayout& layout, const std::vector<CString>& lines, int page,
                       int pageCount);

// The description of a file the print dialog shows: name, size, creation, change and access times
// (local time), the attribute word and the full path, one per line ending in CR LF. Empty when the
// file does not exist.
CString FileInformationText(const CString& path);
// The attribute word as a text: only exactly read-only, archive or hidden has a name.
CString FileAttributeText(BYTE attribute);

// The x positions (relative to the left margin) of the nine columns of mode 0 for a column unit c.
int PositionColumnX(int field, int c);
