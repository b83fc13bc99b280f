/*
 * Lays out the key-figure tiles by hand in a height-for-width grid whose column count follows the
 * window's width rather than the grid's own. Tile width is the grid width less the gaps, split by
 * columns; tile height is that width over a fixed ratio, never below the tallest tile's minimum
 * height, which is cached until a font or style change. arrange places the tiles on resize, on
 * show and whenever the watched window resizes, and asks the layouts above to recompute when the
 * column count flips.
 */
#include "key_figure_grid.h"

#include "look/colors.h"
#include "look/theme.h"
#include "ui/elements/stat_tile.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <optional>

namespace mirvo {

namespace {

// The space between tiles, across and down.
constexpr int kGap = 12;
constexpr double kWideRatio = 2.2;
constexpr double kNarrowRatio = 1.45;

// Plain gives no colour, so the tile keeps its default value colour.
std::optional<QColor> colorOf(FigureTone tone)
{
    const ColorScheme &s = Theme::scheme();
    switch (tone) {
    case FigureTone::plain:
        return std::nullopt;
    case FigureTone::positive:
        return QColor::fromRgba(colors::kIncomeGreen);
    case FigureTone::negative:
        return s.error();
    case FigureTone::accent:
        return s.tertiary();
    }
    // Reached only for a value outside the enum's four members.
    return std::nullopt;
}

} // namespace

KeyFigureGrid::KeyFigureGrid(const QList<KeyFigure> &figures, QWidget *parent)
    : QWidget(parent)
{
    for (const KeyFigure &figure : figures) {
        auto *tile = new StatTile(figure.label, figure.value, figure.icon, this);
        tile->setSubLine(figure.subLine);
        tile->setValueColor(colorOf(figure.tone));
        m_tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int KeyFigureGrid::columnCount() const
{
    // The window decides, not the room left beside the navigation rail.
    return window()->width() >= kWideWindow ? 4 : 2;
}

int KeyFigureGrid::tileWidth(int width) const
{
    const int columns = columnCount();
    // A 600 wide grid with two columns gives (600 - 12) / 2 = 294 per tile; a width smaller than
    // the gaps gives 0, not a negative width.
    return std::max(0, (width - (columns - 1) * kGap) / columns);
}

int KeyFigureGrid::tileHeight(int width) const
{
    const double ratio = columnCount() == 4 ? kWideRatio : kNarrowRatio;
    // At 294 wide and a ratio of 1.45 a tile is 202 high, unless the tallest tile's content needs
    // more.
    return std::max(int(tileWidth(width) / ratio), contentHeight());
}

int KeyFigureGrid::contentHeight() const
{
    // Asked for on every pass of the layouts above; the tiles' content changes only with the font.
    if (m_contentHeight < 0) {
        // Set to 0 before the loop, so the cache holds a real value even with no tiles.
        m_contentHeight = 0;
        for (const StatTile *tile : m_tiles)
            m_contentHeight = std::max(m_contentHeight, tile->minimumSizeHint().height());
    }
    return m_contentHeight;
}

int KeyFigureGrid::heightForWidth(int width) const
{
    const int columns = columnCount();
    // Rounds up: five tiles make three rows in two columns and two rows in four; four tiles in
    // four columns make one.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    // No tiles give no height, and no gap is counted below the last row.
    return rows == 0 ? 0 : rows * tileHeight(width) + (rows - 1) * kGap;
}

QSize KeyFigureGrid::sizeHint() const
{
    // At least 360 is assumed while the grid is narrower, so the hint is never zero high.
    const int width = std::max(this->width(), 360);
    return {width, heightForWidth(width)};
}

QSize KeyFigureGrid::minimumSizeHint() const
{
    // The minimum height is the height at the current width, so the layout cannot squeeze the grid
    // shorter than its rows.
    return {0, heightForWidth(width())};
}

void KeyFigureGrid::arrange()
{
    const int columns = columnCount();
    const int tileW = tileWidth(width());
    const int tileH = tileHeight(width());
    for (int index = 0; index < m_tiles.size(); ++index) {
        const int row = index / columns;
        const int column = index % columns;
        m_tiles[index]->setGeometry(column * (tileW + kGap), row * (tileH + kGap), tileW, tileH);
    }
    // heightForWidth changes with the column count even when the grid's own width does not, so the
    // layouts above are told only when that count changes.
    if (columns != m_arrangedColumns) {
        m_arrangedColumns = columns;
        updateGeometry();
    }
}

void KeyFigureGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void KeyFigureGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The number of columns follows the window, which may change width without this grid
    // changing its own (the rail gives way to the bottom bar at the same width).
    if (m_watchedWindow != window()) {
        // A QPointer, so a window already destroyed reads as null and is skipped; moving into
        // another window moves the filter to it.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    arrange();
}

void KeyFigureGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Clearing the cache makes the next contentHeight call measure the tiles again.
        m_contentHeight = -1;
        updateGeometry();
    }
}

bool KeyFigureGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        arrange();
    // The event is passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

} // namespace mirvo
