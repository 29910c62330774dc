/*
 * Turns a drawing store into DXF text held in memory and puts it on disk in one step. The context
 * appends groups to one string and tracks the open section, table or block; calls out of order
 * return 0 and write nothing. Saver drives it through header, tables, blocks and entities in that
 * order, replacing the store's ids with names. Layer, line type, colour and styles are set on the
 * context first and picked up by the entity that follows. Dimensions do not appear as such: they
 * are broken into lines, points, solids and texts, or into the entities of their block.
 */
#include "DxfWriter.h"

#include "DimensionGeometry.h"
#include "DxfValues.h"
#include "Files.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------- context

DxfWriterContext::DxfWriterContext() { m_out.reserve(4 * 1024); }

// A group is two lines, the code and then the value, each ended by CR LF whatever the platform.
void DxfWriterContext::Group(int code, const char* value) {
    m_out += std::to_string(code);
    m_out += "\r\n";
    m_out += value;
    m_out += "\r\n";
}

// Passing c_str() ends the value at its first zero byte, if it holds one.
void DxfWriterContext::Group(int code, const std::string& value) { Group(code, value.c_str()); }

void DxfWriterContext::Int(int code, long long value) {
    m_out += std::to_string(code);
    m_out += "\r\n";
    m_out += std::to_string(value);
    m_out += "\r\n";
}

// Real(10, 2.5) gives the lines "10" and "2.500000".
void DxfWriterContext::Real(int code, double value) {
    m_out += std::to_string(code);
    m_out += "\r\n";
    AppendDxfReal(m_out, value);
    m_out += "\r\n";
}

// Succeeds once, and only with no section open, so that EOF is the last group of the text.
int DxfWriterContext::Close() {
    if (m_closed || m_section != SECTION_NONE) return 0;
    Group(0, "EOF");
    m_closed = true;
    return 1;
}

int DxfWriterContext::BeginSection(int kind) {
    const char* name = kind == SECTION_HEADER     ? "HEADER"
                       : kind == SECTION_TABLES   ? "TABLES"
                       : kind == SECTION_BLOCKS   ? "BLOCKS"
                       : kind == SECTION_ENTITIES ? "ENTITIES"
                                                  : nullptr;
    // Kinds are separate bits, so m_sectionsDone can remember every section already written and
    // refuse it a second time. Sections do not nest: the previous one has to be ended first.
    if (!name || m_closed || m_section != SECTION_NONE || (m_sectionsDone & kind)) return 0;
    Group(0, "SECTION");
    Group(2, name);
    m_section = kind;
    m_sectionsDone |= kind;
    return 1;
}

int DxfWriterContext::EndSection() {
    // An open table or block has to be ended first, otherwise ENDSEC would land inside it.
    if (m_section == SECTION_NONE || m_table != 0 || m_section == (SECTION_BLOCKS | SECTION_ENTITIES)) return 0;
    Group(0, "ENDSEC");
    m_section = SECTION_NONE;
    return 1;
}

int DxfWriterContext::BeginTable(int kind) {
    const char* name = kind == TABLE_LTYPE      ? "LTYPE"
                       : kind == TABLE_LAYER    ? "LAYER"
                       : kind == TABLE_STYLE    ? "STYLE"
                       : kind == TABLE_DIMSTYLE ? "DIMSTYLE"
                                                : nullptr;
    // Tables exist only inside the TABLES section, one at a time, and each kind once.
    if (!name || m_section != SECTION_TABLES || m_table != 0 || (m_tablesDone & kind)) return 0;
    Group(0, "TABLE");
    Group(2, name);
    m_table = kind;
    m_tablesDone |= kind;
    return 1;
}

int DxfWriterContext::EndTable() {
    if (m_table == 0) return 0;
    Group(0, "ENDTAB");
    m_table = 0;
    return 1;
}

int DxfWriterContext::BeginBlock(const BlockRecord& block, const std::string& layerName) {
    if (m_section != SECTION_BLOCKS) return 0;
    Group(0, "BLOCK");
    Group(8, layerName);
    Group(2, block.name);
    Int(70, block.flags);
    Real(10, block.baseX);
    Real(20, block.baseY);
    Group(3, block.name);
    // Both bits together mean "inside a block". InEntities accepts this state, while EndSection
    // and a second BeginBlock refuse it until EndBlock returns to plain SECTION_BLOCKS.
    m_section = SECTION_BLOCKS | SECTION_ENTITIES;
    return 1;
}

int DxfWriterContext::EndBlock() {
    if (m_section != (SECTION_BLOCKS | SECTION_ENTITIES)) return 0;
    Group(0, "ENDBLK");
    m_section = SECTION_BLOCKS;
    return 1;
}

void DxfWriterContext::SetLayer(const std::string& layer, const std::string& lineType) {
    m_layer = layer;
    m_lineType = lineType;
}

// Only a name already handed over by AddDimStyle can become current; for any other name the
// previous style stays and 0 is returned.
int DxfWriterContext::SetDimStyle(const std::string& name) {
    for (const HandedStyle& h : m_dimStyles)
        if (h.style.name == name) {
            m_dimStyle = name;
            return 1;
        }
    return 0;
}

// Writes no group. The style is kept with the name of its text style, because
// WriteDimensionEntities needs its values later to construct the pieces.
void DxfWriterContext::AddDimStyle(const DimStyleRecord& style, const std::string& textStyleName) {
    m_dimStyles.push_back({style, textStyleName});
}

// The result points into m_dimStyles, which the context owns; it is null when no kept style has
// the current name. With equal names the first one added is found.
const DimStyleRecord* DxfWriterContext::CurrentDimStyle(std::string* textStyleName) const {
    for (const HandedStyle& h : m_dimStyles)
        if (h.style.name == m_dimStyle) {
            if (textStyleName) *textStyleName = h.textStyleName;
            return &h.style;
        }
    return nullptr;
}

// Puts back only these five attributes; text already written and the kept dimension styles are not
// touched.
void DxfWriterContext::RestoreState(const State& s) {
    m_layer = s.layer;
    m_lineType = s.lineType;
    m_textStyle = s.textStyle;
    m_dimStyle = s.dimStyle;
    m_color = s.color;
}

// Like the other table records, this one is accepted only while its own table is open.
int DxfWriterContext::WriteLineType(const LineTypeRecord& r) {
    if (m_table != TABLE_LTYPE) return 0;
    Group(0, "LTYPE");
    Group(2, r.name);
    Int(70, r.flags);
    Group(3, r.description);
    Int(72, 65);
    // The same clamped count goes into group 73 and bounds the loop, so the announced number and
    // the 49 groups agree. A negative dashCount gives 0 and no dashes.
    const int count = std::clamp<int>(r.dashCount, 0, dxf_limits::kDashes);
    Int(73, count);
    Real(40, r.totalLength);
    for (int i = 0; i < count; ++i) Real(49, r.dashes[i]);
    return 1;
}

int DxfWriterContext::WriteLayer(const LayerRecord& r, const std::string& lineTypeName) {
    if (m_table != TABLE_LAYER) return 0;
    Group(0, "LAYER");
    Group(2, r.name);
    Int(70, 0);
    Int(62, r.color);
    Group(6, lineTypeName);
    return 1;
}

int DxfWriterContext::WriteTextStyle(const TextStyleRecord& r) {
    if (m_table != TABLE_STYLE) return 0;
    Group(0, "STYLE");
    Group(2, r.name);
    Group(3, r.fontFile);
    Int(70, r.flags);
    Int(71, r.generationFlags);
    Real(40, r.fixedHeight);
    Real(41, r.widthFactor);
    Real(42, r.lastHeight);
    Real(50, r.obliqueAngle);
    return 1;
}

// Entities may stand in the ENTITIES section or in an open block, but not between two blocks.
bool DxfWriterContext::InEntities() const {
    return m_section == SECTION_ENTITIES || m_section == (SECTION_BLOCKS | SECTION_ENTITIES);
}

// Writes the groups that entities share, from the current state. A colour outside 0..255, such as
// 256 for by-layer, and an empty line type are left out, which leaves both to the layer.
void DxfWriterContext::EntityStart(const char* name) {
    Group(0, name);
    Group(8, m_layer);
    // By-block (0) is written too, so that entities of blocks keep it when read again.
    if (m_color >= 0 && m_color <= 255) Int(62, m_color);
    if (!m_lineType.empty()) Group(6, m_lineType);
}

int DxfWriterContext::WriteLine(const LineData& d) {
    if (!InEntities()) return 0;
    EntityStart("LINE");
    Real(10, d.start.x);
    Real(20, d.start.y);
    Real(11, d.end.x);
    Real(21, d.end.y);
    return 1;
}

int DxfWriterContext::WritePoint(const PointData& d, double thickness) {
    if (!InEntities()) return 0;
    EntityStart("POINT");
    Real(10, d.pt.x);
    Real(20, d.pt.y);
    if (thickness != 0) Real(39, thickness);
    return 1;
}

int DxfWriterContext::WriteCircle(const CircleData& d) {
    if (!InEntities()) return 0;
    EntityStart("CIRCLE");
    Real(10, d.centre.x);
    Real(20, d.centre.y);
    Real(40, d.radius);
    return 1;
}

int DxfWriterContext::WriteText(const TextData& d, const std::string& styleName) {
    if (!InEntities()) return 0;
    EntityStart("TEXT");
    // The caller's style name wins; the context's current text style is the fallback, and with
    // neither there is no group 7.
    const std::string& style = !styleName.empty() ? styleName : m_textStyle;
    if (!style.empty()) Group(7, style);
    Real(10, d.first.x);
    Real(20, d.first.y);
    // Horizontal justification sits in the low byte and vertical in the next: 0x0201 gives 1 in
    // group 72 and 2 in group 73. The second point is written only for justified text.
    if (d.justification != 0) {
        Int(72, d.justification & 0xFF);
        Int(73, (d.justification >> 8) & 0xFF);
        Real(11, d.second.x);
        Real(21, d.second.y);
    }
    Real(40, d.height);
    if (d.widthFactor != 0) Real(41, d.widthFactor);
    Real(50, d.rotation);
    Group(1, d.text);
    return 1;
}

int DxfWriterContext::WriteArc(const ArcData& d, double thickness) {
    if (!InEntities()) return 0;
    EntityStart("ARC");
    if (thickness > 0) Real(39, thickness);
    Real(10, d.centre.x);
    Real(20, d.centre.y);
    Real(40, d.radius);
    Real(50, d.startAngle);
    Real(51, d.endAngle);
    return 1;
}

int DxfWriterContext::WriteSolid(const SolidData& d) {
    if (!InEntities()) return 0;
    EntityStart("SOLID");
    for (int i = 0; i < 4; ++i) {
        // The corner number is added to the code: corner 2 goes to groups 12, 22 and 32.
        Real(10 + i, d.corner[i].x);
        Real(20 + i, d.corner[i].y);
        Real(30 + i, 0);
    }
    return 1;
}

int DxfWriterContext::WriteInsert(const InsertData& d, const std::string& blockName) {
    if (!InEntities()) return 0;
    EntityStart("INSERT");
    Group(2, blockName);
    Real(10, d.insert.x);
    Real(20, d.insert.y);
    Real(41, d.scale.x);
    Real(42, d.scale.y);
    Real(50, d.rotation);
    return 1;
}

int DxfWriterContext::WritePolyline(const PolylineData& d) {
    if (!InEntities()) return 0;
    EntityStart("POLYLINE");
    Int(70, d.flags);
    // Group 66 announces that VERTEX entities follow, up to SEQEND. The zero point after it is a
    // placeholder, as the real coordinates are in the vertices.
    Group(66, " 1");
    Group(10, "0.0");
    Group(20, "0.0");
    // The store keeps the last vertex first: walking it backwards gives the file's order again,
    // and each vertex keeps the bulge of the segment that starts at it.
    for (auto v = d.vertices.rbegin(); v != d.vertices.rend(); ++v) {
        Group(0, "VERTEX");
        Group(8, m_layer);
        Real(10, v->x);
        Real(20, v->y);
        // A missing bulge reads as 0, a straight segment.
        if (v->bulge != 0) Real(42, v->bulge);
    }
    Group(0, "SEQEND");
    Group(8, "0");
    return 1;
}

// ------------------------------------------------------------------------------------- dimensions

int WriteDimensionEntities(DxfWriterContext& writer, const Point3& p1, const Point3& p2, const Point3& p0,
                           double rotation, const std::string& text) {
    std::string textStyle;
    // Without a current style there is nothing to construct from. Returning here is harmless to
    // the caller's state, which has not been changed yet.
    const DimStyleRecord* found = writer.CurrentDimStyle(&textStyle);
    if (!found) return 0;
    // A copy, so the loop below does not depend on the context's list.
    const DimStyleRecord style = *found;
    const DxfWriterContext::State saved = writer.SaveState();
    DimensionData dim;
    dim.def1 = p1;
    dim.def2 = p2;
    dim.dimLine = p0;
    dim.rotation = rotation;
    dim.text = text;
    writer.SetTextStyle(textStyle);
    for (const DimPiece& piece : ConstructDimension(dim, style)) {
        // The colour comes from the saved state, not the current one, because each round of this
        // loop overwrites the current colour. Layer and line type stay as the caller set them for
        // all pieces.
        writer.SetColor(DimPieceColor(piece.role, static_cast<SHORT>(saved.color), style));
        if (auto* line = std::get_if<LineData>(&piece.data)) writer.WriteLine(*line);
        else if (auto* point = std::get_if<PointData>(&piece.data)) writer.WritePoint(*point, 0);
        else if (auto* solid = std::get_if<SolidData>(&piece.data)) writer.WriteSolid(*solid);
        else if (auto* t = std::get_if<TextData>(&piece.data)) writer.WriteText(*t, textStyle);
    }
    // Gives the caller back the colour and text style it had before the pieces.
    writer.RestoreState(saved);
    return 1;
}

// ------------------------------------------------------------------------------------------- save

namespace {

// About what an entity of a survey drawing takes as text (a line takes about 100 bytes, a short
// polyline several hundred).
constexpr size_t kBytesPerEntity = 160;

// Makes one text for one store. It keeps only a reference, so the store must outlive it, and Run
// is good for a single call because the context opens each section once.
class Saver {
public:
    Saver(const DrawingStore& store, const DxfProgressFn& progress) : m_store(store), m_progress(progress) {}

    std::string Run() {
        m_progress.Start();
        m_total = m_store.TopLevel().Count();
        for (const StoreBlock& b : m_store.Blocks()) m_total += b.entities.Count();
        // Reserves by estimate to avoid repeated growth: 1000 entities give 164096 bytes.
        m_w.Reserve(static_cast<size_t>(m_total) * kBytesPerEntity + 4 * 1024);

        m_w.BeginSection(SECTION_HEADER);
        m_w.EndSection();

        m_w.BeginSection(SECTION_TABLES);
        m_w.BeginTable(TABLE_LTYPE);
        for (const LineTypeRecord& r : m_store.LineTypes()) m_w.WriteLineType(r);
        m_w.EndTable();
        m_w.BeginTable(TABLE_LAYER);
        for (const LayerRecord& r : m_store.Layers()) {
            // The store links records by id, the file by name, so each id is looked up here; a
            // layer whose line type is not found gets CONTINUOUS.
            const LineTypeRecord* lt = m_store.LineTypeById(r.lineTypeId);
            m_w.WriteLayer(r, lt ? lt->name : std::string("CONTINUOUS"));
        }
        m_w.EndTable();
        m_w.BeginTable(TABLE_STYLE);
        for (const TextStyleRecord& r : m_store.TextStyles()) m_w.WriteTextStyle(r);
        m_w.EndTable();
        // This has to come before the blocks and entities: SetDimStyle finds only styles added
        // here, and dimensions can occur in both.
        m_w.BeginTable(TABLE_DIMSTYLE);
        for (const DimStyleRecord& r : m_store.DimStyles()) {
            const TextStyleRecord* ts = m_store.TextStyleById(r.textStyleId);
            m_w.AddDimStyle(r, ts ? ts->name : std::string());
        }
        m_w.EndTable();
        m_w.EndSection();

        m_w.BeginSection(SECTION_BLOCKS);
        for (const StoreBlock& b : m_store.Blocks()) {
            // A block whose layer is not found goes on layer "0".
            const LayerRecord* layer = m_store.LayerById(b.record.layerId);
            m_w.BeginBlock(b.record, layer ? layer->name : std::string("0"));
            for (const StoredEntity& e : b.entities.items) WriteEntity(e);
            m_w.EndBlock();
        }
        m_w.EndSection();

        m_w.BeginSection(SECTION_ENTITIES);
        for (const StoredEntity& e : m_store.TopLevel().items) WriteEntity(e);
        m_w.EndSection();

        m_progress.Finish();
        m_w.Close();
        return m_w.Text();
    }

private:
    // Sets the context's state from the entity's header, then calls the writer for the type it
    // holds. Used for top-level entities, entities of blocks and the pieces of dimension pictures
    // alike.
    void WriteEntity(const StoredEntity& e) {
        if (const LayerRecord* layer = m_store.LayerById(e.header.layerId)) {
            const LineTypeRecord* lt = m_store.LineTypeById(e.header.lineTypeId);
            m_w.SetLayer(layer->name, lt ? lt->name : std::string());
        }
        m_w.SetColor(e.header.color);
        if (auto* d = std::get_if<LineData>(&e.data)) {
            m_w.WriteLine(*d);
        } else if (auto* d = std::get_if<PointData>(&e.data)) {
            m_w.WritePoint(*d, e.header.thickness);
        } else if (auto* d = std::get_if<CircleData>(&e.data)) {
            m_w.WriteCircle(*d);
        } else if (auto* d = std::get_if<TextData>(&e.data)) {
            const TextStyleRecord* ts = m_store.TextStyleById(d->styleId);
            m_w.WriteText(*d, ts ? ts->name : std::string());
        } else if (auto* d = std::get_if<ArcData>(&e.data)) {
            m_w.WriteArc(*d, e.header.thickness);
        } else if (auto* d = std::get_if<SolidData>(&e.data)) {
            m_w.WriteSolid(*d);
        } else if (auto* d = std::get_if<InsertData>(&e.data)) {
            // An insert is written by its block's name, so one whose block is not in the store is
            // left out.
            if (const StoreBlock* b = m_store.BlockById(d->blockId)) m_w.WriteInsert(*d, b->record.name);
        } else if (auto* d = std::get_if<PolylineData>(&e.data)) {
            m_w.WritePolyline(*d);
        } else if (auto* d = std::get_if<DimensionData>(&e.data)) {
            if (const DimStyleRecord* ds = m_store.DimStyleById(d->dimStyleId)) {
                m_w.SetDimStyle(ds->name);
                const TextStyleRecord* ts = m_store.TextStyleById(ds->textStyleId);
                m_w.SetTextStyle(ts ? ts->name : std::string());
            }
            // Points are enough to construct some dimensions; the others are drawn from their own
            // block.
            if (d->fromPoints) WriteDimensionEntities(m_w, d->def1, d->def2, d->dimLine, d->rotation, d->text);
            else WriteOwnPicture(*d, e.header.color);
        }
        m_progress.Update(++m_written, m_total);
    }

    // A dimension the construction from its points does not fit is written as its block's
    // entities in place, as a linear one is written as its pieces; without a block, nothing.
    void WriteOwnPicture(const DimensionData& d, SHORT color) {
        // Pieces go back through WriteEntity and may be dimensions with pictures too. m_picture
        // holds the blocks now open, so a block A containing a dimension that shows A stops at the
        // second A instead of recursing forever; the nesting limit bounds long chains of different
        // blocks.
        const StoreBlock* block = m_store.BlockById(d.blockId);
        if (!block || m_picture.size() >= dxf_limits::kBlockNesting ||
            std::find(m_picture.begin(), m_picture.end(), d.blockId) != m_picture.end())
            return;
        m_picture.push_back(d.blockId);
        for (const StoredEntity& piece : block->entities.items) {
            if (piece.header.color != 0) {
                WriteEntity(piece);
                continue;
            }
            // By-block colour needs an insert to take it from, and here the pieces stand without
            // one. They get the dimension's colour instead: with a dimension of colour 3, a piece
            // of colour 0 becomes 3 and a piece of colour 5 stays 5. The change is made on a copy,
            // as the store is const.
            StoredEntity byBlock = piece;
            byBlock.header.color = color;
            WriteEntity(byBlock);
        }
        // Leaving the list again lets a later dimension show the same block.
        m_picture.pop_back();
    }

    const DrawingStore& m_store;
    std::vector<DWORD> m_picture;  // the blocks being written as pictures, outermost first
    DxfProgress m_progress;
    DxfWriterContext m_w;
    std::uint64_t m_total = 0;
    std::uint64_t m_written = 0;
};

}  // namespace

std::string DxfWriteToString(const DrawingStore& store, const DxfProgressFn& progress) {
    return Saver(store, progress).Run();
}

int DxfWriter(const DrawingStore& store, const char* path, const DxfProgressFn& progress) {
    if (!path) return 0;
    // The whole text is built before the file is touched, so the disk sees a single write.
    const std::string text = DxfWriteToString(store, progress);
    return platform::WriteFileAtomically(path, text) ? 1 : 0;
}
