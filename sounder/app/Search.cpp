/*
 * Moves a replay to a moment the user picks. Opening the dialog shows the recording's bounds and
 * presets both pickers to the time of the current ping; applying joins the date of one picker with
 * the time of day of the other and hands the result to the engine's TimeSeek.
 */
#include "Search.h"

#include "SounderGlobals.h"
#include "resource.h"

namespace {
constexpr int IDC_FIRST = 1002, IDC_LAST = 1009, IDC_DATE = 1036, IDC_TIME = 1039, IDC_APPLY = 1017;
}

BEGIN_MESSAGE_MAP(CSearch, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &CSearch::OnApply)
END_MESSAGE_MAP()

CSearch::CSearch(CWnd* pParent) : CDialog(IDD_SEARCH, pParent) {}

BOOL CSearch::OnInitDialog() {
    CDialog::OnInitDialog();
    const XSound& s = TheSound();
    const CString format = SounderText(IDS_SEARCH_TIME_FORMAT);
    SetDlgItemText(IDC_FIRST, CTime(s.m_tFirstRecord).Format(format));
    SetDlgItemText(IDC_LAST, CTime(s.m_tLastRecord).Format(format));
    CTime now(static_cast<std::time_t>(s.m_tPing.load()));
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE))->SetTime(now);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_TIME))->SetTime(now);
    return TRUE;
}

void CSearch::OnApply() {
    XSound& s = TheSound();
    // Live sounding has no recording to move in, so the button does nothing then.
    if (s.m_nPlayState == XSound::playLive) return;
    SYSTEMTIME date {}, time {};
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE))->GetTime(&date);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_TIME))->GetTime(&time);
    // Local time; the system decides daylight saving.
    CTime target(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond, -1);
    s.TimeSeek(target.GetTime());
}
