#pragma once

#include "dashboard_rules.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace mirvo {

class CategorySpendingRow;
class KeyFigureGrid;
class LinkRow;
class MonthSection;

// The sections of one year's summary, top to bottom: the key figures, the charges due soon,
// the months, the categories and the accounts. A charge leads to the subscriptions, an account
// to the accounts.
class DashboardBody : public QWidget {
    Q_OBJECT

public:
    DashboardBody(const Summary &summary, CalendarMonth now, QWidget *parent = nullptr);

    KeyFigureGrid *keyFigures() const { return m_keyFigures; }
    MonthSection *months() const { return m_months; }
    const QList<LinkRow *> &upcomingRows() const { return m_upcoming; }
    const QList<CategorySpendingRow *> &categoryRows() const { return m_categories; }
    const QList<LinkRow *> &accountRows() const { return m_accounts; }

signals:
    void subscriptionsRequested();
    void accountsRequested();

private:
    void addUpcoming(const Summary &summary);
    void addCategories(const Summary &summary, bool currentYear);
    void addAccounts(const Summary &summary);

    QVBoxLayout *m_layout;
    KeyFigureGrid *m_keyFigures;
    MonthSection *m_months;
    QList<LinkRow *> m_upcoming;
    QList<CategorySpendingRow *> m_categories;
    QList<LinkRow *> m_accounts;
};

} // namespace mirvo
