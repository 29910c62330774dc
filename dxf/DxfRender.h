// Drawing a store into a device context through its view, with the platform's drawing calls.
#pragma once

#include "DrawingStore.h"
#include "Handles.h"

// The colour of a DXF colour index (entry 0 outside 0..255).
COLORREF DxfPaletteColor(int index);

// Where an entity of a block lands: T(x, y) = (cos a·sx·x − sin a·sy·y + ox, sin a·sx·x + cos a·sy·y + oy).
struct InsertFrame {
    double ox = 0, oy = 0, sx = 1, sy = 1, rotation = 0;  // rotation in degrees
};

// Draws every top-level entity, clipped to the view's window. Colour index 7, and 0 where nothing
// gave a colour, is drawn in the foreground colour (the palette's white unless given). 1 on success.
int DrawStore(const DrawingStore& store, HDC dc, COLORREF foreground = RGB(255, 255, 255));
// One entity under a frame (blocks of inserts and dimensions are drawn through it).
void DrawEntity(const DrawingStore& store, HDC dc, const EntityHeader& header, const EntityData& data,
                const InsertFrame& frame);
// One straight line in pixels, set pixel by pixel within the view's window.
void DrawPixelLine(const DrawingStore& store, HDC dc, COLORREF color, POINT p1, POINT p2);

// The text of a TEXT entity with its control codes replaced ("%%c" by a diameter sign, ...).
std::string DxfTextControlCodes(const std::string& text);
