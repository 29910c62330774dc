/*
 * Equips an editor dialog with its menu and bars, which belong to the caller and are only filled
 * in here.
 */
#include "EditorBars.h"

#include "resource.h"

BOOL CreateEditorBars(CDialog* pDlg, CMenu& menu, CToolBar& toolBar, CStatusBar& statusBar, int rightWidth) {
    if (!pDlg->GetMenu() && menu.LoadMenu(IDR_MENU_DEALEDIT)) pDlg->SetMenu(&menu);
    if (!toolBar.CreateEx(pDlg, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !toolBar.LoadToolBar(IDR_TOOLBAR_DEALEDIT))
        return FALSE;
    static const UINT kPanes[] = {ID_SEPARATOR, ID_SEPARATOR};
    // A status bar that cannot be made is no failure: the layout still runs and TRUE is returned.
    if (statusBar.Create(pDlg) && statusBar.SetIndicators(kPanes, 2)) {
        CRect client;
        pDlg->GetClientRect(&client);
        // A client width of 800 with rightWidth 200 gives the first pane 600; a narrower window
        // gives it 0, not a negative width.
        statusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, std::max(0, client.Width() - rightWidth));
        statusBar.SetPaneInfo(1, ID_SEPARATOR, SBPS_STRETCH, rightWidth);
    }
    pDlg->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    return TRUE;
}
