/*
 * Base for the kit's centred dialogs: the constructor puts a word-wrapped headline title at the
 * top of a vertical layout on the panel. Subclasses add content to body() and then call
 * addActions, whose row lands at the bottom only because it is added after the content.
 */
#include "dialog_overlay.h"

#include "button.h"
#include "look/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kMaxWidth = 440;
constexpr int kWindowMargin = 24;
} // namespace

DialogOverlay::DialogOverlay(QWidget *context, const QString &title)
    : ModalOverlay(context, Placement::centered)
    , m_body(new QVBoxLayout(panel()))
{
    panel()->setAccessibleName(title);
    m_body->setContentsMargins(24, 24, 24, 24);
    m_body->setSpacing(16);
    auto *titleLabel = new QLabel(title);
    titleLabel->setFont(Theme::font(TextStyle::headlineSmall));
    titleLabel->setWordWrap(true);
    m_body->addWidget(titleLabel);
}

void DialogOverlay::addActions(Button *cancel, Button *accept)
{
    // The accept button keeps its text's width, so after the stretch both buttons sit together at
    // the right.
    accept->setFullWidth(false);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(accept);
    m_body->addLayout(actions);
}

QSize DialogOverlay::panelSize(const QSize &available) const
{
    const int width = qMin(kMaxWidth, available.width() - 2 * kWindowMargin);
    // A word-wrapped title gives the layout height-for-width, so the height is measured at the
    // width just chosen; a window 400 wide gives 352.
    const int height
        = m_body->hasHeightForWidth() ? m_body->totalHeightForWidth(width) : m_body->totalSizeHint().height();
    return {width, qMin(height, available.height() - 2 * kWindowMargin)};
}

} // namespace mirvo
