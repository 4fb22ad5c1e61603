/*
 * Expands "%keyword" placeholders in free texts. Keywords come from a table of German, English and
 * Dutch spellings indexed by placeholder row. ExpandPlaceholders scans the text and matches
 * spellings case-insensitively through MatchesAt, and Expansion turns the chosen row into text
 * using only the TPlaceholderContext the caller filled. CurrentPlaceholderContext supplies the
 * local time and currency. MentionsPrice lets callers skip summing the price when no spelling of
 * it occurs.
 */
#include "drawables/Placeholders.h"

#include <array>
#include <cctype>
#include <string_view>

#include "objects/Geometry.h"

namespace tk3d {

namespace {

// Row order matters twice: kSpellings is indexed by these values, and after one "%" keywords only
// expand in ascending row order; phCount sizes the table.
enum TPlaceholder {
    phShortDate,
    phLongDate,
    phTime,
    phDay,
    phMonthName,
    phMonth,
    phYear,
    phDayOfWeek,
    phFileName,
    phPathName,
    phPrinter,
    phPrice,
    phHour,
    phMinute,
    phSecond,
    phHeight,
    phZoom,
    phCount
};

// German, English and Dutch spelling of each row, in row order.
constexpr std::array<std::array<std::string_view, 3>, phCount> kSpellings = {{
    {"KURZDATUM", "SHORTDATE", "VERKORTEDATUM"},
    {"LANGDATUM", "LONGDATE", "DATUM"},
    {"ZEIT", "TIME", "TIJD"},
    {"TAG", "DAY", "DAG"},
    {"MONATS", "MONTHS", "MAANDEN"},
    {"MONAT", "MONTH", "MAAND"},
    {"JAHR", "YEAR", "JAAR"},
    {"WOCHENTAG", "DAYOFWEEK", "WEEKDAG"},
    {"DATEINAME", "FILENAME", "BESTANDNAAM"},
    {"PFADNAME", "PATHNAME", "PAD"},
    {"DRUCKER", "PRINTER", "PRINTER"},
    {"PREIS", "PRICE", "PRIJS"},
    {"STUNDE", "HOUR", "UUR"},
    {"MINUTE", "MINUTE", "MINUUT"},
    {"SEKUNDE", "SECOND", "SECONDE"},
    {"HOEHE", "HEIGHT", "HOOGTE"},
    {"ZOOM", "ZOOM", "ZOOM"},
}};

// The cast to unsigned char keeps bytes above 127, such as UTF-8 sequences, out of the range where
// std::toupper is undefined.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Requires pos <= text.size(); otherwise the unsigned subtraction wraps. The keywords are all
// upper case, so upper-casing only the text makes the match case-insensitive: "%tag" matches
// "TAG".
bool MatchesAt(const std::string& text, size_t pos, std::string_view keyword) {
    if (text.size() - pos < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != keyword[i]) return false;
    return true;
}

// Date rows pass a format derived from the user's formats to FormatDateTime. For example, a short
// date "dd.mm.yyyy" contains "DD", so the day expands with "dd" (e.g. "05"), while "d.m.yy" gives
// "d" ("5"); the "MM" search also hits "MMM".
std::string Expansion(int row, const TPlaceholderContext& c) {
    const TDateFormats& f = c.Formats;
    auto date = [&](const std::string& format) { return FormatDateTime(format, c.Now, f); };
    switch (row) {
        case phShortDate:
            return date(f.ShortDateFormat);
        case phLongDate:
            return date(f.LongDateFormat);
        case phTime:
            return date(f.LongTimeFormat);
        case phDay:
            return date(Upper(f.ShortDateFormat).find("DD") != std::string::npos ? "dd" : "d");
        case phMonthName:
            return date(Upper(f.LongDateFormat).find("MMMM") != std::string::npos ? "mmmm" : "mmm");
        case phMonth:
            return date(Upper(f.ShortDateFormat).find("MM") != std::string::npos ? "mm" : "m");
        case phYear: {
            // Four digits only when the year field starts at the tenth
            // character or later.
            const size_t at = Upper(f.ShortDateFormat).find("YYYY");
            // With "dd.mm.yyyy" the year field is found at index 6, below 9, so the year expands
            // with two digits.
            return date(at != std::string::npos && at >= 9 ? "yyyy" : "yy");
        }
        case phDayOfWeek:
            return date("dddd");
        case phPrinter:
            return c.PrinterName;
        case phPrice:
            return FormatCurrency(c.Price, c.Currency);
        case phHour:
            // Unpadded: 9:05 gives "9" and "5".
            return std::to_string(c.Now.tm_hour);
        case phMinute:
            return std::to_string(c.Now.tm_min);
        case phSecond:
            return std::to_string(c.Now.tm_sec);
        case phZoom:
            // A scale of 87 gives "1:87".
            return "1:" + std::to_string(c.Scale);
        default:
            return {};
    }
}

}  // namespace

// Only Now and Currency are filled here; Price, Scale and PrinterName keep their defaults for the
// caller to set.
TPlaceholderContext CurrentPlaceholderContext() {
    TPlaceholderContext c;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &c.Now);
    c.Currency = NumberFormat().CurrencyString;
    return c;
}

bool MentionsPrice(const std::string& text) {
    // The search is a plain substring search that needs no "%", so any text containing e.g.
    // "PRICE" counts; over-reporting costs only a price sum.
    const std::string upper = Upper(text);
    for (std::string_view spelling : kSpellings[phPrice])
        if (upper.find(spelling) != std::string::npos) return true;
    return false;
}

std::string FormatCurrency(double amount, const std::string& currency) {
    std::string s = FormatNumber(amount, 2);
    // The space separator is added only when there is a currency string.
    if (!currency.empty()) s += " " + currency;
    return s;
}

// Traces: "%%" gives "%". "%x" matches nothing, so the "%" is dropped and "x" is copied on the
// next pass. "%MONATS" picks row 4 (six letters) over MONAT (row 5, five letters). "%TAGMONAT"
// expands TAG, then searches rows from 4 on and expands MONAT. In "%MONATTAG", TAG (row 3) lies
// before row 6 and is copied literally.
std::string ExpandPlaceholders(const std::string& text, const TPlaceholderContext& context) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (pos < text.size() && text[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        // Each row at most once, in row order: a run such as TAGMONAT
        // expands both keywords.
        for (int row = 0; row < phCount;) {
            int best = -1;
            size_t bestLength = 0;
            // Only rows from the current one on compete; the strict ">" keeps the earlier row when
            // two spellings have equal length.
            for (int r = row; r < phCount; ++r)
                for (std::string_view spelling : kSpellings[size_t(r)])
                    if (spelling.size() > bestLength && MatchesAt(text, pos, spelling)) {
                        best = r;
                        bestLength = spelling.size();
                    }
            if (best < 0) break;
            out += Expansion(best, context);
            pos += bestLength;
            row = best + 1;
        }
    }
    return out;
}

}  // namespace tk3d
