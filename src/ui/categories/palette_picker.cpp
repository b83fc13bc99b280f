/*
 * Lays out one chip per palette choice and keeps m_value and the chips' checked states in step
 * through choose. The picker also filters each chip's key presses so that the arrow keys move the
 * focus.
 */
#include "palette_picker.h"

#include "kit/choice_chip.h"
#include "kit/flow_layout.h"

#include <QKeyEvent>

namespace mirvo {

PalettePicker::PalettePicker(const QList<PaletteChoice> &choices, const ChipMaker &makeChip, const QString &value,
                             QWidget *parent)
    : QWidget(parent)
    , m_choices(choices)
{
    auto *layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const PaletteChoice &choice : choices) {
        ChoiceChip *chip = makeChip(choice);
        chip->installEventFilter(this);
        // A press on the selected chip chooses it again rather than leaving none selected.
        connect(chip, &ChoiceChip::clicked, this, [this, value = choice.value] { choose(value); });
        layout->addWidget(chip);
        m_chips.append(chip);
    }
    choose(value);
}

void PalettePicker::choose(const QString &value)
{
    m_value = value;
    // Chips and choices share their indices, since both lists were filled in the same loop. A
    // value that matches no choice leaves every chip unchecked.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(m_choices[i].value == value);
}

bool PalettePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const qsizetype index = m_chips.indexOf(qobject_cast<ChoiceChip *>(watched));
    // Only Right and Left are handled; every other key passes on to the chip.
    const qsizetype step = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    if (index < 0 || step == 0)
        return QWidget::eventFilter(watched, event);
    const qsizetype next = index + step;
    if (next >= 0 && next < m_chips.size())
        m_chips[next]->setFocus(Qt::TabFocusReason);
    // At the first or last chip the arrow is still consumed, so the focus stays where it is.
    return true;
}

} // namespace mirvo
