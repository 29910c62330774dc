/*
 * Lays out and draws the printed pages of a position or depth file, and separately builds the text
 * that describes a file on disk. The layout methods share one row arithmetic: PageCount tells how
 * many pages a line count needs, and the drawing of a body asks FirstLineOfPage and RowsOnPage
 * which lines belong to its page. DrawFilePrintPage picks the body by mode, then adds header and
 * footer. No state is kept from one page to the next.
 */
#include "FilePrint.h"

#include "BrelmontAppBase.h"
#include "CommaField.h"
#include "DepthRecordText.h"
#include "PostFileLines.h"

#include <algorithm>

namespace {

// String ids of the labels and column titles.
constexpr UINT kTitleBoxLabels = 42420;     // 42420..42424
// Column i takes its title from this id plus i, so the strings must stay consecutive and in column
// order.
constexpr UINT kPositionColumnTitles = 42440;  // 42440..42448
constexpr UINT kDepthColumnTitles = 42460;     // 42460..42467
constexpr UINT kFooterText = 57346;

bool English() { return theApp.m_nLanguage == 1; }

// Cuts toward zero to get whole device units: with H = 33, 1.6 * H is 52.8 and becomes 52.
int Trunc(double v) { return static_cast<int>(v); }

CString ResText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// An outline only: the body's rectangles are never filled.
void Frame(CDC* pDC, int l, int t, int r, int b) {
    CBrush* old = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(l, t, r, b);
    pDC->SelectObject(old);
}

void DrawPositionBody(CDC* pDC, const FilePrintLayout& lay, const std::vector<CString>& lines, int page) {
    const int L = lay.left, T = lay.top, R = lay.R(), Y = lay.Y(), W = lay.W(), H = lay.lineHeight;
    const int c = W / 11;
    if (page == 1) {
        Frame(pDC, L, T, R, T + 6 * H);
        for (int i = 1; i <= 3; ++i) Line(pDC, L, T + Trunc(1.6 * i * H), R, T + Trunc(1.6 * i * H));
        Line(pDC, L + W / 2, T + Trunc(1.6 * H), L + W / 2, T + Trunc(4.8 * H));
        Line(pDC, L + W / 8, T, L + W / 8, T + Trunc(4.8 * H));
        Line(pDC, L + 5 * W / 8, T + Trunc(1.6 * H), L + 5 * W / 8, T + Trunc(4.8 * H));
        pDC->TextOut(L + 20, T + Trunc(0.5 * H), ResText(kTitleBoxLabels));
        pDC->TextOut(L + 20, T + Trunc(2.1 * H), ResText(kTitleBoxLabels + 1));
        pDC->TextOut(L + W / 2 + 20, T + Trunc(2.1 * H), ResText(kTitleBoxLabels + 2));
        pDC->TextOut(L + 20, T + Trunc(3.7 * H), ResText(kTitleBoxLabels + 3));
        pDC->TextOut(L + W / 2 + 20, T + Trunc(3.7 * H), ResText(kTitleBoxLabels + 4));
        // The header fields do not stand in file order: field 0 fills the wide top cell, the
        // second row shows field 2 and then field 1, the third row fields 3 and 4. Without lines
        // the box shows its labels only.
        if (!lines.empty()) {
            CString header = lines.front();
            header.Trim(' ');
            pDC->TextOut(L + W / 8 + 20, T + Trunc(0.5 * H), GetCommaField(header, 0));
            pDC->TextOut(L + W / 8 + 20, T + Trunc(2.1 * H), GetCommaField(header, 2));
            pDC->TextOut(L + 5 * W / 8 + 20, T + Trunc(2.1 * H), GetCommaField(header, 1));
            pDC->TextOut(L + W / 8 + 20, T + Trunc(3.7 * H), GetCommaField(header, 3));
            pDC->TextOut(L + 5 * W / 8 + 20, T + Trunc(3.7 * H), GetCommaField(header, 4));
        }
    }
    // With k = 5 the column titles stand 5.5 H below the top and the first data row 6.5 H; with k
    // = 0 they stand at 0.5 H and 1.5 H.
    const int k = page == 1 ? 5 : 0;
    Frame(pDC, L, T + k * H, R, Y);
    Line(pDC, L, T + Trunc((k + 1.5) * H), R, T + Trunc((k + 1.5) * H));
    // These lines must agree with PositionColumnX: units 3 and 5 are skipped because fields 2 and
    // 3 are two units wide, and the second line is moved 50 left as field 1 is.
    for (int i : {0, 1, 2, 4, 6, 7, 8, 9, 10}) {
        int x = L + i * c - (i == 1 ? 50 : 0);
        Line(pDC, x, T + k * H, x, Y);
    }
    for (int i = 0; i <= 8; ++i)
        pDC->TextOut(L + PositionColumnX(i, c) + 5, T + Trunc((k + 0.5) * H), ResText(kPositionColumnTitles + i));
    const int first = lay.FirstLineOfPage(page);
    const int rows = lay.RowsOnPage(page);
    for (int j = 1; j <= rows; ++j) {
        int index = first + j - 1;
        if (index >= static_cast<int>(lines.size())) break;
        const CString& line = lines[static_cast<size_t>(index)];
        int y = T + Trunc((j + k + 0.5) * H);
        int n = CountCommaFields(line);
        for (int f = 0; f < n; ++f) {
            int x = f == 1 ? c - 40 : PositionColumnX(f, c);
            int indent = (f == 2 || f == 3) ? 15 : 5;
            pDC->TextOut(L + x + indent, y, GetCommaField(line, f));
        }
    }
}

// The eight columns are 2, 3, 3, 4, 4, 2, 2 and 2 units wide, which adds up to the 22 units the
// width is divided into.
void DrawDepthBody(CDC* pDC, const FilePrintLayout& lay, const std::vector<CString>& lines, int page) {
    const int L = lay.left, T = lay.top, R = lay.R(), Y = lay.Y(), H = lay.lineHeight;
    const int c = lay.W() / 22;
    static const int columns[kDepthFieldCount] = {0, 2, 5, 8, 12, 16, 18, 20};
    Frame(pDC, L, T, R, Y);
    Line(pDC, L, T + Trunc(1.5 * H), R, T + Trunc(1.5 * H));
    for (int col : columns) Line(pDC, L + col * c, T, L + col * c, Y);
    for (int i = 0; i < kDepthFieldCount; ++i)
        pDC->TextOut(L + columns[i] * c + 5, T + Trunc(0.5 * H), ResText(kDepthColumnTitles + i));
    const int dataX[kDepthFieldCount] = {L + 10,         L + 2 * c + 60,  L + 5 * c + 110, L + 8 * c + 10,
                                         L + 12 * c + 10, L + 16 * c + 10, L + 18 * c + 10, L + 20 * c + 10};
    const int first = lay.FirstLineOfPage(page);
    const int rows = lay.RowsOnPage(page);
    for (int j = 1; j <= rows; ++j) {
        int index = first + j - 1;
        if (index >= static_cast<int>(lines.size())) break;
        CString parts[kDepthFieldCount];
        CutDepthLineForPrint(lines[static_cast<size_t>(index)], parts);
        int y = T + Trunc((j + 0.5) * H);
        for (int i = 0; i < kDepthFieldCount; ++i) pDC->TextOut(dataX[i], y, parts[i]);
    }
}

void DrawHeaderAndFooter(CDC* pDC, const FilePrintLayout& lay, int page, int pageCount) {
    CFont font;
    font.CreatePointFont(100, "FixedSys", pDC);
    CFont* oldFont = pDC->SelectObject(&font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int fontHeight = tm.tmHeight;

    UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const bool positions = lay.mode == PrintPositionFile;
    CString title = CString("Quorvane   ") + (English() ? (positions ? "Positioning file" : "Water depth file")
                                                        : (positions ? "定位文件" : "水深文件"));
    pDC->TextOut(lay.R(), lay.top - Trunc(0.5 * fontHeight), title);

    const int y = lay.Y() + Trunc(0.5 * fontHeight);
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->TextOut(lay.left, y, ResText(kFooterText));
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    CString number;
    number.Format(English() ? "Page %d of %d" : "第 %d 页 / 共 %d 页", page, pageCount);
    pDC->TextOut(lay.R(), y, number);

    pDC->SetTextAlign(oldAlign);
    // The old font goes back first, because a font still selected into a device context must not
    // be deleted.
    pDC->SelectObject(oldFont);
    font.DeleteObject();
}

}  // namespace

CString FileAttributeText(BYTE attribute) {
    // The whole byte is compared, not single bits: read-only plus archive is 0x21, matches no case
    // and gives an empty text.
    switch (attribute) {
        case CFile::readOnly: return "只读";
        case CFile::archive: return "存档";
        case CFile::hidden: return "隐藏";
        default: return CString();
    }
}

CString FileInformationText(const CString& path) {
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) return CString();
    CString info;
    info += "文件名称   :   " + postfile::FileNameOfPath(path) + "\r\n";
    info.AppendFormat("文件大小   :   %llu (字节)\r\n", static_cast<unsigned long long>(status.m_size));
    const CTime created(status.m_ctime), modified(status.m_mtime), accessed(status.m_atime);
    info.AppendFormat("创建时间   :   %d-%.2d-%.2d , %.2d:%.2d:%.2d\r\n", created.GetYear(), created.GetMonth(),
                      created.GetDay(), created.GetHour(), created.GetMinute(), created.GetSecond());
    info.AppendFormat("修改时间   :   %d-%.2d-%.2d , %.2d:%.2d:%.2d\r\n", modified.GetYear(), modified.GetMonth(),
                      modified.GetDay(), modified.GetHour(), modified.GetMinute(), modified.GetSecond());
    info.AppendFormat("最近访问   :   %d-%.2d-%.2d\r\n", accessed.GetYear(), accessed.GetMonth(), accessed.GetDay());
    info += "文件属性   :   " + FileAttributeText(status.m_attribute) + "\r\n";
    info += "保存路径   :   " + path + "\r\n";
    return info;
}

// With c = 100 the nine columns start at 0, 50, 200, 400, 600, 700, 800, 900 and 1000.
int PositionColumnX(int field, int c) {
    if (field == 1) return c - 50;
    if (field == 3) return 4 * c;
    if (field >= 4) return (field + 2) * c;
    return field * c;
}

// The column titles cost one line. Page 1 of mode 0 may come down to 0 rows, which moves all data
// to page 2; the other pages keep at least 1, because PageCount divides by that number.
int FilePrintLayout::RowsOnPage(int page) const {
    int lpp = LinesPerPage();
    if (mode == PrintPositionFile && page == 1) return std::max(lpp - 6, 0);
    return std::max(lpp - 1, 1);
}

int FilePrintLayout::FirstLineOfPage(int page) const {
    if (page <= 1) return 1;
    if (mode == PrintPositionFile) return 1 + RowsOnPage(1) + (page - 2) * RowsOnPage(2);
    return 1 + (page - 1) * RowsOnPage(2);
}

// The division rounds up. In mode 0 with 34 and then 39 rows, 74 lines hold 73 data lines and need
// 2 pages, while 75 lines need 3.
int FilePrintLayout::PageCount(int lineCount) const {
    int data = std::max(lineCount - 1, 0);
    int perPage = RowsOnPage(2);
    if (mode == PrintPositionFile) {
        int onFirst = RowsOnPage(1);
        if (data <= onFirst) return 1;
        return 1 + (data - onFirst + perPage - 1) / perPage;
    }
    return std::max(1, (data + perPage - 1) / perPage);
}

void DrawFilePrintPage(CDC* pDC, const FilePrintLayout& layout, const std::vector<CString>& lines, int page,
                       int pageCount) {
    if (!pDC) return;
    // Transparent text keeps a label's background from wiping out table lines already drawn under
    // it.
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    if (layout.mode == PrintPositionFile)
        DrawPositionBody(pDC, layout, lines, page);
    else
        DrawDepthBody(pDC, layout, lines, page);
    pDC->SetBkMode(oldMode);
    DrawHeaderAndFooter(pDC, layout, page, pageCount);
}
