#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace mirvo {

// An on/off switch. With a text it is a whole row: the text at the start, the switch at the
// end, the row pressable anywhere.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(const QString &text = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    double m_position = 0; // 0 off, 1 on; moves while the thumb slides
    QVariantAnimation *m_slide;
};

} // namespace mirvo
