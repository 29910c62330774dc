// Drawing objects: pens, brushes, fonts, bitmaps and regions with their handles, stock objects,
// system colours, and a plain pixel image for tests and callers. No Qt here.
#pragma once

#include "PlatformCore.h"

#include <cstdint>
#include <vector>

using ULONG_PTR = std::uintptr_t;
using CHAR = char;
using LPINT = int*;

// Handles. A handle names one live drawing object; it is invalid after DeleteObject.
struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = void*;
// Each handle kind points to its own undefined struct, so the compiler rejects a brush where a pen
// is expected. Every kind converts silently to HGDIOBJ, which is a void pointer. Coming back from
// HGDIOBJ takes a cast, and that cast does not check the kind.
struct HPEN__;
using HPEN = HPEN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HRGN__;
using HRGN = HRGN__*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// A pen style packs several fields into one int: line style in bits 0-3, end cap in bits 8-11,
// join in bits 12-15 and the geometric flag in bit 16. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x00012201, and the three masks take 1, 0x200 and 0x2000 out of it.
// PS_SOLID, the round cap, the round join and PS_COSMETIC are all zero, so test for them by
// comparing the masked value, not with a bit test.
constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// The numbering follows the Windows values and has gaps: 9 and 15 have no name here, so a loop
// from 0 to 17 meets indexes without a named object.
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;

// Fonts.
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_EXTRALIGHT = 200;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_REGULAR = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_EXTRABOLD = 800;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
// A flag bit above the small precision values, so it can be combined with one of them by OR.
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
// Pitch sits in the low two bits of lfPitchAndFamily and the family in the high four, so the two
// are joined by OR: FIXED_PITCH | FF_MODERN gives 0x31.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// Regions.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
// The first source minus the second, so swapping the sources changes the result, unlike AND, OR
// and XOR.
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// These four are results, while the RGN_ values from 1 to 5 above are modes. Both are plain ints
// with overlapping numbers (RGN_OR and SIMPLEREGION are both 2), so the compiler does not notice a
// mix-up. An empty result is NULLREGION, which is 1 and not a failure; compare with RGN_ERROR to
// detect one.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// A colour made of three 8-bit parts leaves the top byte zero, so this value cannot be mistaken
// for a real colour, white (0x00FFFFFF) included.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// System colours (GetSysColor): the classic desktop scheme, the same on every machine.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Index 25 has no name in this list, so the indexes are not contiguous here.
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x is used
    COLORREF lopnColor;
};

// lbStyle decides which other fields count: a solid brush uses lbColor, a hatched one uses lbColor
// with an HS_ value in lbHatch, and a pattern brush takes its bitmap from lbHatch.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The type is as wide as a pointer because a 32-bit integer could cut off a bitmap handle on a
    // 64-bit build.
    ULONG_PTR lbHatch;  // hatch style, or the HBITMAP of a pattern brush
};

struct LOGFONT {
    LONG lfHeight;  // < 0: character height; > 0: cell height; 0: default
    LONG lfWidth;   // average character width; 0: the font's own
    LONG lfEscapement;  // tenths of a degree, counter-clockwise
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The closing zero counts towards LF_FACESIZE, which leaves room for a name of at most 31
    // characters.
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;
using PLOGFONT = LOGFONT*;
using LPLOGFONT = LOGFONT*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes from one row to the next, padding included. With rows padded to 16 bits, 5 pixels of
    // 24 bits need 15 bytes and take 16; 17 pixels of 1 bit need 3 bytes and take 4.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// The C-level interface. Creation returns null on bad arguments; DeleteObject of an object that is
// still selected into a device context is carried out when the context lets go of it.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HFONT CreateFontIndirect(const LOGFONT* logFont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
// bits: rows of bitsPerPixel 1, 24 or 32, each row padded to 16 bits; null leaves the bitmap black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of the resource module (see platform::SetBitmapLoader); name may be an integer id.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);

// As usual for Windows rectangles, the right and bottom edges lie outside the region: (0, 0, 10,
// 10) covers x and y from 0 to 9, which is 100 pixels.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// The polygons lie one after another in points, and counts gives the length of each. With counts
// {3, 4} the array holds 7 points and the second polygon starts at index 3.
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
// dest is passed by value, so the call has no way to hand back a new region. Create one first, for
// example with CreateRectRgn(0, 0, 0, 0), and let this call replace its shape.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
int GetRgnBox(HRGN rgn, LPRECT rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);

BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// The buffer is untyped, so the compiler cannot check that it fits the kind of object. The typed
// getters of the wrappers, such as GetLogPen, pass the matching structure size.
int GetObject(HGDIOBJ object, int size, void* buffer);
DWORD GetObjectType(HGDIOBJ object);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Computes number * numerator / denominator with rounding. For a positive denominator, half of it
// is added away from zero before the truncating division: MulDiv(10, 96, 72) gives (960 + 36) / 72
// = 13, and MulDiv(-5, 1, 2) gives (-5 - 1) / 2 = -3.
inline int MulDiv(int number, int numerator, int denominator) {
    // The error value -1 is also an ordinary result, as for MulDiv(-1, 1, 1), so a caller that
    // must tell them apart has to check its arguments first.
    if (denominator == 0) return -1;
    // Widening comes before the multiplication. Two 32-bit factors always fit in 64 bits, while
    // their product in int could overflow.
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    long long q = ((product < 0) != (denominator < 0)) ? (product - half) / denominator : (product + half) / denominator;
    // The range is checked before narrowing, so a quotient too large for int returns -1 and not a
    // wrapped number: MulDiv(0x7FFFFFFF, 2, 1) returns -1. The lower bound is written as a
    // subtraction to reach exactly -2147483648.
    if (q > 0x7FFFFFFFLL || q < -0x7FFFFFFFLL - 1) return -1;
    return static_cast<int>(q);
}

// Declarations are enough here because the wrappers below use CDC through pointers alone. CBrush
// comes before the definition of CBitmap, so its members that take a bitmap are declared without a
// body.
class CDC;
class CBitmap;

// The class library's wrappers. A wrapper owns the handle it created or attached and deletes it
// on destruction; FromHandle gives a wrapper that does not own it.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Copying is forbidden because two wrappers holding the same owned handle would both delete
    // it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // The one piece of state in a wrapper; the derived classes add typed access but no data.
    // Assigning to it directly bypasses Attach and Detach and loses track of a handle it already
    // holds.
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    // Reads the member without testing the object pointer, so it must not be called through a null
    // wrapper pointer. A wrapper without an object returns null.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ object);
    // The creation methods of the derived classes pass the new handle straight in. A failed
    // creation therefore arrives here as null, and the BOOL returned here is the result their
    // callers see.
    BOOL Attach(HGDIOBJ object);
    // Hands the handle and the duty to delete it to the caller, for an object that must outlive
    // its wrapper.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    // The leading :: is required. Inside the class the plain name finds this two-argument method
    // and hides the global function; the other wrapper methods use it for the same reason.
    int GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    // Changes nothing; the result just tells whether a handle is held.
    BOOL UnrealizeObject() { return m_hObject != nullptr; }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // The result of the creation is dropped, as a constructor cannot return it. Test m_hObject
    // afterwards when the arguments may be bad.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* logPen) { return Attach(::CreatePenIndirect(logPen)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    // The downcast is unchecked. The HPEN parameter is what keeps other kinds of object out, so do
    // not cast a foreign handle to get past it.
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
    int GetLogPen(LOGPEN* logPen) const { return ::GetObject(m_hObject, sizeof(LOGPEN), logPen); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit, so that a colour, which is a plain integer, does not turn into a brush by
    // accident. A literal 0 is ambiguous between this constructor and the one taking a bitmap
    // pointer; write static_cast<COLORREF>(0) for black.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap);
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    // The system colour brushes are shared stock objects.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
    int GetLogBrush(LOGBRUSH* logBrush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), logBrush); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont) { return Attach(::CreateFontIndirect(logFont)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName) {
        // The BYTE arguments widen to the DWORD parameters of the global function without loss.
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
    }
    // Size in tenths of a point, turned into the height for the given context (the screen when null).
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = nullptr);
    // As in MFC, lfHeight is read here as tenths of a point and not as a logical height, so 120
    // asks for 12 points.
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
    int GetLogFont(LOGFONT* logFont) const { return ::GetObject(m_hObject, sizeof(LOGFONT), logFont); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    BOOL LoadBitmap(UINT id);
    // No module handle is passed. The name reaches the global function unchanged, so it may also
    // carry an integer id.
    BOOL LoadBitmap(LPCSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The same as a compatible bitmap: nothing marks it as discardable, and the caller owns it in
    // the same way.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
    int GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, sizeof(BITMAP), bitmap); }
    DWORD GetBitmapBits(DWORD bytes, void* bits) const {
        // The global getter counts in LONG while this method takes DWORD, so keep the size below
        // 2^31; a larger one would turn negative in the cast.
        return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(bytes), bits));
    }
    DWORD SetBitmapBits(DWORD bytes, const void* bits) {
        return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), bytes, bits));
    }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(const RECT* rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode) {
        return Attach(::CreatePolygonRgn(points, count, fillMode));
    }
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
        return Attach(::CreatePolyPolygonRgn(points, counts, polygons, fillMode));
    }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    // Null wrappers become null handles and are not dereferenced, which lets a copy leave out its
    // second source. This object must already hold a region, since just its handle value is passed
    // on and no new handle comes back.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
    }
    // Replaces the shape of the region this object already holds. It does not create one, so call
    // a creation method first.
    int CopyRgn(const CRgn* src) { return ::CombineRgn(*this, src ? static_cast<HRGN>(*src) : nullptr, nullptr, RGN_COPY); }
    // Without the test for null, *other would dereference a null pointer; a missing region counts
    // as not equal.
    BOOL EqualRgn(const CRgn* other) const { return other && ::EqualRgn(*this, *other); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const { return ::RectInRegion(*this, rect); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    // The result of the global function is dropped, so a failure goes unnoticed by the caller.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    // A null rectangle leaves the region as it was.
    void SetRectRgn(const RECT* rect) { if (rect) ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN rgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(rgn)); }
};

namespace platform {

// A plain picture of pixels, read and compared as COLORREF values.
class Image {
public:
    // Gives a picture of 0 by 0, for which IsNull is true; this is also how a failed load can be
    // recognised.
    Image() = default;
    Image(int width, int height, COLORREF fill = RGB(255, 255, 255));

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsNull() const { return m_width <= 0 || m_height <= 0; }
    // CLR_INVALID outside the picture.
    COLORREF Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
        // Pixels are stored row by row from y = 0: in a picture 10 wide, (3, 2) is at 2 * 10 + 3 =
        // 23. The cast makes the multiplication run in size_t, so a large picture does not
        // overflow int. The test above must come first, as operator[] does no bounds check.
        return m_pixels[static_cast<size_t>(y) * m_width + x];
    }
    void SetPixel(int x, int y, COLORREF color) {
        // Writes outside the picture are ignored without a sign to the caller, so drawing loops
        // need no clipping of their own.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        // Clearing the top byte keeps stored pixels different from CLR_INVALID, which Pixel
        // reserves for points outside. Setting CLR_INVALID therefore stores white, 0x00FFFFFF.
        m_pixels[static_cast<size_t>(y) * m_width + x] = color & 0x00FFFFFF;
    }
    const std::vector<COLORREF>& Pixels() const { return m_pixels; }
    // Number of pixels of exactly this colour, in the whole picture or in a rectangle of it.
    int CountColor(COLORREF color) const;
    int CountColor(COLORREF color, const RECT& area) const;
    // Number of pixels that differ from another picture of the same size (-1 when sizes differ).
    int CountDifferences(const Image& other) const;
    // The sizes must be compared as well as the pixels: a 2 by 3 and a 3 by 2 picture of one
    // colour hold the same six values. Comparing them first also skips the pixel scan when they
    // differ.
    bool operator==(const Image& other) const {
        return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
    }
    bool operator!=(const Image& other) const { return !(*this == other); }

    bool SavePng(const char* path) const;
    // PNG, BMP and the other formats the toolkit reads; a null picture when unreadable.
    static Image FromFile(const char* path);
    static Image FromData(const void* data, size_t size);

private:
    // Width and height must match the length of m_pixels, since Pixel and SetPixel check against
    // these two and then index the vector directly.
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

// A bitmap object holding a copy of the picture, and back.
HBITMAP CreateBitmapFromImage(const Image& image);
Image ImageFromBitmap(HBITMAP bitmap);

// The resource module's bitmaps: id is used when name is null. Set by the resources of the
// windows half; without a loader LoadBitmap fails. Returns the loader it replaces.
using BitmapLoader = bool (*)(UINT id, const char* name, Image& out);
// The loader is a single setting for the whole program. A caller that replaces it for a while,
// such as a test, keeps the returned pointer and passes it back when done. It is a plain function
// pointer, so a lambda with captures does not fit.
BitmapLoader SetBitmapLoader(BitmapLoader loader);

}  // namespace platform
