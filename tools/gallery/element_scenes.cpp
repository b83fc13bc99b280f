/*
 * Builds gallery pages for the app's shared display and input elements: stat tiles and money
 * amounts, empty and error states, amount and date fields, category icons and colors, and an error
 * notice. Most pages start from page() and get content through addSection, which appends a caption
 * and the widget to the page's vertical layout. Scenes that need something shown after
 * construction, such as the error notice, schedule it with a zero-delay timer. The scene list at
 * the end gives a fixed height only to the states and notice pages.
 */
#include "gallery.h"

#include "core/api.h"
#include "core/format.h"
#include "kit/button.h"
#include "kit/floating_action_button.h"
#include "kit/flow_layout.h"
#include "kit/icon_badge.h"
#include "look/colors.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/elements/empty_state.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/messages.h"
#include "ui/elements/money_text.h"
#include "ui/elements/record_look.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"

#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvo::gallery {
namespace {

// Three stat tiles in one grid row, then a column of amounts, then a trailing section title with
// nothing under it.
QWidget *figures()
{
    QWidget *p = page(QStringLiteral("Ποσά και βασικά μεγέθη"));
    auto *tiles = new QWidget;
    auto *grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    auto *balance
        = new StatTile(QStringLiteral("Υπόλοιπο τώρα"), money(1234567), QStringLiteral("account_balance_wallet"));
    balance->setValueColor(QColor::fromRgba(colors::kIncomeGreen));
    balance->setSubLine(QStringLiteral("4 λογαριασμοί"));
    auto *expenses = new StatTile(QStringLiteral("Έξοδα του έτους μέχρι σήμερα και πέρα"), money(98765432),
                                  QStringLiteral("trending_down"));
    expenses->setValueColor(Theme::scheme().error());
    auto *subscriptions = new StatTile(QStringLiteral("Συνδρομές/μήνα"), money(4599), QStringLiteral("autorenew"));
    subscriptions->setSubLine(QStringLiteral("7 ενεργές"));
    grid->addWidget(balance, 0, 0);
    grid->addWidget(expenses, 0, 1);
    grid->addWidget(subscriptions, 0, 2);
    addSection(p, QStringLiteral("StatTile"), tiles);

    auto *amounts = new QWidget;
    auto *column = new QVBoxLayout(amounts);
    column->setContentsMargins(0, 0, 0, 0);
    // Each amount's color is chosen by sign: -98765 is negative and gets the scheme's error color,
    // while 123456, 100 and 1111111 get the income green.
    for (const qint64 cents : {123456LL, 100LL, -98765LL, 1111111LL}) {
        auto *text = new MoneyText(cents, TextStyle::bodyLarge, true,
                                   cents < 0 ? std::optional(Theme::scheme().error())
                                             : std::optional(QColor::fromRgba(colors::kIncomeGreen)));
        // Right alignment lines the amounts up on their last digits.
        text->setAlignment(Qt::AlignRight);
        column->addWidget(text);
    }
    addSection(p, QStringLiteral("MoneyText (ευθυγραμμισμένα ψηφία)"), amounts);
    // p's layout is the QVBoxLayout made by page(), so the title goes after the last section.
    p->layout()->addWidget(new SectionTitle(QStringLiteral("Ανά μήνα")));
    return p;
}

QWidget *states()
{
    // A bare widget rather than page(), so there is no heading and the default layout margins
    // apply.
    auto *p = new QWidget;
    p->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(p);
    // The button is handed to the empty state rather than added to the layout itself.
    auto *add = new Button(QStringLiteral("Νέος λογαριασμός"));
    add->setFullWidth(false);
    add->setIconName(QStringLiteral("add"));
    layout->addWidget(new EmptyState(QStringLiteral("account_balance"), QStringLiteral("Κανένας λογαριασμός"),
                                     QStringLiteral("Πρόσθεσε τον πρώτο σου λογαριασμό για να ξεκινήσεις."), add));
    // The error is passed as an exception_ptr holding an ApiException; the retry callback does
    // nothing.
    layout->addWidget(
        new ErrorRetry(std::make_exception_ptr(ApiException(QStringLiteral("NETWORK"),
                                                            QStringLiteral("Δεν υπάρχει σύνδεση με τον διακομιστή."))),
                       [] {}));
    return p;
}

QWidget *entry()
{
    QWidget *p = page(QStringLiteral("Εισαγωγή ποσών και ημερομηνιών"));
    auto *empty = new AmountField(QStringLiteral("Ποσό"));
    auto *valid = new AmountField(QStringLiteral("Ποσό"));
    valid->setText(QStringLiteral("12,50"));
    auto *invalid = new AmountField(QStringLiteral("Ποσό"));
    invalid->setText(QStringLiteral("0"));
    invalid->validate();
    auto *missing = new AmountField(QStringLiteral("Αρχικό υπόλοιπο"));
    missing->validate();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *field : {static_cast<QWidget *>(empty), static_cast<QWidget *>(valid),
                           static_cast<QWidget *>(invalid), static_cast<QWidget *>(missing)})
        layout->addWidget(field);
    addSection(p, QStringLiteral("AmountField"), column);

    auto *dates = new QWidget;
    auto *dateLayout = new QVBoxLayout(dates);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->setSpacing(12);
    // The pictures never open the picker, so the real clock changes nothing in them.
    static const SystemClock clock;
    // A set date, a set date with the third argument true, and an empty date, all sharing the one
    // static clock.
    dateLayout->addWidget(new DateField(QStringLiteral("Ημερομηνία"), QStringLiteral("2026-03-05"), false, clock));
    dateLayout->addWidget(
        new DateField(QStringLiteral("Ημερομηνία ακύρωσης"), QStringLiteral("2026-12-31"), true, clock));
    dateLayout->addWidget(new DateField(QStringLiteral("Ημερομηνία ακύρωσης"), QString(), true, clock));
    addSection(p, QStringLiteral("DateField"), dates);
    return p;
}

QWidget *lookups()
{
    QWidget *p = page(QStringLiteral("Εικονίδια και χρώματα κατηγοριών"));
    auto *icons = new QWidget;
    auto *flow = new FlowLayout(icons, 12);
    // 25 icon names against 17 colors; i % palette.size() wraps, so index 17 ("wallet") gets
    // palette[0] again.
    const QStringList names = {"cart",   "coffee", "fuel",  "car",  "home",    "bolt",    "heart", "shirt",    "film",
                               "device", "gift",   "plane", "book", "sparkle", "play",    "cloud", "dumbbell", "wallet",
                               "undo",   "plus",   "bank",  "cash", "card",    "ewallet", "tag"};
    const QStringList palette
        = {"#2f855a", "#c05621", "#2b6cb0", "#4a5568", "#805ad5", "#d69e2e", "#e53e3e", "#b83280", "#dd6b20",
           "#3182ce", "#d53f8c", "#319795", "#6b46c1", "#ed64a6", "#4299e1", "#38a169", "#718096"};
    for (int i = 0; i < names.size(); ++i) {
        // Each name goes through iconFor and each color string through colorOf, and the tooltip
        // keeps the raw name.
        const QString icon = iconFor(names[i]);
        const QColor color = colorOf(palette[i % palette.size()]);
        auto *badge = new IconBadge(icon, color);
        badge->setToolTip(names[i]);
        flow->addWidget(badge);
    }
    addSection(p, QStringLiteral("iconFor και colorOf"), icons);
    // The button takes p as its parent but is not added to the layout, so the layout does not
    // place it.
    new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Νέα συναλλαγή"), p);
    // Adds 72 pixels of empty space after the last section.
    static_cast<QVBoxLayout *>(p->layout())->addSpacing(72);
    return p;
}

QWidget *notices()
{
    QWidget *p = page(QStringLiteral("Μηνύματα"));
    // The stretch keeps the heading at the top, with the free space below it.
    static_cast<QVBoxLayout *>(p->layout())->addStretch();
    // showError runs on the next event-loop turn, once p exists on its own, with an ApiException
    // as the error.
    QTimer::singleShot(0, p, [p] {
        showError(p,
                  std::make_exception_ptr(
                      ApiException(QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Λάθος email ή κωδικός."))));
    });
    return p;
}

} // namespace

// Scenes without a third value keep fixedHeight 0 and are rendered at the height their layout asks
// for.
std::vector<Scene> elementScenes()
{
    return {
        {QStringLiteral("elements-figures"), figures},
        {QStringLiteral("elements-states"), states, 720},
        {QStringLiteral("elements-entry"), entry},
        {QStringLiteral("elements-lookups"), lookups},
        {QStringLiteral("elements-error-notice"), notices, 360},
    };
}

} // namespace mirvo::gallery
