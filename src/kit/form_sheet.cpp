#include "form_sheet.h"

#include "look/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kDialogMargin = 24;
constexpr int kSheetMargin = 16;
constexpr int kHandleArea = 28;
constexpr int kTitleGap = 16;
constexpr int kWindowMargin = 24;

// The drag handle on top of a bottom sheet.
class SheetHandle : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {32, kHandleArea}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = Theme::scheme().onSurfaceVariant();
        color.setAlphaF(0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF((width() - 32) / 2.0, 12, 32, 4), 2, 2);
    }
};
} // namespace

ModalOverlay::Placement FormSheet::placementFor(int windowWidth)
{
    return windowWidth >= metrics::kSheetBreakpoint ? Placement::centered : Placement::bottom;
}

FormSheet::FormSheet(QWidget *context, const QString &title, QWidget *content)
    : ModalOverlay(context, placementFor(context->window()->width()))
    , m_title(new QLabel(title))
    , m_content(content)
    , m_scroll(new QScrollArea)
{
    m_title->setFont(Theme::font(TextStyle::titleLarge));
    m_title->setWordWrap(true);
    panel()->setAccessibleName(title);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus goes to the form's fields, not to the scrolling frame around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto *panelLayout = new QVBoxLayout(panel());
    panelLayout->setSpacing(0);
    auto *scrolled = new QWidget;
    auto *scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setSpacing(0);
    if (placement() == Placement::centered) {
        // The title stays put; only the content scrolls.
        panelLayout->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
        panelLayout->addWidget(m_title);
        panelLayout->addSpacing(kTitleGap);
        scrolledLayout->setContentsMargins(0, 0, 0, 0);
    } else {
        // Title and content scroll together under the handle.
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->addWidget(new SheetHandle);
        scrolledLayout->setContentsMargins(kSheetMargin, 0, kSheetMargin, kSheetMargin);
        scrolledLayout->addWidget(m_title);
        scrolledLayout->addSpacing(kTitleGap);
    }
    scrolledLayout->addWidget(content);
    scrolledLayout->addStretch();
    m_scroll->setWidget(scrolled);
    panelLayout->addWidget(m_scroll);
    // Forms show and hide fields as the user chooses (a transfer's second account, say); the
    // window grows and shrinks with them.
    scrolled->installEventFilter(this);
}

bool FormSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest && isVisible())
        relayout();
    return ModalOverlay::eventFilter(watched, event);
}

QString FormSheet::title() const
{
    return m_title->text();
}

int FormSheet::contentHeight(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

QSize FormSheet::panelSize(const QSize &available) const
{
    if (placement() == Placement::centered) {
        const int width = qMin(metrics::kDialogMaxWidth, available.width() - 2 * kWindowMargin);
        const int inner = width - 2 * kDialogMargin;
        const int wanted = 2 * kDialogMargin + m_title->heightForWidth(inner) + kTitleGap + contentHeight(inner) + 2;
        return {width, qMin(wanted, available.height() - 2 * kWindowMargin)};
    }
    const int width = available.width();
    const int inner = width - 2 * kSheetMargin;
    const int wanted
        = kHandleArea + m_title->heightForWidth(inner) + kTitleGap + contentHeight(inner) + kSheetMargin + 2;
    // A strip of the window stays visible above the sheet, so it reads as a sheet.
    return {width, qMin(wanted, available.height() - 48)};
}

} // namespace mirvo
