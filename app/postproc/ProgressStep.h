// Progress of the long loops that run on the user-interface thread.
#pragma once

#include "PlatformUi.h"

// Moves the bar and repaints it at once when its position changes, without handling any other
// input while the work goes on.
inline void StepProgress(CProgressCtrl& bar, int pos) {
    if (bar.GetPos() == pos) return;
    bar.SetPos(pos);
    bar.RedrawWindow();
}
