// The generated drawing of the DXF benchmarks: a survey-like R12 background of lines, circles,
// arcs, polylines, texts, points and inserts on several layers, spread over a 10 km square in grid
// metres. The same entity count always gives the same bytes.
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace dxf_bench {

// Builds an ASCII DXF text as group code and value pairs, each on a line of its own. The Pair
// overloads append to a buffer, which GenerateDrawing fills with tables, one block and the
// entities and hands to its sink whenever it is nearly full. GeneratedDrawing is the convenience
// form that joins the pieces into one string.
inline void Pair(std::string& s, int code, const std::string& value) {
    s += std::to_string(code);
    s += '\n';
    s += value;
    s += '\n';
}
inline void Pair(std::string& s, int code, double value) {
    char buf[64];
    // Four decimals give 0.1 mm in metre coordinates; 3.0 becomes 3.0000.
    std::snprintf(buf, sizeof buf, "%.4f", value);
    Pair(s, code, std::string(buf));
}

// Hands the drawing's text to sink(const std::string&) in pieces, so that a large drawing never
// sits in memory whole.
template <class Sink>
void GenerateDrawing(int entities, Sink&& sink) {
    // The fixed seed makes the drawing repeatable. Values are drawn in statement order, so one
    // more or one fewer draw changes everything generated after it.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 10000), len(-50, 50), small(1, 20);
    std::string s;
    s.reserve(1 << 20);
    Pair(s, 0, "SECTION"), Pair(s, 2, "TABLES");
    Pair(s, 0, "TABLE"), Pair(s, 2, "LTYPE");
    // Two pattern elements, a dash of 2 and a gap of 1 (negative), which add up to the pattern
    // length 3.
    Pair(s, 0, "LTYPE"), Pair(s, 2, "DASHED"), Pair(s, 73, "2"), Pair(s, 40, 3.0), Pair(s, 49, 2.0), Pair(s, 49, -1.0);
    Pair(s, 0, "ENDTAB");
    Pair(s, 0, "TABLE"), Pair(s, 2, "LAYER");
    for (int i = 0; i < 8; ++i) {
        Pair(s, 0, "LAYER"), Pair(s, 2, "L" + std::to_string(i)), Pair(s, 62, std::to_string(i + 1));
        // Only L3 is dashed. The empty value still takes a line, which keeps codes and values in
        // step.
        Pair(s, 6, i == 3 ? "DASHED" : "");
    }
    Pair(s, 0, "ENDTAB"), Pair(s, 0, "ENDSEC");
    Pair(s, 0, "SECTION"), Pair(s, 2, "BLOCKS");
    // The INSERT entities refer to this block by name. It is a circle of radius 2 with a line
    // along its diameter, around the base point (0, 0).
    Pair(s, 0, "BLOCK"), Pair(s, 2, "BUOY"), Pair(s, 10, 0.0), Pair(s, 20, 0.0);
    Pair(s, 0, "CIRCLE"), Pair(s, 10, 0.0), Pair(s, 20, 0.0), Pair(s, 40, 2.0);
    Pair(s, 0, "LINE"), Pair(s, 10, -2.0), Pair(s, 20, 0.0), Pair(s, 11, 2.0), Pair(s, 21, 0.0);
    Pair(s, 0, "ENDBLK"), Pair(s, 0, "ENDSEC");
    Pair(s, 0, "SECTION"), Pair(s, 2, "ENTITIES");
    for (int i = 0; i < entities; ++i) {
        const double x = pos(rng), y = pos(rng);
        const std::string layer = "L" + std::to_string(i % 8);
        // Of every 20 entities 8 are lines, 3 circles, 1 an insert and 2 each arcs, polylines,
        // texts and points. 100,000 entities thus hold 40,000 lines and 5,000 inserts.
        switch (i % 20) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
            Pair(s, 0, "LINE"), Pair(s, 8, layer), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 11, x + len(rng)),
                Pair(s, 21, y + len(rng));
            break;
        case 8: case 9: case 10:
            Pair(s, 0, "CIRCLE"), Pair(s, 8, layer), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 40, small(rng));
            break;
        case 11: case 12:
            Pair(s, 0, "ARC"), Pair(s, 8, layer), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 40, small(rng)),
                Pair(s, 50, 30.0), Pair(s, 51, 200.0);
            break;
        case 13: case 14:
            Pair(s, 0, "POLYLINE"), Pair(s, 8, layer), Pair(s, 66, "1"), Pair(s, 70, "0");
            for (int v = 0; v < 5; ++v) {
                Pair(s, 0, "VERTEX"), Pair(s, 8, layer), Pair(s, 10, x + v * 10), Pair(s, 20, y + len(rng));
                // The bulge is the tangent of a quarter of the arc's angle, so the segment after
                // the middle vertex becomes an arc of about 87 degrees.
                if (v == 2) Pair(s, 42, 0.4);
            }
            Pair(s, 0, "SEQEND");
            break;
        case 15: case 16:
            Pair(s, 0, "TEXT"), Pair(s, 8, layer), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 40, 5.0),
                Pair(s, 1, "D" + std::to_string(i));
            break;
        case 17: case 18:
            Pair(s, 0, "POINT"), Pair(s, 8, layer), Pair(s, 10, x), Pair(s, 20, y);
            break;
        default:
            Pair(s, 0, "INSERT"), Pair(s, 8, layer), Pair(s, 2, "BUOY"), Pair(s, 10, x), Pair(s, 20, y);
            break;
        }
        // An entity takes far less than the 4096 bytes left, so the text stays within the reserved
        // 1 MiB.
        if (s.size() >= (1 << 20) - 4096) {
            sink(s);
            s.clear();
        }
    }
    Pair(s, 0, "ENDSEC"), Pair(s, 0, "EOF");
    sink(s);
}

inline std::string GeneratedDrawing(int entities) {
    std::string all;
    // The piece is cleared after the sink returns, so a sink has to copy or write it at once.
    GenerateDrawing(entities, [&](const std::string& piece) { all += piece; });
    return all;
}

}  // namespace dxf_bench
