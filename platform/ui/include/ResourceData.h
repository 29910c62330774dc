// The parsed content of a resource module, for the parts of the layer that build windows, menus,
// tool bars and accelerators from it. Names are integer ids (MAKEINTRESOURCE) or strings.
#pragma once

#include "UiTypes.h"
#include "Strings.h"

#include <utility>
#include <vector>

namespace platform::res {

struct DialogItem {
    CString className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "SCROLLBAR" or any other
    CString text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx and cy are the client area
    DWORD style = 0;
    DWORD exStyle = 0;
    CString caption;
    CString className;
    CString menu;
    CString fontFace;  // empty: the system's dialog font
    int fontPointSize = 9;
    int fontWeight = 400;
    bool fontItalic = false;
    std::vector<DialogItem> items;
};

// Menu item flags.
constexpr UINT kMenuPopup = 0x0010;
constexpr UINT kMenuSeparator = 0x0800;
constexpr UINT kMenuGrayed = 0x0001;
constexpr UINT kMenuDisabled = 0x0002;
constexpr UINT kMenuChecked = 0x0008;
constexpr UINT kMenuBarBreak = 0x0020;
constexpr UINT kMenuBreak = 0x0040;
constexpr UINT kMenuHelp = 0x4000;

struct MenuItem {
    CString text;  // with "&" mnemonics and "\t" before a shortcut text
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuItem> children;  // of a popup
};

// Accelerator flags, as the platform's ACCEL record has them.
constexpr BYTE kAccelVirtKey = 0x01;
constexpr BYTE kAccelNoInvert = 0x02;
constexpr BYTE kAccelShift = 0x04;
constexpr BYTE kAccelControl = 0x08;
constexpr BYTE kAccelAlt = 0x10;

struct Accelerator {
    BYTE flags = 0;
    WORD key = 0;  // virtual key with kAccelVirtKey, else the character
    WORD command = 0;
};

struct ToolBar {
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<UINT> commands;  // 0 for a separator
};

// Lookups in a module (null: the program's own). Null when absent.
const DialogTemplate* FindDialog(HINSTANCE module, LPCSTR name);
const std::vector<MenuItem>* FindMenu(HINSTANCE module, LPCSTR name);
const std::vector<Accelerator>* FindAccelerators(HINSTANCE module, LPCSTR name);
const ToolBar* FindToolBar(HINSTANCE module, LPCSTR name);
// Initial items of a dialog's combo and list boxes: (control id, text) in order.
const std::vector<std::pair<int, CString>>* FindDialogInit(HINSTANCE module, LPCSTR name);
bool FindString(HINSTANCE module, UINT id, CString* out);
// The value of a symbol the module's scripts define (#define), for tests and tools.
bool FindSymbol(HINSTANCE module, const char* name, long* value);

}  // namespace platform::res
