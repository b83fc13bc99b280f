/*
 * Builds the gallery scenes for the subscriptions screens out of fixed sample data: the list page,
 * a new and an edit form, a new form saved with a zero amount, and the delete dialog.
 * subscription(), subscriptions() and accounts() make the sample records, and listPage lays them
 * out under a title with an add button. Every scene except the bare list goes through overList,
 * which wraps a fresh list page in a window and opens its sheet or dialog only once the event loop
 * runs. The forms take their queries, repository and clock from one shared container, and
 * fillChoices supplies their dropdown choices by hand.
 */
#include "gallery.h"
#include "network/qt_http_transport.h"
#include "records_fixture.h"

#include "app/container.h"
#include "kit/dropdown_field.h"
#include "kit/floating_action_button.h"
#include "kit/form_sheet.h"
#include "kit/modal_overlay.h"
#include "look/theme.h"
#include "ui/elements/amount_field.h"
#include "ui/subscriptions/delete_charges_dialog.h"
#include "ui/subscriptions/subscription_form.h"
#include "ui/subscriptions/subscription_list.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvo::gallery {
namespace {

// The forms watch the accounts and categories; nothing listens at this address, so no request
// leaves the machine and the choices are filled in by the scenes themselves.
Container &sceneContainer()
{
    // The lambda runs only on the first call, and C++ static initialisation makes that single run
    // thread-safe; every later call returns the same container, which is created with qApp as its
    // second argument.
    static Container *container = [] {
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<SystemClock>();
        options.defaultServerUrl = QStringLiteral("http://127.0.0.1:9");
        options.buildNumber = QStringLiteral("1");
        return new Container(std::move(options), qApp);
    }();
    return *container;
}

Subscription subscription(const QString &id, const QString &name, qint64 amountCents, qint64 intervalMonths,
                          std::optional<qint64> daysUntilNext, const QString &next)
{
    Subscription s;
    s.id = id;
    s.name = name;
    s.amountCents = amountCents;
    s.intervalMonths = intervalMonths;
    s.firstChargeDate = QStringLiteral("2025-03-01");
    // An empty date string means no next charge, as used for the cancelled newspaper entry.
    s.nextChargeDate = next.isEmpty() ? std::nullopt : std::optional(next);
    s.accountId = QStringLiteral("card");
    s.categoryId = QStringLiteral("fun");
    s.active = true;
    // Integer division truncates: 2999 cents every 3 months gives 999, and 2500 every 5 months
    // gives 500; intervalMonths must not be zero.
    s.monthlyCents = amountCents / intervalMonths;
    s.daysUntilNext = daysUntilNext;
    return s;
}

QList<Subscription> subscriptions()
{
    Subscription insurance
        = subscription(QStringLiteral("car"), QStringLiteral("Ασφάλεια αυτοκινήτου"), 32400, 12, 2, "2026-12-17");
    insurance.accountId = QStringLiteral("bank");
    Subscription magazine
        = subscription(QStringLiteral("mag"), QStringLiteral("Περιοδικό φωτογραφίας"), 2500, 5, 58, "2027-02-11");
    // Leaves the magazine with no account, unlike every other record, which names card or bank.
    magazine.accountId.reset();
    Subscription news = subscription(QStringLiteral("news"), QStringLiteral("Εφημερίδα"), 899, 1, {}, {});
    news.active = false;
    news.cancelledAt = QStringLiteral("2026-10-31");
    // Order matters: editForm takes index 2, the insurance record; films carries a negative day
    // count and cloud has no next date.
    return {
        subscription(QStringLiteral("gym"), QStringLiteral("Γυμναστήριο"), 3500, 1, 19, "2027-01-03"),
        subscription(QStringLiteral("films"), QStringLiteral("Ταινίες & σειρές"), 1399, 1, -1, "2026-12-14"),
        insurance,
        magazine,
        subscription(QStringLiteral("music"), QStringLiteral("Μουσική"), 1099, 1, 31, "2027-01-15"),
        subscription(QStringLiteral("cloud"), QStringLiteral("Αποθήκευση στο cloud"), 2999, 3, std::nullopt, {}),
        news,
    };
}

QHash<QString, Account> accounts()
{
    Account card;
    card.id = QStringLiteral("card");
    card.name = QStringLiteral("Κάρτα Visa");
    Account bank;
    bank.id = QStringLiteral("bank");
    bank.name = QStringLiteral("Ταμιευτήριο");
    return {{card.id, card}, {bank.id, bank}};
}

// The page as the destination shows it with its list: title, list, add button.
QWidget *listPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Συνδρομές"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    title->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(title);
    layout->addWidget(new SubscriptionList(subscriptions(), accounts()));
    layout->addStretch();
    // The button gets page as its parent instead of a place in the layout, so it does not take
    // part in the column of widgets.
    new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Νέα συνδρομή"), page);
    return page;
}

void fillChoices(SubscriptionForm *form, const QString &accountId)
{
    form->accountField()->setItems({{QStringLiteral("Κάρτα Visa"), QStringLiteral("card"), {}, {}},
                                    {QStringLiteral("Ταμιευτήριο"), QStringLiteral("bank"), {}, {}}});
    // Selected only after the items are in place; no category is chosen here, and editForm picks
    // one itself.
    form->accountField()->setCurrentValue(accountId);
    form->categoryField()->setItems({{QStringLiteral("Ψυχαγωγία"), QStringLiteral("fun"), {}, {}},
                                     {QStringLiteral("Υγεία"), QStringLiteral("health"), {}, {}}});
}

template<typename Open>
QWidget *overList(Open open)
{
    // In a window of its own, as in the application, so the sheet covers the add button.
    QWidget *page = listPage();
    QWidget *window = inWindow(page);
    // Passing page as the context object drops the call if page is destroyed first; the zero delay
    // opens the sheet after the window has been built.
    QTimer::singleShot(0, page, [page, open] { open(page); });
    return window;
}

QWidget *newForm()
{
    return overList([](QWidget *page) {
        Container &c = sceneContainer();
        auto *form = new SubscriptionForm(c.queries(), c.repo(), c.clock(), std::nullopt);
        fillChoices(form, QStringLiteral("card"));
        (new FormSheet(page, QStringLiteral("Νέα συνδρομή"), form))->open();
    });
}

QWidget *editForm()
{
    return overList([](QWidget *page) {
        Container &c = sceneContainer();
        // A copy of the insurance record, with extra fields set so the edit form has a
        // cancellation date and notes to show.
        Subscription existing = subscriptions().at(2);
        existing.cancelledAt = QStringLiteral("2027-03-31");
        existing.notes = QStringLiteral("Πληρώνεται με πάγια εντολή");
        auto *form = new SubscriptionForm(c.queries(), c.repo(), c.clock(), existing);
        fillChoices(form, QStringLiteral("bank"));
        form->categoryField()->setCurrentValue(QStringLiteral("fun"));
        (new FormSheet(page, existing.name, form))->open();
    });
}

QWidget *refusedForm()
{
    return overList([](QWidget *page) {
        Container &c = sceneContainer();
        auto *form = new SubscriptionForm(c.queries(), c.repo(), c.clock(), std::nullopt);
        fillChoices(form, QStringLiteral("card"));
        // A zero amount is entered and save is then called with the sheet already open, which is
        // the refused case this scene is named after.
        form->amountField()->setText(QStringLiteral("0"));
        (new FormSheet(page, QStringLiteral("Νέα συνδρομή"), form))->open();
        form->save();
    });
}

QWidget *deleteChoice()
{
    return overList([](QWidget *page) { (new DeleteChargesDialog(page))->open(); });
}

} // namespace

std::vector<Scene> subscriptionsScenes()
{
    // Switched off once, when the scene list is requested, so every sheet and dialog built later
    // opens without animation.
    ModalOverlay::setAnimationsEnabled(false);
    return {
        {QStringLiteral("subscriptions-list"), listPage},
        {QStringLiteral("subscriptions-form-new"), newForm, 900},
        {QStringLiteral("subscriptions-form-edit"), editForm, 1000},
        {QStringLiteral("subscriptions-form-refused"), refusedForm, 900},
        {QStringLiteral("subscriptions-delete"), deleteChoice, 700},
    };
}

} // namespace mirvo::gallery
