#pragma once

#include <QWidget>

#include <vector>

namespace mirvo {

// A QR code (error correction level L, the smallest version that holds the text) as black
// square modules on white with a white quiet zone, in the dark theme too, since scanners
// expect dark on light. It draws at its size, 200 units square unless resized.
class QrCodeView : public QWidget {
    Q_OBJECT

public:
    explicit QrCodeView(QWidget *parent = nullptr);

    // Throws std::runtime_error when the text cannot be encoded (longer than a QR code holds).
    void setText(const QString &text);
    // Modules per side without the quiet zone; 0 before any text.
    int moduleCount() const { return m_size; }
    bool isDark(int x, int y) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size = 0;
    std::vector<bool> m_modules;
};

} // namespace mirvo
