/*
 * Checks the helpers of core/format against hand-written expectations. These cover euro amounts
 * with dot grouping and a decimal comma, parsing typed amounts into cents, and the editable form
 * of an amount. They also cover ISO dates turned into local midnights, Greek short and full dates,
 * today's date from a test clock, relative day labels and month names. TZ is set to Europe/Athens
 * before the tests run, and the date cases depend on it; one test switches to other zones and
 * restores the previous value. Round trips are checked for centsToInput through parseCents and for
 * isoOf through dateOf.
 */
#include "core/format.h"

#include "support/test_clock.h"

#include <QScopeGuard>
#include <QTest>

#include <ctime>

#include <limits>

using namespace mirvo;

// Lets std::optional<qint64> serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The extremes check that formatting and parsing cover the full qint64 range.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The amount followed by a no-break space and the euro sign, written out here rather
// than taken from the code under test.
QString euros(const char *number)
{
    return QString::fromUtf8(number) + QChar(0x00A0) + QChar(0x20AC);
}

}

class FormatTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone east of UTC, so that converting an instant to local time moves its date.
        qputenv("TZ", "Europe/Athens");
    }

    void money_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("expected");

        // Cents are shown as euros, with dots every three digits and a comma before two decimals:
        // 123456 cents gives 1.234,56.
        QTest::addRow("negative") << qint64(-1250) << false << false << euros("-12,50");
        QTest::addRow("thousands grouped") << qint64(123456) << false << false << euros("1.234,56");
        QTest::addRow("millions grouped") << qint64(123456789) << false << false << euros("1.234.567,89");
        QTest::addRow("just under a thousand") << qint64(99999) << false << false << euros("999,99");
        QTest::addRow("one cent") << qint64(1) << false << false << euros("0,01");
        // withSign adds a plus only to positive amounts; zero stays bare and negatives keep their
        // minus.
        QTest::addRow("zero signed has no sign") << qint64(0) << true << false << euros("0,00");
        QTest::addRow("positive signed") << qint64(500) << true << false << euros("+5,00");
        QTest::addRow("negative signed keeps minus") << qint64(-500) << true << false << euros("-5,00");
        // whole rounds to euros with halves away from zero: 123456 cents is 1234,56 and gives
        // 1.235, 1250 gives 13, -50 gives -1, and -40 gives 0 with no minus.
        QTest::addRow("whole rounds half up") << qint64(123456) << false << true << euros("1.235");
        QTest::addRow("whole 12.50") << qint64(1250) << false << true << euros("13");
        QTest::addRow("whole below half") << qint64(149) << false << true << euros("1");
        QTest::addRow("whole negative half away from zero") << qint64(-50) << false << true << euros("-1");
        QTest::addRow("whole negative rounding to zero") << qint64(-40) << false << true << euros("0");
        QTest::addRow("whole signed") << qint64(150) << true << true << euros("+2");
        // At the extremes every digit is shown, and whole rounding goes down because ,07 and ,08
        // are below half, so rounding never leaves the range.
        QTest::addRow("largest") << kMax << false << false << euros("92.233.720.368.547.758,07");
        QTest::addRow("smallest") << kMin << false << false << euros("-92.233.720.368.547.758,08");
        QTest::addRow("largest whole") << kMax << false << true << euros("92.233.720.368.547.758");
        QTest::addRow("smallest whole") << kMin << false << true << euros("-92.233.720.368.547.758");
    }

    void money()
    {
        QFETCH(qint64, cents);
        QFETCH(bool, withSign);
        QFETCH(bool, whole);
        QFETCH(QString, expected);
        // The options are passed with designated initializers, one per field.
        QCOMPARE(mirvo::money(cents, {.withSign = withSign, .whole = whole}), expected);
    }

    void parseCents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");

        // An empty optional marks text that must be rejected.
        const std::optional<qint64> none;
        // The comma is the decimal mark, and a dot is a grouping separator when a comma is also
        // present, as in 1.234,56.
        QTest::addRow("decimal comma") << "12,5" << std::optional<qint64>(1250);
        QTest::addRow("grouped with comma") << "1.234,56" << std::optional<qint64>(123456);
        QTest::addRow("euro sign and space") << QString::fromUtf8("€ 7") << std::optional<qint64>(700);
        // Amounts round to the nearest cent with halves away from zero: 0,005 gives 1, -0,005
        // gives -1, and 1,005, an exact half cent over 100, gives 101.
        QTest::addRow("half a cent rounds up") << "0,005" << std::optional<qint64>(1);
        QTest::addRow("negative half a cent rounds away") << "-0,005" << std::optional<qint64>(-1);
        QTest::addRow("decimal half exactly") << "1,005" << std::optional<qint64>(101);
        QTest::addRow("negative") << "-3,20" << std::optional<qint64>(-320);
        QTest::addRow("plus sign") << "+5" << std::optional<qint64>(500);
        // With no comma, a dot is the decimal point, so 1.234 is 1.234 euros, or 123.4 cents,
        // rounded to 123.
        QTest::addRow("dot alone is decimal point") << "1.234" << std::optional<qint64>(123);
        // Exponents scale euros: 1e3 is 1000 euros, or 100000 cents, and 25E-1 is 2.5 euros, or
        // 250 cents.
        QTest::addRow("exponent") << "1e3" << std::optional<qint64>(100000);
        QTest::addRow("negative exponent") << "25E-1" << std::optional<qint64>(250);
        QTest::addRow("leading point") << ",5" << std::optional<qint64>(50);
        QTest::addRow("trailing point") << "5," << std::optional<qint64>(500);
        // Ordinary spaces between groups are accepted, as are surrounding whitespace and euro
        // signs. The pasted row shows that a no-break space before a trailing euro sign is
        // trimmed, while one between digits is rejected below.
        QTest::addRow("spaces between groups") << "1 234,56" << std::optional<qint64>(123456);
        QTest::addRow("trimmed ends") << QString::fromUtf8("\t 12,50 € \n") << std::optional<qint64>(1250);
        QTest::addRow("pasted amount") << euros("1.234,56") << std::optional<qint64>(123456);
        // The bounds are exact: the largest and smallest qint64 amounts in cents parse, and one
        // cent further fails. A value that underflows to zero is accepted; one that overflows a
        // double is not.
        QTest::addRow("largest") << "92233720368547758,07" << std::optional<qint64>(kMax);
        QTest::addRow("smallest") << "-92233720368547758,08" << std::optional<qint64>(kMin);
        QTest::addRow("tiny exponent is zero") << "1e-400" << std::optional<qint64>(0);
        QTest::addRow("empty") << "" << none;
        QTest::addRow("euro sign alone") << QString::fromUtf8("€") << none;
        QTest::addRow("spaces alone") << "   " << none;
        QTest::addRow("letters") << "abc" << none;
        // Malformed text gives no value: two commas, a lone sign, an exponent with no digits, and
        // the words Infinity and NaN.
        QTest::addRow("two commas") << "1,2,3" << none;
        QTest::addRow("no-break space inside") << QString::fromUtf8("1\u00A0234") << none;
        QTest::addRow("sign alone") << "-" << none;
        QTest::addRow("exponent without digits") << "1e" << none;
        QTest::addRow("infinity") << "Infinity" << none;
        QTest::addRow("not a number") << "NaN" << none;
        QTest::addRow("beyond a double") << "1e400" << none;
        QTest::addRow("just beyond largest") << "92233720368547758,08" << none;
        QTest::addRow("just beyond smallest") << "-92233720368547758,09" << none;
    }

    void parseCents()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(mirvo::parseCents(text), expected);
    }

    void centsToInput_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("expected");

        // The editable form has no grouping and no euro sign, and always shows two decimals after
        // a comma.
        QTest::addRow("two decimals") << qint64(1250) << "12,50";
        QTest::addRow("no grouping") << qint64(123456) << "1234,56";
        QTest::addRow("cents only") << qint64(5) << "0,05";
        QTest::addRow("zero") << qint64(0) << "0,00";
        QTest::addRow("negative") << qint64(-1250) << "-12,50";
        QTest::addRow("negative cents only") << qint64(-5) << "-0,05";
        // Negating kMin would overflow qint64, yet its text still has to round-trip.
        QTest::addRow("smallest") << kMin << "-92233720368547758,08";
    }

    void centsToInput()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::centsToInput(cents), expected);
        // Whatever centsToInput writes must parse back to the same cents.
        QCOMPARE(mirvo::parseCents(mirvo::centsToInput(cents)), std::optional<qint64>(cents));
    }

    void dateOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");

        QTest::addRow("ordinary day") << "2026-03-05" << QDate(2026, 3, 5);
        QTest::addRow("leap day") << "2028-02-29" << QDate(2028, 2, 29);
    }

    void dateOf()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const QDateTime midnight = mirvo::dateOf(text);
        // The result must be midnight of that date in local time, marked LocalTime.
        QCOMPARE(midnight, QDateTime(expected, QTime(0, 0)));
        QCOMPARE(midnight.timeSpec(), Qt::LocalTime);
    }

    void dateOfRejects_data()
    {
        QTest::addColumn<QString>("text");

        // Impossible dates, other field orders and text with a time all throw DateTimeFormatError
        // instead of returning an invalid value.
        QTest::addRow("empty") << "";
        QTest::addRow("no such month") << "2026-13-01";
        QTest::addRow("no such day") << "2026-02-30";
        QTest::addRow("not a leap year") << "2026-02-29";
        QTest::addRow("day first") << "05/03/2026";
        QTest::addRow("already a date-time") << "2026-03-05T10:00";
    }

    void dateOfRejects()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, mirvo::dateOf(text));
    }

    // Where summer time begins at midnight, that midnight never happens: the day still shows.
    void datesWhoseMidnightIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("fullText");

        // In each zone summer time starts at midnight on the given day, as the premise check below
        // confirms. shortText and fullText are the expected Greek dates of that day.
        QTest::addRow("Santiago") << QByteArray("America/Santiago") << "2026-09-06" << QString::fromUtf8("6 Σεπ")
                                  << QString::fromUtf8("6 Σεπτεμβρίου 2026");
        QTest::addRow("Havana") << QByteArray("America/Havana") << "2026-03-08" << QString::fromUtf8("8 Μαρ")
                                << QString::fromUtf8("8 Μαρτίου 2026");
        QTest::addRow("Cairo") << QByteArray("Africa/Cairo") << "2026-04-24" << QString::fromUtf8("24 Απρ")
                               << QString::fromUtf8("24 Απριλίου 2026");
    }

    void datesWhoseMidnightIsSkipped()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, shortText);
        QFETCH(QString, fullText);
        // TZ is switched for this row, and tzset makes the C library reread it. The scope guard
        // restores the previous value and rereads it, even when a failing check returns early.
        const QByteArray previousZone = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        const auto restoreZone = qScopeGuard([&] {
            qputenv("TZ", previousZone);
            tzset();
        });
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // Premise check: in this zone a plain midnight of the day is invalid or moved off 00:00,
        // so the row tests what it claims.
        QVERIFY(!QDateTime(day, QTime(0, 0)).isValid() || QDateTime(day, QTime(0, 0)).time() != QTime(0, 0));
        // dateOf must still give a valid instant on the same day, and both formatters must show
        // that day.
        const QDateTime start = mirvo::dateOf(text);
        QVERIFY(start.isValid());
        QCOMPARE(start.date(), day);
        QCOMPARE(mirvo::shortDate(text), shortText);
        QCOMPARE(mirvo::fullDate(text), fullText);
    }

    void shortDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Short dates give the day and a three-letter month; May keeps its diaeresis.
        QTest::addRow("march") << "2026-03-05" << QString::fromUtf8("5 Μαρ");
        QTest::addRow("may") << "2026-05-09" << QString::fromUtf8("9 Μαΐ");
        QTest::addRow("two-digit day") << "2026-12-25" << QString::fromUtf8("25 Δεκ");
    }

    void shortDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::shortDate(text), expected);
    }

    void fullDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Full dates put the month in the genitive, unlike the nominative names from monthName.
        QTest::addRow("march genitive") << "2026-03-05" << QString::fromUtf8("5 Μαρτίου 2026");
        QTest::addRow("may genitive") << "2025-05-01" << QString::fromUtf8("1 Μαΐου 2025");
        QTest::addRow("august genitive") << "2026-08-15" << QString::fromUtf8("15 Αυγούστου 2026");
    }

    void fullDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::fullDate(text), expected);
    }

    void isoOf_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");

        QTest::addRow("zero padded") << QDate(2026, 3, 5) << "2026-03-05";
        QTest::addRow("end of year") << QDate(2025, 12, 31) << "2025-12-31";
    }

    void isoOf()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::isoOf(date), expected);
        // isoOf and dateOf are inverses: the ISO text parses back to the same date.
        QCOMPARE(mirvo::dateOf(expected).date(), date);
    }

    void todayIso_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        // A time without a spec is local, so 23:59 stays on the 5th. 23:30 UTC is 01:30 on the 6th
        // in Athens, two hours ahead in March, so today follows local time.
        QTest::addRow("local time") << QDateTime(QDate(2026, 3, 5), QTime(23, 59)) << "2026-03-05";
        QTest::addRow("utc instant after local midnight")
            << QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC) << "2026-03-06";
    }

    void todayIso()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        // The clock is built from the instant in milliseconds, so the date it yields depends only
        // on the zone.
        QCOMPARE(mirvo::todayIso(test::TestClock(now.toMSecsSinceEpoch())), expected);
    }

    void relativeDays_data()
    {
        QTest::addColumn<std::optional<qint64>>("days");
        QTest::addColumn<QString>("expected");

        // No value gives an empty string, and 0 and 1 have words of their own. Larger counts use
        // the σε form, and negative counts, -1 included, use the πριν form with the count made
        // positive.
        QTest::addRow("none") << std::optional<qint64>() << "";
        QTest::addRow("today") << std::optional<qint64>(0) << QString::fromUtf8("σήμερα");
        QTest::addRow("tomorrow") << std::optional<qint64>(1) << QString::fromUtf8("αύριο");
        QTest::addRow("in two days") << std::optional<qint64>(2) << QString::fromUtf8("σε 2 ημ.");
        QTest::addRow("in ten days") << std::optional<qint64>(10) << QString::fromUtf8("σε 10 ημ.");
        QTest::addRow("yesterday") << std::optional<qint64>(-1) << QString::fromUtf8("πριν 1 ημ.");
        QTest::addRow("three days ago") << std::optional<qint64>(-3) << QString::fromUtf8("πριν 3 ημ.");
    }

    void relativeDays()
    {
        QFETCH(std::optional<qint64>, days);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::relativeDays(days), expected);
    }

    void monthName_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected");

        const char *const names[]
            = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",     "Απρίλιος",  "Μάιος",     "Ιούνιος",
               "Ιούλιος",    "Αύγουστος",   "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"};
        // Months 1 to 12 expect the nominative names in order, and 13 expects an empty string.
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("%d", month) << month << QString::fromUtf8(names[month - 1]);
        QTest::addRow("out of range") << 13 << "";
    }

    void monthName()
    {
        QFETCH(int, month);
        QFETCH(QString, expected);
        QCOMPARE(mirvo::monthName(month), expected);
    }
};

// Runs under a QCoreApplication; the moc include is needed because FormatTest is declared in this
// file.
QTEST_GUILESS_MAIN(FormatTest)
#include "format_test.moc"
