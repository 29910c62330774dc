/*
 * Edits antenna offsets, height, datum and compass values as text, beside a sketch of the antenna
 * and the measuring point. OK transfers and checks the fields, then limits the two offsets before
 * the dialog closes.
 */
#include "ReviseAnteDlg.h"

#include <cmath>
#include <cstdlib>

// One offset beyond 200 in size resets both: "250" and "3" become "0.0" and "0.0", while exactly
// 200 is kept.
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

// Each check directly follows its own transfer, because the class library ties a refusal to the
// control exchanged last.
void CReviseAnteDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DX, m_strDx);
    DDV_Number(pDX, m_strDx);
    DDX_Text(pDX, IDC_DY, m_strDy);
    DDV_Number(pDX, m_strDy);
    DDX_Text(pDX, IDC_HEIGHT, m_strHeight);
    DDV_Number(pDX, m_strHeight);
    DDX_Text(pDX, IDC_DATUM, m_strDatum);
    DDV_Number(pDX, m_strDatum);
    DDX_Text(pDX, IDC_COMPASS, m_strCompass);
    DDV_Number(pDX, m_strCompass);
}

void CReviseAnteDlg::OnPaint() {
    CPaintDC dc(this);
    auto line = [&dc](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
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
    dc.Ellipse(135, 115, 145, 125);  // the antenna
    dc.Ellipse(195, 55, 205, 65);    // the measuring point
    // The brush is destroyed before dc, so it must be deselected first.
    dc.SelectObject(old);
}

void CReviseAnteDlg::OnOkClicked() {
    // A refused field makes UpdateData return FALSE, and the dialog stays open with its texts.
    if (!UpdateData(TRUE)) return;
    LimitAntennaOffsets(m_strDx, m_strDy);
    EndDialog(IDOK);
}
