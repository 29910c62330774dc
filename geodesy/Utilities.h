// Small utilities of the library: numbered names, hexadecimal digits, byte reversal, a bounded
// random integer, a polyline hit test and starting another program.
#pragma once

#include "PlatformCore.h"

// The next name of a numbered series (P009 -> P010, Az -> Ba, X with step 10 -> X10).
CString strGetNextName(CString& name, int step);
// The number formed by the digits that end the text; 0 when it does not end in a digit.
int nStringRNum(CString text);
// '0'-'9' and 'A'-'F' give their value with TRUE; any other character gives FALSE.
BOOL bGetChar(char c, unsigned char& value);
// Reverses count bytes in place.
void SwapWord(int count, void* bytes);
// A pseudo-random integer in 0 to n.
unsigned int MapRand(unsigned int n);
// TRUE when the point lies within about 3 units of a segment of the polyline.
BOOL bPtInPolyline(const POINT* points, int count, CPoint point);
// Starts program with one argument, without waiting. The argument goes to the program as one
// argument vector entry; no shell sees it.
BOOL bRunProcess(CString program, CString argument);
// Starts the program named by the text (the whole text is the program; no shell, no splitting).
BOOL WinExec(const char* program);
