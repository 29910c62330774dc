/*
 * Computes each ping as a row of echo levels 0 to 7, one per sample of depth, and packs it into a
 * byte frame. NextFrame places the bottom echo, scatters noise around it, encodes the row and
 * appends the trailer. FeedCommandBytes changes the range, shift and gain that the next NextFrame
 * uses, so the order of the calls decides which frame shows a command first. Sample indices count
 * from the water surface, while the row itself starts at the draft.
 */
#include "EchoSimulator.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSpan[5] = {5, 10, 25, 50, 100};
constexpr int kTop[5][3] = {{0, 3, 6}, {0, 6, 12}, {0, 15, 30}, {0, 30, 60}, {0, 60, 120}};
// Sound travels down and back, hence the factor 2. At 1500 m/s this gives 90000 / 1500 = 60
// samples per metre.
constexpr double kTwoWayPerMetre = 2.0 * 45000.0;  // samples of 1/45000 s per metre at 1 m/s
constexpr int kNoiseGuard = 4;  // stray echoes keep this far from the bottom echo
}  // namespace

EchoSimulator::EchoSimulator(EchoSimSettings settings)
    : m_settings(std::move(settings)), m_rng(m_settings.seed),
      m_range(std::clamp(m_settings.range, 0, 4)), m_shift(std::clamp(m_settings.shift, 0, 2)),
      m_gain(std::clamp(m_settings.gain, -40, 40)) {}

double EchoSimulator::BottomDepth(long ping) const {
    if (m_settings.profile) return m_settings.profile(ping);
    double d = m_settings.depth + m_settings.slope * static_cast<double>(ping);
    // A period of 0 means no swing, and the test also keeps the division below from dividing by
    // zero.
    if (m_settings.period > 0)
        d += m_settings.amplitude * std::sin(2 * M_PI * static_cast<double>(ping) / m_settings.period);
    return d;
}

double EchoSimulator::SamplesPerMetre(int range, int shift) const {
    double perMetre = kTwoWayPerMetre / m_settings.soundSpeed;
    return range == 4 && shift > 0 ? perMetre / 2 : perMetre;
}

double EchoSimulator::WindowBottom(int range, int shift) {
    // Range 2 with shift 1 gives 15 + 25 = 40 m.
    return kTop[range][shift] + kSpan[range];
}

// The samples 0 0 0 0 5 3 become 0A, 80 04 (four times level 0), 6B (the pair 5 and 3), CA.
std::vector<std::uint8_t> EchoSimulator::Encode(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out{0x0A};
    size_t i = 0;
    while (i < samples.size()) {
        size_t j = i;
        while (j < samples.size() && samples[j] == samples[i]) ++j;
        size_t run = j - i;
        if (run >= 3) {
            while (run > 0) {
                // The count has 11 bits, three in the first byte and eight in the second, so a run
                // of 5000 is split into 2047, 2047 and 906.
                size_t part = std::min<size_t>(run, 2047);
                out.push_back(static_cast<std::uint8_t>(0x80 | ((samples[i] & 7) << 3) | ((part >> 8) & 7)));
                out.push_back(static_cast<std::uint8_t>(part & 0xFF));
                run -= part;
                i += part;
            }
        } else if (i + 1 < samples.size()) {
            // The second sample may already belong to a longer run; the next round measures again
            // from there, so 1 5 5 5 becomes two pairs.
            out.push_back(static_cast<std::uint8_t>(0x40 | ((samples[i] & 7) << 3) | (samples[i + 1] & 7)));
            i += 2;
        } else {
            // A single sample left at the end has no partner and goes out as a run of length 1.
            out.push_back(static_cast<std::uint8_t>(0x80 | ((samples[i] & 7) << 3)));
            out.push_back(1);
            i += 1;
        }
    }
    out.push_back(0xCA);
    return out;
}

std::vector<std::uint8_t> EchoSimulator::NextFrame() {
    const double perMetre = SamplesPerMetre(m_range, m_shift);
    const long first = static_cast<long>(m_settings.draft * perMetre);  // the transducer
    const long last = static_cast<long>(WindowBottom(m_range, m_shift) * perMetre);
    const double depth = BottomDepth(m_ping);
    const long bottom = static_cast<long>(depth * perMetre);
    m_lastDepth = depth;

    // Empty when the draft lies at or below the window's bottom. With the default settings it
    // holds samples 30 to 299, 270 in all.
    std::vector<std::uint8_t> samples(static_cast<size_t>(std::max(0L, last - first)), 0);
    auto at = [&](long index) -> std::uint8_t* {
        long k = index - first;
        return k >= 0 && k < static_cast<long>(samples.size()) ? &samples[static_cast<size_t>(k)] : nullptr;
    };
    // Leading edge at level 1 just before the bottom sample, a strong core, then a fading tail.
    m_lastBottomIndex = -1;
    long echoStart = bottom - 1, echoEnd = bottom + m_settings.echoLength;
    if (at(echoStart) && at(bottom)) {
        m_lastBottomIndex = bottom;
        // The division truncates toward zero: gain -15 gives 5 - 1 = 4, and gain 40 gives 9, held
        // at 7.
        int core = std::clamp(5 + m_gain / 10, 2, 7);
        *at(echoStart) = 1;
        for (long k = 0; k < m_settings.echoLength; ++k) {
            std::uint8_t* s = at(bottom + k);
            if (!s) break;
            // The last four samples fall 4, 3, 2, 1, none above the core level; the ones before
            // them stay at the core.
            long fromEnd = m_settings.echoLength - k;
            *s = static_cast<std::uint8_t>(fromEnd > 4 ? core : std::max(1L, std::min<long>(core, fromEnd)));
        }
    }
    std::vector<std::uint8_t> clean = samples;
    if (m_settings.noise > 0) {
        std::uniform_real_distribution<double> chance(0, 1);
        std::uniform_int_distribution<int> level(1, 7);
        // These bounds keep both neighbours inside the row, so the pointers from at() used below
        // are never null.
        for (long i = first + 1; i + 1 < last; ++i) {
            if (i >= echoStart - kNoiseGuard && i <= echoEnd + kNoiseGuard) continue;
            if (chance(m_rng) >= m_settings.noise) continue;
            // Single samples with silence on both sides: never an echo run of their own.
            if (*at(i - 1) == 0 && *at(i + 1) == 0) {
                *at(i) = static_cast<std::uint8_t>(level(m_rng));
                ++i;
            }
        }
    }
    std::vector<std::uint8_t> frame = Encode(samples);
    // The limit is compared before the three trailer bytes are added.
    if (static_cast<int>(frame.size()) > kMaxFrameBytes) frame = Encode(clean);  // too noisy to send

    // With markEvery 5 the fifth, tenth and later fifth frames are marked. A key press marks just
    // one frame, as the flag is cleared below.
    bool mark = m_markPending || (m_settings.markEvery > 0 && (m_ping + 1) % m_settings.markEvery == 0);
    m_markPending = false;
    frame.push_back(0x00);
    frame.push_back(0x00);
    frame.push_back(mark ? 1 : 0);
    ++m_ping;
    return frame;
}

int EchoSimulator::FeedCommandBytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr std::uint8_t kFixed[10] = {0, 0x42, 0x60, 0x00, 0x10, 0, 0xA0, 0, 0xE5, 0x00};
    auto isCommandAt = [&](size_t p) {
        // The low five bits hold range * 3 + shift, so 14 is the highest code. Bytes 5 and 7
        // aren't compared; byte 7 carries the gain.
        if ((m_pending[p] & 0xE0) != 0x20 || (m_pending[p] & 0x1F) > 14) return false;
        for (int k : {1, 2, 3, 4, 6, 8, 9})
            if (m_pending[p + k] != kFixed[k]) return false;
        return true;
    };
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    int taken = 0;
    size_t p = 0;
    while (m_pending.size() - p >= 10) {
        if (!isCommandAt(p)) {
            ++p;  // resynchronise on the next byte
            continue;
        }
        int code = m_pending[p] & 0x1F;
        // Code 13 gives range 4 and shift 1.
        m_range = code / 3;
        m_shift = code % 3;
        // Read as a signed byte: F1 is -15.
        m_gain = static_cast<std::int8_t>(m_pending[p + 7]);
        ++taken;
        p += 10;
    }
    // Up to nine bytes stay behind, so a command split over two reads is still recognised.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(p));
    m_commands += taken;
    return taken;
}
