// The placeholders of free texts: "%" followed by a keyword in German,
// English or Dutch expands to a date, a time, the document's price, the
// print scale and the like.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "drawables/DateFormat.h"

namespace tk3d {

// What the placeholders expand to; the sources are gathered by the caller
// so that expansion itself depends on nothing else.
struct TPlaceholderContext {
    std::tm Now{};
    TDateFormats Formats;
    double Price = 0;
    std::string Currency;
    // Empty when no printer is known.
    std::string PrinterName;
    int32_t Scale = 0;
};

// The context at the current local time, with the default formats.
TPlaceholderContext CurrentPlaceholderContext();

// The text with every placeholder expanded ("%%" gives "%"; a "%" that no
// keyword follows is dropped). After one "%", keywords written in table
// order expand one after the other; at each position the longest keyword
// that matches wins, so "DAYOFWEEK" is not read as "DAY".
std::string ExpandPlaceholders(const std::string& text, const TPlaceholderContext& context);

// Whether the text names the price placeholder in any spelling (summing
// the price walks through the whole document).
bool MentionsPrice(const std::string& text);

// An amount in the currency form: two decimals, grouped, then the currency.
std::string FormatCurrency(double amount, const std::string& currency);

}  // namespace tk3d
