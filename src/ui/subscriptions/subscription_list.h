#pragma once

#include "data/models.h"

#include <QHash>
#include <QWidget>

namespace mirvo {

class SubscriptionTile;

// The body of the subscriptions page once the list has arrived: the monthly and yearly
// totals, "Ενεργές" with the active rows (always, even with none under it), "Ακυρωμένες"
// with the cancelled ones when there are any, and the note on how charges are booked. It
// keeps room at the bottom for the floating add button.
class SubscriptionList : public QWidget {
    Q_OBJECT

public:
    SubscriptionList(const QList<Subscription> &subscriptions, const QHash<QString, Account> &accounts,
                     QWidget *parent = nullptr);

    QList<SubscriptionTile *> tiles() const;

signals:
    void opened(const Subscription &subscription);

private:
    void addTiles(QLayout *layout, QWidget *column, const QList<Subscription> &group,
                  const QHash<QString, Account> &accounts);
};

} // namespace mirvo
