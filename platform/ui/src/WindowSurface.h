// Private contract between windows and drawing inside the layer.
// Every window keeps a backing image of its client area: device contexts of a window draw into it
// (inside painting and outside, so raster operations such as XOR rubber bands work on real
// pixels), and the widget's paint event copies the image to the screen.
#pragma once

class CWnd;
class QImage;
class QRect;
class QWidget;

namespace platform::ui {
// The window's backing image, sized to its client area (created or resized on demand).
QImage* WindowBackingImage(CWnd* wnd);
// Asks for the changed rectangle of the backing image to reach the screen.
void WindowUpdated(CWnd* wnd, const QRect& changed);
// The Qt widget behind a window (null for a window not created).
QWidget* WindowWidget(CWnd* wnd);
}  // namespace platform::ui
