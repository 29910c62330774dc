/*
 * Keeps a drawing in memory: named tables, blocks with their own entity lists, the drawing's
 * entities, and the view onto them. Records get growing ids and are appended, which keeps the
 * lists sorted and lets lookups by id use binary search. Additions return the new id or 0 and
 * leave the reason in m_lastRefusal. Referenced records must come first, such as a line type
 * before its layer. Extents are gathered recursively through inserted blocks, and FitExtents turns
 * them into a zoom and origin.
 */
#include "DrawingStore.h"

#include "DimensionGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The box to merge into must start from EmptyExtents, whose start values give way to the first
// real box.
void Merge(tag_REALRECT& into, const tag_REALRECT& box) {
    into.dTop = std::max(into.dTop, box.dTop);
    into.dRight = std::max(into.dRight, box.dRight);
    into.dLeft = std::min(into.dLeft, box.dLeft);
    into.dBottom = std::min(into.dBottom, box.dBottom);
}

void MergePoint(tag_REALRECT& into, double x, double y) {
    into.dTop = std::max(into.dTop, y);
    into.dRight = std::max(into.dRight, x);
    into.dLeft = std::min(into.dLeft, x);
    into.dBottom = std::min(into.dBottom, y);
}

// Refuses zero, negative, infinite and NaN scales, since the view code divides by them.
bool ValidScale(double k) { return std::isfinite(k) && k > 0; }

}  // namespace

// The table follows the order of the alternatives in EntityData, so a type added there needs its
// kind at the same position here.
WORD KindOfData(const EntityData& data) {
    static const WORD kinds[] = {ENT_NONE, ENT_LINE,   ENT_POINT,  ENT_CIRCLE,   ENT_ELLIPSE,  ENT_TEXT,
                                 ENT_ARC,  ENT_SOLID, ENT_INSERT, ENT_POLYLINE, ENT_DIMENSION};
    return kinds[data.index()];
}

DrawingStore::DrawingStore() {
    view.nDraw = 1;
    view.dPixelsPerUnit = 20.0;
    view.dZoom = 1.0;
}

// ------------------------------------------------------------------------------------------ tables

template <class R>
DWORD DrawingStore::FindIn(Table<R>& table, int mode, R& record) {
    auto& e = table.entries;
    // The positional modes share this index and move the cursor at the end; the lookups by name
    // and id return early and leave the cursor where it was.
    long found = -1;
    switch (mode) {
    case FIND_FIRST:
        if (!e.empty()) found = 0;
        break;
    case FIND_LAST:
        if (!e.empty()) found = static_cast<long>(e.size()) - 1;
        break;
    case FIND_NEXT:
        // At the last entry the cursor stays put: with three entries and cursor 2, 2 + 1 is not
        // below 3 and the result is 0.
        if (table.cursor + 1 < static_cast<long>(e.size())) found = table.cursor + 1;
        break;
    case FIND_PREV:
        if (table.cursor > 0) found = table.cursor - 1;
        break;
    case FIND_BY_NAME: {
        // The name index yields an id, and the record is then found through the sorted entries.
        auto it = table.byName.find(record.name);
        if (it == table.byName.end()) return 0;
        const R* r = ById(table, it->second);
        if (!r) return 0;
        record = *r;
        return r->id;
    }
    case FIND_BY_ID: {
        const R* r = ById(table, record.id);
        if (!r) return 0;
        record = *r;
        return r->id;
    }
    default:
        return 0;
    }
    if (found < 0) return 0;
    table.cursor = found;
    record = e[static_cast<size_t>(found)];
    return record.id;
}

template <class R>
const R* DrawingStore::ById(const Table<R>& table, DWORD id) {
    // Id 0 means no record throughout the store, so it is answered without a search.
    if (id == 0) return nullptr;
    // Ids grow with every addition, so each table is sorted by id.
    auto it = std::lower_bound(table.entries.begin(), table.entries.end(), id,
                               [](const R& r, DWORD v) { return r.id < v; });
    return it != table.entries.end() && it->id == id ? &*it : nullptr;
}

template <class R>
DWORD DrawingStore::AddTo(Table<R>& table, size_t capacity, R record) {
    // The name is checked before the capacity, so a known name in a full table is reported as a
    // duplicate.
    if (table.byName.count(record.name)) {
        m_lastRefusal = StoreRefusal::Duplicate;
        return 0;
    }
    if (table.entries.size() >= capacity) {
        m_lastRefusal = StoreRefusal::Full;
        return 0;
    }
    record.id = NextId();
    // The name is indexed before the record is moved into the table, because the move may empty
    // the name.
    table.byName.emplace(record.name, record.id);
    table.entries.push_back(std::move(record));
    m_lastRefusal = StoreRefusal::None;
    return table.entries.back().id;
}

DWORD DrawingStore::FindTableEntry(int mode, LayerRecord& r) { return FindIn(m_layerTable, mode, r); }
DWORD DrawingStore::FindTableEntry(int mode, LineTypeRecord& r) { return FindIn(m_lineTypeTable, mode, r); }
DWORD DrawingStore::FindTableEntry(int mode, TextStyleRecord& r) { return FindIn(m_textStyleTable, mode, r); }
DWORD DrawingStore::FindTableEntry(int mode, DimStyleRecord& r) { return FindIn(m_dimStyleTable, mode, r); }

// Searches the tables in a fixed order: dimension styles, layers, line types, text styles. A name
// held by both a layer and a text style gives the layer. The kind is written when something is
// found and may be null.
DWORD DrawingStore::FindAnyTableEntry(int mode, const std::string& name, DWORD id, int* kind) const {
    auto look = [&](const auto& table, int k) -> DWORD {
        DWORD found = 0;
        if (mode == FIND_BY_NAME) {
            auto it = table.byName.find(name);
            if (it != table.byName.end()) found = it->second;
        } else if (mode == FIND_BY_ID) {
            if (ById(table, id)) found = id;
        }
        if (found && kind) *kind = k;
        return found;
    };
    if (DWORD f = look(m_dimStyleTable, TABLE_DIMSTYLE)) return f;
    if (DWORD f = look(m_layerTable, TABLE_LAYER)) return f;
    if (DWORD f = look(m_lineTypeTable, TABLE_LTYPE)) return f;
    return look(m_textStyleTable, TABLE_STYLE);
}

DWORD DrawingStore::AddTableEntry(LayerRecord record) {
    // A layer without a line type (id 0) is kept; one naming an id the table lacks is not.
    if (record.lineTypeId != 0 && !LineTypeById(record.lineTypeId)) {
        m_lastRefusal = StoreRefusal::BadReference;
        return 0;
    }
    return AddTo(m_layerTable, dxf_limits::kLayers, std::move(record));
}

DWORD DrawingStore::AddTableEntry(LineTypeRecord record) {
    // The count is clamped, so a loop over the dashes stays within the limit: a count of -3
    // becomes 0.
    record.dashCount = std::clamp<SHORT>(record.dashCount, 0, dxf_limits::kDashes);
    return AddTo(m_lineTypeTable, dxf_limits::kLineTypes, std::move(record));
}

DWORD DrawingStore::AddTableEntry(TextStyleRecord record) {
    return AddTo(m_textStyleTable, dxf_limits::kTextStyles, std::move(record));
}

DWORD DrawingStore::AddTableEntry(DimStyleRecord record) {
    // A dimension style may go without a text style by id 0, but a named one must already be in
    // its table.
    if (record.textStyleId != 0 && !TextStyleById(record.textStyleId)) {
        m_lastRefusal = StoreRefusal::BadReference;
        return 0;
    }
    return AddTo(m_dimStyleTable, dxf_limits::kDimStyles, std::move(record));
}

const LayerRecord* DrawingStore::LayerById(DWORD id) const { return ById(m_layerTable, id); }
const LineTypeRecord* DrawingStore::LineTypeById(DWORD id) const { return ById(m_lineTypeTable, id); }
const TextStyleRecord* DrawingStore::TextStyleById(DWORD id) const { return ById(m_textStyleTable, id); }
const DimStyleRecord* DrawingStore::DimStyleById(DWORD id) const { return ById(m_dimStyleTable, id); }

namespace {
template <class M>
DWORD IdOf(const M& map, const std::string& name) {
    // Using find keeps an unknown name out of the map and turns it into id 0.
    auto it = map.find(name);
    return it == map.end() ? 0 : it->second;
}
}  // namespace

DWORD DrawingStore::LayerIdByName(const std::string& n) const { return IdOf(m_layerTable.byName, n); }
DWORD DrawingStore::LineTypeIdByName(const std::string& n) const { return IdOf(m_lineTypeTable.byName, n); }
DWORD DrawingStore::TextStyleIdByName(const std::string& n) const { return IdOf(m_textStyleTable.byName, n); }
DWORD DrawingStore::DimStyleIdByName(const std::string& n) const { return IdOf(m_dimStyleTable.byName, n); }
DWORD DrawingStore::BlockIdByName(const std::string& n) const { return IdOf(m_blockByName, n); }

// ------------------------------------------------------------------------------------------ blocks

const StoreBlock* DrawingStore::BlockById(DWORD id) const {
    // The same search as for tables, relying on AddBlock to append with growing ids.
    if (id == 0) return nullptr;
    auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), id,
                               [](const StoreBlock& b, DWORD v) { return b.record.id < v; });
    return it != m_blocks.end() && it->record.id == id ? &*it : nullptr;
}

const StoreBlock* DrawingStore::BlockByName(const std::string& name) const {
    // An unknown name becomes id 0, for which BlockById gives null.
    return BlockById(BlockIdByName(name));
}

// Follows the cursor rules of FindIn with a cursor of its own. The caller gets a copy of the
// block's record, without its entities.
DWORD DrawingStore::FindBlock(int mode, BlockRecord& record) {
    long found = -1;
    switch (mode) {
    case FIND_FIRST:
        if (!m_blocks.empty()) found = 0;
        break;
    case FIND_LAST:
        if (!m_blocks.empty()) found = static_cast<long>(m_blocks.size()) - 1;
        break;
    case FIND_NEXT:
        if (m_blockCursor + 1 < static_cast<long>(m_blocks.size())) found = m_blockCursor + 1;
        break;
    case FIND_PREV:
        if (m_blockCursor > 0) found = m_blockCursor - 1;
        break;
    case FIND_BY_NAME:
    case FIND_BY_ID: {
        const StoreBlock* b = mode == FIND_BY_ID ? BlockById(record.id) : BlockByName(record.name);
        if (!b) return 0;
        record = b->record;
        return record.id;
    }
    default:
        return 0;
    }
    if (found < 0) return 0;
    m_blockCursor = found;
    record = m_blocks[static_cast<size_t>(found)].record;
    return record.id;
}

// Refuses a duplicate name or a full table before taking an id. Callers should not hold an entity
// list pointer across this call, which is why AddEntity looks its list up again.
DWORD DrawingStore::AddBlock(BlockRecord record) {
    if (m_blockByName.count(record.name)) {
        m_lastRefusal = StoreRefusal::Duplicate;
        return 0;
    }
    if (m_blocks.size() >= dxf_limits::kBlocks) {
        m_lastRefusal = StoreRefusal::Full;
        return 0;
    }
    record.id = NextId();
    m_blockByName.emplace(record.name, record.id);
    // A new block starts with an empty entity list; its entities come later through AddEntity with
    // the returned id.
    m_blocks.push_back(StoreBlock{std::move(record), {}});
    m_lastRefusal = StoreRefusal::None;
    return m_blocks.back().record.id;
}

// ---------------------------------------------------------------------------------------- entities

EntityList* DrawingStore::ListOf(DWORD blockId) {
    // Id 0 selects the drawing's own entities; an id that no block has gives null.
    if (blockId == 0) return &m_entities;
    auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), blockId,
                               [](const StoreBlock& b, DWORD v) { return b.record.id < v; });
    return it != m_blocks.end() && it->record.id == blockId ? &it->entities : nullptr;
}

void DrawingStore::ReserveEntityBytes(DWORD blockId, size_t bytes) {
    // An unknown block is passed over silently, as reserving changes no contents.
    if (EntityList* list = ListOf(blockId)) list->items.ReserveBytes(bytes);
}

// Appends an entity to a block or, with id 0, to the drawing. A dimension without a block gets one
// built first if its style is known. The pieces of that block are points, lines, texts and solids,
// so the nested calls go no deeper.
DWORD DrawingStore::AddEntity(DWORD blockId, const EntityHeader& header, const EntityData& data,
                              DecimalNumbers numbers, bool buildDimensionBlock) {
    EntityList* list = ListOf(blockId);
    // Stored headers and data must agree in kind, because EntityBounds picks the data type by the
    // header's kind.
    if (header.kind == ENT_NONE || KindOfData(data) != header.kind || !list) {
        m_lastRefusal = StoreRefusal::BadData;
        return 0;
    }
    EntityHeader h = header;
    // The id is taken before a dimension block is built, so the block and its pieces get higher
    // ids; each list still grows in id order because the pieces go into the new block.
    h.id = NextId();
    if (auto* dim = std::get_if<DimensionData>(&data);
        buildDimensionBlock && dim && dim->blockId == 0 && DimStyleById(dim->dimStyleId)) {
        // The data is constant, so the block id goes into a copy; the caller's dimension keeps
        // block id 0.
        DimensionData withBlock = *dim;
        const StoreRefusal blockRefusal = BuildDimensionBlock(*this, h, withBlock) ? StoreRefusal::None : m_lastRefusal;
        // Building a dimension block adds a block, so the target list is looked up afterwards.
        ListOf(blockId)->items.Append(h, EntityData(std::move(withBlock)), numbers);
        // The dimension is kept without its block; a full block table still shows in the refusal.
        m_lastRefusal = blockRefusal == StoreRefusal::Full ? StoreRefusal::Full : StoreRefusal::None;
        return h.id;
    }
    list->items.Append(h, data, numbers);
    m_lastRefusal = StoreRefusal::None;
    return h.id;
}

// Steps through one list or finds an entity by id, decoding it into the caller's header and data.
// A null name means the drawing's own entities. Each list has its own cursor, so walks through
// different blocks do not disturb one another.
DWORD DrawingStore::EnumEntities(const char* blockName, int mode, EntityHeader& header, EntityData& data) {
    EntityList* list = nullptr;
    if (!blockName) {
        list = &m_entities;
    } else {
        list = ListOf(BlockIdByName(blockName));
        // An unknown name gives id 0, for which ListOf returns the drawing's entities; this test
        // keeps them from being taken for the block's.
        if (!list || list == &m_entities) return 0;
    }
    const EntityItems& items = list->items;
    size_t index = 0;
    switch (mode) {
    case FIND_FIRST:
        if (items.empty()) return 0;
        index = 0;
        break;
    case FIND_LAST:
        if (items.empty()) return 0;
        index = items.size() - 1;
        break;
    case FIND_NEXT:
        // Without a valid cursor the walk starts at entity 0, so FIND_NEXT can also begin an
        // enumeration.
        index = list->cursorValid ? list->cursor + 1 : 0;
        if (index >= items.size()) return 0;
        break;
    case FIND_BY_ID: {
        // A list's ids grow with every addition.
        size_t lo = 0, hi = items.size();
        EntityHeader h;
        // The search reads headers alone and leaves the decoding of entity data to the one entity
        // found.
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            items.HeaderAt(mid, h);
            if (h.id < header.id) lo = mid + 1;
            else hi = mid;
        }
        // When all ids are smaller, lo ends at the size, so the bound is tested before the header
        // is read.
        if (lo >= items.size() || !items.HeaderAt(lo, h) || h.id != header.id) return 0;
        index = lo;
        break;
    }
    default:
        return 0;
    }
    // A lookup by id moves the cursor as well, so FIND_NEXT goes on from the entity found; table
    // lookups by id do not do this.
    list->cursor = index;
    list->cursorValid = true;
    StoredEntity e;
    items.Decode(index, e);
    header = e.header;
    data = std::move(e.data);
    return header.id;
}

// ---------------------------------------------------------------------------------------- extents

void DrawingStore::BlockBounds(DWORD blockId, tag_REALRECT& box, bool& found, std::vector<DWORD>& chain) const {
    const StoreBlock* block = BlockById(blockId);
    // The chain lists the blocks being measured at this moment. A block already in it would
    // contain itself, and stopping there or at the nesting limit ends the recursion.
    if (!block || chain.size() >= dxf_limits::kBlockNesting ||
        std::find(chain.begin(), chain.end(), blockId) != chain.end())
        return;
    chain.push_back(blockId);
    for (const StoredEntity& e : block->entities.items) {
        tag_REALRECT b = EmptyExtents();
        if (EntityBounds(e.header, e.data, b, chain)) {
            Merge(box, b);
            found = true;
        }
    }
    // Removing the block again lets a second insert beside the first measure it anew, and leaves
    // the chain as the caller passed it.
    chain.pop_back();
}

int DrawingStore::EntityBounds(const EntityHeader& header, const EntityData& data, tag_REALRECT& box,
                               std::vector<DWORD>& chain) const {
    // The box is reset here, so callers may pass one that holds no values yet.
    box = EmptyExtents();
    // The std::get calls below throw if the data is of another kind; AddEntity and GetEntityBounds
    // check this beforehand.
    switch (header.kind) {
    case ENT_LINE: {
        auto& d = std::get<LineData>(data);
        MergePoint(box, d.start.x, d.start.y);
        MergePoint(box, d.end.x, d.end.y);
        return 1;
    }
    case ENT_POINT: {
        auto& d = std::get<PointData>(data);
        MergePoint(box, d.pt.x, d.pt.y);
        return 1;
    }
    case ENT_CIRCLE: {
        auto& d = std::get<CircleData>(data);
        // Two opposite corners of the enclosing square are enough, as merging sorts out minimum
        // and maximum.
        MergePoint(box, d.centre.x - d.radius, d.centre.y - d.radius);
        MergePoint(box, d.centre.x + d.radius, d.centre.y + d.radius);
        return 1;
    }
    case ENT_SOLID: {
        auto& d = std::get<SolidData>(data);
        for (const Point3& c : d.corner) MergePoint(box, c.x, c.y);
        return 1;
    }
    case ENT_POLYLINE: {
        auto& d = std::get<PolylineData>(data);
        // A polyline without vertices has no box and must not count as found.
        if (d.vertices.empty()) return 0;
        for (const PolylineVertex& v : d.vertices) MergePoint(box, v.x, v.y);
        return 1;
    }
    case ENT_INSERT: {
        auto& d = std::get<InsertData>(data);
        tag_REALRECT inner = EmptyExtents();
        bool found = false;
        BlockBounds(d.blockId, inner, found, chain);
        if (!found) return 1;  // the start values, which merging ignores
        // Mapping both corners and taking their minimum and maximum keeps mirrored inserts right.
        MergePoint(box, inner.dLeft * d.scale.x + d.insert.x, inner.dBottom * d.scale.y + d.insert.y);
        // For an inner box from 0 to 10, scale -1 and insertion at 5, the corners map to 5 and -5,
        // and the result runs from -5 to 5.
        MergePoint(box, inner.dRight * d.scale.x + d.insert.x, inner.dTop * d.scale.y + d.insert.y);
        return 1;
    }
    case ENT_DIMENSION: {
        auto& d = std::get<DimensionData>(data);
        // A dimension marked this way is measured by its three points and style; another one by
        // the pieces of its block, and without any it has no box.
        if (d.fromPoints) return DimensionBounds(*this, d, box);
        bool found = false;
        BlockBounds(d.blockId, box, found, chain);
        return found ? 1 : 0;
    }
    default:
        // Kinds without a case above, such as arcs, ellipses and texts, report no box, so
        // ComputeExtents passes over them.
        return 0;
    }
}

int DrawingStore::GetEntityBounds(const EntityHeader& header, const EntityData& data, tag_REALRECT& box) const {
    // Data from outside the store may disagree with its header; such a pair gets 0 here instead of
    // an exception from std::get.
    if (KindOfData(data) != header.kind) return 0;
    std::vector<DWORD> chain;
    return EntityBounds(header, data, box, chain);
}

void DrawingStore::ComputeExtents(tag_REALRECT& box) const {
    // If no entity has a box, these start values remain, with left beyond right, which is how
    // FitExtents recognises an empty drawing.
    box = EmptyExtents();
    // One chain serves the whole loop, because BlockBounds removes whatever it adds.
    std::vector<DWORD> chain;
    for (const StoredEntity& e : m_entities.items) {
        tag_REALRECT b;
        if (EntityBounds(e.header, e.data, b, chain)) Merge(box, b);
    }
}

// -------------------------------------------------------------------------------------------- view

void DrawingStore::ResetView(int left, int top, int width, int height) {
    view.dZoom = 1.0;
    view.dPixelsPerUnit = 20.0;
    view.rcWindow = RECT{left, top, left + width, top + height};
    view.dOriginX = 0;
    view.dOriginY = 0;
}

int DrawingStore::SetView(const tag_VIEW& v) {
    // A scale that is not a positive number would put the corners at infinity.
    const double k = v.dPixelsPerUnit * v.dZoom;
    if (!ValidScale(k)) return 0;
    // The view is replaced after the check, so a refused scale leaves the old view in place.
    view = v;
    // The corner is the origin plus the window size in drawing units: 800 pixels at 20 pixels per
    // unit and zoom 1 span 40 units.
    view.dCornerX = view.dOriginX + (static_cast<double>(view.rcWindow.right) - view.rcWindow.left) / k;
    view.dCornerY = view.dOriginY + (static_cast<double>(view.rcWindow.bottom) - view.rcWindow.top) / k;
    return 1;
}

// Changes the zoom around the window's centre. With 800 pixels, origin 0 and scale 20 the centre
// is at 20; zoom 2 makes the scale 40 and the origin 20 - 400 / 40 = 10.
int DrawingStore::SetZoomLevel(double zoom) {
    tag_VIEW v = view;
    const double oldK = v.dPixelsPerUnit * v.dZoom;
    const double newK = v.dPixelsPerUnit * zoom;
    // The old scale is tested too, because the centre is computed by dividing by it.
    if (!ValidScale(oldK) || !ValidScale(newK)) return 0;
    // The halves are whole pixels, but the same half is used before and after, so the centre does
    // not drift for an odd size.
    const int hw = (v.rcWindow.right - v.rcWindow.left) / 2;
    const int hh = (v.rcWindow.bottom - v.rcWindow.top) / 2;
    const double cx = v.dOriginX + hw / oldK;
    const double cy = v.dOriginY + hh / oldK;
    v.dZoom = zoom;
    v.dOriginX = cx - hw / newK;
    v.dOriginY = cy - hh / newK;
    return SetView(v);
}

// Zooms and centres the view on the extents. It returns 0 and keeps the view when there is nothing
// to show or no usable zoom results.
int DrawingStore::FitExtents() {
    tag_REALRECT box;
    ComputeExtents(box);
    if (box.dLeft > box.dRight || box.dBottom > box.dTop) return 0;  // nothing with a box
    const double w = static_cast<double>(view.rcWindow.right) - view.rcWindow.left;
    const double h = static_cast<double>(view.rcWindow.bottom) - view.rcWindow.top;
    const double W = box.dRight - box.dLeft;
    const double H = box.dTop - box.dBottom;
    const double ppu = view.dPixelsPerUnit;
    if (!ValidScale(ppu)) return 0;
    // An axis of zero size does not limit the zoom; a single point keeps the zoom and is centred.
    double zoom = view.dZoom;
    bool limited = false;
    if (H > 0) {
        // The 20 pixels leave a margin of 10 on each side. A window 620 high, a drawing 30 high
        // and 20 pixels per unit give 600 / 600 = 1.
        zoom = (h - 20) / (H * ppu);
        limited = true;
    }
    if (W > 0) {
        const double zx = (w - 20) / (W * ppu);
        // The smaller zoom wins, so both axes fit: a width of 820 pixels for 80 units gives 800 /
        // 1600 = 0.5, which replaces the 1 from the height.
        zoom = limited ? std::min(zoom, zx) : zx;
    }
    // A window of 20 pixels or less on a limiting axis gives a zoom of zero or below, which is
    // refused here before the divisions.
    if (!ValidScale(zoom * ppu)) return 0;
    tag_VIEW v = view;
    v.dZoom = zoom;
    // Half of the spare height goes below the drawing. At zoom 0.5 the 620 pixels show 62 units,
    // so a drawing 30 high starts 16 units above the origin.
    v.dOriginY = box.dBottom - (h / (ppu * zoom) - H) / 2;
    v.dOriginX = box.dLeft - (w / (ppu * zoom) - W) / 2;
    return SetView(v);
}
