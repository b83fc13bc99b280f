#pragma once

#include <QLabel>

namespace mirvo {

// A heading above a group of a screen: medium-large bold, 20 units of space above, 8 below.
class SectionTitle : public QLabel {
    Q_OBJECT

public:
    explicit SectionTitle(const QString &title, QWidget *parent = nullptr);
};

} // namespace mirvo
