// The control library's module object.
#pragma once

#include "PlatformUi.h"

class CKestromOcxApp : public COleControlModule {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// Defined in KestromOcx.cpp; the control's class registration and its property version use them.
extern const GUID _tlid;
extern const WORD _wVerMajor;
extern const WORD _wVerMinor;
