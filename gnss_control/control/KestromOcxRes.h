// Resources of the control library: the face picture and the about box.
#pragma once

#include "PlatformCore.h"

#include <cstddef>

constexpr UINT IDR_FACE_IMAGE = 204;  // resource type "IMAGE"
constexpr UINT IDD_ABOUTBOX_KESTROMOCX = 1;

// The bytes of an IMAGE resource of the library; null for an id it does not hold.
const BYTE* pGetImageResource(UINT id, size_t* size);
