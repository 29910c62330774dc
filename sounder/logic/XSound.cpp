/*
 * Turns the sounder's serial bytes into depths and steers the instrument by what the pings show.
 * SounderFrameParser collects a frame and sets the ready flag; ProcessingPass, on its own thread,
 * sees the flag and has ProcessLivePing decode the samples, send a command, find the bottom,
 * adjust gain and range and average the depth. Clearing the flag lets the parser go on. The steps
 * pass results through member fields, so their order matters: draft blanking comes before
 * decoding, and detection before gain.
 */
#include "XSound.h"

#include "DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// Tracking gate (m), gain cap, by range index.
constexpr double kTrackGate[XSound::kRangeCount] = {2, 2, 2, 3, 5};
constexpr int kGainCap[XSound::kRangeCount] = {10, 10, 10, 20, 30};
constexpr int kMissLimit = 6;       // pings without bottom (or echo) before it counts as lost
constexpr int kTrackReopen = 3;     // tracking misses before a full search
constexpr double kSurfaceBlank = 1.9;  // m blanked near the transducer from range 2 on

SounderHost g_noHost;

// A sample index from the conversion, clipped to the buffer.
int SampleIndex(unsigned v) {
    return v > static_cast<unsigned>(XSound::kMaxSamples) ? XSound::kMaxSamples : static_cast<int>(v);
}

}  // namespace

XSound::XSound() : m_pHost(&g_noHost) {
    SetDefaultColours();
    static constexpr RangeSpec kRanges[kRangeCount] = {{5, 1}, {10, 2}, {25, 3}, {50, 4}, {100, 8}};
    static constexpr int kTops[kRangeCount][kShiftCount] = {
        {0, 3, 6}, {0, 6, 12}, {0, 15, 30}, {0, 30, 60}, {0, 60, 120}};
    std::copy(std::begin(kRanges), std::end(kRanges), m_RangeTable);
    std::memcpy(m_WindowTop, kTops, sizeof m_WindowTop);
    m_dZoomBottom = m_RangeTable[0].span / 5.0;
    std::memset(m_Samples, 0, sizeof m_Samples);
    m_Offsets.assign(kMaxRecords, 0);
}

XSound::~XSound() {
    // The thread is joined first, because it may still be using the log and data file that the
    // next steps close.
    StopProcessingThread();
    if (m_bRecording) StopRecording();
    try {
        m_DataFile.Close();
    } catch (const CFileException&) {
    }
}

void XSound::SetHost(SounderHost* host) { m_pHost.store(host ? host : &g_noHost, std::memory_order_release); }

void XSound::SetDefaultColours() {
    m_crBack = 0xBD6800;
    m_crWaveL1 = 0x0000FF;
    m_crDesk = 0x643232;
    m_crLine1 = 0x32FA64;
    m_crLine2 = 0x32C832;
    m_crSeeBack = 0x969696;
    m_crSeeEdit = 0x2828C8;
}

BOOL XSound::SetSoundSpeed(double speed) {
    if (!(speed > 0) || !std::isfinite(speed)) return FALSE;
    m_dSoundSpeed = speed;
    return TRUE;
}

// ---------------------------------------------------------------- sample geometry

unsigned XSound::DepthToSamples(double depth) const {
    double c = m_dSoundSpeed;
    if (!(c > 0) || !std::isfinite(c)) return 0;
    // Amounts to depth * 90000 / c: at 1500 m/s, 60 samples a metre, so 10 m gives 600.
    // SamplesToDepth is the inverse, apart from the fraction cut off here, and both must treat
    // range 4 alike.
    double v = depth * 2000000 * 45 / c / 1000;
    // At range 4 with a shift the sounder samples at half the rate.
    if (m_nRange == 4 && (m_nShift == 1 || m_nShift == 2)) v /= 2;
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(v);
}

double XSound::SamplesToDepth(unsigned index) const {
    double c = m_dSoundSpeed;
    if (!(c > 0) || !std::isfinite(c)) return 0;
    double d = index * c * 1000 * 0.5 / 1000000 / 45;
    if (m_nRange == 4 && (m_nShift == 1 || m_nShift == 2)) d *= 2;
    return d;
}

int XSound::MinimumRunLength(int range) const {
    int code = m_RangeTable[std::clamp(range, 0, kRangeCount - 1)].code;
    // Integer division cuts at each step, so the order of operations matters. Codes 1, 2, 3, 4 and
    // 8 give 3, 6, 9, 12 and 24 samples; code 3 goes through 13, 43 and 86, rounded up to 9.
    int threshold = 2 * (10 * (4500 * code / 1000) / 3);
    return (threshold + 9) / 10;  // smallest length with 10 * length >= threshold
}

// ---------------------------------------------------------------- frame parser

void XSound::DropFrame() {
    m_bCollecting = false;
    m_bAfterRunCode = false;
    m_Frame.length = 0;
}

bool XSound::StoreFrameByte(BYTE b) {
    if (m_Frame.length >= static_cast<DWORD>(SounderFrame::kMaxBytes)) {
        DropFrame();  // too long: wait for the next start byte
        return false;
    }
    m_Frame.bytes[m_Frame.length++] = b;
    return true;
}

// A state machine that carries on across chunks, so a frame may arrive split anywhere. The order
// of the tests matters: trailer bytes and a run's length byte can have any value, including 0x0A
// or 0xCA, so they are taken before start and end bytes are looked for.
void XSound::SounderFrameParser(const BYTE* bytes, int count) {
    // While the processing thread holds a frame, nothing of the buffer is touched.
    if (m_bFrameReady.load(std::memory_order_acquire)) return;
    if (m_Frame.length > static_cast<DWORD>(SounderFrame::kMaxBytes)) DropFrame();
    for (int i = 0; i < count; ++i) {
        BYTE b = bytes[i];
        if (m_bInTrailer) {
            m_Trailer[m_nTrailerCount++] = b;
            if (m_nTrailerCount < SounderFrame::kTrailerBytes) continue;
            m_bInTrailer = false;
            m_nTrailerCount = 0;
            m_bCollecting = false;
            m_nIdleTicks = 0;
            // More than ten ticks must have passed since the last mark, so a held key does not
            // mark each ping.
            if (m_Trailer[2] == 1 && m_nMarkDebounce > 10) {
                ++m_nMarkNo;
                m_bMark = 1;
                m_nMarkDebounce = 0;
            }
            // Stored before the frame is published, so the record carries the values of the
            // previous ping and the processing thread cannot change them meanwhile.
            if (m_bRecording) AppendSoundRecord();
            m_bFrameReady.store(true, std::memory_order_release);
            return;  // the rest of the chunk is dropped
        }
        if (m_bAfterRunCode) {  // the run's length byte, whatever its value
            m_bAfterRunCode = false;
            StoreFrameByte(b);
            continue;
        }
        if (b == SounderFrame::kStart) {
            m_Frame.length = 0;
            m_bCollecting = true;
            StoreFrameByte(b);
            continue;
        }
        if (SounderFrame::IsSamplePair(b) || SounderFrame::IsRunCode(b) || b == SounderFrame::kEnd) {
            if (!m_bCollecting || !StoreFrameByte(b)) continue;
            if (SounderFrame::IsRunCode(b)) {
                m_bAfterRunCode = true;
            } else if (b == SounderFrame::kEnd) {
                m_bInTrailer = true;
                m_nTrailerCount = 0;
            }
            continue;
        }
        DropFrame();  // outside the grammar
    }
}

// ---------------------------------------------------------------- one ping

void XSound::ResetPingFlags() {
    m_bBottomFound = 0;
    m_bEchoPresent = 0;
    m_bProcessed = 0;
    m_nSampleCount = 0;
}

void XSound::BlankDraft() {
    // Samples for the draft go in front of the echo, which makes index 0 the water surface: 0.5 m
    // at 1500 m/s gives 30 zeros. The decoder appends after them.
    unsigned n = std::min<unsigned>(DepthToSamples(m_dDraft), kMaxSamples);
    std::memset(m_Samples, 0, n);
    m_nSampleCount = static_cast<int>(n);
}

void XSound::EchoFrameDecoder() {
    bool decoding = false;
    // Stores first, then reports whether room is left, so the count must be below kMaxSamples on
    // entry. A ping that fills the buffer is dropped whole, with a count of 0.
    auto append = [this](BYTE level) {
        m_Samples[m_nSampleCount++] = level;
        return m_nSampleCount < kMaxSamples;
    };
    if (m_nSampleCount >= kMaxSamples) {
        m_nSampleCount = 0;
        return;
    }
    const BYTE* f = m_Frame.bytes;
    int n = static_cast<int>(std::min<DWORD>(m_Frame.length, SounderFrame::kMaxBytes));
    for (int i = 0; i < n; ++i) {
        BYTE b = f[i];
        if (b == SounderFrame::kStart) {
            decoding = true;
            continue;
        }
        if (!decoding) continue;
        if (SounderFrame::IsSamplePair(b)) {
            if (!append((b >> 3) & 7) || !append(b & 7)) {
                m_nSampleCount = 0;
                return;
            }
        } else if (SounderFrame::IsRunCode(b)) {
            if (i + 1 >= n) break;  // the length byte is missing
            // 0xBA followed by 0x05 means level 7 for (2 << 8) + 5 = 517 samples. The increment
            // skips the length byte, which must not be read as a code.
            int length = ((b & 7) << 8) | f[++i];
            BYTE level = (b >> 3) & 7;
            for (int k = 0; k < length; ++k) {
                if (!append(level)) {
                    m_nSampleCount = 0;
                    return;
                }
            }
        } else if (b == SounderFrame::kEnd) {
            return;
        } else {
            decoding = false;  // until the next start byte
        }
    }
}

void XSound::ZeroSamples(int from, int to) {
    from = std::clamp(from, 0, m_nSampleCount);
    to = std::clamp(to, 0, m_nSampleCount);
    if (to > from) std::memset(m_Samples + from, 0, static_cast<size_t>(to - from));
}

// Zeroes the stretches where the bottom is not expected, then scans the rest twice: once for the
// depth, once for the echo statistics AutoGain uses. When nothing qualifies, m_dBottomDepth keeps
// its last value.
void XSound::BottomDetector() {
    const int n = m_nSampleCount;
    const int range = std::min<int>(m_nRange, kRangeCount - 1);
    if (range >= 2) ZeroSamples(0, SampleIndex(DepthToSamples(kSurfaceBlank)));
    if (m_nBottomMode == 1) ZeroSamples(0, SampleIndex(DepthToSamples(m_dFixDepth)));
    const double gate = kTrackGate[range];
    if (m_nBottomMode == 2) {
        // After three misses one ping is searched without the gate. Otherwise only the band around
        // the last bottom survives: at range 3 with 30 m, 27 to 33 m, or 24 to 36 m after a first
        // miss.
        if (m_nTrackMisses >= kTrackReopen) {
            m_nTrackMisses = 0;
            m_dTrackHalfWidth = gate;
        } else {
            if (m_dTrackHalfWidth < m_dBottomDepth)
                ZeroSamples(0, SampleIndex(DepthToSamples(m_dBottomDepth - m_dTrackHalfWidth)));
            ZeroSamples(SampleIndex(DepthToSamples(m_dBottomDepth + m_dTrackHalfWidth)), n);
        }
    }
    const int minRun = MinimumRunLength(range);

    // Pass 1: the bottom is the first strong sample inside the first long enough echo run.
    m_bBottomFound = 0;
    for (int i = 0; i < n;) {
        if (m_Samples[i] == 0) {
            ++i;
            continue;
        }
        int start = i, j = i;
        for (; j < n && m_Samples[j] != 0; ++j) {
            // The run's first sample is left out, and only the first level of 2 or more sets the
            // index. A run starting at 600 with levels 1, 1, 2 puts it at 602, about 10.03 m at
            // 1500 m/s.
            if (j > start && !m_bBottomFound && m_Samples[j] >= 2) {
                m_bBottomFound = 1;
                m_nBottomIndex = j;
            }
        }
        if (j - start < minRun) {
            m_bBottomFound = 0;
        } else if (m_bBottomFound) {
            m_dBottomDepth = SamplesToDepth(static_cast<unsigned>(m_nBottomIndex));
            break;
        }
        i = j;
    }

    // Pass 2: statistics of the first long enough run, for the gain.
    m_bEchoPresent = 0;
    for (int i = 0; i < n;) {
        if (m_Samples[i] == 0) {
            ++i;
            continue;
        }
        // The two counts skip the run's first sample; the sum includes it. A long run of weak
        // samples is accepted here, so an echo can be present without a bottom.
        int start = i, j = i, saturated = 0, strong = 0, sum = 0;
        for (; j < n && m_Samples[j] != 0; ++j) {
            sum += m_Samples[j];
            if (j > start) {
                if (m_Samples[j] == 7) ++saturated;
                if (m_Samples[j] >= 2) ++strong;
            }
        }
        m_nRunLength = j - start;
        m_nSaturatedCount = saturated;
        m_nStrongCount = strong;
        m_nLevelSum = sum;
        if (m_nRunLength >= minRun) {
            m_bEchoPresent = 1;
            break;
        }
        i = j;
    }

    if (m_nBottomMode == 2 && m_nPlayState == playLive) {
        if (!m_bBottomFound) {
            ++m_nTrackMisses;
            // The equality holds only at the base width, so the gate doubles once and not on each
            // further miss.
            if (m_dTrackHalfWidth == gate) m_dTrackHalfWidth = 2 * gate;
        } else {
            m_nTrackMisses = 0;
            m_dTrackHalfWidth = gate;
        }
    }
}

void XSound::AutoGain() {
    if (m_bBottomFound) {
        m_nBottomMisses = 0;
        if (m_bAutoRange) AutoRange();
    } else {
        if (m_bAutoRange && m_nRangeReq < kRangeCount - 1) {
            ++m_nRangeReq;
            Host()->RefreshRange();
        }
        if (m_nBottomMisses < kMissLimit) ++m_nBottomMisses;
        // The last depth is held for five misses and becomes 0 on the sixth.
        if (m_nBottomMisses >= kMissLimit) m_dBottomDepth = 0;
    }
    if (m_bEchoPresent) {
        m_bEchoLost = 0;
        m_nEchoMisses = 0;
    } else {
        if (m_nEchoMisses < kMissLimit) ++m_nEchoMisses;
        if (m_nEchoMisses >= kMissLimit) m_bEchoLost = 1;
    }
    if (m_bAutoGain && m_nPlayState == playLive) {
        int gain = m_nGain;
        if (m_bEchoPresent) {
            // For a run of 30, 10 or more saturated samples lower the gain by 1, and fewer than 15
            // strong ones raise it by 2. Both apply with 12 samples at level 7 and the rest at 1,
            // a net rise of 1.
            if (m_nSaturatedCount >= m_nRunLength / 3) gain = std::max(gain - 1, kMinGain);
            if (m_nStrongCount < m_nRunLength / 2) gain = std::min(gain + 2, kMaxGain);
        } else {
            gain = std::min(gain + 2, kMaxGain);
        }
        gain = std::min(gain, kGainCap[std::min<int>(m_nRange, kRangeCount - 1)]);
        m_nGain = static_cast<signed char>(gain);
    }
    Host()->RefreshGain();
    DepthAverager();
}

// Moves the requested range by at most one step a ping. It goes up at 90% of the present span and
// down at half of the smaller one, so 7 m stays at range 1 or 2, whichever is set, without
// flicker.
void XSound::AutoRange() {
    const double d = m_dBottomDepth;
    int r = m_nRangeReq;
    switch (r) {
    case 0:
        if (d >= 4.5) r = 1;
        break;
    case 1:
        if (d >= 9) r = 2;
        else if (d <= 2.5) r = 0;
        break;
    case 2:
        if (d >= 22.5) r = 3;
        else if (d <= 5) r = 1;
        break;
    case 3:
        if (d >= 45) r = 4;
        else if (d <= 12.5) r = 2;
        break;
    case 4:
        if (d <= 25) r = 3;
        break;
    default:
        r = kRangeCount - 1;
        break;
    }
    m_nRangeReq = static_cast<BYTE>(r);
    // Shift depths belong to one range, so a change of range, by hand or automatic, starts again
    // at shift 0. The first call has nothing to compare with and keeps the shift.
    if (m_nLastRangeReq >= 0 && r != m_nLastRangeReq) m_nShiftReq = 0;
    m_nLastRangeReq = r;
    if (r == 4) {
        int s = m_nShiftReq;
        // At range 4 the windows begin at 0, 60 and 120 m and span 100 m. Shift 1 is taken at 90 m
        // and left at 70 m, shift 2 at 150 m and 130 m; the gaps prevent switching back and forth.
        if (s == 0) {
            if (d >= 90) s = 1;
        } else if (s == 1) {
            if (d >= 150) s = 2;
            else if (d <= 70) s = 0;
        } else if (d <= 130) {
            s = 1;
        }
        m_nShiftReq = static_cast<BYTE>(s);
    }
    Host()->RefreshRange();
}

void XSound::DepthAverager() {
    const int range = std::min<int>(m_nRange, kRangeCount - 1);
    if (range != m_nAvgLastRange) m_nSlotPos = 0;  // a range change discards a partial average
    m_nAvgLastRange = range;
    m_Slots[m_nSlotPos++] = m_dBottomDepth;
    // Six pings make an average at range 0, two at range 4, where 40 m and 42 m give 41 m. Depths
    // held over misses, and the 0 after a lost bottom, count too.
    if (m_nSlotPos >= kDepthSlots - range) {
        double sum = 0;
        for (int i = 0; i < m_nSlotPos; ++i) sum += m_Slots[i];
        m_dAvgDepth = sum / m_nSlotPos;
        m_nSlotPos = 0;
        Host()->ShowDepth(m_dAvgDepth);
        Host()->SendDepthTelegram();
    }
}

void XSound::BuildControlMessage(BYTE out[SounderCommand::kBytes]) const {
    // Clamped so the packed index stays within 0 to 14; range 3 with shift 1 gives 10, hence 0x2A
    // in byte 0.
    SounderCommand::Build(out, std::min<int>(m_nRangeReq, kRangeCount - 1),
                          std::min<int>(m_nShiftReq, kShiftCount - 1), m_nGain, m_nControlByte);
}

void XSound::SounderControlMessage() {
    BYTE msg[SounderCommand::kBytes];
    BuildControlMessage(msg);
    Host()->WriteToSounder(msg, SounderCommand::kBytes);
}

bool XSound::ProcessLivePing() {
    m_bProcessed = 0;
    if (!m_bFrameReady.load(std::memory_order_acquire)) return false;
    ResetPingFlags();
    BlankDraft();
    EchoFrameDecoder();
    m_Frame.length = 0;
    SounderControlMessage();  // carries what the previous ping decided
    m_tPing = static_cast<std::int64_t>(std::time(nullptr));
    m_nIdleTicks = 0;
    BottomDetector();
    AutoGain();
    if (m_bRecording) WriteTextLogLine();
    m_bProcessed = 1;
    // Released only now: the parser may then fill the buffer and read the settings this ping set.
    m_bFrameReady.store(false, std::memory_order_release);
    return true;
}

// ---------------------------------------------------------------- processing thread

bool XSound::StartProcessingThread() {
    if (m_thread.joinable()) return true;
    m_bStopThread = false;
    try {
        m_thread = std::thread([this] {
            while (!m_bStopThread.load()) {
                DWORD ms = ProcessingPass();
                Sleep(ms);
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void XSound::StopProcessingThread() {
    m_bStopThread = true;
    // Must not run on the processing thread, for instance from a host callback, since a thread
    // cannot join itself. A second call finds nothing to join.
    if (m_thread.joinable()) m_thread.join();
}

DWORD XSound::ProcessingPass() {
    switch (m_nPlayState.load()) {
    case playLive:
        if (m_bFrameReady.load(std::memory_order_acquire)) {
            // Copied once before decoding, because depth conversion, gate and gain cap read the
            // current values, while AutoRange changes only the requests.
            m_nRange = std::min<BYTE>(m_nRangeReq, kRangeCount - 1);
            m_nShift = std::min<BYTE>(m_nShiftReq, kShiftCount - 1);
            if (ProcessLivePing() && m_bProcessed) Host()->DrawPing();
        }
        return 1;
    case playReplaying: {
        ReplayPass();
        int speed = m_nSpeedIdx;
        // Index 3 waits 60 ms, index 6 and above 120 ms; index 0 still sleeps 1 ms so the loop
        // does not spin.
        return speed <= 0 ? 1 : static_cast<DWORD>(std::min(speed, kSpeedSteps - 1) * 20);
    }
    default:
        return 1;
    }
}
