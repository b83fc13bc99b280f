/*
 * Exercises the kit's widgets under the installed theme: their accessible names and roles,
 * keyboard handling, focus rings, form sheets and confirm dialogs, the date picker,
 * pull-to-refresh, the floating button, the QR view and message bars. Each private slot is one Qt
 * Test case. A slot ending in _data supplies rows that QFETCH reads in the slot of the same name.
 * initTestCase runs once before every case, installing the theme and turning off overlay
 * animations. Widgets made as children of a window() host are deleted with it when its unique_ptr
 * goes out of scope.
 */
#include "kit/button.h"
#include "kit/choice_chip.h"
#include "kit/confirm_dialog.h"
#include "kit/date_picker.h"
#include "kit/day_button.h"
#include "kit/dropdown_field.h"
#include "kit/floating_action_button.h"
#include "kit/form_sheet.h"
#include "kit/icon_button.h"
#include "kit/message_bar.h"
#include "kit/navigation.h"
#include "kit/navigation_item.h"
#include "kit/qr_code_view.h"
#include "kit/refresh_scroll_area.h"
#include "kit/segmented_button.h"
#include "kit/switch.h"
#include "kit/text_field.h"
#include "look/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace mirvo;

// Registers the factory types with the meta-type system so QTest::addColumn and QFETCH can carry
// them as data columns.
Q_DECLARE_METATYPE(std::function<QWidget *()>)
Q_DECLARE_METATYPE(std::function<QAbstractButton *()>)
Q_DECLARE_METATYPE(std::function<QAbstractButton *(QWidget *)>)

namespace {

// A shown top-level host of the given size, 600 pixels high unless told otherwise. Its children
// die with it at the end of the test.
std::unique_ptr<QWidget> window(int width, int height = 600)
{
    auto host = std::make_unique<QWidget>();
    host->resize(width, height);
    host->show();
    return host;
}

// Shorthand for the interface an assistive tool would query.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::install(*qApp);
        ModalOverlay::setAnimationsEnabled(false);
    }

    void controlsHaveNamesAndRoles()
    {
        // The button's own text serves as its accessible name.
        Button button(QStringLiteral("Σύνδεση"));
        QCOMPARE(accessible(&button)->role(), QAccessible::Button);
        QCOMPARE(accessible(&button)->text(QAccessible::Name), QStringLiteral("Σύνδεση"));

        // The first argument names the icon and the second gives the accessible name, which is
        // what the icon-only control is announced by.
        IconButton icon(QStringLiteral("refresh"), QStringLiteral("Ανανέωση"));
        QCOMPARE(accessible(&icon)->text(QAccessible::Name), QStringLiteral("Ανανέωση"));

        // A switch must report both that it can be checked and that it is, so a screen reader
        // announces its state.
        Switch toggle(QStringLiteral("Αρχειοθετημένος"));
        toggle.setChecked(true);
        QVERIFY(accessible(&toggle)->state().checkable);
        QVERIFY(accessible(&toggle)->state().checked);

        // iconOnly hands back a widget with no parent, so it is deleted by hand.
        ChoiceChip *chip = ChoiceChip::iconOnly(QStringLiteral("home"), QStringLiteral("Σπίτι"));
        QCOMPARE(accessible(chip)->text(QAccessible::Name), QStringLiteral("Σπίτι"));
        delete chip;

        // The name is looked up on the inner line edit, the part that takes focus. The label alone
        // is not enough.
        TextField field(QStringLiteral("Email"));
        QCOMPARE(accessible(field.lineEdit())->text(QAccessible::Name), QStringLiteral("Email"));
    }

    // Each row builds a widget that must contain at least one IconButton child, such as the
    // drop-down arrow, the eye, the clear cross or the month arrows.
    void everyIconOnlyButtonHasAName_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("build");
        QTest::addRow("drop-down arrow") << std::function<QWidget *()>(
            [] { return new DropdownField(QStringLiteral("Λογαριασμός")); });
        QTest::addRow("password eye") << std::function<QWidget *()>([] {
            auto *field = new TextField(QStringLiteral("Κωδικός"));
            field->setPasswordMode(true);
            return field;
        });
        QTest::addRow("clear cross") << std::function<QWidget *()>([] {
            auto *field = new TextField(QStringLiteral("Αναζήτηση"));
            field->setClearable(true);
            field->setText(QStringLiteral("καφές"));
            return field;
        });
        QTest::addRow("date picker's months")
            << std::function<QWidget *()>([] { return new DatePicker(QDate(2026, 5, 5), QDate(2026, 5, 5)); });
    }
    void everyIconOnlyButtonHasAName()
    {
        QFETCH(std::function<QWidget *()>, build);
        const std::unique_ptr<QWidget> widget(build());
        const QList<IconButton *> buttons = widget->findChildren<IconButton *>();
        // Without this, a row that built no icon button would pass the loop with nothing checked.
        QVERIFY(!buttons.isEmpty());
        for (IconButton *button : buttons)
            QVERIFY2(!accessible(button)->text(QAccessible::Name).isEmpty(), "an icon button without a name");
    }

    // The ring must show along every edge of the control, not only at its corners: a widget's
    // painting is clipped to its own rectangle.
    void focusRingShowsAlongEveryEdge_data()
    {
        QTest::addColumn<std::function<QAbstractButton *()>>("build");
        // Fitted, not full width, so the button's edges lie inside the grabbed image rather than
        // at the host's edges.
        const auto fittedButton = [](Button::Variant variant) {
            return std::function<QAbstractButton *()>([variant] {
                auto *button = new Button(QStringLiteral("Σύνδεση"), variant);
                button->setFullWidth(false);
                return button;
            });
        };
        QTest::addRow("filled button") << fittedButton(Button::Variant::filled);
        QTest::addRow("outlined button") << fittedButton(Button::Variant::outlined);
        QTest::addRow("text button") << fittedButton(Button::Variant::text);
        QTest::addRow("icon button") << std::function<QAbstractButton *()>(
            [] { return new IconButton(QStringLiteral("refresh"), QStringLiteral("Ανανέωση")); });
    }
    void focusRingShowsAlongEveryEdge()
    {
        QFETCH(std::function<QAbstractButton *()>, build);
        // Focus only takes effect in an active window, so the test waits for activation before
        // moving focus.
        auto host = window(400, 200);
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        auto *layout = new QVBoxLayout(host.get());
        QAbstractButton *control = build();
        auto *other = new Button(QStringLiteral("Άλλο"));
        layout->addWidget(control, 0, Qt::AlignLeft);
        layout->addWidget(other);
        QApplication::processEvents();
        // Marks the focus change as a keyboard one, the case in which a focus ring is drawn.
        host->setAttribute(Qt::WA_KeyboardFocusChange);

        // The other button takes focus first, so the unfocused image really shows the control
        // without focus.
        other->setFocus(Qt::TabFocusReason);
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        const QImage focused = control->grab().toImage();
        // The two images must be the same size for the same pixel positions to be compared.
        QCOMPARE(focused.size(), unfocused.size());

        // Looks at four pixels from the middle of an edge inwards. For the left edge these are (0,
        // h/2) through (3, h/2), so a ring drawn a little inside the edge still counts.
        const auto changedNear = [&](QPoint edge, QPoint inward) {
            for (int step = 0; step < 4; ++step) {
                const QPoint at = edge + inward * step;
                if (focused.pixel(at) != unfocused.pixel(at))
                    return true;
            }
            return false;
        };
        const int w = focused.width();
        const int h = focused.height();
        QVERIFY2(changedNear({0, h / 2}, {1, 0}), "left edge");
        QVERIFY2(changedNear({w - 1, h / 2}, {-1, 0}), "right edge");
        QVERIFY2(changedNear({w / 2, 0}, {0, 1}), "top edge");
        QVERIFY2(changedNear({w / 2, h - 1}, {0, -1}), "bottom edge");
    }

    // Busy must also disable the button. A disabled QAbstractButton ignores click(), so the count
    // stays at 0 until busy ends.
    void busyButtonTakesNoClicks()
    {
        Button button(QStringLiteral("Αποθήκευση"));
        QSignalSpy clicks(&button, &Button::clicked);
        button.setBusy(true);
        QVERIFY(!button.isEnabled());
        button.click();
        QCOMPARE(clicks.count(), 0);
        button.setBusy(false);
        button.click();
        QCOMPARE(clicks.count(), 1);
    }

    // Each row pairs a button factory with a key, covering both the main Return key and the
    // keypad's Enter.
    void enterPressesAFocusedButtonOutsideADialog_data()
    {
        using Build = std::function<QAbstractButton *(QWidget *)>;
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("key");
        const Build button
            = [](QWidget *host) { return new Button(QStringLiteral("Αποθήκευση"), Button::Variant::filled, host); };
        const Build floating = [](QWidget *host) {
            return new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Νέα κίνηση"), host);
        };
        const Build icon
            = [](QWidget *host) { return new IconButton(QStringLiteral("refresh"), QStringLiteral("Ανανέωση"), host); };
        QTest::addRow("button, Return") << button << int(Qt::Key_Return);
        QTest::addRow("floating button, Return") << floating << int(Qt::Key_Return);
        QTest::addRow("floating button, keypad Enter") << floating << int(Qt::Key_Enter);
        QTest::addRow("icon button, Return") << icon << int(Qt::Key_Return);
    }
    void enterPressesAFocusedButtonOutsideADialog()
    {
        QFETCH(std::function<QAbstractButton *(QWidget *)>, build);
        QFETCH(int, key);
        auto host = window(400, 200);
        QAbstractButton *pressed = build(host.get());
        // The host is already shown, so a child added afterwards must be shown by hand before it
        // can take focus.
        pressed->show();
        pressed->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        QTest::keyClick(pressed, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
        // Once disabled, the same key must not press the button again, so the count stays at 1.
        pressed->setEnabled(false);
        QTest::keyClick(pressed, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
    }

    void passwordEyeShowsAndHidesInput()
    {
        TextField field(QStringLiteral("Κωδικός"));
        field.setPasswordMode(true);
        field.setText(QStringLiteral("κλειδί"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        // Six letters typed, so six U+2022 bullets shown.
        QCOMPARE(field.lineEdit()->displayText(), QString(6, QChar(u'\u2022')));
        // The IconButton that password mode adds to the field: the eye.
        auto *eye = field.findChild<IconButton *>();
        QVERIFY(eye);
        // Each press of the eye toggles the echo mode, Password to Normal and back.
        eye->click();
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
        eye->click();
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    }

    void clearCrossEmptiesTheField()
    {
        TextField field(QStringLiteral("Αναζήτηση"));
        field.setClearable(true);
        field.setText(QStringLiteral("καφές"));
        auto *cross = field.findChild<IconButton *>();
        // The cross shows only while the field holds text.
        QVERIFY(cross && !cross->isHidden());
        cross->click();
        QVERIFY(field.text().isEmpty());
        // Clearing hides it again.
        QVERIFY(cross->isHidden());
    }

    void activatableFieldOpensOnSpace()
    {
        TextField field(QStringLiteral("Ημερομηνία"));
        // Activatable turns the field into a trigger: Space emits activated, and the line edit is
        // read-only so no typing edits it.
        field.setActivatable(true);
        QSignalSpy activations(&field, &TextField::activated);
        QTest::keyClick(field.lineEdit(), Qt::Key_Space);
        QCOMPARE(activations.count(), 1);
        QVERIFY(field.lineEdit()->isReadOnly());
    }

    void dropdownShowsTheHeldValueOnlyWhenOffered()
    {
        DropdownField field(QStringLiteral("Λογαριασμός"));
        // Items are given as label, value and icon. The second item's icon names a symbol.
        field.setItems(
            {{QStringLiteral("Μετρητά"), 1, {}, {}}, {QStringLiteral("Κάρτα"), 2, QStringLiteral("credit_card"), {}}});
        field.setCurrentValue(2);
        QCOMPARE(field.text(), QStringLiteral("Κάρτα"));
        // The new items no longer offer the held value 2, so the selection drops to index -1 and
        // no stale label is shown. The accessible name stays the field's label.
        field.setItems({{QStringLiteral("Μετρητά"), 1, {}, {}}});
        QCOMPARE(field.currentIndex(), -1);
        QVERIFY(field.text().isEmpty());
        QCOMPARE(accessible(field.lineEdit())->text(QAccessible::Name), QStringLiteral("Λογαριασμός"));
    }

    void dropdownPicksFromItsList()
    {
        auto host = window(400);
        auto *field = new DropdownField(QStringLiteral("Τύπος"), host.get());
        field->setItems({{QStringLiteral("Τράπεζα"), QStringLiteral("bank"), {}, {}},
                         {QStringLiteral("Μετρητά & κάρτες"), QStringLiteral("cash"), {}, {}}});
        QSignalSpy picks(field, &DropdownField::activatedIndex);
        // Space opens the list as a QMenu child of the field.
        QTest::keyClick(field->lineEdit(), Qt::Key_Space);
        auto *menu = field->findChild<QMenu *>();
        QVERIFY(menu);
        // A name's "&" is shown as written, never taken for a shortcut's mark.
        QVERIFY(QKeySequence::mnemonic(menu->actions().at(1)->text()).isEmpty());
        // Triggering the second entry emits activatedIndex once and makes its value, "cash",
        // current.
        menu->actions().at(1)->trigger();
        QCOMPARE(picks.count(), 1);
        QCOMPARE(field->currentValue().toString(), QStringLiteral("cash"));
    }

    void segmentedButtonIsExclusive()
    {
        SegmentedButton segments;
        segments.addSegment(QStringLiteral("Έξοδο"));
        segments.addSegment(QStringLiteral("Έσοδο"));
        // The first segment added is selected from the start.
        QCOMPARE(segments.currentIndex(), 0);
        QSignalSpy changes(&segments, &SegmentedButton::currentChanged);
        segments.segment(1)->click();
        QCOMPARE(segments.currentIndex(), 1);
        QVERIFY(!segments.segment(0)->isChecked());
        // currentChanged carries the new index, here 1.
        QCOMPARE(changes.takeFirst().at(0).toInt(), 1);
    }

    void navigationReportsTheChosenDestination()
    {
        NavigationBar bar;
        bar.addDestination(QStringLiteral("dashboard"), QStringLiteral("Επισκόπηση"));
        bar.addDestination(QStringLiteral("settings"), QStringLiteral("Ρυθμίσεις"));
        QSignalSpy activations(&bar, &NavigationDestinations::destinationActivated);
        bar.item(1)->click();
        QCOMPARE(bar.currentIndex(), 1);
        // Clicking the destination that is already current still reports it, so two clicks give
        // two signals.
        bar.item(1)->click();
        QCOMPARE(activations.count(), 2);
    }

    void formSheetPlacement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ModalOverlay::Placement>("placement");
        // 700 pixels is the width where the sheet switches from a bottom sheet to a centered
        // dialog; 699 still gets the bottom sheet.
        QTest::addRow("699 bottom sheet") << 699 << ModalOverlay::Placement::bottom;
        QTest::addRow("700 dialog") << 700 << ModalOverlay::Placement::centered;
    }
    void formSheetPlacement()
    {
        QFETCH(int, width);
        QFETCH(ModalOverlay::Placement, placement);
        auto host = window(width);
        auto *sheet
            = new FormSheet(host.get(), QStringLiteral("Νέος λογαριασμός"), new TextField(QStringLiteral("Όνομα")));
        sheet->open();
        QCOMPARE(sheet->placement(), placement);
        QCOMPARE(accessible(sheet->panel())->role(), QAccessible::Dialog);
        QCOMPARE(accessible(sheet->panel())->text(QAccessible::Name), QStringLiteral("Νέος λογαριασμός"));
        const QRect panel = sheet->panel()->geometry();
        // Centered, the panel is at most kDialogMaxWidth wide and sits at the overlay's vertical
        // middle. As a bottom sheet, it spans the host's width and rests on the overlay's bottom.
        if (placement == ModalOverlay::Placement::centered) {
            QVERIFY(panel.width() <= metrics::kDialogMaxWidth);
            QCOMPARE(panel.center().y(), sheet->rect().center().y());
        } else {
            QCOMPARE(panel.width(), width);
            QCOMPARE(panel.bottom(), sheet->rect().bottom());
        }
    }

    void formSheetFollowsItsContent()
    {
        auto host = window(800, 700);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(new TextField(QStringLiteral("Πρώτο")));
        auto *extra = new TextField(QStringLiteral("Σε λογαριασμό"));
        // Hidden before the sheet opens, so the panel's first height leaves it out.
        extra->hide();
        layout->addWidget(extra);
        auto *sheet = new FormSheet(host.get(), QStringLiteral("Φόρμα"), content);
        sheet->open();
        const int before = sheet->panel()->height();
        extra->show();
        // The panel's new height comes from layout events, so QTRY_VERIFY waits for them.
        QTRY_VERIFY(sheet->panel()->height() > before);
    }

    void escapeDismissesAndTabStaysInside()
    {
        auto host = window(800);
        auto *outside = new QLineEdit(host.get());
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *first = new TextField(QStringLiteral("Πρώτο"));
        auto *second = new TextField(QStringLiteral("Δεύτερο"));
        layout->addWidget(first);
        layout->addWidget(second);
        outside->show();
        // Makes the host active at once, so the focus calls below take effect without waiting for
        // the window system.
        QApplication::setActiveWindow(host.get());
        outside->setFocus();
        auto *sheet = new FormSheet(host.get(), QStringLiteral("Φόρμα"), content);
        QSignalSpy finished(sheet, &ModalOverlay::finished);
        sheet->open();
        // Opening moves focus to the first field of the content.
        QVERIFY(first->lineEdit()->hasFocus());
        // Four Tabs, more than the fields, so focus must wrap within the sheet and never reach the
        // outside line edit.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!outside->hasFocus());
            QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        // Escape finishes with an invalid QVariant, no answer at all. Focus then goes back to the
        // widget that held it before opening.
        QVERIFY(!finished.first().at(0).isValid());
        QVERIFY(outside->hasFocus());
    }

    void enterPressesTheFormsFilledButton()
    {
        auto host = window(800);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *field = new TextField(QStringLiteral("Όνομα"));
        auto *save = new Button(QStringLiteral("Αποθήκευση"));
        layout->addWidget(field);
        // An outlined button stands before the save button, so Return has to pick save and not
        // just the first button.
        layout->addWidget(new Button(QStringLiteral("Διαγραφή"), Button::Variant::outlined));
        layout->addWidget(save);
        auto *sheet = new FormSheet(host.get(), QStringLiteral("Φόρμα"), content);
        sheet->open();
        QSignalSpy saves(save, &Button::clicked);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(saves.count(), 1);
        // A busy save button takes no Return, so the count stays at 1.
        save->setBusy(true);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(saves.count(), 1);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        // Of the four ways to end the dialog, only the confirm button answers true.
        QTest::addRow("confirm button") << "confirm" << true;
        QTest::addRow("cancel button") << "cancel" << false;
        QTest::addRow("escape") << "escape" << false;
        QTest::addRow("press beside") << "outside" << false;
    }
    void confirmAnswers()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        auto host = window(400);
        auto *dialog = new ConfirmDialog(host.get(), QStringLiteral("Διαγραφή;"), QStringLiteral("Οριστικά."),
                                         QStringLiteral("Διαγραφή"), true);
        QSignalSpy finished(dialog, &ModalOverlay::finished);
        dialog->open();
        if (action == "confirm")
            dialog->confirmButton()->click();
        else if (action == "cancel")
            dialog->cancelButton()->click();
        else if (action == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), answer);
    }

    void datePickerStartsWeeksOnMonday()
    {
        DatePicker picker(QDate(2026, 12, 15), QDate(2026, 12, 3));
        // 1 December 2026 is a Tuesday: the second column of the first week.
        QList<DayButton *> days = picker.findChildren<DayButton *>();
        // The isCheckable test tells the shown month's day 1 apart from any other button with the
        // text "1".
        auto first = std::find_if(days.begin(), days.end(),
                                  [](DayButton *day) { return day->text() == "1" && day->isCheckable(); });
        QVERIFY(first != days.end());
        // Shown, so the layout gives the day buttons their positions before x() is compared.
        picker.show();
        auto seventh = std::find_if(days.begin(), days.end(),
                                    [](DayButton *day) { return day->text() == "7" && day->isCheckable(); });
        // 7 December is the first Monday, so it sits in the first column of the next week, left of
        // the 1st.
        QVERIFY((*seventh)->x() < (*first)->x());
        QSignalSpy picked(&picker, &DatePicker::dateSelected);
        (*first)->click();
        // Clicking a day emits dateSelected with that date.
        QCOMPARE(picked.first().at(0).toDate(), QDate(2026, 12, 1));
    }

    void datePickerStaysInRange()
    {
        DatePicker picker(QDate(1999, 5, 5), QDate(2026, 12, 3));
        // A 1999 date shows January 2000, the earliest month the picker offers.
        QCOMPARE(picker.shownMonth(), QDate(2000, 1, 1));
        picker.showMonth(QDate(2100, 1, 1));
        // February 2100 is refused, and the picker stays on January 2100.
        picker.showMonth(QDate(2100, 2, 1));
        QCOMPARE(picker.shownMonth(), QDate(2100, 1, 1));
        const auto days = picker.findChildren<DayButton *>();
        const auto second = std::find_if(days.begin(), days.end(),
                                         [](DayButton *day) { return day->text() == "2" && day->isCheckable(); });
        // Day 2 of January 2100 cannot be picked, so the range ends before it.
        QVERIFY(!(*second)->isEnabled());
    }

    void pullingPastTheTopRequestsARefresh()
    {
        RefreshScrollArea area;
        auto *content = new QWidget;
        content->setMinimumHeight(2000);
        area.setWidget(content);
        area.resize(300, 400);
        area.show();
        QSignalSpy refreshes(&area, &RefreshScrollArea::refreshRequested);
        const auto wheel = [&area](int pixels) {
            // Positive deltas scroll up, and the area is already at the top, so each wheel event
            // pulls past it. The angle delta is four times the pixel delta.
            QWheelEvent event(QPointF(150, 200), area.mapToGlobal(QPointF(150, 200)), QPoint(0, pixels),
                              QPoint(0, pixels * 4), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area.viewport(), &event);
        };
        // A pull of 30 pixels stays short of a refresh; the following one of 60 requests it.
        wheel(30);
        QCOMPARE(refreshes.count(), 0);
        wheel(60);
        QCOMPARE(refreshes.count(), 1);
        // F5 requests a refresh by keyboard, with no pull at all.
        QTest::keyClick(&area, Qt::Key_F5);
        QCOMPARE(refreshes.count(), 2);
    }

    void floatingButtonStaysAboveTheNavigationBar()
    {
        auto host = window(400, 600);
        // The host's bottom inset property stands for a navigation bar 80 pixels high, which the
        // button must stay above, below 520.
        host->setProperty("mirvoBottomInset", 80);
        auto *add = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Νέα συναλλαγή"), host.get());
        QCOMPARE(accessible(add)->text(QAccessible::Name), QStringLiteral("Νέα συναλλαγή"));
        QVERIFY(add->geometry().bottom() < 600 - 80);
        host->resize(900, 700);
        // The button moves when the host's resize event arrives, so the check waits for it to
        // reach the new right edge.
        QTRY_VERIFY(add->geometry().right() > 850);
    }

    void qrCodeHasItsFinderPatterns()
    {
        QrCodeView code;
        code.setText(QStringLiteral("otpauth://totp/Mirvo:ana@example.org?secret=JBFHX9CSUMMI2IFV&issuer=Mirvo"));
        const int n = code.moduleCount();
        // QR sizes grow from 21 modules by 4 per version.
        QVERIFY(n >= 21 && (n - 21) % 4 == 0);
        // Each of the three corner squares: dark at its corner, a light ring just inside.
        for (const QPoint corner : {QPoint(0, 0), QPoint(n - 7, 0), QPoint(0, n - 7)}) {
            QVERIFY(code.isDark(corner.x(), corner.y()));
            QVERIFY(!code.isDark(corner.x() + 1, corner.y() + 1));
            QVERIFY(code.isDark(corner.x() + 3, corner.y() + 3));
        }
        // The size hint is the same whatever text is set.
        QCOMPARE(code.sizeHint(), QSize(200, 200));
    }

    void messageBarReplacesThePreviousOne()
    {
        auto host = window(400);
        // The second bar replaces the first.
        MessageBar::show(host.get(), QStringLiteral("Πρώτο"));
        MessageBar *second = MessageBar::show(host.get(), QStringLiteral("Δεύτερο"), MessageBar::Kind::error);
        // Runs the deferred deletes, so the replaced bar is really gone before the bars are
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto bars = host->findChildren<MessageBar *>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first(), second);
        QCOMPARE(second->kind(), MessageBar::Kind::error);
        // The bar must lie inside the host, above its bottom edge.
        QVERIFY(second->geometry().bottom() < host->height());
    }
};

// Makes the QApplication the widgets need and runs every slot. The moc include is there because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
