/*
 * Maps icon names to font codepoints through a compile-time table sorted by name, and draws the
 * glyph in the icon font, scaled to fit a rectangle. The two font variants are loaded from
 * resources on first use, and a font that is missing or fails to load stops the program. icon()
 * wraps a name in a QIcon whose engine reads the colour from the current theme scheme at every
 * paint, so icons follow scheme changes without being rebuilt.
 */
#include "icons.h"

#include "theme.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <string_view>

namespace mirvo::icons {
namespace {

struct IconCodepoint {
    std::string_view name;
    char32_t codepoint;
};

// Every icon of the package, sorted by name; both variants share the codepoints.
constexpr IconCodepoint kCodepoints[] = {
#include "icon_codepoints.inc"
};
// The check runs at compile time because find relies on binary search over the names.
static_assert(std::ranges::is_sorted(kCodepoints, {}, &IconCodepoint::name));

const IconCodepoint *find(const QString &name)
{
    const QByteArray key = name.toLatin1();
    const std::string_view wanted(key.constData(), size_t(key.size()));
    // A binary search by name, in logarithmic time.
    const auto found = std::ranges::lower_bound(kCodepoints, wanted, {}, &IconCodepoint::name);
    // A name with letters outside Latin-1 turns into question marks and matches nothing.
    if (found == std::end(kCodepoints) || found->name != wanted)
        return nullptr;
    return found;
}

// The font is stored uncompressed among the resources, so the font database reads it in
// place: no copy of it is made on the heap.
QString loadFamily(const QString &resource)
{
    const QResource font(resource);
    if (!font.isValid())
        qFatal("icon font %s missing from the resources", qPrintable(resource));
    // addApplicationFontFromData returns −1 on failure, which the check below turns into a fatal
    // error.
    const int id = QFontDatabase::addApplicationFontFromData(font.uncompressedData());
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        qFatal("icon font %s could not be loaded", qPrintable(resource));
    return families.first();
}

// Each variant is loaded on its first use: a signed-out window never shows a filled icon.
const QString &family(Variant variant)
{
    // Each function-local static is initialised once, on first call, and the language makes that
    // first call thread-safe.
    if (variant == Variant::filled) {
        static const QString filled = loadFamily(QStringLiteral(":/mirvo/icons/material-icons.otf"));
        return filled;
    }
    static const QString outlined = loadFamily(QStringLiteral(":/mirvo/icons/material-icons-outlined.otf"));
    return outlined;
}

class ThemedIconEngine : public QIconEngine {
public:
    ThemedIconEngine(QString name, ColorRole role, Variant variant)
        : m_name(std::move(name))
        , m_role(role)
        , m_variant(variant)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // The colour is looked up at each paint, not stored, so a scheme change shows on the next
        // repaint.
        QColor color = Theme::scheme().color(m_role);
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38);
        icons::paint(*painter, rect, m_name, color, m_variant);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A transparent background, so only the glyph is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new ThemedIconEngine(m_name, m_role, m_variant); }

private:
    QString m_name;
    ColorRole m_role;
    Variant m_variant;
};

} // namespace

QString glyph(const QString &name)
{
    const IconCodepoint *icon = find(name);
    // An unknown name gives an empty string, which draws nothing.
    return icon ? QString::fromUcs4(&icon->codepoint, 1) : QString();
}

bool exists(const QString &name)
{
    return find(name) != nullptr;
}

QFont font(int pixelSize, Variant variant)
{
    QFont font(family(variant));
    font.setPixelSize(pixelSize);
    // Without merging, a missing glyph is not filled in from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color, Variant variant)
{
    // The glyph is sized to the shorter side and centred. For example, a 24 by 16 rectangle gets a
    // 16-pixel glyph.
    const qreal side = qMin(rect.width(), rect.height());
    painter.save();
    // The pixel size is kept at 1 or more, because a font's pixel size must be positive.
    painter.setFont(font(qMax(1, qRound(side)), variant));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph(name));
    painter.restore();
}

QIcon icon(const QString &name, ColorRole role, Variant variant)
{
    return QIcon(new ThemedIconEngine(name, role, variant));
}

} // namespace mirvo::icons
