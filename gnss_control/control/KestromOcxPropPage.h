// The control's property page: no controls of its own.
#pragma once

#include "PlatformUi.h"

class CKestromOcxPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CKestromOcxPropPage)
    DECLARE_OLECREATE_EX(CKestromOcxPropPage)
public:
    CKestromOcxPropPage();
    enum { IDD = 200 };
};
