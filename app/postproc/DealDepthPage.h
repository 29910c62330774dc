// The page of the echo-sounder deviation table (depth in metres to correction in metres).
#pragma once

#include "DealTablePage.h"

class CDealDepthPage : public CDealTablePage {
public:
    enum { IDD = IDD_DEAL_DEPTH };
    CDealDepthPage();
};
