// Time: CTime and CTimeSpan (seconds since 1970, local time), the clock functions and Sleep.
#pragma once

#include "Strings.h"

#include <ctime>

// Keeps time as a count of seconds in two value types, one for a length of time and one for a
// moment. Subtracting two moments gives a length, and moving a moment by a length gives another
// moment, all by plain arithmetic on the stored counts. The calendar getters store nothing broken
// down: each goes through Local() again. Comparisons look at the counts alone, so no time zone
// enters into them.
class CTimeSpan {
public:
    CTimeSpan(std::time_t seconds = 0) : m_span(seconds) {}
    // The cast makes the whole sum run in time_t instead of LONG. Fields may exceed their usual
    // ranges, as they are simply folded together: 1, 2, 3, 4 gives ((1 * 24 + 2) * 60 + 3) * 60 +
    // 4 = 93784.
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<std::time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
    LONGLONG GetDays() const { return m_span / 86400; }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONGLONG GetTotalSeconds() const { return m_span; }
    // What is left after whole days, unlike GetTotalHours: 93784 / 3600 is 26, and 26 % 24 gives
    // 2.
    int GetHours() const { return static_cast<int>(m_span / 3600 % 24); }
    int GetMinutes() const { return static_cast<int>(m_span / 60 % 60); }
    int GetSeconds() const { return static_cast<int>(m_span % 60); }
    std::time_t m_span;
};

class CTime {
public:
    CTime() : m_time(0) {}
    CTime(std::time_t t) : m_time(t) {}
    // Local time; -1 (an invalid time) when the fields do not make one.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    explicit CTime(const SYSTEMTIME& st, int dst = -1);
    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; }  // 1 = Sunday
    // FALSE when the time cannot be broken into local fields.
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    CTimeSpan operator-(const CTime& t) const { return CTimeSpan(m_time - t.m_time); }
    // Moves by elapsed seconds, so adding one day across a daylight-saving change shifts the local
    // hour.
    CTime operator+(const CTimeSpan& s) const { return CTime(m_time + s.m_span); }
    CTime operator-(const CTimeSpan& s) const { return CTime(m_time - s.m_span); }
    bool operator==(const CTime& t) const { return m_time == t.m_time; }
    bool operator!=(const CTime& t) const { return m_time != t.m_time; }
    bool operator<(const CTime& t) const { return m_time < t.m_time; }
    bool operator>(const CTime& t) const { return m_time > t.m_time; }
    bool operator<=(const CTime& t) const { return m_time <= t.m_time; }
    bool operator>=(const CTime& t) const { return m_time >= t.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time;
};

void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
