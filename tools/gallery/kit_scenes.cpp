#include "gallery.h"

#include "platform/theme.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icon_button.h"
#include "platform/widgets/progress_ring.h"
#include "platform/widgets/text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace mirvo::gallery {
namespace {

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
               row({new Button(QStringLiteral("Άκυρο"), Button::Variant::text), textIcon,
                    [] {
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
    auto *empty = new TextField(QStringLiteral("Email"));
    empty->setLeadingIcon(QStringLiteral("mail"));
    auto *filled = new TextField(QStringLiteral("Όνομα"));
    filled->setText(QStringLiteral("Τρέχων λογαριασμός"));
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
    return p;
}

} // namespace

std::vector<Scene> kitScenes()
{
    return {
        {QStringLiteral("kit-buttons"), buttons},
        {QStringLiteral("kit-fields"), fields},
    };
}

} // namespace mirvo::gallery
