#pragma once

#include "data/models.h"
#include "kit/card.h"

#include <optional>

class QLabel;

namespace mirvo {

class IconBadge;
class MoneyText;

// One subscription of the list on a card: the renewal badge in the urgency colour, the name
// (struck through once cancelled), the small text it is given, and the amount with
// its monthly figure when the charge is not monthly. It takes the focus like a button: a
// click, Enter or Space opens it, the arrow keys move to the tile above or below.
class SubscriptionTile : public Card {
    Q_OBJECT

public:
    SubscriptionTile(const Subscription &subscription, const QString &subtitle, QWidget *parent = nullptr);

    const Subscription &subscription() const { return m_subscription; }
    QString subtitle() const;
    // The per-month line, shown only for charges that are not monthly.
    bool showsMonthly() const;

signals:
    void activated(const Subscription &subscription);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyColors();
    void focusNeighbour(int step);

    Subscription m_subscription;
    IconBadge *m_badge;
    QLabel *m_subtitle;
    QLabel *m_monthly = nullptr;
};

} // namespace mirvo
