/*
 * Prints or previews the lines of a chosen position or depth file. Browsing reads the file into
 * m_lines, and the buttons open a print frame whose view starts the job. The begin message
 * measures the font and sets the page count, the page message draws from that layout, and the end
 * message frees the font. These steps share m_layout and the font, so the begin step has to come
 * before the pages.
 */
#include "DealPrintDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "PostFileLines.h"
#include "PrintFrame.h"
#include "ProjectFileDialog.h"

namespace {

// The print frame of a printout: this dialog receives its print messages.
CPrintFrame* OpenPrintFrame(CWnd* pOwner, const char* title, CWnd* pParent) {
    auto* frame = new CPrintFrame;
    frame->m_pOwnerDlg = pOwner;
    // A frame that cannot be made has deleted itself.
    if (!frame->Create(nullptr, title,
                       WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                       CRect(0, 0, 0, 0), pParent))
        return nullptr;
    return frame;
}

}  // namespace

CDealPrintDlg::CDealPrintDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Covers a font still held because no end message came; deleting a null pointer does nothing.
CDealPrintDlg::~CDealPrintDlg() { delete m_pMeasureFont; }

void CDealPrintDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PRINT_PATH, m_strPath);
    DDX_Text(pDX, IDC_PRINT_INFO, m_strInfo);
}

BEGIN_MESSAGE_MAP(CDealPrintDlg, CDialog)
    ON_BN_CLICKED(IDC_PRINT_BROWSE, &CDealPrintDlg::OnBrowse)
    ON_BN_CLICKED(IDC_PRINT_PRINT, &CDealPrintDlg::OnPrintButton)
    ON_BN_CLICKED(IDC_PRINT_PREVIEW, &CDealPrintDlg::OnPreviewButton)
    ON_MESSAGE(WM_BEGIN_PRINTING, &CDealPrintDlg::OnBeginPrint)
    ON_MESSAGE(WM_MY_PRINT, &CDealPrintDlg::OnPrintPage)
    ON_MESSAGE(WM_END_PRINTING, &CDealPrintDlg::OnEndPrint)
END_MESSAGE_MAP()

BOOL CDealPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_nMode == PrintPositionFile ? "定位文件打印" : "水深采样文件打印");
    return TRUE;
}

BOOL CDealPrintDlg::ReadLines(const CString& path) {
    // Read into a local vector so that a failed read leaves the earlier lines and count untouched.
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) return FALSE;
    m_lines = std::move(lines);
    m_nLines = static_cast<int>(m_lines.size());
    return TRUE;
}

void CDealPrintDlg::OnBrowse() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           theApp.GetFileFilter(m_nMode == PrintPositionFile ? 1 : 2), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    m_strInfo = FileInformationText(m_strPath);
    ReadLines(m_strPath);
    UpdateData(FALSE);
}

BOOL CDealPrintDlg::CheckPath() {
    UpdateData(TRUE);
    if (!m_strPath.IsEmpty()) return TRUE;
    MessageBoxById(m_hWnd, m_nMode == PrintPositionFile ? IDS_CHOOSE_POSITION_FILE : IDS_CHOOSE_DEPTH_FILE, MB_OK);
    return FALSE;
}

BOOL CDealPrintDlg::BeginPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo) return FALSE;
    // In MM_TEXT one unit is one device pixel, so the font height and the page size below are in
    // the same unit.
    m_nSavedMapMode = pDC->SetMapMode(MM_TEXT);
    if (!m_pMeasureFont) {
        m_pMeasureFont = new CFont;
        // The size is in tenths of a point and scaled to the device: 12 points are 100 pixels high
        // at 600 dpi but 16 at 96 dpi.
        m_pMeasureFont->CreatePointFont(120, "FixedSys", pDC);
    }
    CFont* old = pDC->SelectObject(m_pMeasureFont);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(old);
    m_layout.mode = m_nMode;
    m_layout.deviceWidth = pDC->GetDeviceCaps(HORZRES);
    m_layout.deviceHeight = pDC->GetDeviceCaps(VERTRES);
    // tm starts zeroed, so if the metrics cannot be read the height becomes 1 instead of 0.
    m_layout.lineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    pInfo->SetMaxPage(m_layout.PageCount(m_nLines));
    // Pages count from 1, so a minimum page of 0 also starts at 1.
    pInfo->m_nCurPage = pInfo->GetMinPage() ? pInfo->GetMinPage() : 1;
    return TRUE;
}

void CDealPrintDlg::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo) return;
    // The body is drawn in the font its line height was measured with; the device's own font is
    // a few device pixels high on a printer.
    CFont* old = m_pMeasureFont ? pDC->SelectObject(m_pMeasureFont) : nullptr;
    DrawFilePrintPage(pDC, m_layout, m_lines, static_cast<int>(pInfo->m_nCurPage),
                      static_cast<int>(pInfo->GetMaxPage()));
    // The font must not stay selected in the DC, because EndPrint deletes it.
    if (old) pDC->SelectObject(old);
}

void CDealPrintDlg::EndPrint(CDC* pDC) {
    if (pDC) pDC->SetMapMode(m_nSavedMapMode);
    delete m_pMeasureFont;
    // Clearing the pointer makes the next BeginPrint create a font for its own device's
    // resolution.
    m_pMeasureFont = nullptr;
}

// The DC and the print info arrive as raw pointers and are not kept, so they need to live only
// until the message returns.
LRESULT CDealPrintDlg::OnBeginPrint(WPARAM wParam, LPARAM lParam) {
    return BeginPrint(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam)) ? 1 : 0;
}

LRESULT CDealPrintDlg::OnPrintPage(WPARAM wParam, LPARAM lParam) {
    PrintPage(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
    return 1;
}

LRESULT CDealPrintDlg::OnEndPrint(WPARAM wParam, LPARAM) {
    EndPrint(reinterpret_cast<CDC*>(wParam));
    return 1;
}

void CDealPrintDlg::OnPrintButton() {
    if (!CheckPath()) return;
    if (CPrintFrame* frame = OpenPrintFrame(this, "Pellory", nullptr)) frame->m_pView->PrintDirect();
}

void CDealPrintDlg::OnPreviewButton() {
    if (!CheckPath()) return;
    // With this dialog as its parent, the preview window stays above it and is destroyed with it;
    // the direct print frame has no such tie.
    if (CPrintFrame* frame = OpenPrintFrame(this, "Ambrel Printer", this)) frame->m_pView->PrintPreview();
}
