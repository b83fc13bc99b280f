#include "icons.h"

#include "theme.h"
#include "woff.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QRegularExpression>

namespace mirvo::icons {
namespace {

struct FontFamilies {
    QString outlined;
    QString filled;
};

QString loadFamily(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("icon font %s missing from the resources", qPrintable(resource));
    const int id = QFontDatabase::addApplicationFontFromData(sfntFromWoff(file.readAll()));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        qFatal("icon font %s could not be loaded", qPrintable(resource));
    return families.first();
}

const FontFamilies &families()
{
    static const FontFamilies loaded{loadFamily(QStringLiteral(":/mirvo/icons/material-icons-outlined.woff")),
                                     loadFamily(QStringLiteral(":/mirvo/icons/material-icons.woff"))};
    return loaded;
}

// The package lists every icon as `"name": codepoint,` in a stylesheet map; both variants
// share the codepoints.
QHash<QString, char32_t> readCodepoints()
{
    QFile file(QStringLiteral(":/mirvo/icons/codepoints.scss"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("icon codepoints missing from the resources");
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)"));
    QHash<QString, char32_t> codepoints;
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        codepoints.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
    }
    return codepoints;
}

const QHash<QString, char32_t> &codepoints()
{
    static const QHash<QString, char32_t> table = readCodepoints();
    return table;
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
        QColor color = Theme::scheme().color(m_role);
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38);
        icons::paint(*painter, rect, m_name, color, m_variant);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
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
    const auto found = codepoints().constFind(name);
    if (found == codepoints().constEnd())
        return {};
    const char32_t codepoint = *found;
    return QString::fromUcs4(&codepoint, 1);
}

bool exists(const QString &name)
{
    return codepoints().contains(name);
}

QFont font(int pixelSize, Variant variant)
{
    QFont font(variant == Variant::filled ? families().filled : families().outlined);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color, Variant variant)
{
    const qreal side = qMin(rect.width(), rect.height());
    painter.save();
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
