#pragma once

#include "kit/card.h"

class QHBoxLayout;
class QLabel;

namespace mirvo {

// One record of a short list (an account, a category) on its own card: a leading badge, the
// title over an optional subtitle, and an optional widget at the end (an amount, a button).
// The whole card is one press target: a click, Enter or Space emits activated(); Up and Down
// move the keyboard to the neighbouring row. Its accessible name is the title and subtitle.
class RecordRow : public Card {
    Q_OBJECT

public:
    RecordRow(QWidget *badge, const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);
    void setTrailing(QWidget *trailing);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateAccessibleName();

    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_row;
    bool m_pressed = false;
};

} // namespace mirvo
