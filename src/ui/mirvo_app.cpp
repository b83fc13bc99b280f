#include "mirvo_app.h"

#include "app/container.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

MirvoApp::MirvoApp(Container &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setWindowTitle(QStringLiteral("MIRVO"));
    setMinimumSize(360, 480);
    resize(1100, 760);
    auto *layout = new QVBoxLayout(this);
    auto *placeholder = new QLabel(QStringLiteral("MIRVO"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    layout->addWidget(placeholder);
}

}
