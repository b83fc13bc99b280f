#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace mirvo {

// One line of text drawn at its style's size when it fits, smaller when it does not. A label
// underneath, so that assistive technology reads the text itself.
class FittedText : public QLabel {
    Q_OBJECT

public:
    explicit FittedText(const QFont &font, QWidget *parent = nullptr);

    void setColor(std::optional<QColor> color);
    std::optional<QColor> color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_color;
};

} // namespace mirvo
