// The chart view's heading-control command: where the ship's heading comes from and its
// correction, through the heading settings dialog.
#pragma once

#include "PlatformUi.h"

// Command 33325: the heading mode, manual heading and heading correction, taken over on OK; the
// position processor uses them from the next fix on. IDOK or IDCANCEL.
INT_PTR RunControlHeading(CWnd* parent = nullptr);
