// The About box: picture, suite name, software and version labels, OK.
#pragma once

#include "PlatformUi.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
