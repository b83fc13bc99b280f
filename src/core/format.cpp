#include "format.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace mirvo {

namespace {

constexpr QChar kGroupSeparator = u'.';
constexpr QChar kDecimalSeparator = u',';
constexpr QChar kMinus = u'-';
constexpr QChar kPlus = u'+';
constexpr QChar kNoBreakSpace = u'\u00A0';
constexpr QChar kEuro = u'\u20AC';

// Longest amount: 17 digits of euros, 5 group separators, sign, decimals and symbol.
using AmountBuffer = std::array<QChar, 32>;

// Month names come from Qt's Greek locale data; one instance serves the whole run.
const QLocale &greek()
{
    static const QLocale locale(QLocale::Greek, QLocale::Greece);
    return locale;
}

// |value| without overflow for the smallest qint64.
quint64 magnitudeOf(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

QChar digitChar(quint64 digit)
{
    return QChar(static_cast<char16_t>(u'0' + digit));
}

// Writes backwards, ending just before `end`; returns the first character written.
QChar *writeAmount(quint64 euros, std::optional<unsigned> hundredths, bool grouped, QChar *end)
{
    QChar *cursor = end;
    if (hundredths) {
        *--cursor = digitChar(*hundredths % 10);
        *--cursor = digitChar(*hundredths / 10);
        *--cursor = kDecimalSeparator;
    }
    int written = 0;
    do {
        if (grouped && written > 0 && written % 3 == 0)
            *--cursor = kGroupSeparator;
        *--cursor = digitChar(euros % 10);
        euros /= 10;
        ++written;
    } while (euros != 0);
    return cursor;
}

// Larger exponents cannot change the outcome: the amount is then either zero or far
// beyond qint64. Capping keeps the exponent itself from overflowing.
constexpr qint64 kExponentCap = 100000;
constexpr int kMaxCentDigits = std::numeric_limits<qint64>::digits10 + 1;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads [sign] digits [. digits] [e [sign] digits] exactly, as decimal, so that halves
// such as "1,005" round the way the user wrote them rather than the way a binary double
// stores them. None when the text is not such a number or the cents leave qint64.
std::optional<qint64> centsOfDecimal(QStringView text)
{
    qsizetype at = 0;
    const qsizetype size = text.size();
    const auto takeSign = [&] {
        if (at < size && (text[at] == kPlus || text[at] == kMinus))
            return text[at++] == kMinus;
        return false;
    };

    const bool negative = takeSign();
    std::string significant; // digits without leading zeros
    qint64 scale = 0; // value = significant x 10^scale
    bool anyDigit = false;
    const auto takeDigits = [&](bool fraction) {
        for (; at < size && isAsciiDigit(text[at]); ++at) {
            anyDigit = true;
            if (fraction)
                --scale;
            if (!significant.empty() || text[at] != u'0')
                significant.push_back(static_cast<char>(text[at].unicode()));
        }
    };
    takeDigits(false);
    if (at < size && text[at] == u'.') {
        ++at;
        takeDigits(true);
    }
    if (!anyDigit)
        return std::nullopt;

    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        const bool exponentNegative = takeSign();
        qint64 exponent = 0;
        const qsizetype exponentStart = at;
        for (; at < size && isAsciiDigit(text[at]); ++at)
            exponent = std::min(exponent * 10 + (text[at].unicode() - u'0'), kExponentCap);
        if (at == exponentStart)
            return std::nullopt;
        scale += exponentNegative ? -exponent : exponent;
    }
    if (at != size)
        return std::nullopt;
    if (significant.empty())
        return 0;

    const qint64 integerDigits = static_cast<qint64>(significant.size()) + scale + 2;
    if (integerDigits > kMaxCentDigits)
        return std::nullopt;
    quint64 magnitude = 0;
    for (qint64 i = 0; i < integerDigits; ++i) {
        const bool stored = i < static_cast<qint64>(significant.size());
        magnitude = magnitude * 10 + (stored ? significant[static_cast<size_t>(i)] - '0' : 0);
    }
    const bool roundsUp = integerDigits >= 0 && integerDigits < static_cast<qint64>(significant.size())
        && significant[static_cast<size_t>(integerDigits)] >= '5';
    if (roundsUp)
        ++magnitude;

    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

} // namespace

QString money(qint64 cents, MoneyOptions options)
{
    const quint64 magnitude = magnitudeOf(cents);
    quint64 euros = magnitude / 100;
    const auto hundredths = static_cast<unsigned>(magnitude % 100);
    if (options.whole && hundredths >= 50)
        ++euros;
    // An amount that rounds to nothing shows no sign: "-0 €" would read as a debt.
    const bool shownAsZero = options.whole ? euros == 0 : magnitude == 0;

    AmountBuffer buffer;
    QChar *const end = buffer.data() + buffer.size();
    QChar *cursor = end;
    *--cursor = kEuro;
    *--cursor = kNoBreakSpace;
    cursor = writeAmount(euros, options.whole ? std::nullopt : std::optional(hundredths), true, cursor);
    if (!shownAsZero && cents < 0)
        *--cursor = kMinus;
    else if (!shownAsZero && options.withSign)
        *--cursor = kPlus;
    return QString(cursor, end - cursor);
}

std::optional<qint64> parseCents(QStringView text)
{
    QString cleaned = text.trimmed().toString();
    cleaned.remove(kEuro);
    cleaned.remove(u' ');
    if (cleaned.isEmpty())
        return std::nullopt;
    if (cleaned.contains(kDecimalSeparator) && cleaned.contains(kGroupSeparator))
        cleaned.remove(kGroupSeparator);
    cleaned.replace(kDecimalSeparator, u'.');
    // Like any number parse, ignore white space left at the ends once "€" is gone: the
    // no-break space of a pasted amount ("12,50 €"). Inside the number it still refuses.
    return centsOfDecimal(QStringView(cleaned).trimmed());
}

QString centsToInput(qint64 cents)
{
    const quint64 magnitude = magnitudeOf(cents);
    AmountBuffer buffer;
    QChar *const end = buffer.data() + buffer.size();
    QChar *cursor = writeAmount(magnitude / 100, static_cast<unsigned>(magnitude % 100), false, end);
    if (cents < 0)
        *--cursor = kMinus;
    return QString(cursor, end - cursor);
}

namespace {

// The calendar date of a "yyyy-MM-dd" text; it names a day whatever the clocks do on it.
QDate calendarDateOf(QStringView dateText)
{
    const bool shaped = dateText.size() == 10 && dateText[4] == u'-' && dateText[7] == u'-';
    const QDate date = shaped ? QDate::fromString(dateText.toString(), u"yyyy-MM-dd") : QDate();
    if (!date.isValid())
        throw DateTimeFormatError("not a yyyy-MM-dd date: " + dateText.toString().toStdString());
    return date;
}

}

QDateTime dateOf(QStringView dateText)
{
    return calendarDateOf(dateText).startOfDay();
}

QString shortDate(QStringView dateText)
{
    return greek().toString(calendarDateOf(dateText), u"d MMM");
}

QString fullDate(QStringView dateText)
{
    return greek().toString(calendarDateOf(dateText), u"d MMMM yyyy");
}

QString isoOf(QDate date)
{
    return date.toString(u"yyyy-MM-dd");
}

QString todayIso(const Clock &clock)
{
    return isoOf(clock.today());
}

QString relativeDays(std::optional<qint64> days)
{
    if (!days)
        return {};
    if (*days == 0)
        return QStringLiteral("σήμερα");
    if (*days == 1)
        return QStringLiteral("αύριο");
    if (*days < 0)
        return QStringLiteral("πριν %1 ημ.").arg(magnitudeOf(*days));
    return QStringLiteral("σε %1 ημ.").arg(*days);
}

QString monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    QString name = greek().standaloneMonthName(month);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

}
