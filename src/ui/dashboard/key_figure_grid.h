#pragma once

#include "dashboard_rules.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace mirvo {

class StatTile;

// The key figures as tiles in a grid: four columns, each tile 2.2 times as wide as high, in a
// window of 800 units or more; two columns at 1.45 below that. A tile is never made shorter
// than its content needs.
class KeyFigureGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideWindow = 800;

    explicit KeyFigureGrid(const QList<KeyFigure> &figures, QWidget *parent = nullptr);

    const QList<StatTile *> &tiles() const { return m_tiles; }
    int columnCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int tileHeight(int width) const;
    int contentHeight() const;
    int tileWidth(int width) const;
    void arrange();

    QList<StatTile *> m_tiles;
    QPointer<QWidget> m_watchedWindow;
    int m_arrangedColumns = 0;
    mutable int m_contentHeight = -1;
};

} // namespace mirvo
