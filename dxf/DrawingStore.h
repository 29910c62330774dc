// The drawing store behind one CDxfDraw: the four tables, the blocks with their entities, the
// top-level entities and the view. Capacities are fixed; a full table refuses further entries.
#pragma once

#include "DxfTypes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// Table kinds.
enum : int { TABLE_ALL = 0, TABLE_DIMSTYLE = 4, TABLE_LAYER = 8, TABLE_LTYPE = 16, TABLE_STYLE = 32 };

// Find and enumeration modes.
enum : int {
    FIND_FIRST = 1,
    FIND_LAST = 2,
    FIND_NEXT = 4,
    FIND_PREV = 8,
    FIND_BY_NAME = 512,
    FIND_BY_ID = 1024,
};

// Entity kinds as stored.
enum EntityKind : WORD {
    ENT_NONE = 0,
    ENT_LINE = 1,
    ENT_POINT = 2,
    ENT_CIRCLE = 3,
    ENT_ELLIPSE = 5,
    ENT_TEXT = 7,
    ENT_ARC = 8,
    ENT_SOLID = 11,
    ENT_INSERT = 14,
    ENT_POLYLINE = 19,
    ENT_DIMENSION = 23,
};

namespace dxf_limits {
constexpr size_t kLayers = 128;
constexpr size_t kLineTypes = 128;
constexpr size_t kTextStyles = 128;
constexpr size_t kDimStyles = 64;
constexpr size_t kBlocks = 256;
constexpr size_t kName = 511;         // table, block and font names, line type descriptions
constexpr size_t kArrowName = 15;     // arrow block names of a dimension style
constexpr size_t kText = 2047;        // TEXT
constexpr size_t kDimensionText = 1023;
constexpr int kDashes = 30;
// How deep blocks may insert blocks; a deeper chain is treated as a cycle.
constexpr size_t kBlockNesting = 32;
}  // namespace dxf_limits

struct LayerRecord {
    DWORD id = 0;
    std::string name;
    BYTE flags = 0;
    SHORT color = 0;  // negative while the layer is off
    DWORD lineTypeId = 0;
};

struct LineTypeRecord {
    DWORD id = 0;
    std::string name;
    BYTE flags = 0;
    std::string description;
    SHORT dashCount = 0;
    double dashes[dxf_limits::kDashes] = {};  // > 0 drawn, < 0 gap, 0 dot
    double totalLength = 0;
};

struct TextStyleRecord {
    DWORD id = 0;
    std::string name;
    BYTE flags = 0;
    BYTE generationFlags = 0;
    std::string fontFile;
    double obliqueAngle = 0;
    double fixedHeight = 0;
    double widthFactor = 0;
    double lastHeight = 0;
};

struct DimStyleRecord {
    DWORD id = 0;
    std::string name;
    BYTE flags = 0;
    double arrowSize = 0;  // DIMASZ
    std::string arrow1;
    std::string arrow2;
    SHORT dimLineColor = 0;
    SHORT extLineColor = 0;
    SHORT textColor = 0;
    double dimdle = 0;
    double dimexe = 0;
    double dimexo = 0;
    double dimgap = 0;
    double dimtxt = 0;
    BYTE dimtad = 0;
    DWORD textStyleId = 0;
};

struct BlockRecord {
    DWORD id = 0;
    std::string name;
    BYTE flags = 0;  // 1 = anonymous
    double baseX = 0, baseY = 0, baseZ = 0;
    DWORD layerId = 0;
};

struct EntityHeader {
    WORD kind = ENT_NONE;
    DWORD id = 0;
    DWORD layerId = 0;     // 0 when the entity named a layer the table does not hold
    DWORD lineTypeId = 0;  // likewise
    SHORT color = 256;     // 0 by block, 256 by layer, 1..255 explicit
    double thickness = 0;
    double lineTypeScale = 1.0;
    double extrusion[3] = {0, 0, 1};
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct LineData {
    Point3 start, end;
};
struct PointData {
    Point3 pt;
};
struct CircleData {
    Point3 centre;
    double radius = 0;
};
struct EllipseData {
    Point3 centre, majorEnd;
    double ratio = 0, startParam = 0, endParam = 0;
};
struct TextData {
    Point3 first;
    double height = 0;
    double rotation = 0;  // degrees
    double widthFactor = 0;
    WORD justification = 0;  // low byte group 72, high byte group 73
    Point3 second;
    DWORD styleId = 0;
    std::string text;
};
struct ArcData {
    Point3 centre;
    double radius = 0;
    double startAngle = 0, endAngle = 0;  // degrees
};
struct SolidData {
    Point3 corner[4];
};
struct InsertData {
    Point3 insert;
    Point3 scale{1, 1, 1};
    double rotation = 0;  // degrees
    DWORD blockId = 0;
};
struct PolylineVertex {
    double x = 0, y = 0, z = 0, bulge = 0;
};
struct PolylineData {
    std::vector<PolylineVertex> vertices;  // the file's last vertex first
    WORD flags = 0;                        // bit 0: closed
};
struct DimensionData {
    Point3 def1;     // group 13
    Point3 def2;     // group 14
    double rotation = 0;  // group 53, degrees
    Point3 dimLine;  // group 10
    DWORD blockId = 0;
    DWORD dimStyleId = 0;
    std::string text;
    // Its picture follows from its points (a rotated or aligned dimension that has all of them);
    // any other is drawn, bounded and saved only through its own block.
    bool fromPoints = true;
};

// The data of one entity; the alternative held always matches the header's kind.
using EntityData = std::variant<std::monostate, LineData, PointData, CircleData, EllipseData, TextData, ArcData,
                                SolidData, InsertData, PolylineData, DimensionData>;

// The kind an entity's data stands for (ENT_NONE for none).
WORD KindOfData(const EntityData& data);

struct StoredEntity {
    EntityHeader header;
    EntityData data;
};

// A number of an entity with the plain decimal it was read from: bits are the double's, and the
// double is the one nearest to digits / 10^decimals (digits below 10^15), signed as the double.
// Packing a number known this way needs no division.
struct DecimalNumber {
    std::uint64_t bits = 0;
    std::uint64_t digits = 0;
    int decimals = 0;
};
// The decimals of some of an entity's numbers, best in the order the entity's fields are written;
// a number not among them is packed from its double alone.
struct DecimalNumbers {
    const DecimalNumber* items = nullptr;
    size_t count = 0;
};

// Frees a chunk of entity records: from the heap, or a block of large pages of that size.
struct EntityChunkRelease {
    size_t pages = 0;
    void operator()(unsigned char* p) const;
};

// The entities of one list, packed back to back as records of their own length (a field at its
// default and z values of 0 take no room, numbers written with few decimals take 4 or 6 bytes) in
// chunks that never move, so a list neither copies itself as it grows nor keeps a fixed-size slot
// per entity. Reading gives StoredEntity values: walking decodes each record into an entity the
// iterator holds (valid until it moves on); indexing decodes once and keeps the result for the
// list's lifetime, so references to it stay valid (for occasional access by position, not for
// walking a list).
class EntityItems {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = StoredEntity;
        using difference_type = std::ptrdiff_t;
        using pointer = const StoredEntity*;
        using reference = const StoredEntity&;

        const_iterator() = default;
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        bool operator==(const const_iterator& o) const { return m_index == o.m_index; }

    private:
        friend class EntityItems;
        const EntityItems* m_items = nullptr;
        size_t m_index = 0;
        size_t m_chunk = 0;
        size_t m_offset = 0;
        DWORD m_prevId = 0;  // ids are kept as the difference to the record before
        mutable StoredEntity m_entity;
        mutable bool m_decoded = false;
    };

    EntityItems() = default;
    EntityItems(const EntityItems& other);
    EntityItems& operator=(const EntityItems& other);
    EntityItems(EntityItems&&) noexcept = default;
    EntityItems& operator=(EntityItems&&) noexcept = default;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const_iterator begin() const;
    const_iterator end() const;
    const StoredEntity& operator[](size_t i) const;
    const StoredEntity& at(size_t i) const;  // throws std::out_of_range past the end
    const StoredEntity& front() const { return (*this)[0]; }
    const StoredEntity& back() const { return (*this)[m_count - 1]; }

    // Adds one entity whose data matches its header's kind.
    void Append(const EntityHeader& header, const EntityData& data, DecimalNumbers numbers = {});
    // Room for about that many more bytes of records, asked for at once: a large list then
    // fills one block of large pages instead of growing chunk by chunk. Only a hint.
    void ReserveBytes(size_t bytes);
    // The entity at i into out (whose string and vertex storage is reused); false past the end.
    bool Decode(size_t i, StoredEntity& out) const;
    // The header alone, cheaper than Decode.
    bool HeaderAt(size_t i, EntityHeader& out) const;

private:
    struct Chunk {
        std::unique_ptr<unsigned char[], EntityChunkRelease> bytes;
        size_t size = 0;
        size_t used = 0;
    };
    struct Position {
        size_t chunk = 0, offset = 0;
        DWORD prevId = 0;  // the id of the record before
    };
    static constexpr size_t kIndexStep = 64;  // every 64th record's position is kept

    unsigned char* Reserve(size_t bytes);
    void AddChunk(size_t size);
    Position Locate(size_t i) const;
    void Next(Position& p) const;
    const unsigned char* At(const Position& p) const { return m_chunks[p.chunk].bytes.get() + p.offset; }

    std::vector<Chunk> m_chunks;
    std::vector<Position> m_index;
    size_t m_count = 0;
    DWORD m_lastId = 0;
    int m_decimals = 4;  // the decimal places that packed the last record's numbers
    mutable std::unordered_map<size_t, std::unique_ptr<StoredEntity>> m_kept;
};

struct EntityList {
    EntityItems items;
    size_t cursor = 0;  // index of the entity last enumerated
    bool cursorValid = false;
    size_t Count() const { return items.size(); }
};

struct StoreBlock {
    BlockRecord record;
    EntityList entities;
};

// Why an addition was refused.
enum class StoreRefusal { None, Duplicate, Full, BadReference, BadData };

struct DrawingStore {
    DrawingStore();

    // Tables. Find returns the id of the entry found (copied into the record) or 0; modes as above.
    DWORD FindTableEntry(int mode, LayerRecord& record);
    DWORD FindTableEntry(int mode, LineTypeRecord& record);
    DWORD FindTableEntry(int mode, TextStyleRecord& record);
    DWORD FindTableEntry(int mode, DimStyleRecord& record);
    // Every table in the order DIMSTYLE, LAYER, LTYPE, STYLE, by name or by id; returns the id and
    // sets the kind of the table that holds it.
    DWORD FindAnyTableEntry(int mode, const std::string& name, DWORD id, int* kind = nullptr) const;
    // Adds with a fresh id and returns it; 0 when refused (see LastRefusal).
    DWORD AddTableEntry(LayerRecord record);
    DWORD AddTableEntry(LineTypeRecord record);
    DWORD AddTableEntry(TextStyleRecord record);
    DWORD AddTableEntry(DimStyleRecord record);

    // Blocks.
    DWORD FindBlock(int mode, BlockRecord& record);
    DWORD AddBlock(BlockRecord record);

    // Entities: block id 0 is the top level. Returns the new id or 0.
    // A hint that about that many bytes of records are coming for the list of blockId.
    void ReserveEntityBytes(DWORD blockId, size_t bytes);
    // numbers may tell the decimals that the data's numbers were read from. A DIMENSION without a
    // block gets one built from its points and style unless buildDimensionBlock is false.
    DWORD AddEntity(DWORD blockId, const EntityHeader& header, const EntityData& data, DecimalNumbers numbers = {},
                    bool buildDimensionBlock = true);
    // Block name or null for the top level; modes FIND_FIRST, FIND_LAST, FIND_NEXT, FIND_BY_ID
    // (the id in the header). Returns the entity's id or 0 at the end.
    DWORD EnumEntities(const char* blockName, int mode, EntityHeader& header, EntityData& data);

    // The box of one entity in tag_REALRECT order; 0 for kinds without a box.
    int GetEntityBounds(const EntityHeader& header, const EntityData& data, tag_REALRECT& box) const;
    void ComputeExtents(tag_REALRECT& box) const;

    // View.
    void ResetView(int left, int top, int width, int height);
    int SetView(const tag_VIEW& view);
    int SetZoomLevel(double zoom);
    int FitExtents();

    // Fast read access for drawing and writing.
    const LayerRecord* LayerById(DWORD id) const;
    const LineTypeRecord* LineTypeById(DWORD id) const;
    const TextStyleRecord* TextStyleById(DWORD id) const;
    const DimStyleRecord* DimStyleById(DWORD id) const;
    const StoreBlock* BlockById(DWORD id) const;
    const StoreBlock* BlockByName(const std::string& name) const;
    DWORD LayerIdByName(const std::string& name) const;
    DWORD LineTypeIdByName(const std::string& name) const;
    DWORD TextStyleIdByName(const std::string& name) const;
    DWORD DimStyleIdByName(const std::string& name) const;
    DWORD BlockIdByName(const std::string& name) const;

    const std::vector<LayerRecord>& Layers() const { return m_layerTable.entries; }
    const std::vector<LineTypeRecord>& LineTypes() const { return m_lineTypeTable.entries; }
    const std::vector<TextStyleRecord>& TextStyles() const { return m_textStyleTable.entries; }
    const std::vector<DimStyleRecord>& DimStyles() const { return m_dimStyleTable.entries; }
    const std::vector<StoreBlock>& Blocks() const { return m_blocks; }
    const EntityList& TopLevel() const { return m_entities; }
    StoreRefusal LastRefusal() const { return m_lastRefusal; }

    int HighestDimensionBlock() const { return m_highestDimBlock; }
    void RaiseHighestDimensionBlock(int n) {
        if (n > m_highestDimBlock) m_highestDimBlock = n;
    }

    tag_VIEW view{};

private:
    template <class R>
    struct Table {
        std::vector<R> entries;
        std::unordered_map<std::string, DWORD> byName;
        long cursor = -1;
    };

    DWORD NextId() { return ++m_idCounter; }
    template <class R>
    DWORD FindIn(Table<R>& table, int mode, R& record);
    template <class R>
    DWORD AddTo(Table<R>& table, size_t capacity, R record);
    template <class R>
    static const R* ById(const Table<R>& table, DWORD id);
    EntityList* ListOf(DWORD blockId);
    void BlockBounds(DWORD blockId, tag_REALRECT& box, bool& found, std::vector<DWORD>& chain) const;
    int EntityBounds(const EntityHeader& header, const EntityData& data, tag_REALRECT& box,
                     std::vector<DWORD>& chain) const;

    Table<LayerRecord> m_layerTable;
    Table<LineTypeRecord> m_lineTypeTable;
    Table<TextStyleRecord> m_textStyleTable;
    Table<DimStyleRecord> m_dimStyleTable;

    std::vector<StoreBlock> m_blocks;
    std::unordered_map<std::string, DWORD> m_blockByName;
    long m_blockCursor = -1;
    EntityList m_entities;
    DWORD m_idCounter = 15;
    int m_highestDimBlock = 0;
    StoreRefusal m_lastRefusal = StoreRefusal::None;
};

// The extents' start values: every boxed entity moves them.
inline tag_REALRECT EmptyExtents() {
    return {-1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308, -1.7976931348623157e308};
}
