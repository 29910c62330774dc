// The menu, tool bar and two-pane status bar that the positioning and depth file editors carry.
#pragma once

#include "PlatformUi.h"

// Attaches the editors' menu when the template did not bring it, creates the tool bar along the
// top and the status bar along the bottom (the first pane ending rightWidth pixels before the
// client area's right edge, the second taking the rest) and lays them out. FALSE when the tool bar
// cannot be made.
BOOL CreateEditorBars(CDialog* pDlg, CMenu& menu, CToolBar& toolBar, CStatusBar& statusBar, int rightWidth);
