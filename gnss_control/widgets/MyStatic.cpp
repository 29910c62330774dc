/*
 * Swallows left button presses by handling them without calling the base class.
 */
#include "MyStatic.h"

BEGIN_MESSAGE_MAP(CMyStatic, CStatic)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CMyStatic::OnLButtonDown(UINT, CPoint) {}
