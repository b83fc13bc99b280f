#include "money_text.h"

#include "core/format.h"

namespace mirvo {

namespace {

void setTextColor(QWidget *widget, std::optional<QColor> color)
{
    QPalette palette = widget->palette();
    if (color) {
        palette.setColor(QPalette::WindowText, *color);
    } else {
        // Back to the colour the widget inherits, so it follows the theme.
        palette = QPalette();
        palette.setResolveMask(0);
    }
    widget->setPalette(palette);
}

} // namespace

MoneyText::MoneyText(qint64 cents, TextStyle style, bool withSign, std::optional<QColor> color, QWidget *parent)
    : QLabel(parent)
    , m_cents(cents)
    , m_withSign(withSign)
{
    // Segoe UI and Noto Sans draw digits of one width by default, which keeps columns aligned.
    setFont(Theme::font(style));
    setText(money(cents, {.withSign = withSign}));
    setColor(color);
}

void MoneyText::setCents(qint64 cents)
{
    m_cents = cents;
    setText(money(cents, {.withSign = m_withSign}));
}

void MoneyText::setColor(std::optional<QColor> color)
{
    setTextColor(this, color);
}

} // namespace mirvo
