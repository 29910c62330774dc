// Writes a drawing store as ASCII DXF: an empty HEADER, the LTYPE, LAYER, STYLE and (empty)
// DIMSTYLE tables, the blocks, the top-level entities and EOF; lines end with CR LF.
#pragma once

#include "DrawingStore.h"
#include "DxfProgress.h"

#include <string>
#include <vector>

// Section kinds of the writer.
enum : int { SECTION_NONE = 0, SECTION_HEADER = 1, SECTION_TABLES = 4, SECTION_BLOCKS = 8, SECTION_ENTITIES = 16 };

// The whole save. The file is replaced in one step once everything is written, so a failed save
// leaves the old file as it was. 1 on success, 0 for a null path or a file that cannot be written.
int DxfWriter(const DrawingStore& store, const char* path, const DxfProgressFn& progress);
// The text the save writes.
std::string DxfWriteToString(const DrawingStore& store, const DxfProgressFn& progress);

// The writer's context: the text written so far, the open section, table and block, and the
// current layer, line type, colour, text style and dimension style. A step attempted out of
// order writes nothing and returns 0.
class DxfWriterContext {
public:
    DxfWriterContext();

    int Close();  // 0 "EOF"; refused while a section is open
    int BeginSection(int kind);
    int EndSection();
    int BeginTable(int kind);
    int EndTable();
    int BeginBlock(const BlockRecord& block, const std::string& layerName);
    int EndBlock();

    void SetLayer(const std::string& layer, const std::string& lineType);
    void SetColor(int color) { m_color = color; }
    void SetTextStyle(const std::string& style) { m_textStyle = style; }
    // Only a style handed over before can become current.
    int SetDimStyle(const std::string& name);
    void AddDimStyle(const DimStyleRecord& style, const std::string& textStyleName);

    // Table entries (inside their table).
    int WriteLineType(const LineTypeRecord& r);
    int WriteLayer(const LayerRecord& r, const std::string& lineTypeName);
    int WriteTextStyle(const TextStyleRecord& r);

    // Entities with the current layer, line type and colour (inside ENTITIES or a block).
    int WriteLine(const LineData& d);
    int WritePoint(const PointData& d, double thickness);
    int WriteCircle(const CircleData& d);
    int WriteText(const TextData& d, const std::string& styleName);
    int WriteArc(const ArcData& d, double thickness);
    int WriteSolid(const SolidData& d);
    int WriteInsert(const InsertData& d, const std::string& blockName);
    int WritePolyline(const PolylineData& d);

    const std::string& Text() const { return m_out; }
    // Room for the text ahead, so that a large drawing is not copied as its text grows; room
    // never written takes no memory.
    void Reserve(size_t bytes) { m_out.reserve(bytes); }

    struct State {
        std::string layer, lineType, textStyle, dimStyle;
        int color;
    };
    State SaveState() const { return {m_layer, m_lineType, m_textStyle, m_dimStyle, m_color}; }
    void RestoreState(const State& s);
    // The current dimension style with its text style's name; null when none was handed over.
    const DimStyleRecord* CurrentDimStyle(std::string* textStyleName) const;
    const std::string& CurrentTextStyle() const { return m_textStyle; }

private:
    void Group(int code, const std::string& value);
    void Group(int code, const char* value);
    void Int(int code, long long value);
    void Real(int code, double value);
    bool InEntities() const;
    void EntityStart(const char* name);

    std::string m_out;
    std::string m_layer = "0";
    std::string m_lineType;
    std::string m_textStyle;
    std::string m_dimStyle = "ClosedFilled";
    int m_color = 256;
    int m_sectionsDone = 0;
    int m_section = SECTION_NONE;
    int m_tablesDone = 0;
    int m_table = 0;
    bool m_closed = false;
    struct HandedStyle {
        DimStyleRecord style;
        std::string textStyleName;
    };
    std::vector<HandedStyle> m_dimStyles;
};

// Writes a linear dimension as plain entities with the current dimension style; nothing when the
// current style was not handed over. The writer's context is the same afterwards.
int WriteDimensionEntities(DxfWriterContext& writer, const Point3& p1, const Point3& p2, const Point3& p0,
                           double rotation, const std::string& text);
