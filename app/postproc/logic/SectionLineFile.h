// Section line files (*.sdb): one section a line of nine comma fields (name, start X, Y, H,
// end X, Y, H, distance to the adjacent section, adjacent section's name). The texts are kept as
// typed; nothing is formatted or validated here.
#pragma once

#include "PlatformCore.h"

#include <array>
#include <vector>

constexpr int kSectionLineFields = 9;
using SectionLineRow = std::array<CString, kSectionLineFields>;

// A line cut into the nine columns the editor shows: each column up to the next comma, the last
// one taking the rest of the line (so extra commas stay in it and a line without commas lands
// whole in it).
SectionLineRow SplitSectionLine(const CString& line);
// The columns joined by commas (no line end).
CString JoinSectionLine(const SectionLineRow& row);

// Appends the file's lines to rows; FALSE (rows unchanged) when it cannot be opened.
BOOL ReadSectionLineRows(const char* path, std::vector<SectionLineRow>& rows);
// Creates (truncates) the file and writes one line per row; FALSE when it cannot be written.
BOOL WriteSectionLineRows(const char* path, const std::vector<SectionLineRow>& rows);

// The smallest serial from 1 to 999,999 not among the given ones (atoi of each text); -1 when
// all are taken.
int FindFreeSerial(const std::vector<CString>& serials);
