// Global memory blocks and the clipboard on Qt's clipboard.
#include "Clipboard.h"

#include "UiRuntime.h"
#include "Wnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Models movable global memory as heap blocks whose address is the handle, and carries clipboard
// text in such blocks to and from Qt's clipboard. A handle is looked up in the set of live blocks
// under a mutex before it is used, so an unknown or freed one is refused. Reading, writing and
// emptying need OpenClipboard first. Blocks that pass through the clipboard are collected in a
// list and freed together by EmptyClipboard.
struct GlobalBlock {
    std::vector<char> bytes;
    int locks = 0;
};

std::mutex g_blocksLock;
std::set<GlobalBlock*> g_blocks;

// The caller must hold g_blocksLock. The pointer is compared with the set and not followed, so a
// stale handle gives null.
GlobalBlock* FindBlock(HGLOBAL h) {
    auto* b = static_cast<GlobalBlock*>(h);
    return g_blocks.count(b) ? b : nullptr;
}

// The clipboard state of the process: who holds it open, and the block of the last read.
HWND g_openBy = nullptr;
// Kept apart from the owner because the clipboard may be opened with a null window.
bool g_open = false;
std::vector<HGLOBAL> g_owned;  // blocks given to or read from the clipboard

// Must run without g_blocksLock held, because GlobalFree takes that mutex itself and it is not
// recursive.
void FreeOwned() {
    for (HGLOBAL h : g_owned) GlobalFree(h);
    g_owned.clear();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    auto* b = new GlobalBlock;
    b->bytes.assign(dwBytes, 0);
    (void)uFlags;  // every block is zero-filled and may move freely
    std::lock_guard<std::mutex> l(g_blocksLock);
    g_blocks.insert(b);
    return b;
}

// Returns the block's bytes and counts the lock. The mutex covers the lookup, not later use of the
// pointer, which ends with GlobalFree.
LPVOID GlobalLock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> l(g_blocksLock);
    GlobalBlock* b = FindBlock(hMem);
    if (!b) return nullptr;
    ++b->locks;
    // A block of zero bytes still has an address.
    if (b->bytes.empty()) b->bytes.reserve(1);
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> l(g_blocksLock);
    GlobalBlock* b = FindBlock(hMem);
    if (!b || b->locks == 0) return FALSE;
    // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE.
    return --b->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    std::lock_guard<std::mutex> l(g_blocksLock);
    GlobalBlock* b = FindBlock(hMem);
    return b ? b->bytes.size() : 0;
}

// Null means freed; an unknown handle is returned as it came. The lock count does not hold the
// block back.
HGLOBAL GlobalFree(HGLOBAL hMem) {
    std::lock_guard<std::mutex> l(g_blocksLock);
    GlobalBlock* b = FindBlock(hMem);
    if (!b) return hMem;
    g_blocks.erase(b);
    delete b;
    return nullptr;
}

BOOL OpenClipboard(HWND hWndNewOwner) {
    if (g_open) return FALSE;
    if (hWndNewOwner && !IsWindow(hWndNewOwner)) return FALSE;
    platform::EnsureUiRuntime();
    g_open = true;
    g_openBy = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_open) return FALSE;
    g_open = false;
    g_openBy = nullptr;
    return TRUE;
}

// Also frees blocks handed out by GetClipboardData, so a reader has to copy the text before this
// call.
BOOL EmptyClipboard() {
    if (!g_open) return FALSE;
    FreeOwned();
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

// On success the clipboard list owns the block and the caller must not free it. After a null
// return it still belongs to the caller.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    if (!g_open || (uFormat != CF_TEXT && uFormat != CF_UNICODETEXT)) return nullptr;
    QString text;
    {
        std::lock_guard<std::mutex> l(g_blocksLock);
        GlobalBlock* b = FindBlock(hMem);
        if (!b) return nullptr;
        // The text ends at its first NUL or at the end of the block.
        size_t n = b->bytes.empty() ? 0 : strnlen(b->bytes.data(), b->bytes.size());
        text = QString::fromUtf8(b->bytes.data(), static_cast<qsizetype>(n));
    }
    // Qt gets its own string, outside the mutex, so later changes to the block do not reach the
    // clipboard.
    QGuiApplication::clipboard()->setText(text);
    g_owned.push_back(hMem);
    return hMem;
}

// Returns a new block on each call, which the clipboard list owns. Both formats deliver UTF-8
// bytes.
HANDLE GetClipboardData(UINT uFormat) {
    if (!g_open || (uFormat != CF_TEXT && uFormat != CF_UNICODETEXT)) return nullptr;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return nullptr;
    QByteArray utf8 = mime->text().toUtf8();
    // The additional byte stays zero from GlobalAlloc and ends the text.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(utf8.size()) + 1);
    std::memcpy(GlobalLock(h), utf8.constData(), static_cast<size_t>(utf8.size()));
    GlobalUnlock(h);
    g_owned.push_back(h);
    return h;
}

// Works without an open clipboard, so it has to start the UI runtime itself.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT && format != CF_UNICODETEXT) return FALSE;
    platform::EnsureUiRuntime();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}
