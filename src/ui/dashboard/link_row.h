#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace mirvo {

// One line of a card that leads elsewhere (a charge to the subscriptions, an account to the
// accounts): an icon, the title over an optional second line, and an amount at the end. A
// click, Enter or Space presses it; Up and Down move to the neighbouring line. Screen readers
// hear the title, the second line and the amount.
class LinkRow : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        QString icon;
        QString title;
        QString subtitle;
        QString amount;
        bool amountBold = false;
        std::optional<QColor> amountColor;
    };

    explicit LinkRow(Content content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Content m_content;
};

} // namespace mirvo
