/*
 * Collects error texts in a list under a mutex and shows them from a message posted to a hidden
 * window, so the boxes open in that window's thread and not the caller's, and CreateHidden has to
 * run before Queue for that message to arrive.
 */
#include "ErrorBoxQueue.h"

#include <algorithm>

namespace {

constexpr UINT kShowError = WM_USER + 100;

}  // namespace

BEGIN_MESSAGE_MAP(CErrorBoxQueue, CWnd)
ON_MESSAGE(kShowError, &CErrorBoxQueue::OnShowError)
END_MESSAGE_MAP()

void CErrorBoxQueue::ShowNow(const CString& text) { ::MessageBox(nullptr, text, "Application Error", MB_ICONSTOP); }

BOOL CErrorBoxQueue::CreateHidden() { return CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }

void CErrorBoxQueue::Queue(const CString& text) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A text still waiting adds neither an entry nor a message.
        if (std::find(m_pending.begin(), m_pending.end(), text) != m_pending.end()) return;
        m_pending.push_back(text);
    }
    PostMessage(kShowError);
}

LRESULT CErrorBoxQueue::OnShowError(WPARAM, LPARAM) {
    CString text;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pending.empty()) return 0;
        text = m_pending.front();
    }
    // The text stays queued while its box is open, so the same failure does not open a second.
    ShowNow(text);
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pending.empty()) m_pending.pop_front();
    return 0;
}
