/*
 * Fills in the category part of a RecordForm. It adds a kind switch and two palette pickers to the
 * form's fields, and supplies the body fields, the save call and the delete call that RecordForm
 * overrides. The existing category, if any, decides whether an id goes with the save and which id
 * is deleted.
 */
#include "category_form.h"

#include "data/repo.h"
#include "kit/choice_chip.h"
#include "kit/muted_label.h"
#include "kit/segmented_button.h"
#include "palette_picker.h"
#include "ui/elements/record_look.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {

const QString kExpense = QStringLiteral("expense");
const QString kIncome = QStringLiteral("income");
constexpr int kExpenseSegment = 0;
constexpr int kIncomeSegment = 1;

// RecordForm gets a name and an archived state only for an existing category; a new one gets
// neither.
std::optional<QString> nameOf(const std::optional<Category> &category)
{
    return category ? std::optional(category->name) : std::nullopt;
}

std::optional<bool> archivedOf(const std::optional<Category> &category)
{
    return category ? std::optional(category->archived) : std::nullopt;
}

// The first text is left empty; the other two are the delete question and its warning, which
// advises archiving instead.
RecordForm::Texts categoryTexts()
{
    return {
        QString(),
        QObject::tr("Διαγραφή κατηγορίας;"),
        QObject::tr("Οι κινήσεις της μένουν χωρίς κατηγορία. Προτίμησε την αρχειοθέτηση."),
    };
}

QLabel *caption(const QString &text)
{
    return mutedLabel(text, TextStyle::labelLarge);
}

ChoiceChip *iconChip(const PaletteChoice &choice)
{
    return ChoiceChip::iconOnly(iconFor(choice.value), choice.name);
}

ChoiceChip *colorSwatch(const PaletteChoice &choice)
{
    return ChoiceChip::swatch(colorOf(choice.value), choice.name);
}

} // namespace

CategoryForm::CategoryForm(Repo &repo, std::optional<Category> existing, QWidget *parent)
    : RecordForm(nameOf(existing), archivedOf(existing), categoryTexts(), parent)
    , m_repo(repo)
    , m_existing(std::move(existing))
    , m_kind(m_existing ? m_existing->kind : kExpense)
    , m_kindButton(new SegmentedButton)
    , m_icons(new PalettePicker(categoryIcons(), iconChip, m_existing ? m_existing->icon : QStringLiteral("tag")))
    , m_colors(new PalettePicker(categoryColors(), colorSwatch,
                                 m_existing ? m_existing->color : categoryColors().constFirst().value))
{
    m_kindButton->addSegment(tr("Έξοδο"));
    m_kindButton->addSegment(tr("Έσοδο"));
    // Every kind other than "expense" counts as income, and is kept as it is until changed.
    m_kindButton->setCurrentIndex(m_kind == kExpense ? kExpenseSegment : kIncomeSegment);
    connect(m_kindButton, &SegmentedButton::currentChanged, this,
            [this](int index) { m_kind = index == kExpenseSegment ? kExpense : kIncome; });
    fields()->addWidget(m_kindButton);
    fields()->addWidget(caption(tr("Εικονίδιο")));
    fields()->addWidget(m_icons);
    fields()->addWidget(caption(tr("Χρώμα")));
    fields()->addWidget(m_colors);
}

QCoro::Task<> CategoryForm::show(QWidget *context, Repo &repo, std::optional<Category> existing)
{
    const QString title = existing ? existing->name : tr("Νέα κατηγορία");
    auto *form = new CategoryForm(repo, std::move(existing));
    auto showing = showFormSheet(context, title, form);
    co_await showing;
}

// The pickers' values may lie outside the palettes when the existing category had them so; they
// are written back as they are.
void CategoryForm::addFields(Json &body) const
{
    body["kind"] = m_kind.toStdString();
    body["icon"] = m_icons->value().toStdString();
    body["color"] = m_colors->value().toStdString();
}

QCoro::Task<> CategoryForm::send(Json body)
{
    // The id is passed only for an existing category, so Repo can tell a new one from an edit.
    return m_repo.saveCategory(std::move(body), m_existing ? std::optional(m_existing->id) : std::nullopt);
}

QCoro::Task<> CategoryForm::remove()
{
    // Valid only for an existing category: m_existing must hold a value here.
    return m_repo.deleteCategory(m_existing->id);
}

} // namespace mirvo
