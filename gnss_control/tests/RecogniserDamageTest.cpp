// Damage of the kinds a radio link makes, on the real receiver captures: a sentence cut short, runs
// of stray bytes before a frame, a TSIP packet with a stray byte inside or its end lost, an OEM4 log
// cut short. Each damaged stretch is read at 1, 7 and 1,024 bytes per read, and its frames are
// compared with those of the clean capture. Each test prints its table.
#include "FrameBuilders.h"
#include "NOut.h"

#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {
using frames::Bytes;

const BYTE DLE = 0x10;

struct Capture {
    std::string name;
    Bytes clean;  // without the recorder's comment lines at its start
    std::vector<frames::Frame> frames;
    std::vector<size_t> begins, ends;  // of each frame's bytes in clean
};

// The bytes a frame took on the line: a TSIP packet sends each data byte 0x10 twice.
size_t WireSize(const frames::Frame& f) {
    if (f.type != LOG_TSIP) return f.size;
    return f.size + static_cast<size_t>(std::count(f.bytes.begin() + 2, f.bytes.end() - 2, DLE));
}

// A capture of the test data with the frames of its clean reading; null when it is absent.
const Capture* Load(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Capture>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end()) return found->second.get();
    std::unique_ptr<Capture>& c = loaded[name];
    const std::string dir = testing_support::TestDataDir();
    const std::string path = dir + "/gnss/" + name;
    if (dir.empty() || !std::filesystem::exists(path)) return nullptr;
    const std::string raw = testing_support::ReadBytes(path);
    size_t header = 0;
    while (header < raw.size() && raw[header] == '#' && raw.find('\n', header) != std::string::npos)
        header = raw.find('\n', header) + 1;
    c = std::make_unique<Capture>();
    c->name = name;
    c->clean.assign(raw.begin() + static_cast<long>(header), raw.end());
    CNOut out;
    for (size_t fed = 0; fed < c->clean.size();) {
        const size_t n = std::min<size_t>(4096, c->clean.size() - fed);
        out.Set(c->clean.data() + fed, static_cast<int>(n));
        fed += n;
        while (out.Read() == CNOutUnknown::FRAME_READY) {
            if (out.Type() == LOG_NONE) continue;
            c->frames.emplace_back(out.Type(), out.Id(), out.Size(), out.Get());
            c->ends.push_back(fed - static_cast<size_t>(out.iBytesInRxBuf()));
            c->begins.push_back(c->ends.back() - WireSize(c->frames.back()));
        }
    }
    return c.get();
}

bool Checked(LOG_TYPE t) {
    switch (t) {
        case LOG_NMEA: case LOG_OEM3_ASCII: case LOG_OEM4_ASCII: case LOG_OEM4_BINARY: case LOG_XRECORD:
        case LOG_TRIMBLE: case LOG_CMC: case LOG_SHORT_40: case LOG_LONG_40: case LOG_ZV_FRAME:
            return true;
        default: return false;
    }
}

// The reports the receiver control decodes, by id and the sub-code of 0x8B and 0x8F (TSIP has no
// check: these it must never take altered).
bool DecodedTsip(const frames::Frame& f) {
    if (f.type != LOG_TSIP) return false;
    const BYTE sub = f.size > 4 ? f.bytes[2] : 0;
    switch (f.id) {
        case 0x41: case 0x42: case 0x4A: case 0x5C: case 0x6D: case 0x83: case 0x84: case 0xBB:
            return true;
        case 0x8B: return sub == 2;
        case 0x8F: return sub == 0x20 || sub == 0x71 || sub == 0x7B;
        default: return false;
    }
}

std::vector<frames::Frame> OfCheckedKinds(const std::vector<frames::Frame>& list) {
    std::vector<frames::Frame> kept;
    for (const frames::Frame& f : list)
        if (Checked(f.type)) kept.push_back(f);
    return kept;
}

std::string Key(const frames::Frame& f) {
    std::string k(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
    k += static_cast<char>(f.type);
    k.append(reinterpret_cast<const char*>(&f.id), sizeof f.id);
    return k;
}

// The frames a recogniser yields from a damaged stretch read piece bytes at a time, and then from
// bytes that start no frame, as a receiver goes on sending, which end whatever the stretch left
// open; beforeTail receives how many came before those bytes.
std::vector<frames::Frame> Read(const Bytes& stretch, size_t piece, size_t* beforeTail = nullptr) {
    static const Bytes tail(9000, 0);
    CNOut out;
    out.m_dwF1PauseMs = 0;
    std::vector<frames::Frame> got = frames::ReadAll(out, stretch, piece);
    if (beforeTail) *beforeTail = got.size();
    for (frames::Frame& f : frames::ReadAll(out, tail, 1024)) got.push_back(std::move(f));
    return got;
}

struct Tally {
    size_t cases = 0, lost = 0, made = 0, madeChecked = 0;
    size_t held = 0;    // frames that came out only once bytes after the stretch came
    std::string first;  // the first fault, for the failure message
    void Add(const Tally& t) {
        cases += t.cases, lost += t.lost, made += t.made, madeChecked += t.madeChecked, held += t.held;
        if (first.empty()) first = t.first;
    }
};

// Frames of expected that got lacks (lost), and frames of got that expected lacks (made up).
Tally Compare(const std::vector<frames::Frame>& expected, const std::vector<frames::Frame>& got) {
    std::multiset<std::string> want;
    for (const frames::Frame& f : expected) want.insert(Key(f));
    Tally t;
    t.cases = 1;
    for (const frames::Frame& f : got) {
        auto it = want.find(Key(f));
        if (it != want.end()) {
            want.erase(it);
            continue;
        }
        ++t.made;
        if (Checked(f.type)) ++t.madeChecked;
    }
    t.lost = want.size();
    return t;
}

// Compare, and the frames of expected that came out only after the first `prompt` frames of got.
Tally CompareHeld(const std::vector<frames::Frame>& expected, const std::vector<frames::Frame>& got, size_t prompt) {
    Tally t = Compare(expected, got);
    t.held = Compare(expected, std::vector<frames::Frame>(got.begin(), got.begin() + static_cast<long>(prompt))).lost - t.lost;
    return t;
}

Bytes Slice(const Capture& c, size_t from, size_t to) {
    return Bytes(c.clean.begin() + static_cast<long>(from), c.clean.begin() + static_cast<long>(to));
}

// The last frame of the window after frame k: at least two frames and `bytes` bytes on, within the capture.
size_t WindowEnd(const Capture& c, size_t k, size_t bytes) {
    size_t last = std::min(k + 2, c.frames.size() - 1);
    while (last + 1 < c.frames.size() && c.ends[last] < c.ends[k] + bytes) ++last;
    return last;
}

std::vector<frames::Frame> Frames(const Capture& c, size_t from, size_t to) {
    return std::vector<frames::Frame>(c.frames.begin() + static_cast<long>(from), c.frames.begin() + static_cast<long>(to) + 1);
}

class DamagedCaptures : public ::testing::TestWithParam<size_t> {
protected:
    size_t Piece() const { return GetParam(); }
    // The captures present, each once.
    std::vector<const Capture*> Captures(std::initializer_list<const char*> names) {
        std::vector<const Capture*> list;
        for (const char* n : names)
            if (const Capture* c = Load(n)) list.push_back(c);
        return list;
    }
    void Print(const char* title, const std::string& table) {
        std::printf("%s, %zu bytes per read\n%s", title, Piece(), table.c_str());
    }
};

INSTANTIATE_TEST_SUITE_P(Reads, DamagedCaptures, ::testing::Values(size_t(1), size_t(7), size_t(1024)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return info.param == 1 ? std::string("OneByte")
                                    : info.param < 16 ? std::string("SevenBytes")
                                                      : std::string("LargePieces");
                         });

// Every checked sentence of the captures cut short at every length, followed by the frames after
// it whole: nothing is made of the cut sentence, and every frame after it comes out as soon as its
// own bytes are in.
TEST_P(DamagedCaptures, ASentenceCutShortNeverJoinsTheNext) {
    std::string table;
    Tally all;
    for (const Capture* c : Captures({"bu353s4.log", "hemi.log", "ac12_binary.log"})) {
        Tally capture;
        size_t sentences = 0;
        for (size_t k = 0; k + 1 < c->frames.size(); ++k) {
            const frames::Frame& s = c->frames[k];
            if (s.type != LOG_NMEA && s.type != LOG_OEM3_ASCII && s.type != LOG_XRECORD) continue;
            ++sentences;
            const size_t last = WindowEnd(*c, k, 256);
            const std::vector<frames::Frame> after = Frames(*c, k + 1, last);
            const Bytes rest = Slice(*c, c->ends[k], c->ends[last]);
            // What the frames after it hold back of themselves at the stretch's end (a frame of the
            // Ashtech capture's unknown messages that waits for more) is none of the cut's doing.
            size_t prompt = 0;
            const size_t heldAnyway = CompareHeld(after, Read(rest, Piece(), &prompt), prompt).held;
            for (size_t kept = 1; kept < s.size; ++kept) {
                Bytes stretch = Slice(*c, c->begins[k], c->begins[k] + kept);
                frames::Append(stretch, rest);
                const std::vector<frames::Frame> got = Read(stretch, Piece(), &prompt);
                Tally t = CompareHeld(after, got, prompt);
                t.held -= std::min(t.held, heldAnyway);
                if ((t.lost || t.made || t.held) && capture.first.empty())
                    capture.first = c->name + ": sentence " + std::to_string(k) + " cut to " + std::to_string(kept) +
                                    " bytes: " + std::to_string(t.lost) + " lost, " + std::to_string(t.made) +
                                    " made up, " + std::to_string(t.held) + " held back";
                capture.Add(t);
            }
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      "%-28s %5zu sentences %6zu cuts: %4zu frames made up (%zu with a check), %4zu lost, %4zu held back\n",
                      c->name.c_str(), sentences, capture.cases, capture.made, capture.madeChecked, capture.lost, capture.held);
        table += line;
        all.Add(capture);
    }
    if (all.cases == 0) GTEST_SKIP() << "no receiver captures beside the project";
    Print("Sentences cut short", table);
    EXPECT_EQ(all.made, 0u) << all.first;
    EXPECT_EQ(all.lost, 0u) << all.first;
    EXPECT_EQ(all.held, 0u) << all.first;
}

struct Stray {
    const char* what;
    Bytes bytes;
};
const Stray kStrays[] = {{"0xFF", {0xFF}}, {"%G", {'%', 'G'}}, {"<", {'<'}},     {"@", {'@'}},
                         {"DLE", {0x10}},  {"0xAA", {0xAA}},   {"#", {'#'}},     {"$", {'$'}},
                         {"SOH", {0x01}},  {"STX", {0x02}},    {"0xF2", {0xF2}}, {"0xF5", {0xF5}}};

// Runs of one, two and three strays of each kind before every second frame of every capture: no
// frame is lost, and none with a check is made up. As with a single stray, a run of '<' before a
// text reply (which has no check) makes one reply of them, and the Ashtech capture's messages that
// the recogniser does not know give frames without a check that strays change.
TEST_P(DamagedCaptures, RunsOfStraysBeforeAFrameCostNoFrame) {
    std::string table;
    size_t faults = 0, tried = 0;
    std::string first;
    for (const Capture* c : Captures({"bu353s4.log", "hemi.log", "ac12_binary.log",
                                      "trimble-lassen_iq-3dfix.log", "oemv_200911218.gps"})) {
        ++tried;
        const bool unknownMessages = c->name == "ac12_binary.log";
        for (const Stray& stray : kStrays) {
            size_t counts[3][2] = {};  // by run: lost, made up with a check
            for (size_t run = 1; run <= 3; ++run) {
                Bytes strays;
                for (size_t i = 0; i < run; ++i) frames::Append(strays, stray.bytes);
                for (size_t k = 1; k + 1 < c->frames.size(); k += 2) {
                    const size_t last = WindowEnd(*c, k, 1100);
                    Bytes stretch = Slice(*c, c->begins[k - 1], c->begins[k]);
                    frames::Append(stretch, strays);
                    frames::Append(stretch, Slice(*c, c->begins[k], c->ends[last]));
                    const std::vector<frames::Frame> expected = Frames(*c, k - 1, last), got = Read(stretch, Piece());
                    const Tally t = Compare(expected, got);
                    const Tally checkedOnly = Compare(OfCheckedKinds(expected), OfCheckedKinds(got));
                    counts[run - 1][0] += t.lost;
                    counts[run - 1][1] += t.madeChecked;
                    const size_t allowed = unknownMessages ? SIZE_MAX : stray.bytes == Bytes{'<'} ? 1 : 0;
                    if (checkedOnly.lost == 0 && t.madeChecked == 0 && t.lost <= allowed && t.made <= allowed) continue;
                    if (faults++ == 0)
                        first = c->name + ": " + std::to_string(run) + " x " + stray.what + " before frame " +
                                std::to_string(k) + ": " + std::to_string(t.lost) + " lost, " + std::to_string(t.made) +
                                " made up";
                }
            }
            char line[200];
            std::snprintf(line, sizeof line, "%-28s %-5s %4zu frames: lost %zu / %zu / %zu, made up with a check %zu / %zu / %zu\n",
                          c->name.c_str(), stray.what, (c->frames.size() - 1) / 2, counts[0][0], counts[1][0],
                          counts[2][0], counts[0][1], counts[1][1], counts[2][1]);
            table += line;
        }
    }
    if (tried == 0) GTEST_SKIP() << "no receiver captures beside the project";
    Print("Runs of 1 / 2 / 3 strays before every second frame", table);
    EXPECT_EQ(faults, 0u) << first;
}

// Every second TSIP packet of the capture with a stray of each kind in the middle of its bytes,
// with its closing DLE ETX lost, and with its ETX alone lost (its DLE then reads as a doubled data
// byte): no report that the receiver control decodes comes out that the clean capture does not hold.
TEST_P(DamagedCaptures, ADamagedTsipPacketIsNeverDeliveredAltered) {
    const Capture* c = Load("trimble-lassen_iq-3dfix.log");
    if (!c) GTEST_SKIP() << "no TSIP capture beside the project";
    std::set<std::string> clean;
    for (const frames::Frame& f : c->frames) clean.insert(Key(f));
    std::vector<std::pair<std::string, Bytes>> damages;  // what, and a marker (empty: cut the end)
    for (const Stray& s : kStrays) damages.push_back({s.what, s.bytes});
    damages.push_back({"DLE ETX lost", {}});
    damages.push_back({"ETX lost", {}});
    std::string table, first;
    size_t made = 0;
    for (const auto& [what, stray] : damages) {
        size_t packets = 0, madeHere = 0, lost = 0;
        for (size_t k = 1; k + 1 < c->frames.size(); k += 2) {
            if (c->frames[k].type != LOG_TSIP) continue;
            ++packets;
            const size_t last = WindowEnd(*c, k, 1100);
            Bytes packet = Slice(*c, c->begins[k], c->ends[k]);
            if (what == std::string("DLE ETX lost")) packet.resize(packet.size() - 2);
            else if (what == std::string("ETX lost")) packet.pop_back();
            else packet.insert(packet.begin() + static_cast<long>(packet.size() / 2), stray.begin(), stray.end());
            Bytes stretch = Slice(*c, c->begins[k - 1], c->ends[k - 1]);
            frames::Append(stretch, packet);
            frames::Append(stretch, Slice(*c, c->ends[k], c->ends[last]));
            std::vector<frames::Frame> untouched = Frames(*c, k - 1, last);
            untouched.erase(untouched.begin() + 1);
            const std::vector<frames::Frame> got = Read(stretch, Piece());
            lost += Compare(untouched, got).lost;
            for (const frames::Frame& f : got) {
                if (!DecodedTsip(f) || clean.count(Key(f))) continue;
                if (madeHere++ == 0 && first.empty()) {
                    char id[64];
                    std::snprintf(id, sizeof id, ": report 0x%02X of %u bytes", static_cast<unsigned>(f.id), static_cast<unsigned>(f.size));
                    first = what + " in packet " + std::to_string(k) + id;
                }
            }
        }
        char line[200];
        std::snprintf(line, sizeof line, "%-14s %4zu packets: %4zu decoded reports made up, %4zu untouched frames lost\n",
                      what.c_str(), packets, madeHere, lost);
        table += line;
        made += madeHere;
    }
    Print("TSIP packets damaged", table);
    EXPECT_EQ(made, 0u) << first;
}

// Every OEM4 log of the binary capture cut short, followed by the frames after it whole: whatever
// a frame found inside the cut log's bytes is, it never swallows the logs after it, and neither the
// cut log nor such a frame holds them back once their own bytes are in. Every length is
// tried on every eighth log, on the others the first 40 and last 8 and every thirteenth. Frames
// made up inside the cut bytes are counted by kind (a Trimble packet's 16-bit check passes by chance).
TEST_P(DamagedCaptures, AFrameInsideACutLogNeverSwallowsTheNextLog) {
    const Capture* c = Load("oemv_200911218.gps");
    if (!c) GTEST_SKIP() << "no OEM4 capture beside the project";
    Tally all;
    std::map<int, size_t> madeByKind;
    size_t logs = 0, decodedTsip = 0;
    for (size_t k = 0; k + 1 < c->frames.size(); ++k) {
        const frames::Frame& log = c->frames[k];
        if (log.type != LOG_OEM4_BINARY) continue;
        const bool every = logs++ % 8 == 0;
        const size_t last = WindowEnd(*c, k, 1100);
        const std::vector<frames::Frame> after = Frames(*c, k + 1, last);
        const Bytes rest = Slice(*c, c->ends[k], c->ends[last]);
        for (size_t kept = 1; kept < log.size; ++kept) {
            if (!every && kept > 40 && kept + 8 < log.size && kept % 13) continue;
            Bytes stretch = Slice(*c, c->begins[k], c->begins[k] + kept);
            frames::Append(stretch, rest);
            size_t prompt = 0;
            const std::vector<frames::Frame> got = Read(stretch, Piece(), &prompt);
            Tally t = CompareHeld(after, got, prompt);
            if (t.made) {
                std::multiset<std::string> want;
                for (const frames::Frame& f : after) want.insert(Key(f));
                for (const frames::Frame& f : got) {
                    if (want.count(Key(f))) continue;
                    ++madeByKind[f.type];
                    decodedTsip += DecodedTsip(f);
                }
            }
            if ((t.lost || t.held) && all.first.empty())
                all.first = "log " + std::to_string(k) + " cut to " + std::to_string(kept) + " bytes: " +
                            std::to_string(t.lost) + " frames after it lost, " + std::to_string(t.held) + " held back";
            all.Add(t);
        }
    }
    std::string kinds;
    for (const auto& [kind, n] : madeByKind) kinds += " kind " + std::to_string(kind) + ": " + std::to_string(n) + ";";
    char line[400];
    std::snprintf(line, sizeof line,
                  "%-28s %4zu logs %6zu cuts: %4zu frames after the cut lost, %4zu held back, %4zu made up (%s %zu TSIP reports decoded)\n",
                  c->name.c_str(), logs, all.cases, all.lost, all.held, all.made, kinds.c_str(), decodedTsip);
    Print("OEM4 logs cut short", line);
    EXPECT_EQ(all.lost, 0u) << all.first;
    EXPECT_EQ(all.held, 0u) << all.first;
    EXPECT_EQ(madeByKind[LOG_OEM4_BINARY] + madeByKind[LOG_NMEA] + decodedTsip, 0u);
}

}  // namespace
