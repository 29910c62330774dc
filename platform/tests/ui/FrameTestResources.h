// Resources of the frame, menu, bar and printing tests: a document program's menu, accelerators,
// tool bar with its bitmap, strings and the dialogs that bars host.
#pragma once

#include "Resources.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace frame_test {

// These ids are written a second time inside kScript, as #define lines or as bare numbers, because
// the raw string cannot see C++ constants. A value changed here has to be changed there too:
// ID_TOGGLE is the 32776 of both the menu item and the tool bar button.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_CONTEXT = 129;
constexpr UINT IDD_PANE = 400;
constexpr UINT IDD_INFOBAR = 401;
constexpr UINT IDD_ASK = 402;
constexpr UINT IDC_PANE_TEXT = 1001;
constexpr UINT IDC_BAR_GO = 1143;
constexpr UINT IDC_BAR_DEAD = 1144;
constexpr UINT ID_VIEW_CMD = 32771;
constexpr UINT ID_DOC_CMD = 32772;
constexpr UINT ID_FRAME_CMD = 32773;
constexpr UINT ID_APP_CMD = 32774;
constexpr UINT ID_SHARED_CMD = 32775;
constexpr UINT ID_TOGGLE = 32776;
constexpr UINT ID_DISABLED = 32777;
constexpr UINT ID_NO_HANDLER = 32778;
// This id appears nowhere in kScript, so a menu carries it only after a test has put it there.
constexpr UINT ID_POPUP_CMD = 32779;
// No menu item has this id; the VK_F5 entry of the accelerator table is its one source in kScript.
constexpr UINT ID_ACCEL_CMD = 32780;
constexpr UINT ID_CONTEXT_A = 32781;
constexpr UINT ID_CONTEXT_B = 32782;
constexpr UINT ID_PANE_XY = 61448;

// The RC delimiter lets the script hold quotes and brackets such as (&F) without ending the
// literal, and leaves \t and \n as two characters each for whatever reads the script. Id 128 names
// a menu, an accelerator table, a tool bar, a bitmap and a string at once, as resources of
// different types may share an id. The tool bar's four BUTTON entries, not its SEPARATOR, pair
// with the four images of ToolBarBitmap.
inline const char* kScript = R"RC(
#define IDR_MAINFRAME   128
#define IDR_CONTEXT     129
#define IDD_PANE        400
#define IDD_INFOBAR     401
#define IDD_ASK         402
#define ID_FILE_NEW     0xE100
#define ID_FILE_OPEN    0xE101
#define ID_FILE_SAVE    0xE103
#define ID_FILE_PRINT   0xE107
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_APP_EXIT     0xE141
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801

IDR_MAINFRAME MENU
BEGIN
    POPUP "文件(&F)"
    BEGIN
        MENUITEM "新建(&N)\tCtrl+N",     ID_FILE_NEW
        MENUITEM "打开(&O)...",          ID_FILE_OPEN
        MENUITEM "保存(&S)",             ID_FILE_SAVE
        MENUITEM SEPARATOR
        MENUITEM "最近的文件",            ID_FILE_MRU_FILE1
        MENUITEM SEPARATOR
        MENUITEM "退出(&X)",             ID_APP_EXIT
    END
    POPUP "命令(&C)"
    BEGIN
        MENUITEM "视图命令",              32771
        MENUITEM "文档命令",              32772
        MENUITEM "框架命令",              32773
        MENUITEM "程序命令",              32774
        MENUITEM "共同命令",              32775
        MENUITEM SEPARATOR
        MENUITEM "开关",                 32776
        MENUITEM "禁用",                 32777
        MENUITEM "无处理",                32778
        POPUP "更多"
        BEGIN
            MENUITEM "视图命令",          32771
        END
    END
    POPUP "查看(&V)"
    BEGIN
        MENUITEM "工具栏(&T)",            ID_VIEW_TOOLBAR
        MENUITEM "状态栏(&S)",            ID_VIEW_STATUS_BAR
    END
END

IDR_CONTEXT MENU
BEGIN
    POPUP "显示"
    BEGIN
        MENUITEM "甲",                   32781
        MENUITEM "乙",                   32782, GRAYED
    END
END

IDR_MAINFRAME ACCELERATORS
BEGIN
    "N",            ID_FILE_NEW,            VIRTKEY, CONTROL
    VK_F5,          32780,                  VIRTKEY
END

IDR_MAINFRAME TOOLBAR 16, 15
BEGIN
    BUTTON      ID_FILE_NEW
    BUTTON      ID_FILE_OPEN
    SEPARATOR
    BUTTON      32776
    BUTTON      32778
END

IDR_MAINFRAME BITMAP "toolbar.bmp"

IDD_PANE DIALOGEX 0, 0, 120, 40
STYLE DS_SETFONT | WS_CHILD
FONT 9, "宋体"
BEGIN
    LTEXT           "偏航",1001,2,2,60,10
END

IDD_INFOBAR DIALOGEX 0, 0, 60, 120
STYLE DS_SETFONT | WS_CHILD
FONT 9, "宋体"
BEGIN
    PUSHBUTTON      "Go",1143,2,2,50,14
    PUSHBUTTON      "Dead",1144,2,20,50,14
END

IDD_ASK DIALOGEX 0, 0, 120, 50
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "询问"
FONT 9, "宋体"
BEGIN
    DEFPUSHBUTTON   "确定",1,10,28,45,14
    PUSHBUTTON      "取消",2,65,28,45,14
END

STRINGTABLE
BEGIN
    IDR_MAINFRAME   "Tester\n\nTester\nTester Files (*.tst)\n.tst\nTester.Document\nTester Document"
    61448           "X: 000000.000 ,Y: 000000.000)"
    32771           "Runs the view's command\nView command"
    ID_FILE_NEW     "Makes a new document\n新建"
    ID_FILE_OPEN    "Open"
END
)RC";

// A 24-bit bitmap of four 16 x 15 button images on the classic grey, each with a black square
// of a different size (the first is the largest).
inline std::string ToolBarBitmap() {
    const int w = 64, h = 15, stride = w * 3;
    // The 54 bytes are a 14-byte file header and a 40-byte info header. A row takes 64 * 3 = 192
    // bytes, already a multiple of four, so no padding is needed. Header fields not set below stay
    // zero, which for compression means none.
    std::string bmp(54 + stride * h, '\0');
    // Writes little-endian whatever the host's byte order: the size 2934 is 0x0B76 and goes out as
    // 76 0B 00 00.
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, static_cast<std::uint32_t>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height stores rows bottom up, so y = 0 is the lowest row and gets iy =
            // 14.
            int image = x / 16, ix = x % 16, iy = h - 1 - y;
            // Gives 7, 6, 5 and 4 for the four images, so the squares are 14, 12, 10 and 8 pixels
            // wide.
            int half = 7 - image;
            bool ink = ix >= 8 - half && ix < 8 + half && iy >= 7 - half && iy < 7 + half;
            size_t at = 54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            unsigned char c = ink ? 0 : 192;
            bmp[at] = bmp[at + 1] = bmp[at + 2] = static_cast<char>(c);
        }
    return bmp;
}

inline void RegisterResources() {
    // Static, because the file table below keeps a pointer into these bytes; it must be built
    // before the table is.
    static const std::string bitmap = ToolBarBitmap();
    static platform::ResourceFile files[] = {
        {"frame.rc", reinterpret_cast<const unsigned char*>(kScript), std::strlen(kScript)},
        {"toolbar.bmp", reinterpret_cast<const unsigned char*>(bitmap.data()), bitmap.size()},
    };
    static platform::ResourceFileSet set{files, 2};
    platform::RegisterProgramResources(nullptr);
    platform::RegisterProgramResources(&set);
    AfxSetResourceHandle(nullptr);
}

}  // namespace frame_test
