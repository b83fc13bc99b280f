/*
 * Builds the budget dialog and turns its outcome into an optional amount. save finishes the
 * overlay with the parsed cents, and ask awaits that answer, reading an invalid variant as no
 * result.
 */
#include "budget_dialog.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/text_field.h"

#include "ui/elements/sheets.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

BudgetDialog::BudgetDialog(QWidget *context, const QString &categoryName, qint64 currentCents)
    : DialogOverlay(context, tr("Προϋπολογισμός: ") + categoryName)
    , m_field(new TextField(tr("Ανά μήνα (€), κενό = χωρίς")))
    , m_cancel(new Button(tr("Άκυρο"), Button::Variant::text))
    , m_save(new Button(tr("Αποθήκευση")))
{
    m_field->setPrefix(QStringLiteral("€ "));
    m_field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A zero budget shows as an empty field rather than as 0, so the hint about an empty field
    // stays readable.
    m_field->setText(currentCents != 0 ? centsToInput(currentCents) : QString());
    body()->addWidget(m_field);
    addActions(m_cancel, m_save);
    setDefaultButton(m_save);
    connect(m_cancel, &Button::clicked, this, &BudgetDialog::dismiss);
    connect(m_save, &Button::clicked, this, &BudgetDialog::save);
}

void BudgetDialog::save()
{
    // finish carries the cents in a QVariant; ask reads a valid one back as qint64.
    finish(QVariant::fromValue(parseCents(m_field->text()).value_or(0)));
}

QCoro::Task<std::optional<qint64>> BudgetDialog::ask(QWidget *context, const QString &categoryName, qint64 currentCents)
{
    const QVariant answer = co_await openForAnswer(new BudgetDialog(context, categoryName, currentCents));
    // An invalid answer means the overlay was closed without save calling finish.
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.value<qint64>();
}

} // namespace mirvo
