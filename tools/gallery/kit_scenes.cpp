/*
 * Builds the gallery pages for the basic control kit: buttons, text and dropdown fields, selection
 * controls, navigation, cards and messages, and overlay scenes. The overlay scenes are a form
 * sheet, a confirm dialog and a date picker, each opened over a host page, plus pictures of
 * buttons with keyboard focus. The row, column and flow helpers wrap controls in margin-free
 * layouts that page sections take as content. Overlays and message bars are opened on a zero-delay
 * timer so they attach to a page that already exists. kitScenes turns off overlay animations
 * before any scene is built.
 */
#include "gallery.h"

#include "kit/button.h"
#include "kit/card.h"
#include "kit/choice_chip.h"
#include "kit/confirm_dialog.h"
#include "kit/date_picker_dialog.h"
#include "kit/divider.h"
#include "kit/dropdown_field.h"
#include "kit/flow_layout.h"
#include "kit/form_sheet.h"
#include "kit/icon_button.h"
#include "kit/message_bar.h"
#include "kit/navigation.h"
#include "kit/progress_ring.h"
#include "kit/qr_code_view.h"
#include "kit/segmented_button.h"
#include "kit/switch.h"
#include "kit/text_field.h"
#include "look/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace mirvo::gallery {
namespace {

// Lays the widgets out left to right with 12 pixels between them. The trailing stretch takes the
// free width, so the widgets stay at their preferred widths, packed to the left.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    layout->addStretch();
    return widget;
}

// Stacks the widgets top to bottom with no stretch, so each gets the full width of the column.
QWidget *column(std::initializer_list<QWidget *> widgets)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    return widget;
}

QWidget *buttons()
{
    QWidget *p = page(QStringLiteral("Κουμπιά"));
    // One page of button states: plain, with an icon, busy, disabled, destructive and outlined,
    // then text and tonal variants, then icon buttons beside a progress ring.
    auto *busy = new Button(QStringLiteral("Αποθήκευση"));
    busy->setBusy(true);
    auto *disabled = new Button(QStringLiteral("Απενεργοποιημένο"));
    disabled->setEnabled(false);
    auto *destructive = new Button(QStringLiteral("Διαγραφή λογαριασμού"));
    destructive->setDestructive(true);
    auto *withIcon = new Button(QStringLiteral("Νέα συναλλαγή"));
    withIcon->setIconName(QStringLiteral("add"));
    addSection(p, QStringLiteral("Γεμάτα και περιγράμματος"),
               column({new Button(QStringLiteral("Σύνδεση")), withIcon, busy, disabled, destructive,
                       new Button(QStringLiteral("Ακύρωση"), Button::Variant::outlined)}));
    auto *textIcon = new Button(QStringLiteral("Δοκίμασε ξανά"), Button::Variant::text);
    textIcon->setIconName(QStringLiteral("refresh"));
    addSection(p, QStringLiteral("Κειμένου και τόνου"),
               row({new Button(QStringLiteral("Άκυρο"), Button::Variant::text), textIcon, [] {
                        auto *tonal = new Button(QStringLiteral("Εξαγωγή"), Button::Variant::tonal);
                        tonal->setFullWidth(false);
                        return tonal;
                    }()}));
    addSection(p, QStringLiteral("Εικονιδίων και πρόοδος"),
               row({new IconButton(QStringLiteral("chevron_left"), QStringLiteral("Προηγούμενο")),
                    new IconButton(QStringLiteral("chevron_right"), QStringLiteral("Επόμενο")),
                    new IconButton(QStringLiteral("refresh"), QStringLiteral("Ανανέωση")), new ProgressRing}));
    return p;
}

QWidget *fields()
{
    QWidget *p = page(QStringLiteral("Πεδία κειμένου"));
    // Six text fields in distinct states, from empty with an icon through password, error,
    // clearable search and disabled, then two dropdowns.
    auto *empty = new TextField(QStringLiteral("Email"));
    empty->setLeadingIcon(QStringLiteral("mail"));
    auto *filled = new TextField(QStringLiteral("Όνομα"));
    filled->setText(QStringLiteral("Τρέχων λογαριασμός"));
    // The limit of 40 is above the length of the text set on the line before.
    filled->setMaxLength(40);
    auto *password = new TextField(QStringLiteral("Κωδικός"));
    password->setLeadingIcon(QStringLiteral("lock"));
    password->setPasswordMode(true);
    password->setText(QStringLiteral("secret-password"));
    auto *error = new TextField(QStringLiteral("Ποσό"));
    error->setPrefix(QStringLiteral("€ "));
    error->setText(QStringLiteral("0"));
    error->setErrorText(QStringLiteral("Το ποσό πρέπει να είναι μεγαλύτερο από 0"));
    auto *search = new TextField(QStringLiteral("Αναζήτηση"));
    search->setLeadingIcon(QStringLiteral("search"));
    search->setClearable(true);
    search->setText(QStringLiteral("σούπερ μάρκετ"));
    auto *disabled = new TextField(QStringLiteral("Διακομιστής"));
    disabled->setText(QStringLiteral("https://api.mirvo.app"));
    disabled->setEnabled(false);
    addSection(p, QStringLiteral("Πυκνά με περίγραμμα"), column({empty, filled, password, error, search, disabled}));
    auto *category = new DropdownField(QStringLiteral("Κατηγορία"));
    // Two items, each given text, a number, an icon name and a color, with the first one selected.
    category->setItems({{QStringLiteral("Σούπερ μάρκετ"), 1, QStringLiteral("shopping_cart"), QColor(0x2f, 0x85, 0x5a)},
                        {QStringLiteral("Καφές"), 2, QStringLiteral("local_cafe"), QColor(0xc0, 0x56, 0x21)}});
    category->setCurrentIndex(0);
    auto *account = new DropdownField(QStringLiteral("Λογαριασμός"));
    // A single item with empty icon and color members, and no current index set, unlike the
    // dropdown above.
    account->setItems({{QStringLiteral("Μετρητά"), 1, {}, {}}});
    addSection(p, QStringLiteral("Αναπτυσσόμενες λίστες"), column({category, account}));
    return p;
}

// Unlike row and column, the flow layout keeps its default margins and spacing and wraps its
// children onto more lines when the width runs out.
QWidget *flow(std::initializer_list<QWidget *> widgets)
{
    auto *widget = new QWidget;
    auto *layout = new FlowLayout(widget);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    return widget;
}

QWidget *selection()
{
    QWidget *p = page(QStringLiteral("Επιλογές"));
    // Text-only segments with no current index set, then segments with icons where index 1, the
    // middle segment, is current.
    auto *types = new SegmentedButton;
    types->addSegment(QStringLiteral("Έξοδο"));
    types->addSegment(QStringLiteral("Έσοδο"));
    types->addSegment(QStringLiteral("Μεταφορά"));
    auto *kinds = new SegmentedButton;
    kinds->addSegment(QStringLiteral("Τακτικό"), QStringLiteral("event_repeat"));
    kinds->addSegment(QStringLiteral("Εφάπαξ"), QStringLiteral("looks_one"));
    kinds->addSegment(QStringLiteral("Μη προγραμματισμένο"), QStringLiteral("bolt"));
    kinds->setCurrentIndex(1);
    addSection(p, QStringLiteral("Τμηματικά κουμπιά"), column({types, kinds}));

    // Chips checked, with an icon, plain and disabled, in a flow that wraps at narrow widths.
    auto *all = new ChoiceChip(QStringLiteral("Όλοι"));
    all->setChecked(true);
    auto *bank = new ChoiceChip(QStringLiteral("Τράπεζα"));
    bank->setIconName(QStringLiteral("account_balance"));
    auto *disabled = new ChoiceChip(QStringLiteral("Αρχειοθετημένοι"));
    disabled->setEnabled(false);
    addSection(p, QStringLiteral("Κουκκίδες επιλογής"),
               flow({all, bank, new ChoiceChip(QStringLiteral("Κάρτα")), new ChoiceChip(QStringLiteral("Μετρητά")),
                     disabled}));

    QList<QWidget *> iconChips;
    const QStringList names = {QStringLiteral("sell"),           QStringLiteral("shopping_cart"),
                               QStringLiteral("local_cafe"),     QStringLiteral("local_gas_station"),
                               QStringLiteral("directions_car"), QStringLiteral("home"),
                               QStringLiteral("bolt"),           QStringLiteral("favorite_border"),
                               QStringLiteral("checkroom"),      QStringLiteral("movie")};
    auto *icons = new QWidget;
    auto *iconLayout = new FlowLayout(icons);
    for (const QString &name : names) {
        // The icon name is passed as both arguments, and only the "home" chip is checked.
        ChoiceChip *chip = ChoiceChip::iconOnly(name, name);
        chip->setChecked(name == QStringLiteral("home"));
        iconLayout->addWidget(chip);
    }
    addSection(p, QStringLiteral("Μόνο εικονίδιο"), icons);

    auto *swatches = new QWidget;
    auto *swatchLayout = new FlowLayout(swatches);
    for (const char *color : {"#2f855a", "#c05621", "#2b6cb0", "#4a5568", "#805ad5", "#d69e2e", "#e53e3e", "#b83280"}) {
        // The same string gives the swatch color and its second argument.
        ChoiceChip *chip = ChoiceChip::swatch(QColor(QString::fromLatin1(color)), QString::fromLatin1(color));
        // Wrapping both sides in QLatin1String compares the text; comparing the two const char*
        // would compare addresses. Only the first color is checked.
        chip->setChecked(QLatin1String(color) == QLatin1String("#2f855a"));
        swatchLayout->addWidget(chip);
    }
    addSection(p, QStringLiteral("Χρώματα"), swatches);

    // Switches off, on, and disabled.
    auto *on = new Switch(QStringLiteral("Αρχειοθετημένος"));
    on->setChecked(true);
    auto *offDisabled = new Switch(QStringLiteral("Απενεργοποιημένος διακόπτης"));
    offDisabled->setEnabled(false);
    addSection(p, QStringLiteral("Διακόπτες"),
               column({new Switch(QStringLiteral("Εμφάνιση αρχειοθετημένων")), on, offDisabled}));
    return p;
}

// Adds the same five destinations in the same order to every navigation widget, so an index means
// the same destination in the rail and in the bar.
void addDestinations(NavigationDestinations *navigation)
{
    navigation->addDestination(QStringLiteral("dashboard"), QStringLiteral("Επισκόπηση"));
    navigation->addDestination(QStringLiteral("receipt_long"), QStringLiteral("Κινήσεις"));
    navigation->addDestination(QStringLiteral("autorenew"), QStringLiteral("Συνδρομές"));
    navigation->addDestination(QStringLiteral("account_balance_wallet"), QStringLiteral("Λογαριασμοί"));
    navigation->addDestination(QStringLiteral("settings"), QStringLiteral("Ρυθμίσεις"));
}

QWidget *navigation()
{
    auto *window = new QWidget;
    window->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *rails = new QHBoxLayout;
    rails->setSpacing(0);
    // A compact rail with index 1 current, next to an extended rail with a heading and no current
    // index set.
    auto *compact = new NavigationRail;
    addDestinations(compact);
    compact->setCurrentIndex(1);
    auto *extended = new NavigationRail;
    extended->setHeading(QStringLiteral("MIRVO"));
    extended->setExtended(true);
    addDestinations(extended);
    rails->addWidget(compact);
    rails->addWidget(extended);
    rails->addStretch();
    // Stretch factor 1 gives the rails all the height the bar leaves, in the scene's fixed height
    // of 560.
    layout->addLayout(rails, 1);
    auto *bar = new NavigationBar;
    addDestinations(bar);
    // The bottom bar marks index 3, the fourth destination.
    bar->setCurrentIndex(3);
    layout->addWidget(bar);
    return window;
}

QWidget *cardsAndMessages()
{
    QWidget *p = page(QStringLiteral("Κάρτες και μηνύματα"));
    // A card with a title, a line, a divider and another line, then a centred progress ring and a
    // QR view fed a fixed text.
    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Τρεχούμενος"));
    title->setFont(Theme::font(TextStyle::titleMedium));
    cardLayout->addWidget(title);
    cardLayout->addWidget(new QLabel(QStringLiteral("Τράπεζα · 1.234,56 €")));
    cardLayout->addSpacing(8);
    cardLayout->addWidget(new Divider);
    cardLayout->addSpacing(8);
    cardLayout->addWidget(new QLabel(QStringLiteral("Τελευταία κίνηση: 5 Μαρτίου 2026")));
    addSection(p, QStringLiteral("Κάρτα"), card);
    auto *progress = new QWidget;
    auto *progressLayout = new QHBoxLayout(progress);
    progressLayout->addStretch();
    progressLayout->addWidget(new ProgressRing);
    progressLayout->addStretch();
    addSection(p, QStringLiteral("Φόρτωση"), progress);
    auto *qr = new QrCodeView;
    qr->setText(QStringLiteral("otpauth://totp/Mirvo:ana@example.org?secret=JBFHX9CSUMMI2IFV&issuer=Mirvo"));
    addSection(p, QStringLiteral("Κωδικός QR"), qr);
    // Empty space at the end of the page gives the message bar room below the content.
    static_cast<QVBoxLayout *>(p->layout())->addSpacing(120);
    // The message bar is shown on the next event-loop turn, once the page has been returned and
    // built.
    QTimer::singleShot(0, p, [p] { MessageBar::show(p, QStringLiteral("Η συναλλαγή αποθηκεύτηκε.")); });
    return p;
}

// A titled page with one card and a trailing stretch, used as the background that overlay scenes
// open over.
QWidget *host(const QString &title)
{
    QWidget *p = page(title);
    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(new QLabel(QStringLiteral("Περιεχόμενο οθόνης κάτω από το παράθυρο")));
    addSection(p, QStringLiteral("Οθόνη"), card);
    static_cast<QVBoxLayout *>(p->layout())->addStretch();
    return p;
}

template<typename Open>
QWidget *withOverlay(const QString &title, Open open)
{
    QWidget *window = host(title);
    QTimer::singleShot(0, window, [window, open] { open(window); });
    return window;
}

QWidget *formSheet()
{
    return withOverlay(QStringLiteral("Φόρμα"), [](QWidget *window) {
        // The sheet content is a type selector, an amount field with a large demi-bold input font,
        // a description, a date field that can be activated with a calendar button, and a save
        // button.
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto *types = new SegmentedButton;
        types->addSegment(QStringLiteral("Έξοδο"));
        types->addSegment(QStringLiteral("Έσοδο"));
        types->addSegment(QStringLiteral("Μεταφορά"));
        layout->addWidget(types);
        auto *amount = new TextField(QStringLiteral("Ποσό"));
        amount->setPrefix(QStringLiteral("€ "));
        QFont big = Theme::font(TextStyle::titleLarge);
        big.setWeight(QFont::DemiBold);
        amount->setInputFont(big);
        amount->setText(QStringLiteral("12,50"));
        layout->addWidget(amount);
        layout->addWidget(new TextField(QStringLiteral("Περιγραφή")));
        auto *date = new TextField(QStringLiteral("Ημερομηνία"));
        date->setActivatable(true);
        date->setText(QStringLiteral("Τρίτη 15 Δεκεμβρίου 2026"));
        date->addTrailingButton(QStringLiteral("calendar_today"), QStringLiteral("Ημερομηνία"));
        layout->addWidget(date);
        layout->addWidget(new Button(QStringLiteral("Αποθήκευση")));
        // The sheet gets the host window, a title and the content, and is opened straight away in
        // this deferred call.
        auto *sheet = new FormSheet(window, QStringLiteral("Νέα συναλλαγή"), content);
        sheet->open();
    });
}

QWidget *confirmDialog()
{
    return withOverlay(QStringLiteral("Επιβεβαίωση"), [](QWidget *window) {
        // A confirm dialog over the host, with a title, a message and a confirm label; it is
        // opened at once.
        auto *dialog
            = new ConfirmDialog(window, QStringLiteral("Διαγραφή συναλλαγής;"),
                                QStringLiteral("Η συναλλαγή θα διαγραφεί οριστικά."), QStringLiteral("Διαγραφή"), true);
        dialog->open();
    });
}

QWidget *datePicker()
{
    return withOverlay(QStringLiteral("Ημερομηνία"), [](QWidget *window) {
        // The picker takes the host and two dates in the same month, and is opened at once.
        auto *dialog = new DatePickerDialog(window, QDate(2026, 12, 15), QDate(2026, 12, 3));
        dialog->open();
    });
}

// A control with the keyboard focus, pictured. Focus needs an active window, which the
// gallery's own windows never become (they are not shown on screen), so the control gets a
// window of its own for the picture.
QLabel *pictureWithKeyboardFocus(QAbstractButton *control)
{
    // The window lives on the stack. The layout reparents control into it, so control is destroyed
    // when this function returns and only the grabbed pixmap in the label survives. Callers must
    // not use control afterwards.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(control);
    window.show();
    window.activateWindow();
    // Up to ten rounds of event processing to let the window become active; if it still is not
    // active, the picture is taken anyway.
    for (int pass = 0; pass < 10 && !window.isActiveWindow(); ++pass)
        QApplication::processEvents();
    // Marks the focus change as coming from the keyboard, which Qt styles use to decide whether to
    // draw a keyboard focus indicator.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    auto *picture = new QLabel;
    // The control is grabbed while it still has focus, before the window and control go away.
    picture->setPixmap(control->grab());
    return picture;
}

// The same control with the keyboard focus and without it.
QWidget *keyboardFocus(const std::function<QAbstractButton *()> &build)
{
    QWidget *p = page(QStringLiteral("Εστίαση πληκτρολογίου"));
    addSection(p, QStringLiteral("Με εστίαση και χωρίς"), row({pictureWithKeyboardFocus(build()), build()}));
    return p;
}

// Buttons here are made with setFullWidth(false) so the picture fits the button rather than the
// row's width.
QAbstractButton *fittedButton(const QString &text, Button::Variant variant)
{
    auto *button = new Button(text, variant);
    button->setFullWidth(false);
    return button;
}

} // namespace

std::vector<Scene> kitScenes()
{
    // Turns off ModalOverlay animations before any scene is built, so the overlay scenes are
    // pictured without an animation in progress.
    ModalOverlay::setAnimationsEnabled(false);
    return {
        {QStringLiteral("kit-buttons"), buttons},
        {QStringLiteral("kit-fields"), fields},
        {QStringLiteral("kit-selection"), selection},
        {QStringLiteral("kit-navigation"), navigation, 560},
        {QStringLiteral("kit-cards-messages"), cardsAndMessages},
        {QStringLiteral("kit-form-sheet"), formSheet, 720},
        {QStringLiteral("kit-confirm"), confirmDialog, 560},
        {QStringLiteral("kit-date-picker"), datePicker, 640},
        {QStringLiteral("kit-focus-filled"),
         [] { return keyboardFocus([] { return fittedButton(QStringLiteral("Σύνδεση"), Button::Variant::filled); }); }},
        {QStringLiteral("kit-focus-text"),
         [] { return keyboardFocus([] { return fittedButton(QStringLiteral("Άκυρο"), Button::Variant::text); }); }},
        {QStringLiteral("kit-focus-icon"),
         [] {
             // An icon button needs no fitting, so it is built directly.
             return keyboardFocus([] { return new IconButton(QStringLiteral("refresh"), QStringLiteral("Ανανέωση")); });
         }},
    };
}

} // namespace mirvo::gallery
