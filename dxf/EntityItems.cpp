// The packed entity records of an EntityList.
//
// A record: its length (u32, the whole record), kind (u8), flags (u8), id, layer id and line type
// id (u32 each), then the colour (i16), thickness, line type scale and extrusion (doubles) only
// where their flags say they differ from the defaults, then the kind's data. Points are x and y,
// with z only when some z of the record is not 0; an INSERT's scale and a polyline's bulges are
// kept only when they differ from 1 and 0. Every value is copied bit for bit.
#include "DrawingStore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

enum : unsigned char {
    kColor = 1,        // colour other than 256 (by layer)
    kThickness = 2,    // thickness other than 0
    kLineScale = 4,    // line type scale other than 1
    kExtrusion = 8,    // extrusion other than (0, 0, 1)
    kZ = 16,           // the points carry z
    kInsertScale = 32, // an INSERT's scale other than (1, 1, 1)
    kBulges = 64,      // a polyline's vertices carry bulges
};

// Chunks grow from small (most blocks hold a few entities) to this size; a larger record gets a
// chunk of its own.
constexpr size_t kFirstChunk = 512;
constexpr size_t kLargestChunk = 256 * 1024;

// Bit for bit, so that -0.0 and NaN are kept as they are.
bool Is(double v, double d) { return std::memcmp(&v, &d, sizeof v) == 0; }
bool ZeroZ(const Point3& p) { return Is(p.z, 0.0); }

// Writes into room the caller sized with RecordBound.
class Out {
public:
    explicit Out(unsigned char* p) : m_begin(p), m_p(p) {}
    template <class T>
    void Put(const T& v) {
        std::memcpy(m_p, &v, sizeof v);
        m_p += sizeof v;
    }
    void Point(const Point3& p, bool z) {
        Put(p.x), Put(p.y);
        if (z) Put(p.z);
    }
    void Text(const std::string& s) {
        Put(static_cast<std::uint32_t>(s.size()));
        std::memcpy(m_p, s.data(), s.size());
        m_p += s.size();
    }
    size_t Written() const { return static_cast<size_t>(m_p - m_begin); }
    unsigned char* Begin() const { return m_begin; }

private:
    unsigned char* m_begin;
    unsigned char* m_p;
};

// At least the bytes of an entity's record: header fields, the fixed data of the largest kind,
// then its text or vertices.
size_t RecordBound(const EntityData& data) {
    size_t n = 256;
    if (auto* t = std::get_if<TextData>(&data)) n += t->text.size();
    else if (auto* d = std::get_if<DimensionData>(&data)) n += d->text.size();
    else if (auto* pl = std::get_if<PolylineData>(&data)) n += pl->vertices.size() * 4 * sizeof(double);
    return n;
}

class In {
public:
    explicit In(const unsigned char* p) : m_p(p) {}
    template <class T>
    T Get() {
        T v;
        std::memcpy(&v, m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }
    double D() { return Get<double>(); }
    void Point(Point3& p, bool z) {
        p.x = D();
        p.y = D();
        p.z = z ? D() : 0.0;
    }
    void Text(std::string& s) {
        const auto n = Get<std::uint32_t>();
        s.assign(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
    }

private:
    const unsigned char* m_p;
};

// The alternative T in v, made when v holds another one; its fields are all set by the caller.
template <class T>
T& Hold(EntityData& v) {
    if (auto* t = std::get_if<T>(&v)) return *t;
    return v.emplace<T>();
}

bool AnyZ(const EntityData& data) {
    struct {
        bool operator()(const std::monostate&) const { return false; }
        bool operator()(const LineData& d) const { return !ZeroZ(d.start) || !ZeroZ(d.end); }
        bool operator()(const PointData& d) const { return !ZeroZ(d.pt); }
        bool operator()(const CircleData& d) const { return !ZeroZ(d.centre); }
        bool operator()(const EllipseData& d) const { return !ZeroZ(d.centre) || !ZeroZ(d.majorEnd); }
        bool operator()(const TextData& d) const { return !ZeroZ(d.first) || !ZeroZ(d.second); }
        bool operator()(const ArcData& d) const { return !ZeroZ(d.centre); }
        bool operator()(const SolidData& d) const {
            for (const Point3& c : d.corner)
                if (!ZeroZ(c)) return true;
            return false;
        }
        bool operator()(const InsertData& d) const { return !ZeroZ(d.insert); }
        bool operator()(const PolylineData& d) const {
            for (const PolylineVertex& v : d.vertices)
                if (!Is(v.z, 0.0)) return true;
            return false;
        }
        bool operator()(const DimensionData& d) const {
            return !ZeroZ(d.def1) || !ZeroZ(d.def2) || !ZeroZ(d.dimLine);
        }
    } visit;
    return std::visit(visit, data);
}

// Writes the record at p and returns its length.
size_t Encode(unsigned char* p, const EntityHeader& h, const EntityData& data) {
    unsigned char flags = 0;
    if (h.color != 256) flags |= kColor;
    if (!Is(h.thickness, 0.0)) flags |= kThickness;
    if (!Is(h.lineTypeScale, 1.0)) flags |= kLineScale;
    if (!Is(h.extrusion[0], 0.0) || !Is(h.extrusion[1], 0.0) || !Is(h.extrusion[2], 1.0)) flags |= kExtrusion;
    const bool z = AnyZ(data);
    if (z) flags |= kZ;
    if (auto* n = std::get_if<InsertData>(&data); n && (!Is(n->scale.x, 1.0) || !Is(n->scale.y, 1.0) ||
                                                        !Is(n->scale.z, 1.0)))
        flags |= kInsertScale;
    if (auto* pl = std::get_if<PolylineData>(&data))
        for (const PolylineVertex& v : pl->vertices)
            if (!Is(v.bulge, 0.0)) {
                flags |= kBulges;
                break;
            }

    Out o(p);
    o.Put(std::uint32_t{0});  // the length, set at the end
    o.Put(static_cast<std::uint8_t>(h.kind));
    o.Put(flags);
    o.Put(static_cast<std::uint32_t>(h.id));
    o.Put(static_cast<std::uint32_t>(h.layerId));
    o.Put(static_cast<std::uint32_t>(h.lineTypeId));
    if (flags & kColor) o.Put(h.color);
    if (flags & kThickness) o.Put(h.thickness);
    if (flags & kLineScale) o.Put(h.lineTypeScale);
    if (flags & kExtrusion) o.Put(h.extrusion[0]), o.Put(h.extrusion[1]), o.Put(h.extrusion[2]);

    switch (h.kind) {
    case ENT_LINE: {
        auto& d = std::get<LineData>(data);
        o.Point(d.start, z), o.Point(d.end, z);
        break;
    }
    case ENT_POINT:
        o.Point(std::get<PointData>(data).pt, z);
        break;
    case ENT_CIRCLE: {
        auto& d = std::get<CircleData>(data);
        o.Point(d.centre, z), o.Put(d.radius);
        break;
    }
    case ENT_ELLIPSE: {
        auto& d = std::get<EllipseData>(data);
        o.Point(d.centre, z), o.Point(d.majorEnd, z), o.Put(d.ratio), o.Put(d.startParam), o.Put(d.endParam);
        break;
    }
    case ENT_TEXT: {
        auto& d = std::get<TextData>(data);
        o.Point(d.first, z), o.Point(d.second, z);
        o.Put(d.height), o.Put(d.rotation), o.Put(d.widthFactor), o.Put(d.justification), o.Put(d.styleId);
        o.Text(d.text);
        break;
    }
    case ENT_ARC: {
        auto& d = std::get<ArcData>(data);
        o.Point(d.centre, z), o.Put(d.radius), o.Put(d.startAngle), o.Put(d.endAngle);
        break;
    }
    case ENT_SOLID:
        for (const Point3& c : std::get<SolidData>(data).corner) o.Point(c, z);
        break;
    case ENT_INSERT: {
        auto& d = std::get<InsertData>(data);
        o.Point(d.insert, z);
        if (flags & kInsertScale) o.Put(d.scale.x), o.Put(d.scale.y), o.Put(d.scale.z);
        o.Put(d.rotation), o.Put(d.blockId);
        break;
    }
    case ENT_POLYLINE: {
        auto& d = std::get<PolylineData>(data);
        o.Put(d.flags), o.Put(static_cast<std::uint32_t>(d.vertices.size()));
        for (const PolylineVertex& v : d.vertices) {
            o.Put(v.x), o.Put(v.y);
            if (z) o.Put(v.z);
            if (flags & kBulges) o.Put(v.bulge);
        }
        break;
    }
    case ENT_DIMENSION: {
        auto& d = std::get<DimensionData>(data);
        o.Point(d.def1, z), o.Point(d.def2, z), o.Point(d.dimLine, z);
        o.Put(d.rotation), o.Put(d.blockId), o.Put(d.dimStyleId);
        o.Text(d.text);
        break;
    }
    default:
        break;
    }
    const auto length = static_cast<std::uint32_t>(o.Written());
    std::memcpy(p, &length, sizeof length);
    return length;
}

// The header's fields; returns the reader placed at the kind's data and sets the flags.
In DecodeHeader(const unsigned char* record, EntityHeader& h, unsigned char& flags) {
    In in(record + sizeof(std::uint32_t));
    h.kind = in.Get<std::uint8_t>();
    flags = in.Get<unsigned char>();
    h.id = in.Get<std::uint32_t>();
    h.layerId = in.Get<std::uint32_t>();
    h.lineTypeId = in.Get<std::uint32_t>();
    h.color = (flags & kColor) ? in.Get<SHORT>() : SHORT{256};
    h.thickness = (flags & kThickness) ? in.D() : 0.0;
    h.lineTypeScale = (flags & kLineScale) ? in.D() : 1.0;
    if (flags & kExtrusion) {
        for (double& e : h.extrusion) e = in.D();
    } else {
        h.extrusion[0] = 0, h.extrusion[1] = 0, h.extrusion[2] = 1;
    }
    return in;
}

void Decode(const unsigned char* record, StoredEntity& out) {
    unsigned char flags = 0;
    In in = DecodeHeader(record, out.header, flags);
    const bool z = flags & kZ;
    switch (out.header.kind) {
    case ENT_LINE: {
        auto& d = Hold<LineData>(out.data);
        in.Point(d.start, z), in.Point(d.end, z);
        break;
    }
    case ENT_POINT:
        in.Point(Hold<PointData>(out.data).pt, z);
        break;
    case ENT_CIRCLE: {
        auto& d = Hold<CircleData>(out.data);
        in.Point(d.centre, z);
        d.radius = in.D();
        break;
    }
    case ENT_ELLIPSE: {
        auto& d = Hold<EllipseData>(out.data);
        in.Point(d.centre, z), in.Point(d.majorEnd, z);
        d.ratio = in.D(), d.startParam = in.D(), d.endParam = in.D();
        break;
    }
    case ENT_TEXT: {
        auto& d = Hold<TextData>(out.data);
        in.Point(d.first, z), in.Point(d.second, z);
        d.height = in.D(), d.rotation = in.D(), d.widthFactor = in.D();
        d.justification = in.Get<WORD>();
        d.styleId = in.Get<DWORD>();
        in.Text(d.text);
        break;
    }
    case ENT_ARC: {
        auto& d = Hold<ArcData>(out.data);
        in.Point(d.centre, z);
        d.radius = in.D(), d.startAngle = in.D(), d.endAngle = in.D();
        break;
    }
    case ENT_SOLID:
        for (Point3& c : Hold<SolidData>(out.data).corner) in.Point(c, z);
        break;
    case ENT_INSERT: {
        auto& d = Hold<InsertData>(out.data);
        in.Point(d.insert, z);
        if (flags & kInsertScale) d.scale.x = in.D(), d.scale.y = in.D(), d.scale.z = in.D();
        else d.scale = Point3{1, 1, 1};
        d.rotation = in.D();
        d.blockId = in.Get<DWORD>();
        break;
    }
    case ENT_POLYLINE: {
        auto& d = Hold<PolylineData>(out.data);
        d.flags = in.Get<WORD>();
        d.vertices.resize(in.Get<std::uint32_t>());
        for (PolylineVertex& v : d.vertices) {
            v.x = in.D(), v.y = in.D();
            v.z = z ? in.D() : 0.0;
            v.bulge = (flags & kBulges) ? in.D() : 0.0;
        }
        break;
    }
    case ENT_DIMENSION: {
        auto& d = Hold<DimensionData>(out.data);
        in.Point(d.def1, z), in.Point(d.def2, z), in.Point(d.dimLine, z);
        d.rotation = in.D();
        d.blockId = in.Get<DWORD>();
        d.dimStyleId = in.Get<DWORD>();
        in.Text(d.text);
        break;
    }
    default:
        out.data = std::monostate{};
        break;
    }
}

std::uint32_t LengthOf(const unsigned char* record) {
    std::uint32_t n;
    std::memcpy(&n, record, sizeof n);
    return n;
}

}  // namespace

EntityItems::EntityItems(const EntityItems& other) : m_index(other.m_index), m_count(other.m_count) {
    m_chunks.reserve(other.m_chunks.size());
    for (const Chunk& c : other.m_chunks) {
        Chunk copy;
        copy.size = copy.used = c.used;
        copy.bytes.reset(new unsigned char[c.used]);
        std::memcpy(copy.bytes.get(), c.bytes.get(), c.used);
        m_chunks.push_back(std::move(copy));
    }
}

EntityItems& EntityItems::operator=(const EntityItems& other) {
    if (this != &other) *this = EntityItems(other);
    return *this;
}

unsigned char* EntityItems::Reserve(size_t bytes) {
    if (m_chunks.empty() || m_chunks.back().size - m_chunks.back().used < bytes) {
        const size_t last = m_chunks.empty() ? 0 : m_chunks.back().size;
        size_t size = last == 0 ? kFirstChunk : std::min(last * 2, kLargestChunk);
        if (size < bytes) size = bytes;
        Chunk c;
        c.bytes.reset(new unsigned char[size]);  // left uninitialised: untouched pages cost nothing
        c.size = size;
        m_chunks.push_back(std::move(c));
    }
    Chunk& c = m_chunks.back();
    unsigned char* p = c.bytes.get() + c.used;
    c.used += bytes;
    return p;
}

void EntityItems::Append(const EntityHeader& header, const EntityData& data) {
    const size_t bound = RecordBound(data);
    unsigned char* p = Reserve(bound);
    const size_t length = Encode(p, header, data);
    m_chunks.back().used -= bound - length;  // the room the record did not take
    if (m_count % kIndexStep == 0)
        m_index.push_back(Position{m_chunks.size() - 1, static_cast<size_t>(p - m_chunks.back().bytes.get())});
    ++m_count;
}

void EntityItems::Next(Position& p) const {
    p.offset += LengthOf(At(p));
    if (p.offset >= m_chunks[p.chunk].used && p.chunk + 1 < m_chunks.size()) {
        ++p.chunk;
        p.offset = 0;
    }
}

EntityItems::Position EntityItems::Locate(size_t i) const {
    Position p = m_index[i / kIndexStep];
    for (size_t k = i % kIndexStep; k > 0; --k) Next(p);
    return p;
}

bool EntityItems::Decode(size_t i, StoredEntity& out) const {
    if (i >= m_count) return false;
    ::Decode(At(Locate(i)), out);
    return true;
}

bool EntityItems::HeaderAt(size_t i, EntityHeader& out) const {
    if (i >= m_count) return false;
    unsigned char flags = 0;
    DecodeHeader(At(Locate(i)), out, flags);
    return true;
}

const StoredEntity& EntityItems::operator[](size_t i) const {
    auto& kept = m_kept[i];
    if (!kept) {
        kept = std::make_unique<StoredEntity>();
        Decode(i, *kept);
    }
    return *kept;
}

const StoredEntity& EntityItems::at(size_t i) const {
    if (i >= m_count) throw std::out_of_range("EntityItems::at");
    return (*this)[i];
}

EntityItems::const_iterator EntityItems::begin() const {
    const_iterator it;
    it.m_items = this;
    return it;
}

EntityItems::const_iterator EntityItems::end() const {
    const_iterator it;
    it.m_items = this;
    it.m_index = m_count;
    return it;
}

EntityItems::const_iterator::reference EntityItems::const_iterator::operator*() const {
    if (!m_decoded) {
        ::Decode(m_items->At(Position{m_chunk, m_offset}), m_entity);
        m_decoded = true;
    }
    return m_entity;
}

EntityItems::const_iterator& EntityItems::const_iterator::operator++() {
    Position p{m_chunk, m_offset};
    m_items->Next(p);
    m_chunk = p.chunk;
    m_offset = p.offset;
    ++m_index;
    m_decoded = false;
    return *this;
}
