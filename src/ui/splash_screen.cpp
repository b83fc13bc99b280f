/*
 * Fills the widget with a one-cell grid whose only item is a centred progress ring.
 */
#include "splash_screen.h"

#include "kit/progress_ring.h"

#include <QGridLayout>

namespace mirvo {

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(new ProgressRing, 0, 0, Qt::AlignCenter);
}

} // namespace mirvo
