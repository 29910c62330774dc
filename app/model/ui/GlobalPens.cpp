#include "GlobalPens.h"

// System colours are taken once, when the pens are made.
CPen g_penSysColor[kSysPenCount] = {
    CPen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)), CPen(PS_SOLID, 1, RGB(255, 255, 255)),
    CPen(PS_SOLID, 1, RGB(0, 0, 0)),                  CPen(PS_SOLID, 1, RGB(255, 255, 255)),
    CPen(PS_SOLID, 1, RGB(0, 0, 0)),                  CPen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)),
    CPen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT)),    CPen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)),
    CPen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)),
};
