// Error boxes for worker threads. Message boxes belong to the user-interface thread: a hidden
// window made there takes the texts a worker thread meets and shows each box on its own thread.
// A text already waiting is not queued again, so a device that keeps failing does not pile up
// boxes.
#pragma once

#include "PlatformUi.h"

#include <deque>
#include <mutex>

class CErrorBoxQueue : public CWnd {
public:
    // An error box with the text at once (caption "Application Error", stop icon).
    static void ShowNow(const CString& text);

    // Makes the hidden window on the calling thread, the one that shows the boxes.
    BOOL CreateHidden();
    // Queues the text for the window's thread; from any thread.
    void Queue(const CString& text);

protected:
    LRESULT OnShowError(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::mutex m_lock;
    std::deque<CString> m_pending;
};
