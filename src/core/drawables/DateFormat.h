// Dates and times formatted with the pattern letters of the planner's
// date formats (d, m, y, h, n, s in runs; "m" after "h" is the minute;
// quoted text is copied).
#pragma once
#include <array>
#include <ctime>
#include <string>

namespace tk3d {

struct TDateFormats {
    std::string ShortDateFormat = "dd.MM.yyyy";
    std::string LongDateFormat = "dddd, d. MMMM yyyy";
    std::string LongTimeFormat = "hh:mm:ss";
    std::array<std::string, 12> LongMonthNames = {"Januar",    "Februar", "März",     "April",
                                                  "Mai",       "Juni",    "Juli",     "August",
                                                  "September", "Oktober", "November", "Dezember"};
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Sunday first, as in struct tm.
    std::array<std::string, 7> LongDayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                               "Donnerstag", "Freitag", "Samstag"};
    std::array<std::string, 7> ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
};

std::string FormatDateTime(const std::string& format, const std::tm& time, const TDateFormats& formats);

}  // namespace tk3d
