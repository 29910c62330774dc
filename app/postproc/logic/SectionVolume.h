// Volume between sections by the average-end-area rule, from a section profile file: the area
// under each section's profile (trapezoids from level zero, with the levels' sign) and the pairs
// that each section's line names as adjacent.
#pragma once

#include "PlatformCore.h"

#include <functional>
#include <list>

struct secInfo {
    CString name;   // field 0 of the section's line
    CString next;   // field 8: the adjacent section; empty or "NULL" means none
    double area = 0.0;
    double fromX = 0.0, fromY = 0.0;  // fields 1 and 2 (start point)
    double toX = 0.0, toY = 0.0;      // fields 4 and 5 (end point)
};

// Reads the sections of a profile file, each put at the head of the list (so the list holds them
// in reverse file order). FALSE, list untouched, when the file cannot be opened. Progress 0..100.
BOOL ReadSectionRecords(const char* path, std::list<secInfo>& records, const std::function<void(int)>& progress = {});
// The first record of that name in list order, or an empty record.
secInfo FindSectionRecord(const std::list<secInfo>& records, const CString& name);
// ((a.area + b.area) / 2) × ((distance of the start points + distance of the end points) / 2).
double SegmentVolume(const secInfo& a, const secInfo& b);
// The sum of SegmentVolume over every record and the section it names as next. progress(k)
// gets 100·k/n after the k-th record.
double ComputeTotalVolume(const std::list<secInfo>& records, const std::function<void(int)>& progress = {});

// The report texts of the volume dialog (the same in both languages).
CString VolumeReportGreeting();
CString VolumeReportSections(const std::list<secInfo>& records);
CString VolumeReportTotal(double total);
