/*
 * Finds the main frame's interface by casting the application's main window.
 */
#include "MainFrameLink.h"

IMainFrameLink* GetMainFrameLink() { return dynamic_cast<IMainFrameLink*>(AfxGetMainWnd()); }
