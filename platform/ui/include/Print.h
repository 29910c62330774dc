// Printing: printers by name, the print and print set-up dialogs, printer device contexts and the
// jobs drawn on them, and the state of one print run of a view.
//
// A printer is named as the desktop names its print queues; the name "file:PATH" is a printer
// that writes its pages as a PDF file at PATH. Pages are drawn in the printer's device units
// (its resolution in dots per inch), as on the platform.
#pragma once

#include "Dialog.h"
#include "Dc.h"

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;   // not used by the layer: the printer is known by its name
    HGLOBAL hDevNames;  // likewise
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};
using LPPRINTDLG = PRINTDLG*;

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFO = DOCINFO*;
constexpr int SP_ERROR = -1;

// A context on the named printer (a null or empty name: the application's printer); null when
// there is no such printer. Drawing reaches the printer only between StartDoc and EndDoc.
HDC CreatePrinterDC(LPCSTR printerName);
// The printer name of a printer context; empty for other contexts.
CString PrinterNameOfDC(HDC dc);
int StartDoc(HDC dc, const DOCINFO* docInfo);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int StartPage(HDC dc);
int EndPage(HDC dc);

namespace platform {
// The desktop's default printer; empty when none is installed.
CString DefaultPrinterName();
// The printer the application prints on: the one last chosen in a print or print set-up dialog,
// else the desktop's default; empty when there is none.
CString ApplicationPrinterName();
void SetApplicationPrinterName(const char* name);
}  // namespace platform

// The print dialog, or the print set-up dialog. With PD_RETURNDC a context on the chosen
// printer is left in m_pd.hDC (deleted with the dialog unless the caller takes it).
class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLG m_pd{};

    INT_PTR DoModal() override;
    // The application's printer without asking (PD_RETURNDEFAULT); FALSE when there is none.
    BOOL GetDefaults();
    HDC GetPrinterDC() const;
    // A context on the chosen printer (replacing m_pd.hDC); null when there is none.
    HDC CreatePrinterDC();
    CString GetDeviceName() const { return m_strPrinter; }
    CString GetDriverName() const { return CString(); }
    CString GetPortName() const { return m_strPrinter; }
    int GetCopies() const { return m_pd.nCopies ? m_pd.nCopies : 1; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

    CString m_strPrinter;  // the printer chosen (or to start from)

private:
    BOOL m_bSetupOnly;
};

// The state of one print run or print preview of a view.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;
    BOOL m_bDocObject = FALSE;
    DWORD m_dwFlags = 0;
    UINT m_nOffsetPage = 0;
    BOOL m_bDirect = FALSE;      // print without asking
    BOOL m_bPreview = FALSE;     // a print preview
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;            // the page in logical units, set before each page

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return m_nOffsetPage; }
};
