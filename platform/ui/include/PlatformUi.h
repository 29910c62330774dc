// The windows half of the platform layer: everything the suite's dialogs, views and panels use.
#pragma once

#include "PlatformCore.h"
#include "UiRuntime.h"
#include "Handles.h"
#include "UiTypes.h"
#include "Gdi.h"
#include "Dc.h"
#include "MessageMap.h"
#include "Wnd.h"
#include "App.h"
#include "Resources.h"
#include "MessageBox.h"
#include "Controls.h"
#include "Dialog.h"
#include "PropertySheet.h"
#include "CommonDialogs.h"
