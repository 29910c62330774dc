// Linear dimensions: the lines, arrows, text and definition points of a DIMENSION, built from its
// points and its dimension style. The store keeps them as an anonymous block; the writer writes
// them as plain entities.
#pragma once

#include "DrawingStore.h"

#include <vector>

// Which colour of the style a piece of a dimension takes.
enum class DimColorRole { Own, DimLine, ExtLine, Text };

struct DimPiece {
    DimColorRole role;
    EntityData data;
};

// The built-in arrow shapes, in arrow units with the tip at the origin pointing along +x.
struct ArrowShape {
    const char* name;
    int key;  // 1 first arrow, 2 second arrow
    WORD kind;
    int count;
    double pts[4][2];
};
extern const ArrowShape ArrowShapeTable[4];

// The pieces of a dimension in drawing order: definition points, dimension line(s) and text,
// arrows, extension lines. Degenerate input (coincident feet, a definition point on the
// dimension line) gives finite geometry.
std::vector<DimPiece> ConstructDimension(const DimensionData& dim, const DimStyleRecord& style);

// The colour index a piece gets for a dimension of the given colour.
SHORT DimPieceColor(DimColorRole role, SHORT ownColor, const DimStyleRecord& style);

// Builds the anonymous block "*Dn" of a DIMENSION that has none and whose style the store holds;
// sets data.blockId. Returns the block id or 0.
DWORD BuildDimensionBlock(DrawingStore& store, const EntityHeader& header, DimensionData& data);

// The box of a dimension: its three points, grown by DIMGAP + DIMTXT when its style is known.
int DimensionBounds(const DrawingStore& store, const DimensionData& data, tag_REALRECT& box);
