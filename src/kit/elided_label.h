#pragma once

#include <QLabel>

namespace mirvo {

// One line of text, cut with an ellipsis when it does not fit (QLabel would widen instead).
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirvo
