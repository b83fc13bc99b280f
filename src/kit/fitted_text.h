#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace mirvo {

// One line of text drawn at its style's size when it fits, smaller when it does not.
class FittedText : public QWidget {
public:
    explicit FittedText(const QFont &font, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(std::optional<QColor> color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    std::optional<QColor> m_color;
};

} // namespace mirvo
