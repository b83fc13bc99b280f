/*
 * Supplies the two layout helpers that gallery pages share. page() makes a widget with a heading
 * on a vertical layout, and addSection appends a caption and content to that layout.
 */
#include "gallery.h"

#include "look/theme.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace mirvo::gallery {

// The returned widget has no parent; the caller, or the scene that returns it, owns it.
QWidget *page(const QString &title)
{
    auto *widget = new QWidget;
    widget->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto *heading = new QLabel(title);
    heading->setFont(Theme::font(TextStyle::headlineSmall));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    return widget;
}

// page must come from page(): its layout is cast to QVBoxLayout without a check, and any other
// layout type is undefined behaviour.
void addSection(QWidget *page, const QString &title, QWidget *content)
{
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *label = new QLabel(title);
    label->setFont(Theme::font(TextStyle::titleSmall));
    label->setForegroundRole(QPalette::PlaceholderText);
    // 8 pixels of extra space on top of the layout's spacing of 12 set each section apart.
    layout->addSpacing(8);
    layout->addWidget(label);
    layout->addWidget(content);
}

} // namespace mirvo::gallery
