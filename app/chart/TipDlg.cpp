/*
 * Shows tips from a text file that stays open for the dialog's life, so the file position itself
 * is the reading mark. The constructor restores that position from the settings and reads the
 * first tip, the Next button reads on from there, and the destructor stores where reading stopped.
 * The start-up switch is saved separately, on OK. The tip is drawn by the dialog's own painting
 * code, which takes its layout from the controls' rectangles.
 */
#include "TipDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "resource.h"

#include <cstdlib>
#include <ctime>

namespace {

const char* const kSection = "Day Tips";

CString ReadSetting(const CString& iniFile, const char* key, const char* defaultValue) {
    char buffer[260] = {};
    GetPrivateProfileString(kSection, key, defaultValue, buffer, sizeof buffer, iniFile);
    return CString(buffer);
}

// The rectangle of a control in the dialog's client coordinates.
CRect ItemRect(CWnd* dlg, int id) {
    CRect r;
    if (CWnd* item = dlg->GetDlgItem(id)) {
        item->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

}  // namespace

CTipDlg::CTipDlg(CWnd* pParent) : CDialog(IDD_TIP, pParent) {
    m_strIniFile = theApp.m_strIniFile;
    // Text that is no number counts as 0, and other non-zero values become 1, the checked state
    // DDX_Check expects.
    m_bStartup = std::atoi(ReadSetting(m_strIniFile, "Startup", "0")) != 0 ? 1 : 0;
    LONG position = static_cast<LONG>(std::atol(ReadSetting(m_strIniFile, "FilePos", "0")));

    CString path = GetProgramDir() + "Quorvane.tip";
    auto* stream = new CStdioFile;
    if (!stream->Open(path, CFile::modeRead | CFile::typeText)) {
        delete stream;
        m_strTip.LoadString(IDS_TIP_FILE_ABSENT);
        return;
    }
    m_pStream = stream;

    // A replaced tip file starts again at its first tip.
    CFileStatus status;
    m_pStream->GetStatus(status);
    std::time_t created = status.m_ctime;
    CString stamp(std::ctime(&created));
    // ctime ends its text with a newline, which the settings file cannot give back; untrimmed, the
    // stamp would differ at every start and the position would always return to 0.
    stamp.TrimRight();
    if (stamp != ReadSetting(m_strIniFile, "TimeStamp", "")) {
        WritePrivateProfileString(kSection, "TimeStamp", stamp, m_strIniFile);
        position = 0;
    }

    try {
        m_pStream->Seek(position, CFile::begin);
    } catch (const CFileException&) {
        MessageBoxById(nullptr, IDS_TIP_FILE_CORRUPT, MB_OK);
        return;
    }
    GetNextTipString(m_strTip);
}

// The position lies just behind the last line read, so the next run starts with the following tip.
// Without a tip file the stored position is left as it was.
CTipDlg::~CTipDlg() {
    if (!m_pStream) return;
    CString position;
    position.Format("%ld", static_cast<long>(m_pStream->GetPosition()));
    WritePrivateProfileString(kSection, "FilePos", position, m_strIniFile);
    m_pStream->Close();
    delete m_pStream;
}

void CTipDlg::GetNextTipString(CString& strNext) {
    strNext.Empty();
    if (!m_pStream) return;
    char line[1000];
    // Reading usually starts in the middle, so the first end of file just means that the rest held
    // no tip. After the wrap the second end proves it for the whole file and stops the loop.
    int endsSeen = 0;
    for (;;) {
        if (!m_pStream->ReadString(line, sizeof line)) {
            // A whole pass without a tip line: there is none to show.
            if (++endsSeen == 2) return;
            try {
                m_pStream->SeekToBegin();
            } catch (const CFileException&) {
                MessageBoxById(nullptr, IDS_TIP_FILE_CORRUPT, MB_OK);
                return;
            }
            continue;
        }
        char first = line[0];
        // Blank, indented and ';' lines are not tips. ReadString into a buffer keeps the newline,
        // so an empty line begins with '\n'.
        if (first == ' ' || first == '\t' || first == '\n' || first == ';') continue;
        strNext = line;
        return;
    }
}

void CTipDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TIP_STARTUP, m_bStartup);
    DDX_Text(pDX, IDC_TIP_STRING, m_strTip);
}

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_BN_CLICKED(IDC_TIP_NEXT, &CTipDlg::OnNextTip)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pStream) GetDlgItem(IDC_TIP_NEXT)->EnableWindow(FALSE);
    return TRUE;
}

void CTipDlg::OnNextTip() {
    GetNextTipString(m_strTip);
    // Only the text changes: the check box keeps what the user set.
    SetDlgItemText(IDC_TIP_STRING, m_strTip);
    CRect text = ItemRect(this, IDC_TIP_STRING);
    InvalidateRect(&text);
    // Draws at once on a client context, so the new tip does not wait for the next paint message.
    CClientDC dc(this);
    PaintTipText(dc);
}

void CTipDlg::OnOK() {
    // The base class must run first: it reads the check box into m_bStartup. Cancel skips this, so
    // the switch then keeps its stored value.
    CDialog::OnOK();
    WritePrivateProfileString(kSection, "Startup", m_bStartup ? "1" : "0", m_strIniFile);
}

HBRUSH CTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_TIP_STRING) {
        pDC->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Paints from back to front: window colour, shadow strip on the left, bulb, rule, heading, tip.
void CTipDlg::OnPaint() {
    CPaintDC dc(this);
    CRect frame = ItemRect(this, IDC_TIP_FRAME);
    CRect text = ItemRect(this, IDC_TIP_STRING);
    CRect bulbArea = ItemRect(this, IDC_TIP_BULB);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);

    dc.FillSolidRect(&frame, GetSysColor(COLOR_WINDOW));
    CRect strip = frame;
    strip.right = text.left - 10;
    dc.FillSolidRect(&strip, shadow);

    CBitmap bulb;
    // Zeroed so that a bitmap that fails to load counts as 0 high, and the rule below still has a
    // defined place.
    BITMAP bm{};
    if (bulb.LoadBitmap(IDB_LIGHTBULB)) {
        bulb.GetBitmap(&bm);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&bulb);
        // White is the transparent colour of the next call, so the strip colour has to lie
        // underneath first.
        dc.FillSolidRect(bulbArea.left, bulbArea.top, bm.bmWidth, bm.bmHeight, shadow);
        dc.TransparentBlt(bulbArea.left, bulbArea.top, bm.bmWidth, bm.bmHeight, &memory, 0, 0, bm.bmWidth,
                          bm.bmHeight, RGB(255, 255, 255));
        // A bitmap still selected into a context cannot be deleted, so the old one goes back
        // before both objects end.
        memory.SelectObject(old);
    }
    // With the bulb area at 20 and a bitmap 48 high this is 68, and the rule is drawn at 52.
    const int bulbBottom = bulbArea.top + bm.bmHeight;

    CPen pen(PS_SOLID, 1, shadow);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(text.left - 10, bulbBottom - 16);
    dc.LineTo(frame.right, bulbBottom - 16);
    dc.SelectObject(oldPen);

    CString heading;
    heading.LoadString(IDS_TIP_DIDYOUKNOW);
    CFont headingFont;
    headingFont.CreateFont(22, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Times");
    CFont* oldFont = dc.SelectObject(&headingFont);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(text.left, bulbArea.top, heading);
    dc.SelectObject(oldFont);

    PaintTipText(dc);
}

// Serves both OnPaint and OnNextTip. The background is filled first, or the end of a longer
// previous tip would stay visible.
void CTipDlg::PaintTipText(CDC& dc) {
    CRect text = ItemRect(this, IDC_TIP_STRING);
    dc.FillSolidRect(&text, GetSysColor(COLOR_WINDOW));
    CFont tipFont;
    tipFont.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont* oldFont = dc.SelectObject(&tipFont);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strTip, &text, DT_WORDBREAK);
    dc.SelectObject(oldFont);
}
