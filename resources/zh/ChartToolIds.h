// String ids of the chart view's mouse tools.
#pragma once

#define IDS_MOVE_WHOLE_LINE             43267
#define IDS_MOVE_ONE_VERTEX             43268
#define IDS_DEPLOY_PARAMETERS           43295
#define IDS_DELETE_ALL_LINES            65127
#define IDS_DELETE_ALL_POINTS           65128
#define IDS_DELETE_ALL_LABELS           65129
#define IDS_CHOOSE_AREA                 65135
#define IDS_CONFIRM_DELETE_LINE         65136
