// Data exchange between a window's members and its controls.
#include "Wnd.h"

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL) { return TRUE; }
