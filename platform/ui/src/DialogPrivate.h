// What property sheets share with dialogs inside the layer.
#pragma once

#include "ResourceData.h"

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

}  // namespace platform::ui
