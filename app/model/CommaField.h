// Field access on one line of comma-separated text, for the text-file readers.
#pragma once

#include "PlatformCore.h"

// 1 plus the commas from the second character on (a leading comma is not counted).
int CountCommaFields(CString line);
// Field index (from 0): the text after index commas up to the next comma, line feed, carriage
// return or the end; empty when the line has fewer commas. Nothing is trimmed or unquoted.
CString GetCommaField(CString line, int index);
