// String ids of the live values' and the marked depth rows' texts: a value shown as lost, and the
// office tools' count of rows left out for their depth.
#pragma once

#define IDS_LIVE_VALUE_LOST             62480
#define IDS_REPORT_UNSOUNDED_ROWS       62481
