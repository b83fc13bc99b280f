/*
 * Encodes text with libqrencode into a row-major grid of dark and light modules and paints that
 * grid on white. setText rebuilds the stored grid and schedules a repaint. paintEvent reads the
 * grid through isDark and scales each module to a whole number of pixels.
 */
#include "qr_code_view.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace mirvo {

namespace {
constexpr int kQuietZone = 4; // modules of white around the code, as the standard asks
constexpr int kSide = 200;
} // namespace

QrCodeView::QrCodeView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QrCodeView::setText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest version. The unique_ptr frees the result with
    // QRcode_free on every path, including the throw below.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_L), &QRcode_free);
    // Nothing has been assigned yet at this point, so a failure leaves the previous code, size and
    // description in place.
    if (!code)
        throw std::runtime_error("text cannot be encoded as a QR code");
    m_size = code->width;
    m_modules.assign(size_t(m_size) * size_t(m_size), false);
    // The library returns width·width bytes in row order. Bit 0 of each byte marks a dark module,
    // and only that bit is kept.
    for (int i = 0; i < m_size * m_size; ++i)
        m_modules[size_t(i)] = (code->data[i] & 1) != 0;
    setAccessibleDescription(text);
    update();
}

bool QrCodeView::isDark(int x, int y) const
{
    // Any coordinate outside the grid reads as light, including every coordinate before any text
    // is set.
    return x >= 0 && y >= 0 && x < m_size && y < m_size && m_modules[size_t(y) * size_t(m_size) + size_t(x)];
}

QSize QrCodeView::sizeHint() const
{
    return {kSide, kSide};
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int side = qMin(width(), height());
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // The white square is filled before the emptiness check, so a view with no text shows a blank
    // white card.
    painter.fillRect(square, Qt::white);
    if (m_size == 0)
        return;
    // Whole units per module keep the edges crisp; what is left over widens the white margin.
    const int module = qMax(1, side / (m_size + 2 * kQuietZone));
    const int codeSide = module * m_size;
    // The code is centred on the square's middle, with origin at its top-left module.
    const QPoint origin(int(square.center().x()) - codeSide / 2, int(square.center().y()) - codeSide / 2);
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            if (isDark(x, y))
                painter.fillRect(origin.x() + x * module, origin.y() + y * module, module, module, Qt::black);
        }
    }
}

} // namespace mirvo
