// The packed entity records of an EntityList.
//
// A record: its length (varint, the whole record), kind (u8), flags (u8), the number form (u8),
// the id as the difference to the record before (zigzag varint), layer id and line type id
// (varints), then the colour (i16), thickness, line type scale and extrusion (doubles) only where
// the flags say they differ from the defaults, then the kind's data. Points are x and y, with z
// only when some z of the record is not 0; an INSERT's scale and a polyline's bulges are kept only
// when they differ from 1 and 0.
//
// The kind's numbers are doubles (number form 0xFF) or, when every one of them is m / 10^k for
// one k of the form's low four bits, the integers m in 4 bytes (6 with bit 4). Such a number is
// kept only when that division gives back its very bits, so every value reads back as it was.
#include "DrawingStore.h"
#include "DxfValues.h"

#include "PageMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

enum : unsigned char {
    kColor = 1,         // colour other than 256 (by layer)
    kThickness = 2,     // thickness other than 0
    kLineScale = 4,     // line type scale other than 1
    kExtrusion = 8,     // extrusion other than (0, 0, 1)
    kZ = 16,            // the points carry z
    kInsertScale = 32,  // an INSERT's scale other than (1, 1, 1)
    kBulges = 64,       // a polyline's vertices carry bulges
    kOwnPicture = 128,  // a DIMENSION not drawn from its points
};

constexpr unsigned char kRawNumbers = 0xFF;
constexpr unsigned char kWide = 16;
constexpr double kWideLimit = 140737488355328.0;  // 2^47
constexpr std::int64_t kNarrowLimit = 2147483647;

// Chunks grow from small (most blocks hold a few entities) to this size; a larger record gets a
// chunk of its own.
constexpr size_t kFirstChunk = 512;
constexpr size_t kLargestChunk = 256 * 1024;
// A list told to expect this much or more takes it as one block of large pages: a fresh page costs
// a fault, and a large page takes the faults of 512 small ones.
constexpr size_t kLargeChunk = platform::kLargePageBytes;
constexpr size_t kLengthRoom = 5;  // the longest varint of a u32

// Bit for bit, so that -0.0 and NaN are kept as they are.
bool Is(double v, double d) { return std::memcmp(&v, &d, sizeof v) == 0; }
bool ZeroZ(const Point3& p) { return Is(p.z, 0.0); }

// m with v == m / 10^k bit for bit, false when there is none that 48 signed bits hold.
bool Packed(double v, int k, std::int64_t& m) {
    const double x = v * kDxfPow10[k];
    if (!(std::fabs(x) < kWideLimit)) return false;
    m = static_cast<std::int64_t>(x < 0 ? x - 0.5 : x + 0.5);  // any near integer: the check decides
    constexpr std::int64_t limit = std::int64_t{1} << 47;
    return m < limit && m > -limit && Is(static_cast<double>(m) / kDxfPow10[k], v);
}

// The fewest decimals that pack v, or -1.
int DecimalsOf(double v) {
    std::int64_t m;
    for (int k = 0; k < 16; ++k)
        if (Packed(v, k, m)) return k;
    return -1;
}

size_t VarintSize(std::uint64_t v) {
    size_t n = 1;
    while (v >= 0x80) v >>= 7, ++n;
    return n;
}

// Writes into room the caller sized with RecordBound. The kind's numbers go through Number, in
// the form chosen; a number the form cannot hold stops the packing and says what would.
class Out {
public:
    explicit Out(unsigned char* p) : m_begin(p), m_p(p) {}
    template <class T>
    void Put(const T& v) {
        std::memcpy(m_p, &v, sizeof v);
        m_p += sizeof v;
    }
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            *m_p++ = static_cast<unsigned char>(v | 0x80);
            v >>= 7;
        }
        *m_p++ = static_cast<unsigned char>(v);
    }
    void Text(const std::string& s) {
        Varint(s.size());
        std::memcpy(m_p, s.data(), s.size());
        m_p += s.size();
    }

    // The kind's numbers: packed with that many decimals (wide or not), or raw for a negative count.
    void Form(int decimals, bool wide) {
        m_decimals = decimals;
        m_wide = wide;
        m_failed = false;
        m_needDecimals = -1;
        m_needWide = false;
        m_next = 0;
    }
    // The decimals some numbers were read from.
    void Known(DecimalNumbers numbers) { m_known = numbers; }
    [[gnu::always_inline]] void Number(double v) {
        if (m_decimals < 0) return Put(v);
        if (m_failed) return;
        std::int64_t m = 0;
        if (!FromDecimal(v, m) && !Packed(v, m_decimals, m)) {
            m_failed = true;
            m_needDecimals = DecimalsOf(v);
            return;
        }
        if (m_wide) {
            std::memcpy(m_p, &m, 6);  // little-endian: the low 48 bits
            m_p += 6;
        } else if (m > kNarrowLimit || m < -kNarrowLimit - 1) {
            m_failed = true;
            m_needWide = true;
        } else {
            Put(static_cast<std::int32_t>(m));
        }
    }
    [[gnu::always_inline]] void Point(const Point3& p, bool z) {
        Number(p.x), Number(p.y);
        if (z) Number(p.z);
    }
    bool Failed() const { return m_failed; }
    int NeedDecimals() const { return m_needDecimals; }
    bool NeedWide() const { return m_needWide; }

    unsigned char* Here() const { return m_p; }
    void Back(unsigned char* p) { m_p = p; }
    size_t Written() const { return static_cast<size_t>(m_p - m_begin); }

private:
    // m for v in the form's decimals straight from the decimal v was read from, or from a zero;
    // false where that does not settle it (the long way then does). A number with digits d and k
    // decimals packs with the form's n >= k as d * 10^(n - k) when that lies below 2^47: every
    // integer below 2^47 over 10^n reads back as a double of its own, so the long way would find
    // that very integer.
    bool FromDecimal(double v, std::int64_t& m) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (bits == 0) {
            m = 0;
            return true;
        }
        const DecimalNumber* known = nullptr;
        const size_t count = m_known.count;
        if (m_next < count && m_known.items[m_next].bits == bits) {
            known = &m_known.items[m_next];
        } else {
            // Near the last one found: the fields mostly come in the order they were read, a
            // polyline's vertices in reverse.
            const size_t from = m_next > kSearch ? m_next - kSearch : 0, to = std::min(count, m_next + kSearch);
            for (size_t i = from; i < to; ++i)
                if (m_known.items[i].bits == bits) {
                    known = &m_known.items[i];
                    break;
                }
            if (!known) return false;
        }
        m_next = static_cast<size_t>(known - m_known.items) + 1;
        const int shift = m_decimals - known->decimals;
        // -0.0 (digits 0 with the sign) never packs; fewer decimals than read take the long way.
        if (known->digits == 0 || shift < 0 || known->digits > kPackable[shift]) return false;
        m = static_cast<std::int64_t>(known->digits * kTens[shift]);
        if (bits >> 63) m = -m;
        return true;
    }
    static constexpr size_t kSearch = 8;
    static constexpr std::uint64_t kTens[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                              10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                              100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                              100000000000000ULL, 1000000000000000ULL};
    // The largest digits that times 10^shift stay below 2^47.
    static constexpr std::uint64_t kPackable[] = {
        ((1ULL << 47) - 1) / 1ULL, ((1ULL << 47) - 1) / 10ULL, ((1ULL << 47) - 1) / 100ULL,
        ((1ULL << 47) - 1) / 1000ULL, ((1ULL << 47) - 1) / 10000ULL, ((1ULL << 47) - 1) / 100000ULL,
        ((1ULL << 47) - 1) / 1000000ULL, ((1ULL << 47) - 1) / 10000000ULL, ((1ULL << 47) - 1) / 100000000ULL,
        ((1ULL << 47) - 1) / 1000000000ULL, ((1ULL << 47) - 1) / 10000000000ULL,
        ((1ULL << 47) - 1) / 100000000000ULL, ((1ULL << 47) - 1) / 1000000000000ULL,
        ((1ULL << 47) - 1) / 10000000000000ULL, ((1ULL << 47) - 1) / 100000000000000ULL,
        ((1ULL << 47) - 1) / 1000000000000000ULL};

    unsigned char* m_begin;
    unsigned char* m_p;
    DecimalNumbers m_known;
    size_t m_next = 0;  // after the known number found last
    int m_decimals = -1;
    bool m_wide = false;
    bool m_failed = false;
    int m_needDecimals = -1;
    bool m_needWide = false;
};

// At least the bytes of an entity's record: header fields, the fixed data of the largest kind,
// then its text or vertices.
size_t RecordBound(const EntityData& data) {
    size_t n = 256 + kLengthRoom;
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
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char b = *m_p++;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
    }
    void Form(unsigned char form) {
        m_raw = form == kRawNumbers;
        m_wide = form & kWide;
        m_scale = kDxfPow10[form & 15];
    }
    double Number() {
        if (m_raw) return D();
        std::int64_t m;
        if (m_wide) {
            std::uint64_t u = 0;
            std::memcpy(&u, m_p, 6);
            m_p += 6;
            m = static_cast<std::int64_t>(u << 16) >> 16;  // the sign of bit 47
        } else {
            m = Get<std::int32_t>();
        }
        return static_cast<double>(m) / m_scale;
    }
    void Point(Point3& p, bool z) {
        p.x = Number();
        p.y = Number();
        p.z = z ? Number() : 0.0;
    }
    void Text(std::string& s) {
        const auto n = static_cast<size_t>(Varint());
        s.assign(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
    }
    const unsigned char* Here() const { return m_p; }

private:
    const unsigned char* m_p;
    bool m_raw = true;
    bool m_wide = false;
    double m_scale = 1;
};

std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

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

[[gnu::always_inline]] inline void WriteData(Out& o, const EntityHeader& h, const EntityData& data, unsigned char flags) {
    const bool z = flags & kZ;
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
        o.Point(d.centre, z), o.Number(d.radius);
        break;
    }
    case ENT_ELLIPSE: {
        auto& d = std::get<EllipseData>(data);
        o.Point(d.centre, z), o.Point(d.majorEnd, z);
        o.Number(d.ratio), o.Number(d.startParam), o.Number(d.endParam);
        break;
    }
    case ENT_TEXT: {
        auto& d = std::get<TextData>(data);
        o.Point(d.first, z), o.Point(d.second, z);
        o.Number(d.height), o.Number(d.rotation), o.Number(d.widthFactor);
        o.Put(d.justification), o.Put(d.styleId);
        o.Text(d.text);
        break;
    }
    case ENT_ARC: {
        auto& d = std::get<ArcData>(data);
        o.Point(d.centre, z), o.Number(d.radius), o.Number(d.startAngle), o.Number(d.endAngle);
        break;
    }
    case ENT_SOLID:
        for (const Point3& c : std::get<SolidData>(data).corner) o.Point(c, z);
        break;
    case ENT_INSERT: {
        auto& d = std::get<InsertData>(data);
        o.Point(d.insert, z);
        if (flags & kInsertScale) o.Number(d.scale.x), o.Number(d.scale.y), o.Number(d.scale.z);
        o.Number(d.rotation), o.Put(d.blockId);
        break;
    }
    case ENT_POLYLINE: {
        auto& d = std::get<PolylineData>(data);
        o.Put(d.flags), o.Varint(d.vertices.size());
        for (const PolylineVertex& v : d.vertices) {
            o.Number(v.x), o.Number(v.y);
            if (z) o.Number(v.z);
            if (flags & kBulges) o.Number(v.bulge);
        }
        break;
    }
    case ENT_DIMENSION: {
        auto& d = std::get<DimensionData>(data);
        o.Point(d.def1, z), o.Point(d.def2, z), o.Point(d.dimLine, z);
        o.Number(d.rotation), o.Put(d.blockId), o.Put(d.dimStyleId);
        o.Text(d.text);
        break;
    }
    default:
        break;
    }
}

// Writes the record at p (with RecordBound room) and returns its length. decimals is where the
// packing of the numbers starts, and is left at what packed them; known numbers pack from their
// decimals.
size_t Encode(unsigned char* p, const EntityHeader& h, DWORD prevId, const EntityData& data, int& decimals,
              DecimalNumbers known) {
    unsigned char flags = 0;
    if (h.color != 256) flags |= kColor;
    if (!Is(h.thickness, 0.0)) flags |= kThickness;
    if (!Is(h.lineTypeScale, 1.0)) flags |= kLineScale;
    if (!Is(h.extrusion[0], 0.0) || !Is(h.extrusion[1], 0.0) || !Is(h.extrusion[2], 1.0)) flags |= kExtrusion;
    if (AnyZ(data)) flags |= kZ;
    if (auto* n = std::get_if<InsertData>(&data); n && (!Is(n->scale.x, 1.0) || !Is(n->scale.y, 1.0) ||
                                                        !Is(n->scale.z, 1.0)))
        flags |= kInsertScale;
    if (auto* pl = std::get_if<PolylineData>(&data))
        for (const PolylineVertex& v : pl->vertices)
            if (!Is(v.bulge, 0.0)) {
                flags |= kBulges;
                break;
            }
    if (auto* dim = std::get_if<DimensionData>(&data); dim && !dim->fromPoints) flags |= kOwnPicture;

    // Written after one byte of room for the length, which goes in front once known (and moves
    // the record on in the rare case it needs more).
    Out o(p + 1);
    o.Known(known);
    o.Put(static_cast<std::uint8_t>(h.kind));
    o.Put(flags);
    unsigned char* form = o.Here();
    o.Put(kRawNumbers);
    o.Varint(ZigZag(static_cast<std::int64_t>(h.id) - static_cast<std::int64_t>(prevId)));
    o.Varint(h.layerId);
    o.Varint(h.lineTypeId);
    if (flags & kColor) o.Put(h.color);
    if (flags & kThickness) o.Put(h.thickness);
    if (flags & kLineScale) o.Put(h.lineTypeScale);
    if (flags & kExtrusion) o.Put(h.extrusion[0]), o.Put(h.extrusion[1]), o.Put(h.extrusion[2]);

    // The numbers packed with the decimals of the record before, else with what the first number
    // that did not fit asks for, else as doubles.
    unsigned char* numbers = o.Here();
    bool wide = false;
    bool packed = false;
    for (int attempt = 0; attempt < 4 && decimals >= 0; ++attempt) {
        o.Back(numbers);
        o.Form(decimals, wide);
        WriteData(o, h, data, flags);
        if (!o.Failed()) {
            packed = true;
            break;
        }
        if (o.NeedWide() && !wide) wide = true;
        else if (o.NeedDecimals() >= 0 && o.NeedDecimals() != decimals) decimals = o.NeedDecimals();
        else break;
    }
    if (packed) {
        *form = static_cast<unsigned char>(decimals | (wide ? kWide : 0));
    } else {
        if (decimals < 0 || decimals > 15) decimals = 4;
        o.Back(numbers);
        o.Form(-1, false);
        WriteData(o, h, data, flags);
    }

    const size_t body = o.Written();
    size_t room = 1;
    while (VarintSize(body + room) != room) ++room;
    if (room > 1) std::memmove(p + room, p + 1, body);
    Out length(p);
    length.Varint(body + room);
    return body + room;
}

// The header's fields; returns the reader placed at the kind's data and sets the flags.
In DecodeHeader(const unsigned char* record, DWORD prevId, EntityHeader& h, unsigned char& flags) {
    In in(record);
    in.Varint();  // the length
    h.kind = in.Get<std::uint8_t>();
    flags = in.Get<unsigned char>();
    in.Form(in.Get<unsigned char>());
    h.id = static_cast<DWORD>(static_cast<std::int64_t>(prevId) + UnZigZag(in.Varint()));
    h.layerId = static_cast<DWORD>(in.Varint());
    h.lineTypeId = static_cast<DWORD>(in.Varint());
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

// The length of a record and its id's difference to the one before.
void Skim(const unsigned char* record, std::uint32_t& length, std::int64_t& idStep) {
    In in(record);
    length = static_cast<std::uint32_t>(in.Varint());
    in.Get<std::uint8_t>(), in.Get<unsigned char>(), in.Get<unsigned char>();
    idStep = UnZigZag(in.Varint());
}

void Decode(const unsigned char* record, DWORD prevId, StoredEntity& out) {
    unsigned char flags = 0;
    In in = DecodeHeader(record, prevId, out.header, flags);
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
        d.radius = in.Number();
        break;
    }
    case ENT_ELLIPSE: {
        auto& d = Hold<EllipseData>(out.data);
        in.Point(d.centre, z), in.Point(d.majorEnd, z);
        d.ratio = in.Number(), d.startParam = in.Number(), d.endParam = in.Number();
        break;
    }
    case ENT_TEXT: {
        auto& d = Hold<TextData>(out.data);
        in.Point(d.first, z), in.Point(d.second, z);
        d.height = in.Number(), d.rotation = in.Number(), d.widthFactor = in.Number();
        d.justification = in.Get<WORD>();
        d.styleId = in.Get<DWORD>();
        in.Text(d.text);
        break;
    }
    case ENT_ARC: {
        auto& d = Hold<ArcData>(out.data);
        in.Point(d.centre, z);
        d.radius = in.Number(), d.startAngle = in.Number(), d.endAngle = in.Number();
        break;
    }
    case ENT_SOLID:
        for (Point3& c : Hold<SolidData>(out.data).corner) in.Point(c, z);
        break;
    case ENT_INSERT: {
        auto& d = Hold<InsertData>(out.data);
        in.Point(d.insert, z);
        if (flags & kInsertScale) d.scale.x = in.Number(), d.scale.y = in.Number(), d.scale.z = in.Number();
        else d.scale = Point3{1, 1, 1};
        d.rotation = in.Number();
        d.blockId = in.Get<DWORD>();
        break;
    }
    case ENT_POLYLINE: {
        auto& d = Hold<PolylineData>(out.data);
        d.flags = in.Get<WORD>();
        d.vertices.resize(static_cast<size_t>(in.Varint()));
        for (PolylineVertex& v : d.vertices) {
            v.x = in.Number(), v.y = in.Number();
            v.z = z ? in.Number() : 0.0;
            v.bulge = (flags & kBulges) ? in.Number() : 0.0;
        }
        break;
    }
    case ENT_DIMENSION: {
        auto& d = Hold<DimensionData>(out.data);
        in.Point(d.def1, z), in.Point(d.def2, z), in.Point(d.dimLine, z);
        d.rotation = in.Number();
        d.blockId = in.Get<DWORD>();
        d.dimStyleId = in.Get<DWORD>();
        in.Text(d.text);
        d.fromPoints = !(flags & kOwnPicture);
        break;
    }
    default:
        out.data = std::monostate{};
        break;
    }
}

}  // namespace

EntityItems::EntityItems(const EntityItems& other)
    : m_index(other.m_index), m_count(other.m_count), m_lastId(other.m_lastId), m_decimals(other.m_decimals) {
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

void EntityChunkRelease::operator()(unsigned char* p) const {
    if (pages) platform::FreeLargePages(p, pages);
    else delete[] p;
}

void EntityItems::AddChunk(size_t size) {
    Chunk c;
    if (size >= kLargeChunk) {
        size = (size + kLargeChunk - 1) / kLargeChunk * kLargeChunk;
        if (auto* p = static_cast<unsigned char*>(platform::AllocateLargePages(size)))
            c.bytes = std::unique_ptr<unsigned char[], EntityChunkRelease>(p, EntityChunkRelease{size});
    }
    if (!c.bytes) c.bytes.reset(new unsigned char[size]);  // left uninitialised: untouched pages cost nothing
    c.size = size;
    m_chunks.push_back(std::move(c));
}

unsigned char* EntityItems::Reserve(size_t bytes) {
    if (m_chunks.empty() || m_chunks.back().size - m_chunks.back().used < bytes) {
        const size_t last = m_chunks.empty() ? 0 : m_chunks.back().size;
        // After a block of large pages the list goes on in blocks of large pages.
        size_t size = last == 0 ? kFirstChunk : last >= kLargeChunk ? kLargeChunk : std::min(last * 2, kLargestChunk);
        if (size < bytes) size = bytes;
        AddChunk(size);
    }
    Chunk& c = m_chunks.back();
    unsigned char* p = c.bytes.get() + c.used;
    c.used += bytes;
    return p;
}

void EntityItems::ReserveBytes(size_t bytes) {
    if (bytes < kLargeChunk) return;
    if (!m_chunks.empty() && m_chunks.back().size - m_chunks.back().used >= bytes) return;
    AddChunk(bytes);
}

void EntityItems::Append(const EntityHeader& header, const EntityData& data, DecimalNumbers numbers) {
    const size_t bound = RecordBound(data);
    unsigned char* p = Reserve(bound);
    const size_t length = Encode(p, header, m_lastId, data, m_decimals, numbers);
    m_chunks.back().used -= bound - length;  // the room the record did not take
    if (m_count % kIndexStep == 0)
        m_index.push_back(
            Position{m_chunks.size() - 1, static_cast<size_t>(p - m_chunks.back().bytes.get()), m_lastId});
    m_lastId = header.id;
    ++m_count;
}

void EntityItems::Next(Position& p) const {
    std::uint32_t length = 0;
    std::int64_t idStep = 0;
    Skim(At(p), length, idStep);
    p.prevId = static_cast<DWORD>(static_cast<std::int64_t>(p.prevId) + idStep);
    p.offset += length;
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
    const Position p = Locate(i);
    ::Decode(At(p), p.prevId, out);
    return true;
}

bool EntityItems::HeaderAt(size_t i, EntityHeader& out) const {
    if (i >= m_count) return false;
    const Position p = Locate(i);
    unsigned char flags = 0;
    DecodeHeader(At(p), p.prevId, out, flags);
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
        ::Decode(m_items->At(Position{m_chunk, m_offset, m_prevId}), m_prevId, m_entity);
        m_decoded = true;
    }
    return m_entity;
}

EntityItems::const_iterator& EntityItems::const_iterator::operator++() {
    Position p{m_chunk, m_offset, m_prevId};
    m_items->Next(p);
    m_chunk = p.chunk;
    m_offset = p.offset;
    m_prevId = p.prevId;
    ++m_index;
    m_decoded = false;
    return *this;
}
