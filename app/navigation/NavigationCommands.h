// The chart view's point-navigation command: runs the navigation settings dialog and, on OK,
// takes the target, circles and pens over into the navigation state.
#pragma once

#include "PlatformUi.h"
#include "SurveyPoint.h"

struct PointNavigation;

// Command 33262: target, circles and pens from the dialog; navigation is on after OK. Cancel
// changes nothing. IDOK or IDCANCEL.
INT_PTR RunPointNavigation(PointNavigation& nav, CTypedPtrArray<CObArray, CSurveyPoint*>* points,
                           CWnd* parent = nullptr);
