/*
 * Builds a centred modal confirmation: a title, a wrapped message and a row of cancel and confirm
 * buttons, each of which ends the overlay through finish with false or true. The confirm button
 * can be styled as destructive.
 */
#include "confirm_dialog.h"

#include "button.h"
#include "platform/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kMaxWidth = 440;
constexpr int kWindowMargin = 24;
} // namespace

ConfirmDialog::ConfirmDialog(QWidget *context, const QString &title, const QString &message,
                             const QString &confirmLabel, bool destructive)
    : ModalOverlay(context, Placement::centered)
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_confirm(new Button(confirmLabel, Button::Variant::filled))
{
    panel()->setAccessibleName(title);
    auto *layout = new QVBoxLayout(panel());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *titleLabel = new QLabel(title);
    titleLabel->setFont(Theme::font(TextStyle::headlineSmall));
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    auto *messageLabel = new QLabel(message);
    messageLabel->setWordWrap(true);
    messageLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(messageLabel);
    layout->addSpacing(8);

    m_confirm->setFullWidth(false);
    m_confirm->setDestructive(destructive);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    layout->addLayout(actions);

    connect(m_cancel, &Button::clicked, this, [this] { finish(false); });
    connect(m_confirm, &Button::clicked, this, [this] { finish(true); });
}

QSize ConfirmDialog::panelSize(const QSize &available) const
{
    // Example: 400 px available gives min(440, 400 − 48) = 352 px wide.
    const int width = qMin(kMaxWidth, available.width() - 2 * kWindowMargin);
    // Word-wrapped labels make the height depend on the width, so it is measured at the chosen
    // width when the layout supports that.
    const int height = panel()->layout()->hasHeightForWidth() ? panel()->layout()->totalHeightForWidth(width)
                                                             : panel()->layout()->totalSizeHint().height();
    // The height is capped to the window less its margins, for example 252 px when 300 are
    // available.
    return {width, qMin(height, available.height() - 2 * kWindowMargin)};
}

} // namespace mirvo
