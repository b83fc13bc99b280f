/*
 * Builds the small widgets and helpers that the screens share: money and statistic displays, empty
 * and error states, amount and date fields, section headings, and awaitable forms, confirmations
 * and notices. Painting helpers in the anonymous namespace (icon, elided text and fitted text)
 * support the public widgets, and every widget reads its font and colours from Theme when it is
 * built or painted. Forms and confirmations open a ModalOverlay and await its finished signal,
 * where an invalid QVariant stands for a dismissal. Errors pass through messageOf, so an
 * ApiException's message reaches the user and any other failure gets a fallback text.
 */
#include "shared_elements.h"

#include "core/api.h"
#include "core/format.h"
#include "platform/icons.h"
#include "platform/widgets/button.h"
#include "platform/widgets/confirm_dialog.h"
#include "platform/widgets/date_picker_dialog.h"
#include "platform/widgets/form_sheet.h"
#include "platform/widgets/icon_button.h"
#include "platform/widgets/message_bar.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Shown by DateField when it holds no date.
const QString kNoDate = QStringLiteral("—");

// Sets an explicit text colour on a widget, or clears it; a null colour undoes an earlier explicit
// one.
void setTextColor(QWidget *widget, std::optional<QColor> color)
{
    QPalette palette = widget->palette();
    if (color) {
        palette.setColor(QPalette::WindowText, *color);
    } else {
        // Back to the colour the widget inherits, so it follows the theme.
        palette = QPalette();
        // A fresh palette with no resolved roles counts as unset, so setPalette makes the widget
        // take its parent's palette again instead of pinning the current colours.
        palette.setResolveMask(0);
    }
    widget->setPalette(palette);
}

// A label in the given style, muted by drawing it in the palette's placeholder colour, which
// follows the theme.
QLabel *mutedLabel(const QString &text, TextStyle style)
{
    auto *label = new QLabel(text);
    label->setFont(Theme::font(style));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A picture of an icon in a scheme colour, at a fixed size.
class IconLabel : public QWidget {
public:
    IconLabel(const QString &name, int size, ColorRole role)
        : m_name(name)
        , m_role(role)
    {
        setFixedSize(size, size);
    }

protected:
    // The scheme colour is looked up on every paint, so a change of scheme shows at the next
    // repaint without rebuilding the label.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        icons::paint(painter, QRectF(rect()), m_name, Theme::scheme().color(m_role));
    }

private:
    QString m_name;
    ColorRole m_role;
};

// One line of text, cut with an ellipsis when it does not fit (QLabel would widen instead).
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString &text)
        : QLabel(text)
    {
        // An ignored horizontal policy lets the layout give the label less than its text needs;
        // paintEvent then cuts the text to the width it got.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Drawing by hand bypasses QLabel's own painting, so the foreground role set by the caller
        // has to be read here.
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

} // namespace

// One line of text drawn at its style's size when it fits, smaller when it does not.
class FittedText : public QWidget {
public:
    explicit FittedText(const QFont &font)
    {
        setFont(font);
        // An ignored width lets the layout narrow the widget below the text's width. The fixed
        // height of one line keeps the row steady however much paintEvent shrinks the text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().height());
    }

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        // The text is painted by hand, with no label behind it, so it is also given as the
        // accessible description.
        setAccessibleDescription(text);
        update();
    }
    void setColor(std::optional<QColor> color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont shrunk = font();
        // Shrinks the pixel size by the ratio of the available width to the text's natural width.
        // For example, a 24-pixel font whose text needs 160 units in a 120-unit widget is drawn at
        // 24 * 120 / 160 = 18 pixels. The check on natural > 0 avoids dividing by zero, and qMax
        // keeps the size at 1 or more.
        const double natural = QFontMetricsF(shrunk).horizontalAdvance(m_text);
        if (natural > width() && natural > 0)
            shrunk.setPixelSize(qMax(1, int(shrunk.pixelSize() * width() / natural)));
        painter.setFont(shrunk);
        // Without an explicit colour, the palette's window text colour is used, read at paint
        // time.
        painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
    std::optional<QColor> m_color;
};

MoneyText::MoneyText(qint64 cents, TextStyle style, bool withSign, std::optional<QColor> color, QWidget *parent)
    : QLabel(parent)
    , m_cents(cents)
    , m_withSign(withSign)
{
    // Segoe UI and Noto Sans draw digits of one width by default, which keeps columns aligned.
    setFont(Theme::font(style));
    // The sign flag is stored so that setCents formats later amounts the same way.
    setText(money(cents, {.withSign = withSign}));
    setColor(color);
}

void MoneyText::setCents(qint64 cents)
{
    m_cents = cents;
    setText(money(cents, {.withSign = m_withSign}));
}

void MoneyText::setColor(std::optional<QColor> color)
{
    // The constructor's colour goes through here too, so std::nullopt in either place returns the
    // text to the inherited colour.
    setTextColor(this, color);
}

StatTile::StatTile(const QString &label, const QString &value, const QString &iconName, QWidget *parent)
    : Card(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new IconLabel(iconName, 16, ColorRole::onSurfaceVariant));
    auto *labelText = new ElidedLabel(label);
    labelText->setFont(Theme::font(TextStyle::labelLarge));
    labelText->setForegroundRole(QPalette::PlaceholderText);
    top->addWidget(labelText, 1);
    layout->addLayout(top);
    QFont valueFont = Theme::font(TextStyle::headlineSmall);
    valueFont.setWeight(QFont::Bold);
    // FittedText shrinks the large bold value to the card's width instead of wrapping it or
    // widening the card.
    m_value = new FittedText(valueFont);
    m_value->setText(value);
    layout->addWidget(m_value);
    // Starts empty and hidden; setSubLine shows it only for a non-empty text.
    m_subLine = mutedLabel(QString(), TextStyle::bodySmall);
    m_subLine->hide();
    layout->addWidget(m_subLine);
}

void StatTile::setValue(const QString &value)
{
    m_value->setText(value);
}
QString StatTile::value() const
{
    return m_value->text();
}
void StatTile::setValueColor(std::optional<QColor> color)
{
    m_value->setColor(color);
}

void StatTile::setSubLine(const QString &subLine)
{
    m_subLine->setText(subLine);
    // An empty sub-line hides the label so it takes no room in the card.
    m_subLine->setVisible(!subLine.isEmpty());
}

EmptyState::EmptyState(const QString &iconName, const QString &title, const QString &message, QWidget *action,
                       QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    // Equal stretches above and below centre the column vertically.
    layout->addStretch();
    layout->addWidget(new IconLabel(iconName, 56, ColorRole::outline), 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto *titleLabel = new QLabel(title);
    // The object names let title() and message() find these labels again, since no pointers to
    // them are kept.
    titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    titleLabel->setFont(Theme::font(TextStyle::titleMedium));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    QLabel *messageLabel = mutedLabel(message, TextStyle::bodyMedium);
    messageLabel->setObjectName(QStringLiteral("emptyStateMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    layout->addWidget(messageLabel);
    // The action is optional; when given, the layout reparents it to this widget.
    if (action) {
        layout->addSpacing(8);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

QString EmptyState::title() const
{
    return findChild<QLabel *>(QStringLiteral("emptyStateTitle"))->text();
}
QString EmptyState::message() const
{
    return findChild<QLabel *>(QStringLiteral("emptyStateMessage"))->text();
}

namespace {
Button *retryButtonFor(std::function<void()> retry)
{
    auto *button = new Button(QObject::tr("Δοκίμασε ξανά"), Button::Variant::outlined);
    button->setFullWidth(false);
    button->setIconName(QStringLiteral("refresh"));
    // The button is the connection's context, so the connection ends with the button. An empty
    // function makes a press do nothing.
    QObject::connect(button, &Button::clicked, button, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    return button;
}
} // namespace

// The retry button is the action handed to EmptyState, whose constructor parents it to this
// widget. findChild then fetches it back into m_retry, because it is the only Button among the
// children built here.
ErrorRetry::ErrorRetry(std::exception_ptr error, std::function<void()> retry, QWidget *parent)
    : EmptyState(QStringLiteral("cloud_off"), tr("Δεν φορτώθηκαν τα δεδομένα"),
                 messageOf(error, tr("Δοκίμασε ξανά σε λίγο.")), retryButtonFor(std::move(retry)), parent)
    , m_retry(findChild<Button *>())
{
}

AmountField::AmountField(const QString &label, bool autofocus, QWidget *parent)
    : TextField(label, parent)
    , m_autofocus(autofocus)
{
    setPrefix(QStringLiteral("€ "));
    QFont large = Theme::font(TextStyle::titleLarge);
    large.setWeight(QFont::DemiBold);
    setInputFont(large);
    // Asks on-screen keyboards for a numeric layout; the actual filtering is done by filterEdit.
    lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited fires only for the user's edits, not for setText. So a pre-filled text is never
    // filtered, and filterEdit's own setText does not call it again.
    connect(lineEdit(), &QLineEdit::textEdited, this, &AmountField::filterEdit);
}

// Drops every character except digits, "." and ",", and keeps the cursor at the same place among
// the kept characters. For "12a,5" with the cursor after "a" (position 3), kept is "12,5" and two
// kept characters came before the cursor, so the cursor moves to 2, just before ",".
void AmountField::filterEdit()
{
    QLineEdit *edit = lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    QString kept;
    int keptBeforeCursor = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            kept.append(c);
            if (i < cursor)
                ++keptBeforeCursor;
        }
    }
    // Unchanged text is left alone, so an ordinary keystroke does not reset the text or the
    // cursor.
    if (kept == typed)
        return;
    edit->setText(kept);
    edit->setCursorPosition(keptBeforeCursor);
}

QString AmountField::errorFor(const QString &text)
{
    // parseCents gives no value for text it cannot read. A readable amount must also be above
    // zero, so zero and negative amounts are refused.
    const std::optional<qint64> cents = parseCents(text);
    if (!cents)
        return tr("Βάλε ποσό");
    if (*cents <= 0)
        return tr("Το ποσό πρέπει να είναι μεγαλύτερο από 0");
    return {};
}

bool AmountField::validate()
{
    // The message is set even when empty, which clears an earlier error.
    const QString error = errorFor(text());
    setErrorText(error);
    return error.isEmpty();
}

std::optional<qint64> AmountField::cents() const
{
    // Parses the current text without validating it, so a zero or negative amount can still come
    // back.
    return parseCents(text());
}

void AmountField::showEvent(QShowEvent *event)
{
    TextField::showEvent(event);
    // The flag is cleared on first use, so only the first showing takes the focus.
    if (m_autofocus) {
        m_autofocus = false;
        lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

DateField::DateField(const QString &label, const QString &dateText, bool clearable, QWidget *parent)
    : TextField(label, parent)
    , m_date(dateText)
    , m_clearable(clearable)
{
    // An activatable field turns a press into activated, which opens the picker.
    setActivatable(true);
    connect(this, &TextField::activated, this, &DateField::openPicker);
    refresh();
}

void DateField::setDateText(const QString &dateText)
{
    m_date = dateText;
    refresh();
}

// The user's path to a new date: unlike setDateText, it also emits dateChanged.
void DateField::change(const QString &dateText)
{
    setDateText(dateText);
    emit dateChanged(dateText);
}

void DateField::refresh()
{
    QString shown = kNoDate;
    if (!m_date.isEmpty()) {
        try {
            shown = fullDate(m_date);
        } catch (const DateTimeFormatError &) {
            // Not a date the picker could have made; show it as it is rather than hide it.
            shown = m_date;
        }
    }
    setText(shown);
    // The trailing buttons are rebuilt on each refresh, leaving one button that matches the
    // current date and clearable flag.
    removeTrailingButtons();
    if (m_clearable && !m_date.isEmpty()) {
        IconButton *clear = addTrailingButton(QStringLiteral("close"), tr("Καθαρισμός"));
        // Clearing goes through change, so listeners get an empty text through dateChanged.
        connect(clear, &IconButton::clicked, this, [this] { change(QString()); });
    } else {
        // Only a sign: a press on it is a press on the field.
        IconButton *calendar = addTrailingButton(QStringLiteral("calendar_today"), QString());
        calendar->setFocusPolicy(Qt::NoFocus);
        // Ignoring mouse events lets a press on the icon reach the field and open the picker.
        calendar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void DateField::openPicker()
{
    // An empty or non-ISO text gives an invalid date, and the picker then opens at today.
    const QDate current = QDate::fromString(m_date, Qt::ISODate);
    auto *dialog = new DatePickerDialog(this, current.isValid() ? current : QDate::currentDate());
    // The QPointer becomes null if the field is destroyed before the dialog finishes, and the
    // callback then does nothing.
    QPointer<DateField> self(this);
    connect(dialog, &ModalOverlay::finished, this, [self](const QVariant &picked) {
        // An invalid result means the picker was dismissed, which leaves the date as it was.
        if (self && picked.isValid())
            self->change(isoOf(picked.toDate()));
    });
    dialog->open();
}

SectionTitle::SectionTitle(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    QFont font = Theme::font(TextStyle::titleMedium);
    font.setWeight(QFont::Bold);
    setFont(font);
    setContentsMargins(0, 20, 0, 8);
}

QCoro::Task<std::optional<QVariant>> showFormSheet(QWidget *context, const QString &title, QWidget *content)
{
    auto *sheet = new FormSheet(context, title, content);
    sheet->open();
    // The coroutine suspends until the overlay's finished signal and takes its QVariant.
    const QVariant result = co_await qCoro(sheet, &ModalOverlay::finished);
    // A dismissal finishes with an invalid QVariant, which becomes std::nullopt. Any valid value,
    // false included, is passed on.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result;
}

void closeFormSheet(QWidget *content, const QVariant &value)
{
    // For a widget that is not inside an overlay, nothing happens.
    if (ModalOverlay *overlay = ModalOverlay::containing(content))
        overlay->finish(value);
}

QCoro::Task<bool> confirm(QWidget *context, const QString &title, const QString &message, const QString &confirmLabel,
                          bool destructive)
{
    auto *dialog = new ConfirmDialog(context, title, message, confirmLabel, destructive);
    dialog->open();
    const QVariant answer = co_await qCoro(dialog, &ModalOverlay::finished);
    // toBool of an invalid QVariant is false, so dismissing the dialog counts as a no.
    co_return answer.toBool();
}

QString messageOf(std::exception_ptr error, const QString &fallback)
{
    if (!error)
        return fallback;
    try {
        // Rethrowing is how the type held by an exception_ptr is tested; an ApiException gives its
        // own message, and anything else gives the fallback.
        std::rethrow_exception(error);
    } catch (const ApiException &apiError) {
        return apiError.message();
    } catch (...) {
        return fallback;
    }
}

void showError(QWidget *context, std::exception_ptr error)
{
    MessageBar::show(context, messageOf(error, QObject::tr("Κάτι πήγε στραβά.")), MessageBar::Kind::error);
}

void showError(QWidget *context, const std::exception &error)
{
    // The same choice as messageOf, for an exception already caught by reference.
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    MessageBar::show(context, apiError ? apiError->message() : QObject::tr("Κάτι πήγε στραβά."),
                     MessageBar::Kind::error);
}

void showInfo(QWidget *context, const QString &text)
{
    MessageBar::show(context, text, MessageBar::Kind::info);
}

QString iconFor(const QString &name)
{
    // Built once, on the first call.
    static const QHash<QString, QString> kIcons = {
        {QStringLiteral("cart"), QStringLiteral("shopping_cart")},
        {QStringLiteral("coffee"), QStringLiteral("local_cafe")},
        {QStringLiteral("fuel"), QStringLiteral("local_gas_station")},
        {QStringLiteral("car"), QStringLiteral("directions_car")},
        {QStringLiteral("home"), QStringLiteral("home")},
        {QStringLiteral("bolt"), QStringLiteral("bolt")},
        {QStringLiteral("heart"), QStringLiteral("favorite_border")},
        {QStringLiteral("shirt"), QStringLiteral("checkroom")},
        {QStringLiteral("film"), QStringLiteral("movie")},
        {QStringLiteral("device"), QStringLiteral("devices")},
        {QStringLiteral("gift"), QStringLiteral("card_giftcard")},
        {QStringLiteral("plane"), QStringLiteral("flight")},
        {QStringLiteral("book"), QStringLiteral("menu_book")},
        {QStringLiteral("sparkle"), QStringLiteral("auto_awesome")},
        {QStringLiteral("play"), QStringLiteral("play_circle")},
        {QStringLiteral("cloud"), QStringLiteral("cloud")},
        {QStringLiteral("dumbbell"), QStringLiteral("fitness_center")},
        {QStringLiteral("wallet"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("undo"), QStringLiteral("undo")},
        {QStringLiteral("plus"), QStringLiteral("add_circle_outline")},
        {QStringLiteral("bank"), QStringLiteral("account_balance")},
        {QStringLiteral("cash"), QStringLiteral("payments")},
        {QStringLiteral("card"), QStringLiteral("credit_card")},
        {QStringLiteral("ewallet"), QStringLiteral("smartphone")},
    };
    // Any name missing from the table gets "label".
    return kIcons.value(name, QStringLiteral("label"));
}

QColor colorOf(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    // Only the first "#" is removed.
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    // Puts "ff" in front of the digits. "#336699" becomes "ff336699", read as 0xff336699: red
    // 0x33, green 0x66, blue 0x99 and alpha 0xff. "#80336699" becomes "ff80336699", whose bits 24
    // to 31 are 0x80, so the text's own alpha replaces the prefix.
    const quint64 value = (QStringLiteral("ff") + digits).toULongLong(&ok, 16);
    // Texts that are not hexadecimal never come from the palette or the server's default;
    // they get that default grey rather than an arbitrary colour.
    if (!ok)
        return QColor(0x6b, 0x72, 0x80);
    // Channels come from the low 32 bits, so the "ff" prefix only becomes the alpha when six
    // digits were given.
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), int((value >> 24) & 0xff));
}

} // namespace mirvo
