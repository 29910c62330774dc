// Pictures of a program's windows under a virtual display: the screen is read from the
// framebuffer file that Xvfb keeps (-fbdir) and cut to one window, frame and title included.
// Windows the program cannot reach by handle (the toolkit's message boxes and file dialogs, menus)
// are shot from a helper thread that works them with xdotool while the program waits in them.
#pragma once

#include "Gdi.h"
#include "UiTypes.h"

#include <functional>
#include <string>

class CWnd;

namespace shots {

class Grabber {
public:
    // fbFile: Xvfb's framebuffer file; pictures are written as OUTDIR/PREFIX-NAME.png.
    Grabber(std::string fbFile, std::string outDir, std::string prefix);

    // The window as the screen shows it now (pending paints are processed first).
    bool Shot(const std::string& name, CWnd* wnd);
    // A part of the screen.
    bool ShotRect(const std::string& name, const RECT& area);
    // The active top-level window, with its frame.
    bool ShotActive(const std::string& name);

    // Runs `action` (which waits in a box of its own, such as a message box or a file dialog);
    // once another window is active the box is shot and closed with the keys (Escape by default).
    void ShotModalBox(const std::string& name, const std::function<void()>& action,
                      const std::string& closeKeys = "Escape");
    // Types `keys` into the program (menus), waits, shoots `area` and types `closeKeys`, while the
    // program goes on processing its events.
    void ShotAfterKeys(const std::string& name, const std::string& keys, const RECT& area,
                       const std::string& closeKeys = "Escape");

    int Written() const { return m_written; }
    int Failed() const { return m_failed; }

private:
    bool Save(const std::string& name, const RECT& area);
    std::string m_fb, m_dir, m_prefix;
    int m_written = 0;
    int m_failed = 0;
};

// Frame and title included; false when no window is active.
bool ActiveWindowRect(RECT* rect);
// The id of the active window ("" when none).
std::string ActiveWindowId();
// Runs xdotool with the arguments (keys are sent to the focus window).
void XdoKeys(const std::string& keys);

}  // namespace shots
