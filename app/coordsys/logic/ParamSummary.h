// The summary of a coordinate parameter set shown by the parameter manager and by the last page
// of its wizard.
#pragma once

#include "DatumParam.h"

enum class SummaryVariant {
    Manager,   // the horizontal scale as stored
    LastPage,  // the horizontal scale times 1e6, as the wizard shows it
};

// Five blocks of "\r\n"-ended lines in English (language 1) or Chinese (any other value).
CString FormatParamSummary(const CDatumParam& param, SummaryVariant variant, int language);
