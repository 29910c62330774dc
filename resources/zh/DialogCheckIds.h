// String ids of the dialogs' refusals and explanations (keyed points, names, ports, helpers).
#pragma once

#define IDS_XY_LINE_NEEDS_TWO_POINTS    62100
#define IDS_COM_NO_PORT_SELECTED        62101
#define IDS_NAME_HAS_BAD_CHARS          62102
#define IDS_COORD_PARAM_WIZARD          62103
#define IDS_NO_TEXT_EDITOR              62104
#define IDS_NO_CALCULATOR               62105
#define IDS_NO_BROWSER                  62106
#define IDS_CALIB_TOO_FEW_H             62110
#define IDS_CALIB_TOO_FEW_V             62111
#define IDS_CALIB_SINGULAR_H            62112
#define IDS_CALIB_SINGULAR_V            62113
#define IDS_CALIB_THIN_V                62114
#define IDS_CALIB_WARNINGS              62115
#define IDS_CALIB_WARN_SCALE            62116
#define IDS_CALIB_WARN_H_RESIDUAL       62117
#define IDS_CALIB_WARN_SLOPE            62118
#define IDS_CALIB_WARN_V_RESIDUAL       62119
#define IDS_CALIB_USE_DESPITE           62120
#define IDS_CALIB_H_RESIDUAL            62121
#define IDS_CALIB_V_RESIDUAL            62122
#define IDS_RECORDS_LIMITATION          43302   // the caption of the records limitation sheet
