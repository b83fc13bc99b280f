/*
 * Restyles a few standard widget parts on top of Fusion and leaves the rest to Fusion unchanged:
 * the four arrow indicators become icon-font glyphs, combo boxes become outlined rounded boxes,
 * and hidden text shows as bullets. Combo box geometry is kept consistent across three overrides.
 * sizeFromContents adds the same text inset and arrow width that subControlRect reserves, and
 * drawComplexControl asks subControlRect for the arrow's area before drawing the arrow through
 * drawPrimitive. Colours are read from Theme::scheme() at paint time, so a switch between light
 * and dark needs only a repaint.
 */
#include "look_style.h"

#include "icons.h"
#include "theme.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace mirvo {

// The proxy wraps a Fusion instance created here, so every call passed to the base reaches Fusion
// whatever the platform's default style is.
LookStyle::LookStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    // Only the four arrow indicators are redrawn; any other primitive is drawn by Fusion and
    // returns at once.
    QString icon;
    switch (element) {
    case PE_IndicatorArrowDown:
        icon = QStringLiteral("arrow_drop_down");
        break;
    case PE_IndicatorArrowUp:
        icon = QStringLiteral("arrow_drop_up");
        break;
    case PE_IndicatorArrowLeft:
        icon = QStringLiteral("arrow_left");
        break;
    case PE_IndicatorArrowRight:
        icon = QStringLiteral("arrow_right");
        break;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A disabled arrow keeps the same colour at 38% opacity, the same alpha that theme.cpp gives
    // disabled text in the palette.
    QColor color = Theme::scheme().onSurfaceVariant();
    if (!(option->state & State_Enabled))
        color.setAlphaF(0.38);
    // The square takes the shorter side of the option rect but never goes below 16 px, so a small
    // rect gets a glyph larger than itself. For example, a 40×48 arrow area gives 40, and a 10×10
    // rect gives 16.
    const int side = qMax(16, qMin(option->rect.width(), option->rect.height()));
    const QRectF square(option->rect.center().x() - side / 2.0 + 0.5, option->rect.center().y() - side / 2.0 + 0.5,
                        side, side);
    icons::paint(*painter, square, icon, color);
}

namespace {
// Smallest combo box height; it has the same value as metrics::kFieldHeight.
constexpr int kComboHeight = 48;
// Gap between the box's left edge and its text.
constexpr int kComboTextInset = 16;
// Width of the arrow area, flush with the right edge.
constexpr int kComboArrowWidth = 40;
} // namespace

void LookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // The cast yields null for an option that is not a combo box option, so a wrong option type
    // falls back to Fusion just as any other control does.
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (control != CC_ComboBox || !combo) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ColorScheme &s = Theme::scheme();
    const bool enabled = option->state & State_Enabled;
    const bool focused = option->state & State_HasFocus;
    // Outline precedence: disabled overrides focus, which overrides hover. A disabled box uses
    // onSurface at 12%.
    QColor outline = option->state & State_MouseOver ? s.onSurface() : s.outline();
    if (focused)
        outline = s.primary();
    if (!enabled) {
        outline = s.onSurface();
        outline.setAlphaF(0.12);
    }
    // Only a box that is both focused and enabled gets a 2 px outline.
    const double width = focused && enabled ? 2.0 : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, width));
    painter->setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside option->rect; otherwise half
    // of a stroke centred on the edge would be clipped.
    const double inset = width / 2;
    painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), metrics::kFieldRadius,
                             metrics::kFieldRadius);
    painter->restore();
    // Fusion's combo drawing is never called, so the arrow is drawn here. A copy of the option,
    // narrowed to the arrow sub-control, goes through this class's drawPrimitive and gets the icon
    // glyph.
    QStyleOption arrow(*option);
    arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget);
    drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void LookStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (element == CE_ComboBoxLabel) {
        // Fusion writes a combo box's text in the button-text colour, which the kit gives to
        // text buttons; a drop-down's value reads like a field's.
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            // The copy is recoloured, so the caller's option and palette stay untouched.
            QStyleOptionComboBox label(*combo);
            label.palette.setColor(QPalette::ButtonText, option->palette.color(QPalette::Text));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QRect LookStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                const QWidget *widget) const
{
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        switch (subControl) {
        case SC_ComboBoxArrow:
            // The arrow takes the rightmost 40 px at full height. right() is inclusive, hence the
            // +1: a rect at x 0 and 200 wide has right() 199 and an arrow covering 160 to 199.
            return QRect(r.right() - kComboArrowWidth + 1, r.top(), kComboArrowWidth, r.height());
        case SC_ComboBoxEditField:
            // The text lies between the inset and the arrow. For the same 200 px box that is x 16,
            // width 144.
            return QRect(r.left() + kComboTextInset, r.top(), r.width() - kComboTextInset - kComboArrowWidth,
                         r.height());
        case SC_ComboBoxFrame:
            return r;
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize LookStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    // The content size grows by the same 16 + 40 px reserved above, and the height is raised to at
    // least 48. For example, 120×20 becomes 176×48.
    if (type == CT_ComboBox)
        return {size.width() + kComboTextInset + kComboArrowWidth, qMax(size.height(), kComboHeight)};
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int LookStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // Hidden text shows as bullets on every platform, not as each platform's own mask.
    if (hint == SH_LineEdit_PasswordCharacter)
        return QChar(u'\u2022').unicode();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace mirvo
