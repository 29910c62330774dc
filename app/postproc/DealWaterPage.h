// The page of the dynamic-waterline table (ship speed to correction in metres).
#pragma once

#include "DealTablePage.h"

class CDealWaterPage : public CDealTablePage {
public:
    enum { IDD = IDD_DEAL_WATER };
    CDealWaterPage();
};
