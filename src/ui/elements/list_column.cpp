/*
 * Puts a list layout in a column capped at maxWidth and wraps it in a margin-free widget, which
 * the caller owns.
 */
#include "list_column.h"

#include <QHBoxLayout>
#include <QWidget>

namespace mirvo {

QWidget *listColumn(QLayout *list, int maxWidth)
{
    auto *column = new QWidget;
    column->setMaximumWidth(maxWidth);
    column->setLayout(list);
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    return content;
}

} // namespace mirvo
