#include "mfa_setup.h"

#include "auth/auth_controller.h"
#include "core/record_reader.h"
#include "data/repo.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/qr_code_view.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "recovery_codes_dialog.h"
#include "security_form.h"
#include "ui/elements/form_action.h"
#include "ui/elements/sheets.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace mirvo {

namespace {

constexpr int kCodeFontSize = 24;
constexpr int kCodeLetterSpacing = 6;
constexpr int kSecretLetterSpacing = 1;

// What the server hands out for a new key; shown to the user, never kept anywhere.
struct SetupAnswer {
    QString secret;
    QString otpauthUrl;
};

SetupAnswer setupAnswerOf(const Json &answer)
{
    const RecordReader reader(answer, "mfaSetup");
    return {reader.requiredText("secret"), reader.requiredText("otpauthUrl")};
}

// Step 1: yields the server's answer, or none when the sheet was closed before a success.
QCoro::Task<std::optional<SetupAnswer>> askPassword(QWidget *context, Repo &repo)
{
    auto *form = new SecurityForm;
    form->addText(QObject::tr("Επιβεβαίωσε τον κωδικό σου για να ξεκινήσει η ρύθμιση."));
    TextField *password = form->addPasswordField(QObject::tr("Κωδικός"));
    Button *next = form->addActionButton(QObject::tr("Συνέχεια"));
    auto answer = std::make_shared<std::optional<SetupAnswer>>();
    QObject::connect(next, &Button::clicked, form, [form, password, answer, &repo] {
        const QString typed = password->text();
        form->action()->run([&repo, typed] { return repo.mfaSetup(typed); },
                            [form, answer](const Json &result) {
                                *answer = setupAnswerOf(result);
                                closeFormSheet(form);
                            });
    });
    auto showing = showFormSheet(context, QObject::tr("Ενεργοποίηση 2FA"), form);
    co_await showing;
    co_return *answer;
}

QWidget *qrCode(const QString &otpauthUrl)
{
    auto *view = new QrCodeView;
    view->setAccessibleName(QObject::tr("QR κωδικός του κλειδιού για την εφαρμογή authenticator"));
    try {
        view->setText(otpauthUrl);
    } catch (const std::runtime_error &) {
        // Too long for a QR code: the key below, typed by hand, still does the job.
        view->hide();
    }
    return view;
}

QWidget *secretRow(const QString &secret)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *text = new QLabel(secret);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::font(TextStyle::bodyLarge).pixelSize());
    mono.setLetterSpacing(QFont::AbsoluteSpacing, kSecretLetterSpacing);
    text->setFont(mono);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *copy = new IconButton(QStringLiteral("content_copy"), QObject::tr("Αντιγραφή κλειδιού"));
    copy->setIconSize(18);
    // On the clipboard only because the user asked for it; no message, the key is in view.
    QObject::connect(copy, &IconButton::clicked, row, [secret] { QGuiApplication::clipboard()->setText(secret); });
    layout->addStretch(1);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addWidget(copy, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QString firstCodeLabel()
{
    return QObject::tr("Ο 6ψήφιος κωδικός που δείχνει τώρα");
}

void addFirstCodeField(SecurityForm *form)
{
    TextField *code = form->addTextField(firstCodeLabel());
    QFont codeFont = code->lineEdit()->font();
    codeFont.setPixelSize(kCodeFontSize);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, kCodeLetterSpacing);
    code->setInputFont(codeFont);
    code->lineEdit()->setAlignment(Qt::AlignCenter);
    code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
}

// The codes go into keep as soon as the server has issued them, before the user is fetched
// again: when that fetch fails, two-factor is on all the same and the codes must not be lost.
QCoro::Task<> enableThenRefresh(Repo &repo, AuthController &auth, QString code,
                                std::shared_ptr<std::optional<QStringList>> keep)
{
    *keep = co_await repo.mfaEnable(code);
    co_await auth.refreshUser();
}

// Step 2: yields the recovery codes held when the sheet closed, or none.
QCoro::Task<std::optional<QStringList>> confirmFirstCode(QWidget *context, Repo &repo, AuthController &auth,
                                                         SetupAnswer answer)
{
    SecurityForm *form = makeScanForm(answer.secret, answer.otpauthUrl);
    TextField *code = form->field(firstCodeLabel());
    Button *enable = form->actionButton();
    auto codes = std::make_shared<std::optional<QStringList>>();
    QObject::connect(enable, &Button::clicked, form, [form, code, codes, &repo, &auth] {
        const QString typed = code->text().trimmed();
        form->action()->run([&repo, &auth, typed, codes] { return enableThenRefresh(repo, auth, typed, codes); },
                            [form] { closeFormSheet(form); });
    });
    auto showing = showFormSheet(context, QObject::tr("Σάρωσε το QR"), form);
    co_await showing;
    // Codes that arrive after this moment are never shown: the user has left the setup.
    co_return *codes;
}

} // namespace

SecurityForm *makeScanForm(const QString &secret, const QString &otpauthUrl)
{
    auto *form = new SecurityForm;
    form->addWidget(qrCode(otpauthUrl), Qt::AlignHCenter);
    auto *hint = new QLabel(QObject::tr("Ή γράψε το κλειδί στην εφαρμογή authenticator:"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    form->addWidget(hint);
    form->addWidget(secretRow(secret));
    addFirstCodeField(form);
    form->addActionButton(QObject::tr("Ενεργοποίηση"));
    return form;
}

QCoro::Task<> startMfaSetup(QWidget *context, Repo &repo, AuthController &auth)
{
    const QPointer<QWidget> screen = context;
    auto asking = askPassword(context, repo);
    const std::optional<SetupAnswer> answer = co_await asking;
    if (!answer || !screen)
        co_return;
    auto confirming = confirmFirstCode(screen, repo, auth, *answer);
    const std::optional<QStringList> codes = co_await confirming;
    if (codes && screen)
        showRecoveryCodes(screen, *codes);
}

} // namespace mirvo
