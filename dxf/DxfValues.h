// Group values as text: conversions that do not depend on the process's locale (the windows half
// may switch LC_NUMERIC to a decimal comma).
#pragma once

#include <string>
#include <string_view>

// Like atoi: leading blanks skipped, an optional sign, digits up to the first other character;
// clamped to the range of int.
int DxfToInt(std::string_view s);
// Like atof for decimal numbers; text that is no finite number gives 0.
double DxfToDouble(std::string_view s);
// Appends the value as "%f" would (six decimals); a value that is not finite is written as 0.
void AppendDxfReal(std::string& out, double v);
