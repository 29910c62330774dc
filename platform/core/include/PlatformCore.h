// The core half of the platform layer: everything the suite's logic uses without windows.
#pragma once

#include "Types.h"
#include "Strings.h"
#include "Exceptions.h"
#include "Object.h"
#include "Geometry.h"
#include "Files.h"
#include "Archive.h"
#include "Collections.h"
#include "Profile.h"
#include "DateTime.h"
#include "Module.h"
#include "Codepage.h"
#include "Errors.h"
#include "Sync.h"
#include "Serial.h"
#include "Process.h"
