// The echo-sounder program's application object: its document template, the main window titled
// "Fennick", the language and the monitor window.
#pragma once

#include "PlatformUi.h"

class CSounderApp : public CWinApp {
public:
    CSounderApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    HINSTANCE m_hEnglish = nullptr;  // "SounderEn.dll" while it is the resource module

    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

// The title by which the main program finds this program's window.
constexpr const char* kSounderTitle = "Fennick";
