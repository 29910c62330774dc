// The three record assemblers of the main program, fed byte by byte as the ports feed them. The
// first byte is the sounder format's end character, the second the sounder record's length limit
// the caller passes; the rest goes to every assembler. Every delivered record must lie within its
// buffer, be zero terminated where the assembler says so, and survive field access; fed again in
// spans (of sizes the limit byte also chooses) the assemblers must deliver the same records.
#include "GpsFormat.h"
#include "PoseFormat.h"
#include "SoundFormat.h"
#include "SoundParam.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    g_SoundParam.nTail = static_cast<signed char>(data[0]);
    // Mostly the callers' 64, sometimes anything, including values past the buffer.
    const int maxLen = data[1] < 0xC0 ? 64 : (static_cast<int>(data[1]) - 0xE0) * 16;
    CGpsFormat gps;
    CSoundFormat sound;
    CPoseFormat pose;
    std::vector<std::string> gpsRecords, soundRecords, poseRecords;
    for (size_t i = 2; i < size; ++i) {
        const char ch = static_cast<char>(data[i]);
        if (gps.AddChar(ch)) {
            Check(gps.m_nLength >= 1 && gps.m_nLength <= CGpsFormat::kMaxRecord);
            Check(gps.m_szRecord[gps.m_nLength - 1] == '\n' && gps.m_szRecord[gps.m_nLength] == 0);
            gps.m_strText = gps.RecordText();
            for (int n = 0; n < 24; ++n) gps.GetField(n);
            gpsRecords.emplace_back(gps.m_szRecord, static_cast<size_t>(gps.m_nLength));
        }
        if (sound.AddChar(ch, maxLen)) {
            const int length = sound.m_nLength - 1;
            Check(length >= 1 && length <= CSoundFormat::kMaxRecord);
            Check(length <= (maxLen < 0 ? 0 : maxLen) + 1 || maxLen >= CSoundFormat::kMaxRecord);
            Check(sound.m_szRecord[length] == 0 && std::strlen(sound.m_szRecord) == static_cast<size_t>(length));
            sound.m_strText = sound.RecordText();
            soundRecords.emplace_back(sound.m_szRecord);
        }
        if (pose.AddChar(ch)) {
            Check(pose.m_nLength >= 1 && pose.m_nLength < CPoseFormat::kRecordSize);
            Check(pose.m_szRecord[pose.m_nLength] == 0);
            if (pose.m_bTextLine) {
                Check(pose.m_szRecord[pose.m_nLength - 1] == '\n');
            } else {
                const int payload = static_cast<unsigned char>(pose.m_szRecord[3]);
                Check(payload > 0 && pose.m_nLength == payload + 6);
                Check(PoseFrameChecksumOk(pose.m_szRecord, pose.m_nLength));
            }
            pose.m_strText = pose.RecordText();
            for (int n = 0; n < 24; ++n) pose.GetField(n);
            poseRecords.emplace_back(pose.m_szRecord, static_cast<size_t>(pose.m_nLength));
        }
    }

    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    const size_t count = size - 2;
    const size_t piece = 1 + data[1] % 97;
    CGpsFormat gpsSpans;
    CSoundFormat soundSpans;
    CPoseFormat poseSpans;
    size_t g = 0, s = 0, p = 0;
    for (size_t at = 0; at < count; at += piece) {
        const size_t n = count - at < piece ? count - at : piece;
        gpsSpans.AddBytes(bytes + at, n, [&](CGpsFormat& r) {
            Check(g < gpsRecords.size() && gpsRecords[g++] == std::string(r.m_szRecord, static_cast<size_t>(r.m_nLength)));
            Check(r.Record() == r.RecordText().str());
        });
        soundSpans.AddBytes(bytes + at, n, maxLen, [&](CSoundFormat& r) {
            Check(s < soundRecords.size() && soundRecords[s++] == r.m_szRecord);
        });
        poseSpans.AddBytes(bytes + at, n, [&](CPoseFormat& r) {
            Check(p < poseRecords.size() &&
                  poseRecords[p++] == std::string(r.m_szRecord, static_cast<size_t>(r.m_nLength)));
        });
    }
    Check(g == gpsRecords.size() && s == soundRecords.size() && p == poseRecords.size());
    return 0;
}
