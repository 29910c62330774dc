// The about box.
#pragma once

#include "PlatformUi.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
