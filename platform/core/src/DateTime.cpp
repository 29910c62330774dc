/*
 * Fills SYSTEMTIME values and builds, splits and formats CTime values with the C library's
 * calendar functions. CTime keeps its moment in m_time and works out the calendar fields anew on
 * each call, so local results follow the current time zone rules. GetTickCount stands apart, on a
 * steady clock that changes to the system time do not move.
 */
#include "DateTime.h"

#include <chrono>
#include <thread>

namespace {
// A std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and
// 1.
void Fill(SYSTEMTIME* st, const std::tm& tm, int ms) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms);
}

void Now(SYSTEMTIME* st, bool local) {
    if (!st) return;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm {};
    if (local)
        localtime_r(&t, &tm);
    else
        gmtime_r(&t, &tm);
    Fill(st, tm, ms);
}
}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative dst lets mktime decide whether summer time applies.
    tm.tm_isdst = dst < 0 ? -1 : (dst > 0);
    // mktime carries fields that are out of range, so 32 January becomes 1 February.
    m_time = std::mktime(&tm);
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

std::tm CTime::Local() const {
    std::tm tm {};
    localtime_r(&m_time, &tm);
    return tm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    std::tm tm {};
    if (!localtime_r(&m_time, &tm)) return FALSE;
    Fill(&st, tm, 0);
    return TRUE;
}

CString CTime::Format(const char* format) const {
    char buf[512];
    std::tm tm = Local();
    // strftime returns 0 when the text does not fit, which gives an empty string.
    size_t n = std::strftime(buf, sizeof buf, format ? format : "", &tm);
    return CString(buf, static_cast<int>(n));
}

CString CTime::FormatGmt(const char* format) const {
    char buf[512];
    std::tm tm {};
    gmtime_r(&m_time, &tm);
    size_t n = std::strftime(buf, sizeof buf, format ? format : "", &tm);
    return CString(buf, static_cast<int>(n));
}

void GetLocalTime(SYSTEMTIME* st) { Now(st, true); }
void GetSystemTime(SYSTEMTIME* st) { Now(st, false); }

// The count wraps to 0 about every 49.7 days. Subtracting two ticks as DWORD still gives the right
// span across one wrap.
DWORD GetTickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
