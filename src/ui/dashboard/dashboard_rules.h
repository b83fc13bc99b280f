#pragma once

#include "data/models.h"

#include <QList>
#include <QString>

namespace mirvo {

// The year and month of the device's clock, against which a summary's year is "this year".
struct CalendarMonth {
    int year = 0;
    int month = 0;
};

// How a key figure's value is coloured.
enum class FigureTone { plain, positive, negative, accent };

// One key-figure tile, as the dashboard words it.
struct KeyFigure {
    QString label;
    QString value;
    QString subLine;
    QString icon;
    FigureTone tone = FigureTone::plain;
};

// How much of a monthly budget is spent: below 80 %, from 80 % up to the whole budget, beyond it.
enum class BudgetUse { within, near, over };

// The few things the dashboard works out itself from a summary; everything else it shows as
// the server sent it.
namespace dashboard {

bool isCurrentYear(const Summary &summary, CalendarMonth now);

// The tiles in their order: the month's tile only in the current year.
QList<KeyFigure> keyFigures(const Summary &summary, CalendarMonth now);

// Whole days from the server's today to a charge's date, by the calendar (so a change to or
// from summer time in between counts no differently).
qint64 daysFromToday(const QString &date, const QString &today);
// "5 Μαρ · σε 3 ημ."
QString dueLine(const UpcomingCharge &charge, const QString &today);

// The months the table lists, latest first: those with any movement, and in the current year
// none after the current month (a salary booked ahead is not yet history).
QList<MonthSummary> tableMonths(const Summary &summary, CalendarMonth now);

// The expense categories with spending this year or a budget, the largest spending first.
QList<CategorySummary> listedCategories(const Summary &summary);

// Judged on the exact amounts, so that 79,99 € of 100 € stays within even though it reads 80 %.
BudgetUse budgetUse(qint64 monthCents, qint64 budgetCents);
// The share of the budget spent, in whole per cent, halves away from zero.
qint64 budgetPercent(qint64 monthCents, qint64 budgetCents);
// "Αυτόν τον μήνα 80,00 € από 100 € (80%)"
QString budgetLine(const CategorySummary &category);

// The first three letters of a month's name, as the chart labels it.
QString shortMonthName(int month);

} // namespace dashboard
} // namespace mirvo
