#pragma once

#include "category_palette.h"

#include <QWidget>

#include <functional>

namespace mirvo {

class ChoiceChip;

// One chip per choice of a palette, wrapping onto as many lines as the width needs; the chip
// of the current value is selected (checked, which screen readers announce). A value outside
// the palette selects no chip and stays the value until a chip is pressed. Tab reaches every
// chip; Left and Right move between them.
class PalettePicker : public QWidget {
    Q_OBJECT

public:
    using ChipMaker = std::function<ChoiceChip *(const PaletteChoice &choice)>;

    PalettePicker(const QList<PaletteChoice> &choices, const ChipMaker &makeChip, const QString &value,
                  QWidget *parent = nullptr);

    QString value() const { return m_value; }
    const QList<ChoiceChip *> &chips() const { return m_chips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &value);

    QList<PaletteChoice> m_choices;
    QList<ChoiceChip *> m_chips;
    QString m_value;
};

} // namespace mirvo
