#include "server_link.h"

#include "core/server_url.h"
#include "kit/button.h"
#include "kit/paint_helpers.h"
#include "kit/text_field.h"
#include "look/icons.h"
#include "look/theme.h"
#include "ui/elements/messages.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kIconSize = 16;
constexpr int kGap = 6;
constexpr int kPadding = 8;
constexpr int kHeight = 32;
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
    updateGeometry();
    update();
}

void ServerLink::openDialog()
{
    auto *dialog = new ServerDialog(window(), m_serverUrl.value(), m_serverUrl.defaultUrl());
    ServerUrl *serverUrl = &m_serverUrl;
    // The address outlives the link, which may be gone by the time the dialog closes.
    QPointer<QWidget> context = window();
    connect(dialog, &ServerDialog::finished, serverUrl, [serverUrl, context](const QVariant &result) {
        if (result.isValid())
            save(*serverUrl, result.toString(), context);
    });
    dialog->open();
}

QCoro::Task<> ServerLink::save(ServerUrl &serverUrl, QString address, QPointer<QWidget> context)
{
    try {
        co_await serverUrl.set(address);
    } catch (const SecretStoreError &error) {
        // The address is in effect for this run; the user learns that it was not kept.
        if (context)
            showError(context, error);
    }
}

QSize ServerLink::sizeHint() const
{
    return {2 * kPadding + kIconSize + kGap + fontMetrics().horizontalAdvance(text()), kHeight};
}

void ServerLink::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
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

ServerDialog::ServerDialog(QWidget *context, const QString &address, const QString &defaultAddress)
    : DialogOverlay(context, kDialogTitle)
    , m_field(new TextField)
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_save(new Button(tr("Αποθήκευση"), Button::Variant::filled))
{
    QVBoxLayout *layout = body();

    m_field->setText(address);
    m_field->lineEdit()->setPlaceholderText(defaultAddress);
    m_field->lineEdit()->setAccessibleName(kDialogTitle);
    m_field->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase
                                             | Qt::ImhNoPredictiveText);
    m_field->setHelperText(tr("Άφησέ το κενό για τον προεπιλεγμένο server."));
    layout->addWidget(m_field);

    addActions(m_cancel, m_save);
    setDefaultButton(m_save);

    connect(m_cancel, &Button::clicked, this, &ServerDialog::dismiss);
    connect(m_save, &Button::clicked, this, [this] { finish(m_field->text()); });
}

} // namespace mirvo
