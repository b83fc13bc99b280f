/*
 * Shows recovery codes in a DialogOverlay: all codes in one plain-text label, one per line, with a
 * copy button and a done button. Copy puts the label's text on the clipboard and shows a notice.
 * Only the done button calls finish(true). Escape and mouse presses on the dialog are swallowed
 * before the base class sees them.
 */
#include "recovery_codes_dialog.h"

#include "kit/button.h"
#include "look/theme.h"
#include "ui/elements/messages.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace mirvo {

RecoveryCodesDialog::RecoveryCodesDialog(QWidget *context, const QStringList &codes)
    : DialogOverlay(context, tr("Κωδικοί ανάκτησης"))
    , m_codes(new QLabel(codes.join(QLatin1Char('\n'))))
    , m_copy(new Button(tr("Αντιγραφή"), Button::Variant::text))
    , m_done(new Button(tr("Τους φύλαξα")))
{
    auto *explanation = new QLabel(tr("Φύλαξέ τους κάπου ασφαλά (password manager, χαρτί). Ο καθένας δουλεύει μία "
                                      "φορά, αν χάσεις το κινητό με τον authenticator. Δεν θα ξαναεμφανιστούν."));
    explanation->setWordWrap(true);
    body()->addWidget(explanation);

    // A fixed-width system font keeps every character of the codes the same width, at the pixel
    // size of bodyLarge text.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::font(TextStyle::bodyLarge).pixelSize());
    m_codes->setFont(mono);
    // Plain text, so a code is shown literally and never read as markup.
    m_codes->setTextFormat(Qt::PlainText);
    m_codes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body()->addWidget(m_codes);

    addActions(m_copy, m_done);
    setDefaultButton(m_done);
    connect(m_copy, &Button::clicked, this, &RecoveryCodesDialog::copy);
    connect(m_done, &Button::clicked, this, [this] { finish(true); });
}

void RecoveryCodesDialog::copy()
{
    // On the clipboard only because the user asked for it.
    QGuiApplication::clipboard()->setText(m_codes->text());
    // The notice is shown over the dialog itself, which stays open.
    showInfo(this, tr("Αντιγράφηκαν."));
}

void RecoveryCodesDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is accepted and dropped here so it never reaches DialogOverlay's key handling; every
    // other key still does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    DialogOverlay::keyPressEvent(event);
}

void RecoveryCodesDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepting without calling the base class keeps the press from reaching DialogOverlay or
    // propagating to the parent.
    event->accept();
}

void showRecoveryCodes(QWidget *context, const QStringList &codes)
{
    // No pointer to the dialog is kept here; the function returns as soon as open() has been
    // called.
    auto *dialog = new RecoveryCodesDialog(context, codes);
    dialog->open();
}

} // namespace mirvo
