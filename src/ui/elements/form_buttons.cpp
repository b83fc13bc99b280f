/*
 * Adds a form's submit button, labelled for a new or an existing record, and for an existing
 * record a destructive remove button, registering both with the form's FormAction.
 */
#include "form_buttons.h"

#include "form_action.h"
#include "kit/button.h"

#include <QVBoxLayout>

namespace mirvo {

FormButtons addFormButtons(QVBoxLayout *layout, bool existing, FormAction &saving)
{
    FormButtons buttons;
    buttons.save = new Button(existing ? QObject::tr("Ενημέρωση") : QObject::tr("Αποθήκευση"));
    layout->addSpacing(4);
    layout->addWidget(buttons.save);
    saving.showProgressOn(buttons.save);
    // While saving, remove is only disabled and keeps its label, whereas save shows the progress
    // ring in place of its label.
    if (existing) {
        buttons.remove = new Button(QObject::tr("Διαγραφή"), Button::Variant::text);
        buttons.remove->setDestructive(true);
        layout->addWidget(buttons.remove, 0, Qt::AlignHCenter);
        saving.disableWhileBusy(buttons.remove);
    }
    return buttons;
}

} // namespace mirvo
