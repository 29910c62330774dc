// Test harness of the windows half, for every subsystem's tests under Qt's offscreen platform:
// scripts that run inside a modal dialog against the live window, queued answers for message
// boxes and common dialogs (each one recorded), simulated mouse and keyboard input routed as the
// platform routes it (to the capture window or the window under the point), and pumping.
//
// Under the offscreen platform no message box or common dialog ever waits for a person: without a
// queued answer it takes its default answer (OK, Yes, the first button; Cancel for common
// dialogs) and the record says it was not answered.
#pragma once

#include "UiTypes.h"
#include "Strings.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace platform::test {

// ------------------------------------------------------------------ message boxes
struct MessageBoxRecord {
    CString text;
    CString caption;
    UINT type = 0;
    int answer = 0;
    bool answered = false;  // false: no answer was queued, the default was taken
    int width = 0;          // the box's width as it is shown (pixels)
    int captionWidth = 0;   // the width its whole caption needs in the title bar
    std::vector<CString> buttons;  // the buttons' texts as shown
};
// The answer for the next message box (IDOK, IDCANCEL, IDYES, IDNO, ...).
void QueueMessageBoxAnswer(int answer);
// The same, with whileOpen run while that box is open, before it is answered.
void QueueMessageBoxAnswer(int answer, std::function<void()> whileOpen);
// Every message box shown since the last Reset().
const std::vector<MessageBoxRecord>& MessageBoxes();

// ------------------------------------------------------------------ common dialogs
enum class CommonDialogKind { FileOpen, FileSave, Folder, Color, Font, Print };
struct CommonDialogRecord {
    CommonDialogKind kind = CommonDialogKind::FileOpen;
    CString title;
    CString filter;       // file dialogs: the filter text as given
    CString defaultExt;   // file dialogs
    CString initialName;  // file dialogs: the file name given
    CString initialDir;   // the folder given to start in (empty: none)
    DWORD flags = 0;
    COLORREF initialColor = 0;
    bool answered = false;
    bool accepted = false;
};
// The next file dialog returns these paths (several for multi-select) / is cancelled.
void QueueFileDialogAnswer(const std::vector<std::string>& paths);
void QueueFileDialogAnswer(const std::string& path);
void QueueFileDialogCancel();
// The next file dialog is the toolkit's own, offscreen: the name is typed into its file-name box
// and Enter pressed, a key event through the toolkit; it answers as a user would see it (a refused
// name cancels). `whileOpen` runs first, with the dialog up (clicks on the windows beneath it).
void QueueFileDialogTyping(const std::string& name, std::function<void()> whileOpen = {});
// The next folder browser returns this folder / is cancelled.
void QueueFolderAnswer(const std::string& folder);
void QueueFolderCancel();
// The next colour dialog returns this colour / is cancelled.
void QueueColorAnswer(COLORREF color);
void QueueColorCancel();
// The next font dialog returns this face, height (logical units, negative for character height)
// and weight / is cancelled.
void QueueFontAnswer(const std::string& face, int height, int weight = 400, bool italic = false);
void QueueFontCancel();
const std::vector<CommonDialogRecord>& CommonDialogs();

// ------------------------------------------------------------------ modal dialogs
// Acts on the open dialog: finds its controls by id and works them as a user would, so the
// controls send their notifications to the dialog.
class DialogDriver {
public:
    explicit DialogDriver(CWnd* dialog, const bool* ended = nullptr) : m_dialog(dialog), m_ended(ended) {}
    CWnd* Dialog() const { return m_dialog; }
    // The modal dialog the script runs in was ended (by OK or Cancel, with its result); it closes
    // once the script returns. Known only to the driver the script was given.
    bool Ended() const { return m_ended && *m_ended; }
    CWnd* Item(int id) const;                 // null when the dialog has no such control
    bool Has(int id) const { return Item(id) != nullptr; }
    CString Text(int id) const;               // the control's window text
    // Replaces the text as typing would (focus, select all, type; focus stays on the control).
    void SetText(int id, const char* text);
    // Types characters into the control that has (or is given) the focus, one key press each.
    void Type(int id, const char* text);
    void PressKey(int id, UINT vk);
    void Focus(int id);
    void Click(int id);                       // at the control's centre, as a person clicks (focus too)
    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    void SelectComboIndex(int id, int index); // as the user picking the item from the list
    void SelectComboString(int id, const char* text);
    int ComboIndex(int id) const;
    std::vector<CString> ComboItems(int id) const;
    void SelectListIndex(int id, int index);  // list boxes and list views
    int ListIndex(int id) const;
    std::vector<CString> ListItems(int id) const;
    void SetListViewCheck(int id, int row, bool checked);
    void SelectTab(int id, int index);
    void SetSpinPos(int id, int pos);         // as clicking the arrows until the position is reached
    void SetSliderPos(int id, int pos);
    void SetDateTime(int id, const SYSTEMTIME& st);
    // Opens a date control's calendar drop-down as a click on its arrow does and gives what its
    // top shows: "month year|day names" (the day names space-separated); closes it again. Empty
    // without one.
    CString CalendarTexts(int id);
    // Ends the dialog as its OK / Cancel button or Escape would (through the message map).
    void Ok() { Click(IDOK); }
    void Cancel();

private:
    CWnd* m_dialog;
    const bool* m_ended = nullptr;
};

using DialogScript = std::function<void(DialogDriver&)>;
// The script for the next modal dialog: it runs once the dialog is initialised and shown. When
// the script returns and the dialog is still open, the dialog is cancelled (and the script's
// result recorded as not ending the dialog).
void QueueDialogScript(DialogScript script);
// How many scripts ran without ending their dialog themselves.
int DialogsLeftOpenByScripts();
// Modal dialogs opened under the offscreen platform with no script queued: each was cancelled at
// once (by the template it came from, "#id" or its name).
const std::vector<CString>& UnscriptedDialogs();
// Every modal dialog opened since Reset(), by template.
const std::vector<CString>& ModalDialogs();
// Runs the script for the next modal dialog, then leaves the dialog open until it ends itself
// (for dialogs that close on a timer or a posted message); the script should only set things up.
void QueueDialogSetup(DialogScript script);

// ------------------------------------------------------------------ input and time
// Mouse input at a screen point, delivered to the capture window or else the window under the
// point, with the platform's button messages.
void MouseMove(POINT screen, UINT keys = 0);
void MouseDown(POINT screen, int button = 0);  // 0 left, 1 right, 2 middle
void MouseUp(POINT screen, int button = 0);
void MouseClick(POINT screen, int button = 0);
void MouseDoubleClick(POINT screen);
void MouseWheel(POINT screen, int delta);
// The tool tip that the window under a screen point shows when the mouse rests there (empty for
// none); the tip is hidden again.
CString ToolTipAt(POINT screen);
// A screen point of a window's client area.
POINT ClientPoint(CWnd* wnd, int x, int y);
// Keys to the focus window.
void KeyPress(UINT vk);
void TypeText(const char* text);
// Processes pending events (posted messages, timers, paints) for about the given time.
void Pump(int milliseconds = 0);
// Pumps until the condition holds or the time runs out; true when it held.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 2000);

// ------------------------------------------------------------------ pictures
// What the window shows now (its client area with its child windows), painted as for the screen.
platform::Image CaptureWindow(CWnd* wnd);

// ------------------------------------------------------------------ menus, frames and printing
// An item of a menu as it is shown (after the owner's update handlers ran for its pop-up).
struct ShownMenuItem {
    CString text;
    UINT id = 0;  // 0 for separators and pop-ups
    bool separator = false;
    bool popup = false;
    bool enabled = true;
    bool checked = false;
};
// Opens pop-up `index` of the window's menu bar as a click would (the window gets
// WM_INITMENUPOPUP) and gives its items as shown.
std::vector<ShownMenuItem> OpenMenuBarPopup(CWnd* wnd, int index);
// Opens pop-up `path[0]` of the menu bar and then, inside it, the sub-menus at the item positions
// that follow (as the items are listed), each as hovering opens it; gives the last one's items.
std::vector<ShownMenuItem> OpenMenuBarPath(CWnd* wnd, const std::vector<int>& path);
// Chooses the command in the window's menu bar as a person would: opens the pop-ups on the way
// and clicks the item; the command is delivered before this returns. False when no item of the
// menu has the command or the item is disabled.
bool ChooseMenuItem(CWnd* wnd, UINT id);

// Pop-up menus tracked at a point (context menus).
struct PopupMenuRecord {
    std::vector<ShownMenuItem> items;
    UINT chosen = 0;
    bool answered = false;  // false: no answer was queued and the menu was dismissed
};
// The next tracked pop-up chooses this command (nothing when it is absent or disabled) / is dismissed.
void QueuePopupMenuAnswer(UINT id);
void QueuePopupMenuCancel();
const std::vector<PopupMenuRecord>& PopupMenus();

// Presses a key with modifiers on the focus window (accelerators).
void KeyChord(UINT vk, bool control, bool shift = false, bool alt = false);

// The next print dialog (or print set-up) chooses this printer and page range (0, 0: all pages) /
// is cancelled. A printer named "file:PATH" writes a PDF file at PATH.
void QueuePrintDialogAnswer(const std::string& printer, int fromPage = 0, int toPage = 0);
void QueuePrintDialogCancel();

// Files dropped on a window at a client point, as the desktop's drag and drop delivers them.
void DropFiles(CWnd* wnd, const std::vector<std::string>& paths, POINT client = POINT{10, 10});

// A print preview window (the active view of a frame in preview): its page count and the picture
// of one page (1-based) as the preview shows it.
int PreviewPageCount(CWnd* preview);
platform::Image CapturePreviewPage(CWnd* preview, int page);
// The texts of a print preview's buttons, in their order.
std::vector<CString> PreviewButtons(CWnd* preview);

// One of the toolkit's own texts (a label of its file or print dialog, by the toolkit's context
// and English text) as a dialog opened now shows it.
CString ToolkitText(const char* context, const char* text);

// Clears every queue and record (tests call it at their start).
void Reset();

}  // namespace platform::test
