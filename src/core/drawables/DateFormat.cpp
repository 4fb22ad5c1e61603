/*
 * Walks a pattern left to right, turning each run of one pattern letter into a field of a struct
 * tm. Quoted text and any other characters are copied unchanged. The run's length picks the form:
 * digits, padded digits, short or long names, or a nested date format. Example: "dd.MM.yyyy" for 5
 * March 2024 gives "05.03.2024".
 */
#include "drawables/DateFormat.h"

#include <cctype>
#include <cstdio>

namespace tk3d {

namespace {

// The two-digit form pads with zeros, so 7 becomes "07"; numbers above 99 keep all their digits.
std::string Number(int value, bool twoDigits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, twoDigits ? "%02d" : "%d", value);
    return buf;
}

// Names are indexed from the time's fields, which a caller may fill freely.
template <size_t N>
const std::string& Name(const std::array<std::string, N>& names, int index) {
    // An out-of-range month or weekday yields a static empty string, so nothing is written for it.
    static const std::string none;
    return index >= 0 && size_t(index) < N ? names[size_t(index)] : none;
}

// Short and long date formats may name each other through "ddddd" and
// "dddddd"; the depth stops a format that names itself.
std::string Format(const std::string& format, const std::tm& t, const TDateFormats& f, int depth) {
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            // An unclosed quote copies the rest of the pattern. i then passes the end, which stops
            // the loop.
            const size_t close = format.find(c, i + 1);
            const size_t end = close == std::string::npos ? format.size() : close;
            out.append(format, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const char lower = char(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        // Runs are matched case-insensitively, so "MM" and "mm" behave alike. Any other character
        // has a run of 1 and is copied by the default branch.
        if (std::string("dmyhns").find(lower) != std::string::npos)
            while (i + run < format.size() &&
                   std::tolower(static_cast<unsigned char>(format[i + run])) == lower)
                ++run;
        switch (lower) {
            case 'd':
                // Runs of 1 to 2 give the day of the month, 3 the short weekday, 4 the long
                // weekday, 5 the short date format and 6 or more the long one. At depth 2 a nested
                // format writes nothing.
                if (run <= 2)
                    out += Number(t.tm_mday, run == 2);
                else if (run == 3)
                    out += Name(f.ShortDayNames, t.tm_wday);
                else if (run == 4)
                    out += Name(f.LongDayNames, t.tm_wday);
                else if (depth < 2)
                    out += Format(run == 5 ? f.ShortDateFormat : f.LongDateFormat, t, f, depth + 1);
                break;
            case 'm':
                // In "hh:mm:ss" the colon is no letter, so the "mm" run still counts as minutes.
                if (afterHour)
                    out += Number(t.tm_min, run >= 2);
                else if (run <= 2)
                    out += Number(t.tm_mon + 1, run == 2);
                else
                    out += Name(run == 3 ? f.ShortMonthNames : f.LongMonthNames, t.tm_mon);
                break;
            case 'y':
                // A run of up to 2 keeps the last two digits (2024 gives "24"); longer runs give
                // the full year.
                out += run <= 2 ? Number((t.tm_year + 1900) % 100, true) : Number(t.tm_year + 1900, false);
                break;
            case 'h':
                out += Number(t.tm_hour, run >= 2);
                break;
            case 'n':
                out += Number(t.tm_min, run >= 2);
                break;
            case 's':
                out += Number(t.tm_sec, run >= 2);
                break;
            default:
                out.append(format, i, run);
        }
        // Only an h run sets the flag, and any other letter clears it. Non-letters and quoted
        // text, which skip this step, keep it.
        if (lower == 'h')
            afterHour = true;
        else if (std::isalpha(static_cast<unsigned char>(c)))
            afterHour = false;
        i += run;
    }
    return out;
}

}  // namespace

std::string FormatDateTime(const std::string& format, const std::tm& time, const TDateFormats& formats) {
    return Format(format, time, formats, 0);
}

}  // namespace tk3d
