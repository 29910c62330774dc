// "Orlith.dev": the echo-sounder formats, one a line of ten comma-separated fields (name, header,
// end code, begin, length, multiplier, error kind, error position, error code, adjustment).
// The multiplier and the adjustment keep two decimals here.
#pragma once

#include "PlatformCore.h"
#include "SoundParam.h"

// One line of the file (without its line end).
CString FormatSoundFormatLine(const SoundParam& format);
// A format from one line: constructor values, then nEnable 0, nIndex `index` and the ten fields
// split at commas only; missing fields keep their constructor values.
SoundParam ParseSoundFormatLine(const CString& line, int index);

// Empties the list and reads every line of the file into it (nIndex = line number from 1).
// FALSE, with the list untouched, when the file cannot be opened.
BOOL ReadSoundFormatList(const CString& path, CList<SoundParam>& list);
// Replaces the file by the list; FALSE when it cannot be written (the old file stays).
BOOL WriteSoundFormatList(const CString& path, const CList<SoundParam>& list);
