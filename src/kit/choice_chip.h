#pragma once

#include <QAbstractButton>

namespace mirvo {

// A checkable chip for picking one of a few options: a label with an optional icon (a check
// mark replaces it when selected), or only an icon, or only a colour swatch. Chips without
// text take their accessible name from the tooltip given.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit ChoiceChip(const QString &text, QWidget *parent = nullptr);
    // An icon-only chip.
    static ChoiceChip *iconOnly(const QString &iconName, const QString &toolTip, QWidget *parent = nullptr);
    // A round colour swatch, ringed when selected.
    static ChoiceChip *swatch(const QColor &color, const QString &toolTip, QWidget *parent = nullptr);

    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSwatch(QPainter &painter);

    QString m_iconName;
    QColor m_swatch;
};

} // namespace mirvo
