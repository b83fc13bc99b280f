/*
 * Builds a dialog body of one wrapped message label over a cancel and confirm pair, each ending
 * the dialog through finish with false or true. Only the confirm button takes error colours when
 * destructive.
 */
#include "confirm_dialog.h"

#include "button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

ConfirmDialog::ConfirmDialog(QWidget *context, const QString &title, const QString &message,
                             const QString &confirmLabel, bool destructive)
    : DialogOverlay(context, title)
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_confirm(new Button(confirmLabel, Button::Variant::filled))
{
    QVBoxLayout *layout = body();
    auto *messageLabel = new QLabel(message);
    messageLabel->setWordWrap(true);
    messageLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(messageLabel);
    layout->addSpacing(8);

    m_confirm->setDestructive(destructive);
    addActions(m_cancel, m_confirm);

    connect(m_cancel, &Button::clicked, this, [this] { finish(false); });
    connect(m_confirm, &Button::clicked, this, [this] { finish(true); });
}

} // namespace mirvo
