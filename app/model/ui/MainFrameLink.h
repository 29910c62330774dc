// What the dialogs below the shell need of the main frame: the hosted receiver control and the
// receiver settings the frame keeps. The shell's CMainFrame implements it.
#pragma once

#include "PlatformUi.h"

class CDKestromOcx;

class IMainFrameLink {
public:
    // The receiver control's window (control id 1000).
    virtual CDKestromOcx& GetKestromOcx() = 0;
    // -1 while the program parses the receiver's sentences itself.
    virtual int GetGpsType() const = 0;
    // The frame's flag for GGA sentences that carry the heading.
    virtual BOOL& GgaWithHeading() = 0;

protected:
    ~IMainFrameLink() = default;
};

// The main window's link, or null when the main window is not the main frame.
IMainFrameLink* GetMainFrameLink();
