/*
 * Shows the expense kinds a person may pick as exclusive chips in a flow layout, with a hint
 * beneath them. setKind is the one place that stores the kind, checks its chip and updates the
 * hint, and both the constructor and a chip click go through it.
 */
#include "expense_kind_picker.h"

#include "kit/choice_chip.h"
#include "kit/flow_layout.h"
#include "kit/muted_label.h"

#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr std::array kChosenKinds{ExpenseKind::unplanned, ExpenseKind::one_off, ExpenseKind::regular};

} // namespace

ExpenseKindPicker::ExpenseKindPicker(ExpenseKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_chips(new QButtonGroup(this))
    , m_hint(mutedLabel(QString(), TextStyle::bodySmall))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *caption = new QLabel(tr("Τύπος εξόδου"));
    caption->setFont(Theme::font(TextStyle::labelLarge));
    layout->addWidget(caption);

    auto *chipRow = new QWidget;
    auto *flow = new FlowLayout(chipRow);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ExpenseKind chosen : kChosenKinds) {
        auto *chip = new ChoiceChip(longLabel(chosen));
        m_chips->addButton(chip, position(chosen));
        flow->addWidget(chip);
    }
    m_chips->setExclusive(true);
    layout->addWidget(chipRow);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);

    // The clicked chip's id is cast back to ExpenseKind and passed to setKind.
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) { setKind(static_cast<ExpenseKind>(id)); });
    setKind(kind);
}

void ExpenseKindPicker::setKind(ExpenseKind kind)
{
    m_kind = kind;
    // A kind that has no chip, such as subscription, leaves the checked chip as it was but still
    // stores the kind and sets the hint.
    if (QAbstractButton *chip = m_chips->button(position(kind)))
        chip->setChecked(true);
    m_hint->setText(hintFor(kind));
}

ChoiceChip *ExpenseKindPicker::chip(ExpenseKind kind) const
{
    // Returns null for a kind without a chip.
    return static_cast<ChoiceChip *>(m_chips->button(position(kind)));
}

QString ExpenseKindPicker::hint() const
{
    return m_hint->text();
}

QString ExpenseKindPicker::hintFor(ExpenseKind kind)
{
    switch (kind) {
    case ExpenseKind::unplanned:
        return tr("Κάτι που δεν το περίμενες: βλάβη, γιατρός, πρόστιμο.");
    case ExpenseKind::one_off:
        return tr("Μεμονωμένη αγορά που την αποφάσισες: δώρο, ρούχα, έξοδος.");
    case ExpenseKind::regular:
    // Subscription shares the regular hint, which is returned after the switch.
    case ExpenseKind::subscription:
        break;
    }
    return tr("Λογαριασμοί, ενοίκιο, σούπερ μάρκετ. Χρειάζονται για σωστό υπόλοιπο.");
}

} // namespace mirvo
