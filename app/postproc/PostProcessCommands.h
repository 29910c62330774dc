// What the document's batch-correction and system-error commands do: each shows its sheet
// modally and then does the job. The document's handlers call these and pass the project's paths.
#pragma once

#include "PlatformUi.h"

#include <vector>

enum DepthCorrectionKind { SounderDeviation = 0, DynamicWaterline = 1 };

// The echo-sounder deviation or the dynamic waterline: the table page and the file page in one
// sheet; after OK with the adopt check set, every chosen file is corrected into the output folder
// under its own name and the chosen list is emptied. The files written (with the records
// corrected) and the files not written (with why) are reported; an OK that corrects nothing says
// why.
void RunDepthCorrectionCommand(DepthCorrectionKind kind);

// The system-error shift of a positioning file (mode 0), a depth record file (mode 1) or a
// depth-sample file (mode 2). The page starts with the preset path, the project's own file (modes
// 0 and 1); without one the user chooses the file. The page asks before it rewrites the file and
// does its work when the sheet is confirmed; it refuses the files the recorder is writing.
void RunSystemShiftCommand(int mode, const CString& presetPath, const std::vector<CString>& recording = {});
