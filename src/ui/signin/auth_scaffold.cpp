/*
 * Builds the signed-out page frame: a frameless scroll area holding a column centred both ways,
 * with the brand, the title, the subtitle and the controls layout that subclasses fill through
 * controls(). Title and subtitle can still be changed through their setters after construction.
 */
#include "auth_scaffold.h"

#include "kit/initial_focus.h"
#include "look/theme.h"
#include "ui/elements/brand_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

AuthScaffold::AuthScaffold(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_subtitle(new QLabel)
    , m_controls(new QVBoxLayout)
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page's controls take the keyboard; the scrolling frame around them is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *area = new QWidget;
    auto *centring = new QVBoxLayout(area);
    centring->setContentsMargins(24, 24, 24, 24);
    auto *row = new QHBoxLayout;
    auto *column = new QWidget(area);
    column->setMaximumWidth(kMaxWidth);
    // The column's width comes from the row's stretch factors and its maximum width, not from its
    // contents' size hint.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stretch factors of 1, 100 and 1 give the column nearly all of the row up to kMaxWidth.
    // Beyond that width, the outer stretches take the rest and centre it.
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    // Equal stretches above and below centre the column vertically when the window is taller than
    // the page; when it is shorter, the scroll area scrolls.
    centring->addStretch(1);
    centring->addLayout(row);
    centring->addStretch(1);
    scroll->setWidget(area);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new BrandLabel(BrandLabel::Place::signedOutPage, column));
    m_title->setFont(Theme::font(TextStyle::titleLarge));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_subtitle->setFont(Theme::font(TextStyle::bodyMedium));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_subtitle);
    layout->addSpacing(24);
    m_controls->setSpacing(12);
    layout->addLayout(m_controls);
    // Going through setSubtitle hides the label when the subtitle is empty.
    setSubtitle(subtitle);
}

void AuthScaffold::setFirstField(QWidget *field)
{
    // Focus handling is left to focusWhenFirstShown.
    focusWhenFirstShown(field);
}

QString AuthScaffold::title() const
{
    return m_title->text();
}

QString AuthScaffold::subtitle() const
{
    return m_subtitle->text();
}

void AuthScaffold::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AuthScaffold::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

} // namespace mirvo
