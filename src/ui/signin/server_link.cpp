/*
 * ServerLink is a small rounded button that shows the current server address in short form. It
 * updates on ServerUrl::changed and opens ServerDialog when clicked. ServerDialog edits the full
 * address. On save it passes the raw text to ServerUrl::set through m_saving and finishes with
 * that address only once the store succeeds.
 */
#include "server_link.h"

#include "core/server_url.h"
#include "kit/button.h"
#include "kit/paint_helpers.h"
#include "kit/text_field.h"
#include "look/icons.h"
#include "look/theme.h"
#include "ui/elements/form_action.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kIconSize = 16;
constexpr int kGap = 6;
constexpr int kPadding = 8;
constexpr int kHeight = 32;
// Serves as both the dialog title and the field's accessible name.
const QString kDialogTitle = QStringLiteral("Server");
} // namespace

ServerLink::ServerLink(ServerUrl &serverUrl, QWidget *parent)
    : QAbstractButton(parent)
    , m_serverUrl(serverUrl)
{
    setFont(Theme::font(TextStyle::labelSmall));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Shown once from the current value, then again on every change signal.
    showAddress(serverUrl.value());
    connect(&serverUrl, &ServerUrl::changed, this, &ServerLink::showAddress);
    connect(this, &ServerLink::clicked, this, &ServerLink::openDialog);
}

QString ServerLink::shortForm(const QString &address)
{
    for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")}) {
        if (address.startsWith(scheme))
            return address.mid(scheme.size());
    }
    return address;
}

void ServerLink::showAddress(const QString &address)
{
    setText(shortForm(address));
    setAccessibleName(QStringLiteral("Server: %1").arg(text()));
    // The text width feeds sizeHint and the size policy is Fixed, so the layout must be told to
    // measure again, not just repaint.
    updateGeometry();
    update();
}

// The dialog is given the link's top-level window as its context, not the link itself.
void ServerLink::openDialog()
{
    (new ServerDialog(window(), m_serverUrl))->open();
}

QSize ServerLink::sizeHint() const
{
    // Padding on both sides plus icon, gap and text width. For example, a 100-pixel text gives
    // 8+8+16+6+100 = 138 wide by a fixed 32 high.
    return {2 * kPadding + kIconSize + kGap + fontMetrics().horizontalAdvance(text()), kHeight};
}

void ServerLink::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the antialiased edge falls on whole pixels; a radius of half the
    // height makes both ends fully round.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::stateLayer(s.outline(), underMouse(), isDown()));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    icons::paint(painter, QRectF(kPadding, (height() - kIconSize) / 2.0, kIconSize, kIconSize), QStringLiteral("dns"),
                 s.outline());
    painter.setPen(s.outline());
    painter.drawText(QRectF(kPadding + kIconSize + kGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, box, box.height() / 2);
}

ServerDialog::ServerDialog(QWidget *context, ServerUrl &serverUrl)
    : DialogOverlay(context, kDialogTitle)
    , m_serverUrl(serverUrl)
    , m_field(new TextField)
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_save(new Button(tr("Αποθήκευση"), Button::Variant::filled))
    , m_saving(new FormAction(this))
{
    QVBoxLayout *layout = body();

    // The field starts with the current value. The placeholder shows the default address, which
    // the helper text offers for an empty field.
    m_field->setText(serverUrl.value());
    m_field->lineEdit()->setPlaceholderText(serverUrl.defaultUrl());
    m_field->lineEdit()->setAccessibleName(kDialogTitle);
    m_field->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase
                                             | Qt::ImhNoPredictiveText);
    m_field->setHelperText(tr("Άφησέ το κενό για τον προεπιλεγμένο server."));
    layout->addWidget(m_field);

    addActions(m_cancel, m_save);
    setDefaultButton(m_save);
    // Both buttons, not only save, are registered with m_saving's busy state.
    m_saving->disableWhileBusy(m_cancel);
    m_saving->disableWhileBusy(m_save);

    connect(m_cancel, &Button::clicked, this, &ServerDialog::dismiss);
    connect(m_save, &Button::clicked, this, &ServerDialog::save);
}

void ServerDialog::save()
{
    // Taken untrimmed, so any spaces reach ServerUrl::set as typed.
    const QString address = m_field->text();
    // The address takes effect at once; a store that refuses to keep it leaves the dialog
    // open with the message, so that saving can be tried again.
    m_saving->run([this, address] { return m_serverUrl.set(address); }, [this, address] { finish(address); });
}

} // namespace mirvo
