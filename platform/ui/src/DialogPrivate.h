// What property sheets share with dialogs inside the layer.
#pragma once

#include "ResourceData.h"
#include "Gdi.h"
#include "Wnd.h"

#include <QFont>

namespace platform::ui {

// The font of a dialog template and its dialog base units (pixels per 4 horizontal and 8
// vertical dialog units).
struct DialogMetrics {
    LOGFONT logFont{};
    QFont font;
    int baseX = 6;
    int baseY = 12;
    int Dx(int units) const { return MulDiv(units, baseX, 4); }
    int Dy(int units) const { return MulDiv(units, baseY, 8); }
};
DialogMetrics MetricsOf(const platform::res::DialogTemplate& t);

// What making a window from a dialog template gives its caller.
struct DialogBuild {
    CFont* font = nullptr;  // the template's font, made for the window; the caller owns it
    int baseX = 0;
    int baseY = 0;
    UINT defId = 0;         // the first default push button, unless the caller had one
};
// Makes the window of a dialog template (class "#32770") as `self`, its controls in dialog units
// of the template's font and the initial items of its combo and list boxes; WM_INITDIALOG is the
// caller's to send. Dialogs and dialog bars share it.
bool BuildDialogWindow(CWnd* self, const platform::res::DialogTemplate& t, HINSTANCE module, LPCTSTR name,
                       CWnd* parent, DWORD style, DialogBuild* out);

}  // namespace platform::ui
