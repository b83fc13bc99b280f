/*
 * Builds the dashboard's sections for one summary as a single vertical column: the key-figure
 * grid, up to five upcoming charges, the month card, the category rows and the account rows. The
 * constructor adds them in that fixed order to one layout, and each add helper puts in its own
 * section title and card before filling it. Rows are kept in member lists so callers can reach
 * them, and clicks on charge and account rows are passed on as the body's own signals rather than
 * handled here.
 */
#include "dashboard_body.h"

#include "category_spending_row.h"
#include "core/format.h"
#include "key_figure_grid.h"
#include "kit/card.h"
#include "kit/muted_label.h"
#include "link_row.h"
#include "look/theme.h"
#include "month_section.h"
#include "ui/elements/record_look.h"
#include "ui/elements/section_title.h"

#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Only the first five upcoming charges get rows; summary.upcoming itself is not trimmed, so a list
// of eight shows five.
constexpr int kMaxUpcoming = 5;
// Room after the last section, so that the floating button never covers it.
constexpr int kEndSpace = 88;

// A card holding rows one under the other.
Card *rowCard(QVBoxLayout *&rows)
{
    // The card's layout is handed back through the reference so the caller can add rows to it; the
    // card is returned without a parent until the caller adds it to a layout.
    auto *card = new Card;
    rows = new QVBoxLayout(card);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(2);
    return card;
}

} // namespace

// The key figures are computed and the month section built in the initializer list; the
// constructor body then adds widgets in display order, so moving an add call moves that section on
// the page.
DashboardBody::DashboardBody(const Summary &summary, CalendarMonth now, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_keyFigures(new KeyFigureGrid(dashboard::keyFigures(summary, now)))
    , m_months(new MonthSection(summary, now))
{
    // Worked out once and passed to addCategories, which shows budget lines only for the clock's
    // year.
    const bool currentYear = dashboard::isCurrentYear(summary, now);
    // The bottom margin is kEndSpace rather than 8, so the last section can scroll clear of the
    // floating button.
    m_layout->setContentsMargins(16, 8, 16, kEndSpace);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_keyFigures);
    addUpcoming(summary);

    m_layout->addWidget(new SectionTitle(tr("Ανά μήνα")));
    auto *monthCard = new Card;
    auto *monthLayout = new QVBoxLayout(monthCard);
    monthLayout->addWidget(m_months);
    m_layout->addWidget(monthCard);

    addCategories(summary, currentYear);
    addAccounts(summary);
    // The stretch keeps the sections packed at the top when the body is taller than its content.
    m_layout->addStretch(1);
}

void DashboardBody::addUpcoming(const Summary &summary)
{
    // With no charges the whole section, title included, is left out rather than shown empty.
    if (summary.upcoming.isEmpty())
        return;
    m_layout->addWidget(new SectionTitle(tr("Επόμενες χρεώσεις")));
    QVBoxLayout *rows = nullptr;
    m_layout->addWidget(rowCard(rows));
    // first() with the min never asks for more items than the list holds: three charges give three
    // rows, nine give five.
    for (const UpcomingCharge &charge :
         summary.upcoming.first(std::min<qsizetype>(kMaxUpcoming, summary.upcoming.size()))) {
        auto *row = new LinkRow({.icon = QStringLiteral("autorenew"),
                                 .title = charge.name,
                                 .subtitle = dashboard::dueLine(charge, summary.today),
                                 .amount = money(charge.amountCents),
                                 .amountBold = false,
                                 .amountColor = std::nullopt});
        // Every charge row emits the same signal, which does not say which charge was clicked.
        connect(row, &LinkRow::clicked, this, &DashboardBody::subscriptionsRequested);
        rows->addWidget(row);
        m_upcoming.append(row);
    }
}

void DashboardBody::addCategories(const Summary &summary, bool currentYear)
{
    m_layout->addWidget(new SectionTitle(tr("Ανά κατηγορία")));
    const QList<CategorySummary> listed = dashboard::listedCategories(summary);
    QVBoxLayout *rows = nullptr;
    Card *card = rowCard(rows);
    m_layout->addWidget(card);
    // With nothing listed the card still appears, holding a muted line instead of rows, with wider
    // margins.
    if (listed.isEmpty()) {
        rows->setContentsMargins(16, 16, 16, 16);
        rows->addWidget(mutedLabel(tr("Καμία δαπάνη ακόμα φέτος."), TextStyle::bodyMedium));
        return;
    }
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(6);
    // listedCategories sorts by yearCents, largest first, so the first entry's bar is full; with a
    // scale of 50000, a category at 12500 gets a fill of 0.25.
    const qint64 scale = listed.first().yearCents;
    for (const CategorySummary &category : listed) {
        // A largest amount of zero or less gives every bar zero fill instead of dividing by it;
        // the clamp keeps negative values at 0.
        const double fill = scale > 0 ? std::clamp(double(category.yearCents) / double(scale), 0.0, 1.0) : 0.0;
        std::optional<CategorySpendingRow::BudgetLine> budget;
        // A budget line needs both the current year and a positive budget; budgetUse and
        // budgetPercent compare with and divide by budgetCents on the premise that it is above
        // zero.
        if (currentYear && category.budgetCents > 0)
            budget = CategorySpendingRow::BudgetLine{dashboard::budgetLine(category),
                                                     dashboard::budgetUse(category.monthCents, category.budgetCents)};
        auto *row = new CategorySpendingRow(category, fill, budget);
        rows->addWidget(row);
        m_categories.append(row);
    }
}

void DashboardBody::addAccounts(const Summary &summary)
{
    m_layout->addWidget(new SectionTitle(tr("Λογαριασμοί")));
    QVBoxLayout *rows = nullptr;
    m_layout->addWidget(rowCard(rows));
    for (const AccountBalance &account : summary.accounts) {
        std::optional<QColor> color;
        // Only a negative balance gets the error colour; zero and positive balances keep the row's
        // default amount colour.
        if (account.balanceCents < 0)
            color = Theme::scheme().error();
        auto *row = new LinkRow({.icon = iconFor(account.kind),
                                 .title = account.name,
                                 .subtitle = {},
                                 .amount = money(account.balanceCents),
                                 .amountBold = true,
                                 .amountColor = color});
        // As with charges, all account rows emit one signal that names no account.
        connect(row, &LinkRow::clicked, this, &DashboardBody::accountsRequested);
        rows->addWidget(row);
        m_accounts.append(row);
    }
}

} // namespace mirvo
