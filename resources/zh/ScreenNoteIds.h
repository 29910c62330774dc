// String and control ids of the notes that say what a window shows (the port monitor's source, a
// position without a project) and of the questions that keep unsaved work.
#pragma once

#define IDC_MONITOR_NOTE                1590

#define IDS_MONITOR_OWN_PORT            62400
#define IDS_MONITOR_DEVICE_PORT         62401
#define IDS_MONITOR_NO_DATA             62402
#define IDS_MONITOR_CANNOT_OPEN         62403
#define IDS_MONITOR_NO_PORT             62404
#define IDS_NO_PROJECT_GRID             62405
