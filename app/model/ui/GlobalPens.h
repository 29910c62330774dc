// The nine one-pixel pens of system colours shared by the colour picker and the tab strip; made
// before the application starts and deleted at exit.
#pragma once

#include "PlatformUi.h"

enum SysPenIndex {
    kPenDarkShadow = 0,   // COLOR_3DDKSHADOW
    kPenWhite = 1,
    kPenBlack = 2,
    kPenWhite2 = 3,
    kPenBlack2 = 4,
    kPenButtonFace = 5,   // COLOR_BTNFACE
    kPen3DLight = 6,      // COLOR_3DLIGHT
    kPenButtonShadow = 7, // COLOR_BTNSHADOW
    kPenDarkShadow2 = 8,  // COLOR_3DDKSHADOW
    kSysPenCount = 9
};

extern CPen g_penSysColor[kSysPenCount];
