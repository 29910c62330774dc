#include "ReviseAnteDlg.h"

#include <cmath>
#include <cstdlib>

void LimitAntennaOffsets(CString& dx, CString& dy) {
    if (std::fabs(std::atof(dy)) > 200 || std::fabs(std::atof(dx)) > 200) {
        dx = "0.0";
        dy = "0.0";
    }
}

BEGIN_MESSAGE_MAP(CReviseAnteDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDOK, &CReviseAnteDlg::OnOkClicked)
END_MESSAGE_MAP()

CReviseAnteDlg::CReviseAnteDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strDx("0.0"), m_strDy("0.0"), m_strHeight("0.0"), m_strDatum("0.0"), m_strCompass("0.0") {}

void CReviseAnteDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DX, m_strDx);
    // An offset beyond 200 m is no offset on a boat: it is refused here rather than dropped to 0
    // after OK. Heights and depth datums stay within a kilometre; the compass within a turn.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDx), -200.0, 200.0);
    DDX_Text(pDX, IDC_DY, m_strDy);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDy), -200.0, 200.0);
    DDX_Text(pDX, IDC_HEIGHT, m_strHeight);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strHeight), -1000.0, 1000.0);
    DDX_Text(pDX, IDC_DATUM, m_strDatum);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDatum), -1000.0, 1000.0);
    DDX_Text(pDX, IDC_COMPASS, m_strCompass);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strCompass), -360.0, 360.0);
}

// The sketch's points are pixels of a dialog whose dialog unit is 1.5 pixels either way; they are
// drawn in dialog units so that the sketch stays with the template's labels and fields in any font.
void CReviseAnteDlg::OnPaint() {
    CPaintDC dc(this);
    CRect span(0, 0, 2000, 2000);  // 2000 dialog units: 3000 pixels of the sketch
    MapDialogRect(&span);
    const auto at = [&span](int x, int y) {
        return CPoint(static_cast<int>(std::lround(x * span.Width() / 3000.0)),
                      static_cast<int>(std::lround(y * span.Height() / 3000.0)));
    };
    auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(at(x1, y1));
        dc.LineTo(at(x2, y2));
    };
    line(30, 120, 250, 120);
    line(250, 120, 245, 115);
    line(250, 120, 245, 125);
    line(140, 180, 140, 30);
    line(140, 30, 145, 35);
    line(140, 30, 135, 35);
    line(140, 60, 200, 60);
    line(200, 60, 200, 120);
    line(170, 60, 205, 35);
    CBrush green(RGB(0, 255, 0));
    CBrush* old = dc.SelectObject(&green);
    const auto dot = [&](int x, int y) { dc.Ellipse(CRect(at(x - 5, y - 5), at(x + 5, y + 5))); };
    dot(140, 120);  // the antenna
    dot(200, 60);   // the measuring point
    dc.SelectObject(old);
}

void CReviseAnteDlg::OnOkClicked() {
    if (!UpdateData(TRUE)) return;
    LimitAntennaOffsets(m_strDx, m_strDy);
    EndDialog(IDOK);
}
