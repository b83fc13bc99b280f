#pragma once

#include "platform/clock.h"
#include "platform/errors.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace mirvo {

// A date or date-time text that does not parse. Such texts come from the server, so a
// cached query treats this like a failed request and tries again, whereas a malformed
// record fails it at once.
class DateTimeFormatError : public RetryableError {
public:
    using RetryableError::RetryableError;
};

struct MoneyOptions {
    // "+" in front of a positive amount; zero and negative amounts never get it.
    bool withSign = false;
    // Whole euros, halves rounded away from zero.
    bool whole = false;
};

// Greek euro amount of a whole number of cents: "1.234,56 €" with a no-break space before
// the symbol and a hyphen-minus for negatives. Exact for every qint64.
QString money(qint64 cents, MoneyOptions options = {});

// Cents typed by the user ("12,5", "1.234,56", "€ 7", "1e3"), or none when the text holds
// no amount or one beyond the range of qint64.
std::optional<qint64> parseCents(QStringView text);

// The text that pre-fills an amount field: two decimals, "," as decimal separator, no
// grouping, no symbol ("1234,56", "-0,05").
QString centsToInput(qint64 cents);

// The start of the local day of a "yyyy-MM-dd" text: midnight, or the first moment after
// midnight where a change to summer time skips it. Throws DateTimeFormatError when the text
// is no such date.
QDateTime dateOf(QStringView dateText);

// "5 Μαρ": day without leading zero and the abbreviated month name.
QString shortDate(QStringView dateText);

// "5 Μαρτίου 2026": the month name in its genitive form, as a full date reads in Greek.
QString fullDate(QStringView dateText);

// "yyyy-MM-dd" of a calendar date.
QString isoOf(QDate date);

// "yyyy-MM-dd" of the local calendar date on the given clock.
QString todayIso(const Clock &clock);

// "σήμερα", "αύριο", "σε 3 ημ.", "πριν 3 ημ."; "" for no number of days.
QString relativeDays(std::optional<qint64> days);

// Stand-alone (nominative) month name, capitalised: 3 gives "Μάρτιος"; "" outside 1 to 12.
QString monthName(int month);

}
