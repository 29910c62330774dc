// Where a new coordinate parameter set comes from besides the wizard: the current project's
// coordinate parameters, or the result-export file of a field controller.
#pragma once

#include "DatumParam.h"

// The set's name, cut to 255 bytes (at a character boundary).
void SetParamName(CDatumParam& param, const CString& name);

// A set made from the project: g_ProjectDatum, the datum-shift kind, both adjustments with their
// flags (the four-parameter scale k copied unchanged into dCk); projection type 0.
CDatumParam ParamFromProject(const CString& name);

// Reads the controller's result-export text into the set. A block starts at a line holding "["
// and "]" followed by a line reading as 16; values come in label and value line pairs. A later
// block overwrites an earlier one. FALSE (set untouched) when the file cannot be opened.
BOOL ImportResultFile(const CString& path, CDatumParam& param);
