// Device contexts: drawing with pens, brushes and fonts in logical units onto a window, a memory
// bitmap or a printer, with the platform's semantics (raster operations, text alignment, mapping
// modes, clipping). No Qt here.
#pragma once

#include "Gdi.h"

// The forward declaration is enough because this header uses CWnd just through pointers. Code that
// calls a window's methods needs the full definition.
class CWnd;

// Mix modes of pens and brushes (SetROP2).
constexpr int R2_BLACK = 1;
// A mix mode minus one is a four-bit truth table, where the bit number is 2 * pen bit +
// destination bit. R2_COPYPEN is 13, and 12 is binary 1100: the result is 1 where the pen bit is
// 1, whatever the destination holds.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
// Exclusive or undoes itself, (D ^ P) ^ P = D, so drawing a shape a second time with the same pen
// restores the picture. Rubber-band lines rely on this.
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Raster operations of bit-block transfers.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of a raster operation are a truth table, where the bit number is 4 * pattern + 2 *
// source + destination. SRCPAINT has 0xEE, binary 11101110: the result is 0 just where source and
// destination are both 0, an OR. The lower word does not take part in this table.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
// MERGECOPY (0xC0) combines the source with the brush of the destination context, so the selected
// brush affects the result even though this is a copy from a source.
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS give the same result for either source
// bit, so they suit PatBlt. PATPAINT does depend on the source: its table 0xFB has a 0 at bit 2
// but a 1 at bit 0.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
// In opaque mode the background colour fills the cells behind text and the gaps of dashed pens and
// hatched brushes. In transparent mode those pixels keep what was there.
constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign).
constexpr UINT TA_NOUPDATECP = 0;
// With this bit text starts at the current position instead of the coordinates passed, and the
// position moves on past the text, so successive calls continue one line.
constexpr UINT TA_UPDATECP = 1;
// The default alignments are zero and cannot be tested with a bit mask. Left alignment means that
// no bit of TA_CENTER is set.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// The value 6 contains the bit of TA_RIGHT (2), so a test for TA_RIGHT alone also succeeds for
// centred text. Mask with TA_CENTER and compare the whole result.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
// The value 24 contains the bit of TA_BOTTOM (8), so baseline alignment must be compared as a
// whole before bottom alignment is considered.
constexpr UINT TA_BASELINE = 24;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
// Vertical centring, like DT_BOTTOM, takes effect together with DT_SINGLELINE. Text of several
// lines starts at the top.
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// With this flag bits 8 to 15 of the format carry the tab width. They overlap the flags from
// DT_NOCLIP (0x0100) to DT_END_ELLIPSIS (0x8000), so those cannot be combined with it.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures without drawing and writes the needed size into the rectangle. Callers use it for a
// first pass, place the rectangle, then draw with the same other flags so that lines break alike.
constexpr UINT DT_CALCRECT = 0x00000400;
// Without this flag an ampersand underlines the character after it and is not shown itself, and
// two of them show one. Set it for text that comes from data, such as file names.
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Mapping modes.
constexpr int MM_TEXT = 1;
// The metric, English and twips modes have fixed scales and a y axis that points up, so positions
// below the origin are negative. MM_TEXT maps one unit to one pixel with y pointing down.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
// This mode and MM_ANISOTROPIC are the ones that take their scale from the window and viewport
// extents. The isotropic one keeps both axes at the same scale, shrinking an extent where needed.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Stretch modes, arc directions.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// These are second names for the four modes above and have the same values, so either set can be
// compared with what GetStretchBltMode returns.
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Edges (DrawEdge).
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
// A complete edge has an outer and an inner line, each raised or sunken. The EDGE values pick one
// of each: EDGE_ETCHED is 0x0002 | 0x0004 = 0x0006, a sunken outer line around a raised inner one.
constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
// Shrinks the caller's rectangle to the area inside the edge, which is why DrawEdge takes a
// rectangle that is not const. Pass a copy if the outer bounds are needed afterwards.
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// Clip combination (ExtSelectClipRgn) uses RGN_AND ... RGN_COPY.

// Device capabilities (GetDeviceCaps).
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
// HORZSIZE and VERTSIZE are in millimetres, while HORZRES and VERTRES are in pixels. Mixing the
// two gives sizes that look plausible but are wrong.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
// Pixels per logical inch turn point sizes into pixels: points * LOGPIXELSY / 72. Ten points at 96
// give 960 / 72, rounded to 13; at 600 they give 83, so sizes must be worked out for the context
// that is drawn on.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
// The physical sizes cover the whole sheet, including margins a printer cannot reach. The offsets
// give the distance from the sheet's edge to the printable area, where device coordinates start.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
// These three are results of the TECHNOLOGY query and have nothing to do with the DrawText formats
// of the same prefix: DT_RASDISPLAY and DT_CENTER are both 1.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
// The RC values are bits of the RASTERCAPS result, to be tested with a mask and not compared for
// equality.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_STRETCHBLT = 0x0800;

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable pitch, as on the platform).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// Vertical measures of the selected font in logical units. The height is ascent plus descent, for
// example 13 + 3 = 16. The external leading is not part of it, so the distance between lines is
// tmHeight + tmExternalLeading.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    // These four characters are one byte wide and so cannot name a character that takes several
    // bytes in UTF-8.
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// The state of one painting cycle, which a CPaintDC keeps in m_ps for the handler to read.
struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero means that the background has not been erased and the painting code must do it.
    BOOL fErase;
    // The bounds of the area that needs painting. Handlers compare their items with it to skip
    // those outside.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// The C-level interface. Coordinates are logical units of the context unless named device.
HDC CreateCompatibleDC(HDC dc);
// Select the original objects back before deleting a context. A bitmap or pen that is still
// selected belongs to the context's state and should not be deleted in that condition.
BOOL DeleteDC(HDC dc);
// Selecting a pen, brush, font or bitmap returns the object it replaces (null on failure); a
// region is copied as the clipping region and its type is returned cast to a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The type is one of the OBJ constants, such as OBJ_PEN or OBJ_FONT. The selection itself does not
// change.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Pushes the state (selected objects, colours, modes, mapping, clipping) on a stack and returns
// its level, with 0 for failure.
int SaveDC(HDC dc);
// A positive number names a level returned by SaveDC, and a negative one counts back from the
// newest, so -1 undoes the last save. Levels saved after the restored one are dropped too.
BOOL RestoreDC(HDC dc, int savedDc);
int GetDeviceCaps(HDC dc, int index);

// Setters of this group that return a colour or a mode give back the previous value. Keep it and
// set it again afterwards, because the context's next user inherits whatever is left.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);
// The brush origin shifts the grid from which patterned brushes are tiled. Areas filled in
// separate steps join without a seam if the origin matches.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC dc, LPPOINT org);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
// Mapping computes device = (logical - window origin) * viewport extent / window extent + viewport
// origin. With window origin 100, extents 1000 and 500 and viewport origin 10, logical 300 becomes
// 200 * 500 / 1000 + 10 = 110.
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC dc, LPPOINT org);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC dc, LPPOINT org);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
// Extents count in MM_ISOTROPIC and MM_ANISOTROPIC, so set the mode first. In the isotropic mode
// set the window extent before the viewport extent, since the latter is adjusted to fit it.
BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* old);
BOOL GetWindowExtEx(HDC dc, SIZE* ext);
BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* old);
BOOL GetViewportExtEx(HDC dc, SIZE* ext);
// Multiplies before dividing: an extent of 300 scaled by 3 and 2 becomes 900 / 2 = 450. Neither
// denominator may be zero.
BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old);
BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old);
// Converts the array in place, so the original values are lost. The result depends on the mapping
// at the time of the call.
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);

// Clipping: regions are in device units, rectangles in logical units.
int SelectClipRgn(HDC dc, HRGN rgn);
// Combines the region with the present clipping by one of the RGN modes. A null region goes with
// RGN_COPY, where it removes the clipping.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
// Can just narrow the clipping, never widen it. Save the context before and restore it after to
// get the larger area back.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// The return value is the kind of region, which tells an empty clip area from a plain rectangle or
// a complex shape.
int GetClipBox(HDC dc, LPRECT rect);
int GetClipRgn(HDC dc, HRGN rgn);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT pos);
// Draws from the current position up to but not including the end point, then makes that point the
// current position. A following line therefore starts with the pixel this one left out.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// The forms ending in To start at the current position and leave it at the last point. Polyline
// and PolyBezier neither use nor move it.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
// Needs 3 * n + 1 points for n joined curves, a start and then two control points and an end per
// curve: two curves take 7. PolyBezierTo gets its start from the current position and takes 6.
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
// The start and end points need not lie on the ellipse. They give rays from its centre, and the
// arc runs between the crossings in the context's arc direction.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
// Outlines with the pen and fills with the brush. The right and bottom edges are excluded, so 0,
// 0, 10, 10 covers pixels 0 to 9 in MM_TEXT.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverting twice restores the pixels. DrawFocusRect works the same way, so hiding a focus frame
// means drawing it again with the same rectangle.
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN rgn);
BOOL PaintRgn(HDC dc, HRGN rgn);

// Texts are bytes of the system's code page (UTF-8; GBK bytes are also understood); a count of -1
// means up to the terminating zero.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// The count is unsigned here, so -1 arrives as the largest UINT value. The array dx gives the
// advances between characters in place of the font's own widths.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);
// Returns the height of the text. The rectangle is not const because DT_CALCRECT writes the
// measured size into it.
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
int GetTextFace(HDC dc, int count, LPSTR face);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Copies the source without the pixels of one colour.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent);

// The class library's device context: wraps a handle it creates or attaches and deletes on
// destruction; FromHandle gives a wrapper that does not own its handle.
class CDC : public CObject {
    // Adds the run-time class information of CObject, by which a context's class can be checked.
    // The window contexts below repeat it for their own classes.
    DECLARE_DYNAMIC(CDC)
public:
    // Leaves both handles null. The object becomes usable after Attach or CreateCompatibleDC.
    CDC() = default;
    ~CDC() override;
    // Copying is forbidden because two wrappers would hold one handle and both would delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Output goes to this handle, as do the calls that set state.
    HDC m_hDC = nullptr;
    // Where it is set, device capabilities, text extents and text metrics are asked from it, and
    // from m_hDC otherwise. This lets output go to one device while the layout is measured for
    // another.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    // Lets a CDC be passed straight to the C-level functions. Ownership stays with the wrapper.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    // Gives the handle up to the caller, who must then delete it, because the destructor no longer
    // does.
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL IsPrinting() const;
    CWnd* GetWindow() const;
    // The leading colons are needed: inside the class the plain name finds this method, which
    // hides the global function. The other forwarding methods depend on the same rule.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int savedDc) { return ::RestoreDC(m_hDC, savedDc); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

    // Objects.
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(SelectGdiObject(pen)); }
    // The downcast holds because a selected object replaces one of its own kind, so selecting a
    // brush yields a brush. Keep the result to select it back later.
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectGdiObject(brush)); }
    virtual CFont* SelectObject(CFont* font) { return static_cast<CFont*>(SelectGdiObject(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(SelectGdiObject(bitmap)); }
    // Returns the kind of the resulting clip region and not a previous object, so there is nothing
    // to select back. The region is copied and stays the caller's.
    int SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
    CGdiObject* SelectObject(CGdiObject* object) { return SelectGdiObject(object); }
    // Works on raw handles and bypasses SelectGdiObject, so the caller gets back a handle and no
    // wrapper.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    virtual CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const {
        // The wrapper comes from the handle and does not own it. The caller must not delete the
        // object while it is selected.
        return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
    }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const {
        return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
    }

    // Colours and modes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    virtual COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    virtual COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
    int SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
    CPoint GetBrushOrg() const {
        // Starting from zero gives a defined result even if the call fails without writing, as
        // with a null handle. The getters and setters below do the same, so (0, 0) does not prove
        // success.
        POINT p{0, 0};
        ::GetBrushOrgEx(m_hDC, &p);
        return CPoint(p);
    }
    CPoint SetBrushOrg(int x, int y) {
        POINT p{0, 0};
        ::SetBrushOrgEx(m_hDC, x, y, &p);
        return CPoint(p);
    }
    // Forwards to the two-number form, so both return the previous origin.
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // Mapping.
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    virtual int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    CPoint GetViewportOrg() const {
        POINT p{0, 0};
        ::GetViewportOrgEx(m_hDC, &p);
        return CPoint(p);
    }
    virtual CPoint SetViewportOrg(int x, int y) {
        POINT p{0, 0};
        ::SetViewportOrgEx(m_hDC, x, y, &p);
        return CPoint(p);
    }
    // Goes through the virtual two-number form, so a derived context that overrides that one also
    // handles points. The SIZE overloads of the extent setters work alike.
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy) {
        POINT p{0, 0};
        ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
        return CPoint(p);
    }
    CSize GetViewportExt() const {
        SIZE s{0, 0};
        ::GetViewportExtEx(m_hDC, &s);
        return CSize(s);
    }
    virtual CSize SetViewportExt(int cx, int cy) {
        SIZE s{0, 0};
        ::SetViewportExtEx(m_hDC, cx, cy, &s);
        return CSize(s);
    }
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
        SIZE s{0, 0};
        ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
        return CSize(s);
    }
    CPoint GetWindowOrg() const {
        POINT p{0, 0};
        ::GetWindowOrgEx(m_hDC, &p);
        return CPoint(p);
    }
    // Returns the previous origin. It is not virtual, unlike SetViewportOrg, so a derived class
    // cannot step in when it is called through a CDC pointer.
    CPoint SetWindowOrg(int x, int y) {
        POINT p{0, 0};
        ::SetWindowOrgEx(m_hDC, x, y, &p);
        return CPoint(p);
    }
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int dx, int dy) {
        POINT p{0, 0};
        ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
        return CPoint(p);
    }
    CSize GetWindowExt() const {
        SIZE s{0, 0};
        ::GetWindowExtEx(m_hDC, &s);
        return CSize(s);
    }
    virtual CSize SetWindowExt(int cx, int cy) {
        SIZE s{0, 0};
        ::SetWindowExtEx(m_hDC, cx, cy, &s);
        return CSize(s);
    }
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
        SIZE s{0, 0};
        ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
        return CSize(s);
    }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    // Treats the rectangle as two points, which relies on left, top, right and bottom being four
    // adjacent numbers. Under a mode with y pointing up the result can have top greater than
    // bottom, so normalise it before testing for emptiness.
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(SIZE* size) const;
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void LPtoDP(SIZE* size) const;

    // Clipping.
    virtual int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }
    // A null region becomes a null handle, which removes the clipping. This form replaces the clip
    // region, and the one with a mode combines.
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr); }
    int SelectClipRgn(CRgn* rgn, int mode) {
        return ::ExtSelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr, mode);
    }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    // Reads the rectangle's fields itself, so the pointer must not be null. The other overloads
    // that split a rectangle into four numbers have the same condition.
    int ExcludeClipRect(LPCRECT rect) { return ::ExcludeClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rect) {
        return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
    }
    int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
    int OffsetClipRgn(SIZE size) { return ::OffsetClipRgn(m_hDC, size.cx, size.cy); }

    // Lines and curves.
    CPoint GetCurrentPosition() const {
        POINT p{0, 0};
        ::GetCurrentPositionEx(m_hDC, &p);
        return CPoint(p);
    }
    // Returns the position before the move, so a caller can go back to it after drawing.
    CPoint MoveTo(int x, int y) {
        POINT p{0, 0};
        ::MoveToEx(m_hDC, x, y, &p);
        return CPoint(p);
    }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
    // The points (x3, y3) and (x4, y4) are the start and end rays, in the same order as in the
    // overload with POINTs.
    BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
        return ::Arc(m_hDC, l, t, r, b, x3, y3, x4, y4);
    }
    BOOL Arc(LPCRECT rect, POINT start, POINT end) {
        return ::Arc(m_hDC, rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
        return ::ArcTo(m_hDC, l, t, r, b, x3, y3, x4, y4);
    }
    BOOL ArcTo(LPCRECT rect, POINT start, POINT end) {
        return ::ArcTo(m_hDC, rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // The cast turns a negative count into a huge one, so the count must be zero or more.
    BOOL PolylineTo(const POINT* points, int count) {
        return ::PolylineTo(m_hDC, points, static_cast<DWORD>(count));
    }
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines) {
        return ::PolyPolyline(m_hDC, points, counts, static_cast<DWORD>(polylines));
    }
    BOOL PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, static_cast<DWORD>(count)); }
    BOOL PolyBezierTo(const POINT* points, int count) {
        return ::PolyBezierTo(m_hDC, points, static_cast<DWORD>(count));
    }

    // Simple areas.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    void FrameRect(LPCRECT rect, CBrush* brush) {
        ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
    }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    // Fills with a colour without a brush; the background colour becomes that colour.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    // Takes a width and a height, unlike the shape methods, which take right and bottom edges.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // A null region or brush gives FALSE without calling the platform. The && also reduces the
    // result to 0 or 1.
    BOOL FillRgn(CRgn* rgn, CBrush* brush) {
        return rgn && brush && ::FillRgn(m_hDC, static_cast<HRGN>(*rgn), static_cast<HBRUSH>(*brush));
    }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int width, int height) {
        return rgn && brush && ::FrameRgn(m_hDC, static_cast<HRGN>(*rgn), static_cast<HBRUSH>(*brush), width, height);
    }
    BOOL InvertRgn(CRgn* rgn) { return rgn && ::InvertRgn(m_hDC, static_cast<HRGN>(*rgn)); }
    BOOL PaintRgn(CRgn* rgn) { return rgn && ::PaintRgn(m_hDC, static_cast<HRGN>(*rgn)); }

    // Shapes.
    BOOL Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
        return ::Chord(m_hDC, l, t, r, b, x3, y3, x4, y4);
    }
    BOOL Chord(LPCRECT rect, POINT start, POINT end) {
        return ::Chord(m_hDC, rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return ::Ellipse(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
        return ::Pie(m_hDC, l, t, r, b, x3, y3, x4, y4);
    }
    BOOL Pie(LPCRECT rect, POINT start, POINT end) {
        return ::Pie(m_hDC, rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) {
        return ::PolyPolygon(m_hDC, points, counts, polygons);
    }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rect, POINT ellipse) {
        return ::RoundRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
    }

    // Pixels and blocks.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
    // A null source becomes a null handle, which fits operations that read no source, such as
    // PATCOPY or BLACKNESS. The source coordinates are in the source context's own logical units.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight, rop);
    }
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                        UINT transparent) {
        return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight,
                                transparent);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT point, COLORREF color) { return ::SetPixel(m_hDC, point.x, point.y, color); }
    // Reports success instead of a colour, for callers that do not need to know which colour the
    // device could show.
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
    BOOL SetPixelV(POINT point, COLORREF color) { return ::SetPixelV(m_hDC, point.x, point.y, color); }

    // Text.
    virtual BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    // Passes the length in bytes, so a text with embedded zeros is handed over whole. It calls the
    // global function directly, so an override of the virtual form above is not reached this way.
    BOOL TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
    }
    virtual int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, count, rect, format);
    }
    // Also calls the global function and not the virtual DrawText. A derived class that must see
    // every text has to cover this form too.
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCSTR text, int count) const {
        SIZE s{0, 0};
        ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &s);
        return CSize(s);
    }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    // Measures on the output context even when an attribute context is set. GetTextExtent prefers
    // the attribute context, so the two can differ if the devices or fonts do.
    CSize GetOutputTextExtent(LPCSTR text, int count) const {
        SIZE s{0, 0};
        ::GetTextExtentPoint32(m_hDC, text, count, &s);
        return CSize(s);
    }
    CSize GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const {
        return ::GetTextMetrics(m_hAttribDC ? m_hAttribDC : m_hDC, metrics);
    }
    BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
    int GetTextFace(int count, LPSTR face) const { return ::GetTextFace(m_hDC, count, face); }
    int GetTextFace(CString& face) const;
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }

protected:
    // The shared path of the typed SelectObject overloads, which cast its result back to their own
    // type.
    CGdiObject* SelectGdiObject(CGdiObject* object);
};

// Contexts of a window (defined with the windows): painting, the client area outside painting,
// and the whole window. They draw into the window's backing picture.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Explicit, so that a window pointer does not turn into a painting context by accident. Create
    // it in the paint handler and let it go at the end of that scope.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Zeroed before the constructor's body runs, so its fields have defined values from the start.
    PAINTSTRUCT m_ps{};

protected:
    CWnd* m_pWnd = nullptr;
};

// Draws in client coordinates at any time, not just in answer to a paint request.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // A null window gives a context of the screen for measuring (drawing goes nowhere).
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd = nullptr;
};

// Its origin is the corner of the whole window, so the frame and title lie inside its coordinates
// and the client area starts at an offset.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    CWnd* m_pWnd = nullptr;
};

// The memory context of the class library's add-on kits: draws off-screen over a rectangle of
// another context (its clip box by default) and copies the result there when destroyed. On a
// printing context it draws directly.
class CMemDC : public CDC {
public:
    // The target context must outlive this object, because the destructor still copies the picture
    // into it.
    explicit CMemDC(CDC* dc, const CRect* rect = nullptr);
    ~CMemDC() override;
    // Returning the object itself lets code written for a pointer use the arrow on a local
    // variable. The conversion below likewise lets the variable be passed where a context pointer
    // is expected.
    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

private:
    // Members are destroyed before the base class, so this bitmap goes before CDC deletes the
    // context. The old bitmap must therefore be selected back in the destructor's body.
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};

namespace platform {

// A context drawing into its own picture of the given size, filled with one colour; for tests and
// for callers that want pixels.
class ImageDC : public CDC {
public:
    // The constructor must set both sizes, as m_width and m_height have no default values.
    ImageDC(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~ImageDC() override;
    // Returns the picture by value and leaves the context usable, so it can be taken at several
    // stages of drawing.
    Image Capture() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // The same order of destruction applies as in CMemDC: m_oldBitmap has to be back in the
    // context before this member goes.
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    int m_width;
    int m_height;
};

// The pixels a context has drawn (a memory context's bitmap, a window's backing picture); a null
// picture for a context without pixels (a printer).
Image CaptureDC(HDC dc);
// A null pointer gives a default-constructed picture, so callers can test the result and need not
// check the context first.
inline Image CaptureDC(const CDC* dc) { return dc ? CaptureDC(dc->m_hDC) : Image(); }

}  // namespace platform
