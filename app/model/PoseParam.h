// The attitude-sensor sentence format (edited, kept and stored in the project file; the heading
// processor does not consult it). g_PoseParam is the active one.
#pragma once

#include "PlatformCore.h"

struct PoseParam {
    struct Item {
        CString strLetter;  // initial letter; when empty the position counts from the header
        int nStart = 0;     // initial position
        int nLength = 0;
        double dDeviation = 0.0;
    };

    CString strHeader = "$";
    int nTail = 13;  // ASCII code of the end character
    int nMult = 1;
    Item heading{CString("C"), 2, 5, 0.0};
    Item roll;
    Item pitch;
};

extern PoseParam g_PoseParam;
