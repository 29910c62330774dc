// Handle types of the windows half. The drawing handles (HDC, HPEN, HBRUSH, HFONT, HBITMAP,
// HRGN, HGDIOBJ) come from Gdi.h; the window-side ones are declared here.
#pragma once

#include "Gdi.h"

struct HWND__;
struct HMENU__;
struct HICON__;
struct HACCEL__;
struct HPALETTE__;
struct HIMAGELIST__;
struct HTREEITEM__;

using HWND = HWND__*;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HCURSOR = HICON__*;
using HACCEL = HACCEL__*;
using HPALETTE = HPALETTE__*;
using HIMAGELIST = HIMAGELIST__*;
using HTREEITEM = HTREEITEM__*;
using HGLOBAL = void*;
using HRSRC = void*;
