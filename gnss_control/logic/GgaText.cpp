/*
 * Formats the time field that opens a GGA sentence and the checksum that closes it.
 */
#include "GgaText.h"

#include "GpsTime.h"

namespace gnss_detail {

CString GgaTime(int week, double seconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double sec = 0;
    gps_to_ymdhms(week, seconds, &year, &month, &day, &hour, &minute, &sec);
    CString text;
    text.Format("%02d%02d%05.2f,", hour, minute, sec);
    return text;
}

CString FinishSentence(const CString& sentence) {
    BYTE x = 0;
    // Starts at 1 because the checksum leaves out the '$'; a sentence without one would lose its
    // first character.
    for (int i = 1; i < sentence.GetLength(); ++i) x ^= static_cast<BYTE>(sentence[i]);
    CString tail;
    tail.Format("*%02X\r\n", x);
    return sentence + tail;
}

}  // namespace gnss_detail
