// The edit that sits over a grid cell while it is edited.
#include "GridPrivate.h"

using namespace platform::ui::grid;

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL CInPlaceEdit::Start(CGridCtrl* pGrid, const RECT& rect, int nRow, int nCol, const CString& text,
                         UINT nFirstChar, UINT nFormat) {
    if (!pGrid || !pGrid->GetSafeHwnd()) return FALSE;
    if (m_bActive) EndEdit(TRUE);
    DWORD align = (nFormat & DT_RIGHT) ? ES_RIGHT : (nFormat & DT_CENTER) ? ES_CENTER : ES_LEFT;
    // A fresh window each time: the alignment is fixed when the edit is made.
    if (m_hWnd) DestroyWindow();
    if (!Create(WS_CHILD | ES_AUTOHSCROLL | align, rect, pGrid, kEditId)) return FALSE;
    m_pGrid = pGrid;
    m_nRow = nRow;
    m_nCol = nCol;
    m_bExitOnArrows = nFirstChar != 0;
    SetWindowText(text);
    m_bActive = TRUE;
    ShowWindow(SW_SHOW);
    SetFocus();
    int len = text.GetLength();
    // Typing went on from the character typed; otherwise the whole text is ready to be replaced.
    if (nFirstChar) SetSel(len, len);
    else SetSel(0, len);
    return TRUE;
}

void CInPlaceEdit::EndEdit(BOOL bCommit, UINT nLastKey) {
    if (!m_bActive || m_bEnding) return;
    m_bEnding = TRUE;
    m_bActive = FALSE;
    CString text;
    if (m_hWnd) GetWindowText(text);
    CGridCtrl* grid = m_pGrid;
    // The grid takes the focus back unless it has already gone elsewhere.
    bool hadFocus = m_hWnd && GetFocus() == this;
    if (hadFocus && grid && grid->IsWindow()) grid->SetFocus();
    if (m_hWnd) ShowWindow(SW_HIDE);
    m_bEnding = FALSE;
    if (grid) grid->OnEndInPlaceEdit(m_nRow, m_nCol, text, bCommit, nLastKey);
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
    // Keys that end the edit are taken before the dialog around the grid sees them.
    if (m_bActive && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        UINT vk = static_cast<UINT>(pMsg->wParam);
        switch (vk) {
        case VK_ESCAPE:
            EndEdit(FALSE, VK_ESCAPE);
            return TRUE;
        case VK_RETURN:
        case VK_TAB:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            EndEdit(TRUE, vk);
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
            if (m_bExitOnArrows) {
                EndEdit(TRUE, vk);
                return TRUE;
            }
            break;
        default: break;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    if (m_bActive) EndEdit(TRUE);
}

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }
