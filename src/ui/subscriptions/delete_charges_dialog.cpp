/*
 * Builds the three-way question on DialogOverlay and places its buttons in a box layout whose
 * direction panelSize chooses from the available width. Cancel dismisses; the other two buttons
 * finish with false or true. askDeleteCharges awaits openForAnswer and turns an invalid answer
 * into nullopt and a valid one into its boolean.
 */
#include "delete_charges_dialog.h"

#include "kit/button.h"

#include "ui/elements/sheets.h"

#include <QBoxLayout>
#include <QLabel>

namespace mirvo {

namespace {
// Horizontal margins on both sides of the panel, subtracted from its width to get the room left
// for the row of actions.
constexpr int kPanelMargins = 2 * 24;
}

DeleteChargesDialog::DeleteChargesDialog(QWidget *context)
    : DialogOverlay(context, tr("Διαγραφή συνδρομής;"))
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_keepCharges(new Button(tr("Μόνο τη συνδρομή"), Button::Variant::text))
    , m_deleteCharges(new Button(tr("Και τις χρεώσεις"), Button::Variant::filled))
    , m_actions(new QBoxLayout(QBoxLayout::LeftToRight))
{
    auto *message = new QLabel(tr("Να διαγραφούν και οι χρεώσεις που έχουν ήδη καταγραφεί ως έξοδα;"));
    message->setWordWrap(true);
    message->setForegroundRole(QPalette::PlaceholderText);
    body()->addWidget(message);
    body()->addSpacing(8);

    m_deleteCharges->setDestructive(true);
    m_deleteCharges->setFullWidth(false);
    m_actions->setSpacing(8);
    m_actions->addStretch();
    for (Button *action : {m_cancel, m_keepCharges, m_deleteCharges})
        m_actions->addWidget(action, 0, Qt::AlignRight);
    body()->addLayout(m_actions);
    setDefaultButton(m_deleteCharges);

    connect(m_cancel, &Button::clicked, this, [this] { dismiss(); });
    connect(m_keepCharges, &Button::clicked, this, [this] { finish(false); });
    connect(m_deleteCharges, &Button::clicked, this, [this] { finish(true); });
}

QSize DeleteChargesDialog::panelSize(const QSize &available) const
{
    // Two gaps between three buttons plus their widths. For example, widths 80, 140 and 150 with
    // 8-pixel spacing need 386, so a panel with less than 386 left after margins stacks the
    // buttons.
    int needed = 2 * m_actions->spacing();
    for (const Button *action : {m_cancel, m_keepCharges, m_deleteCharges})
        needed += action->sizeHint().width();
    const int width = DialogOverlay::panelSize(available).width() - kPanelMargins;
    // The direction changes the height, so it is settled before the base measures it.
    const QBoxLayout::Direction direction = needed <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_actions->direction() != direction) {
        m_actions->setDirection(direction);
        // The body keeps the measure of the old row until told.
        body()->invalidate();
    }
    return DialogOverlay::panelSize(available);
}

QCoro::Task<std::optional<bool>> askDeleteCharges(QWidget *context)
{
    const QVariant answer = co_await openForAnswer(new DeleteChargesDialog(context));
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.toBool();
}

} // namespace mirvo
