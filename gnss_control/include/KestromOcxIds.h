// The fixed ids of the receiver control, shared by the control library and its host.
#pragma once

#include "Com.h"

// The control class, its property page and its type library.
constexpr CLSID CLSID_KestromOcx = {0x5C5669B6, 0x1A0D, 0x4C3B, {0xB4, 0xF3, 0x6E, 0x13, 0x65, 0xD0, 0x2C, 0xE0}};
constexpr CLSID CLSID_KestromOcxPropPage = {0xB469A156, 0x78C0, 0x4219,
                                            {0x81, 0x89, 0x40, 0xBD, 0x60, 0x4D, 0x13, 0x15}};
constexpr GUID LIBID_KestromOCXLib = {0x9C4FAB04, 0x4524, 0x4964, {0xBC, 0xF3, 0x5E, 0x04, 0xEF, 0x52, 0x42, 0x3F}};
// The dispatch interface _DKestromOcx and the event interface _DKestromOcxEvents.
constexpr IID IID_DKestromOcx = {0xF0031DB9, 0xAF52, 0x440A, {0x92, 0xA0, 0xE3, 0xD6, 0x47, 0xB1, 0xC8, 0xC2}};
constexpr IID IID_DKestromOcxEvents = {0xA3FA7675, 0xA853, 0x405C, {0x91, 0xBA, 0x8B, 0xFB, 0x9D, 0xE6, 0x84, 0x67}};

constexpr const char* kKestromOcxProgId = "KestromOCX.KestromOcxCtrl.1";
constexpr const char* kKestromOcxPropPageProgId = "KestromOCX.KestromOcxPropPage.1";
constexpr WORD kKestromOcxVerMajor = 1;
constexpr WORD kKestromOcxVerMinor = 0;
