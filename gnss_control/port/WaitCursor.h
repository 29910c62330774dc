// Shows the wait cursor for the length of a set-up sequence (only on the user-interface thread,
// where the cursor lives).
#pragma once

#include "PlatformUi.h"

class CPortWaitCursor {
public:
    CPortWaitCursor() : m_bShown(AfxIsUiThread()) {
        if (m_bShown) m_target.BeginWaitCursor();
    }
    ~CPortWaitCursor() {
        if (m_bShown) m_target.EndWaitCursor();
    }
    CPortWaitCursor(const CPortWaitCursor&) = delete;
    CPortWaitCursor& operator=(const CPortWaitCursor&) = delete;

private:
    CCmdTarget m_target;
    bool m_bShown;
};
