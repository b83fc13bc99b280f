/*
 * Table-driven QtTest cases for the charge-date arithmetic, the strict date parser and the figures
 * worked out for one subscription. Each *_data slot declares named columns and adds rows, and
 * QtTest then runs the slot of the same name once per row, which QFETCHes the columns and
 * compares. Dates go in as ISO text through date() and come out through formatDate, so every
 * expectation is written as text. The figures rows share one first charge (2026-01-31) and one
 * today (2026-03-15), both fixed inside figures().
 */
#include "charges.h"
#include "dates.h"

#include <QTest>

using namespace mirvo::server;

namespace {

// Dereferences parseDate's optional without checking it, so it must only be given text that
// parses; every call here passes a real calendar day.
Date date(const char *text)
{
    return *parseDate(text);
}

} // namespace

class ChargesTest : public QObject {
    Q_OBJECT

private slots:
    void chargeDates_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // The day of the first charge is clamped to the last day of the target month: 31 January
        // plus one month lands in a 28-day February in 2026.
        QTest::addRow("31 Jan monthly, Feb of a common year") << "2026-01-31" << 1 << 1 << "2026-02-28";
        // The n-th date is counted from the first charge and not from the clamped February date,
        // so the 31st comes back in March.
        QTest::addRow("31 Jan monthly, back to 31 March") << "2026-01-31" << 1 << 2 << "2026-03-31";
        QTest::addRow("31 Jan monthly, 30 April") << "2026-01-31" << 1 << 3 << "2026-04-30";
        QTest::addRow("31 Jan monthly, Feb of a leap year") << "2028-01-31" << 1 << 1 << "2028-02-29";
        // Twelve months from 29 February lands in a common year's February, which is clamped to
        // the 28th.
        QTest::addRow("29 Feb yearly, common year") << "2028-02-29" << 12 << 1 << "2029-02-28";
        // With n = 4 the date is 48 months on, which is a leap year again, so the 29th holds.
        QTest::addRow("29 Feb yearly, next leap year") << "2028-02-29" << 12 << 4 << "2032-02-29";
        // Three months from 30 November crosses into the next year, and 2027 February is clamped
        // to the 28th.
        QTest::addRow("quarterly across the year end") << "2026-11-30" << 3 << 1 << "2027-02-28";
        // With n = 0 the result is the first date itself, whatever the interval.
        QTest::addRow("first charge itself") << "2026-05-17" << 6 << 0 << "2026-05-17";
    }

    void chargeDates()
    {
        QFETCH(QString, first);
        QFETCH(int, interval);
        QFETCH(int, n);
        QFETCH(QString, expected);
        // Text is parsed, stepped by chargeDate(first, interval, n), formatted back to text and
        // compared as a QString.
        QCOMPARE(QString::fromStdString(formatDate(chargeDate(date(first.toUtf8().constData()), interval, n))),
                 expected);
    }

    // Only real calendar days in zero-padded YYYY-MM-DD form with nothing after them are expected
    // to parse.
    void parseDateRefusesUnrealDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addRow("29 Feb leap") << "2028-02-29" << true;
        QTest::addRow("29 Feb common") << "2026-02-29" << false;
        QTest::addRow("31 April") << "2026-04-31" << false;
        QTest::addRow("month 13") << "2026-13-01" << false;
        QTest::addRow("no padding") << "2026-1-01" << false;
        QTest::addRow("trailing time") << "2026-01-01T00:00" << false;
    }

    void parseDateRefusesUnrealDays()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Only the presence of a value is checked, not which date it holds.
        QCOMPARE(parseDate(text.toStdString()).has_value(), valid);
    }

    void figures_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("cancelled");
        QTest::addColumn<QString>("next");
        // An empty next and a days value of -1 both mean that no next charge is expected.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("monthly");
        // Example: 999 cents every month gives 999 a month and 999 × 12 = 11988 a year, and the
        // next charge after 15 March is 31 March, 16 days away.
        QTest::addColumn<qint64>("yearly");
        // today is 2026-03-15, first charge 2026-01-31
        QTest::addRow("monthly") << qint64(999) << 1 << ""
                                 << "2026-03-31" << 16 << true << qint64(999) << qint64(11988);
        // 1000 cents every 3 months is 333.33 a month, written as 333, and 1000 × 12 / 3 = 4000 a
        // year; 31 January plus 3 months is clamped to 30 April, 46 days after 15 March.
        QTest::addRow("half goes away from zero") << qint64(1000) << 3 << ""
                                                  << "2026-04-30" << 46 << true << qint64(333) << qint64(4000);
        // 3 cents every 2 months is 1.5 a month, which rounds to 2, and 3 × 6 = 18 a year; the
        // next charge is 31 March.
        QTest::addRow("exact half rounds up") << qint64(3) << 2 << ""
                                              << "2026-03-31" << 16 << true << qint64(2) << qint64(18);
        // A cancellation after the next charge (10 April against 31 March) keeps that charge and
        // keeps the subscription active.
        QTest::addRow("cancelled ahead stays active") << qint64(1200) << 1 << "2026-04-10"
                                                      << "2026-03-31" << 16 << true << qint64(1200) << qint64(14400);
        // A cancellation before the next charge leaves no next charge, yet it is still active
        // because the cancellation is after today.
        QTest::addRow("cancelled before the next charge") << qint64(1200) << 1 << "2026-03-20"
                                                          << "" << -1 << true << qint64(1200) << qint64(14400);
        // A cancellation dated today makes it inactive; in every row the monthly and yearly
        // amounts ignore the cancellation.
        QTest::addRow("cancelled today is over") << qint64(1200) << 1 << "2026-03-15"
                                                 << "" << -1 << false << qint64(1200) << qint64(14400);
    }

    void figures()
    {
        QFETCH(qint64, amount);
        QFETCH(int, interval);
        QFETCH(QString, cancelled);
        QFETCH(QString, next);
        QFETCH(int, days);
        QFETCH(bool, active);
        QFETCH(qint64, monthly);
        QFETCH(qint64, yearly);
        // The terms are built in aggregate order as first charge, interval in months, amount in
        // cents and cancellation date, which stays nullopt when the row's cancelled column is
        // empty.
        SubscriptionTerms terms{date("2026-01-31"), interval, amount, std::nullopt};
        if (!cancelled.isEmpty())
            terms.cancelledAt = date(cancelled.toUtf8().constData());
        const SubscriptionFigures figures = figuresOf(terms, date("2026-03-15"));
        // A missing next date maps to an empty QString so that it compares against an empty
        // column.
        QCOMPARE(figures.nextChargeDate ? QString::fromStdString(formatDate(*figures.nextChargeDate)) : QString(),
                 next);
        // A missing day count maps to -1, the same value the rows use for no next charge.
        QCOMPARE(figures.daysUntilNext ? int(*figures.daysUntilNext) : -1, days);
        QCOMPARE(figures.active, active);
        QCOMPARE(qint64(figures.monthlyCents), monthly);
        QCOMPARE(qint64(figures.yearlyCents), yearly);
    }

    // A monthly charge on the 15th, seen on 15 March, is due that same day: it counts as the next
    // charge with 0 days left, while a cancellation dated today ends the subscription.
    void chargeDueTodayIsNextWithZeroDays()
    {
        const SubscriptionFigures figures = figuresOf({date("2026-02-15"), 1, 500, std::nullopt}, date("2026-03-15"));
        QCOMPARE(formatDate(*figures.nextChargeDate), std::string("2026-03-15"));
        QCOMPARE(*figures.daysUntilNext, std::int64_t(0));
    }
};

QTEST_GUILESS_MAIN(ChargesTest)
#include "charges_test.moc"
