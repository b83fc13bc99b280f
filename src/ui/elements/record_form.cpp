/*
 * Builds the shared frame of a record form and drives its save and delete flows through two
 * FormAction objects. A subclass fills fields() and implements addFields, send and remove; submit
 * validates, captures body and hands send to the save action, while askToDelete confirms before
 * handing remove to the delete action. Whether the record exists is decided once, by whether
 * archived has a value.
 */
#include "record_form.h"

#include "form_action.h"
#include "form_buttons.h"
#include "kit/button.h"
#include "kit/muted_label.h"
#include "kit/switch.h"
#include "kit/text_field.h"
#include "sheets.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

RecordForm::RecordForm(const std::optional<QString> &name, std::optional<bool> archived, const Texts &texts,
                       QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_name(new TextField(tr("Όνομα")))
    , m_fields(new QVBoxLayout)
    , m_save(new FormAction(this))
    , m_delete(new FormAction(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_name->setText(name.value_or(QString()));
    layout->addWidget(m_name);
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(12);
    layout->addLayout(m_fields);
    if (archived) {
        m_archive = new Switch(tr("Αρχειοθέτηση"));
        m_archive->setChecked(*archived);
        layout->addWidget(m_archive);
        // An empty subtitle adds no label; otherwise it also becomes the switch's accessible
        // description.
        if (!m_texts.archiveSubtitle.isEmpty()) {
            QLabel *subtitle = mutedLabel(m_texts.archiveSubtitle, TextStyle::bodySmall);
            subtitle->setWordWrap(true);
            m_archive->setAccessibleDescription(m_texts.archiveSubtitle);
            layout->addWidget(subtitle);
        }
    }
    const FormButtons buttons = addFormButtons(layout, archived.has_value(), *m_save);
    m_saveButton = buttons.save;
    m_deleteButton = buttons.remove;
    connect(m_saveButton, &Button::clicked, this, &RecordForm::submit);
    if (m_deleteButton)
        connect(m_deleteButton, &Button::clicked, this, &RecordForm::askToDelete);
}

bool RecordForm::isBusy() const
{
    return m_save->isBusy();
}

bool RecordForm::validate()
{
    const bool nameOk = !m_name->text().trimmed().isEmpty();
    m_name->setErrorText(nameOk ? QString() : tr("Βάλε όνομα"));
    // Every field shows its own message, so the record's checks run even after a bad name.
    const bool fieldsOk = validateFields();
    return nameOk && fieldsOk;
}

Json RecordForm::body() const
{
    Json body = Json::object();
    // The name is trimmed here as in validate, so surrounding spaces are never sent.
    body["name"] = m_name->text().trimmed().toStdString();
    addFields(body);
    if (m_archive)
        body["archived"] = m_archive->isChecked();
    return body;
}

void RecordForm::submit()
{
    if (m_save->isBusy() || !validate())
        return;
    // The body is captured at the press, so edits made while the request runs do not change what
    // is sent.
    m_save->run([this, sent = body()] { return send(sent); }, [this] { closeFormSheet(this); });
}

void RecordForm::askToDelete()
{
    // A save under way blocks deleting, and a second press during a delete is ignored.
    if (m_save->isBusy() || m_delete->isBusy())
        return;
    confirmAndDelete();
}

QCoro::Task<> RecordForm::confirmAndDelete()
{
    // The form may be deleted while the dialog waits, so this is checked after the await before
    // any member is touched.
    QPointer<RecordForm> self = this;
    // Named before it is awaited: GCC 12 mishandles temporaries in a co_await expression.
    auto asking = confirm(this, m_texts.deleteTitle, m_texts.deleteMessage, tr("Διαγραφή"), true);
    const bool confirmed = co_await asking;
    if (!self || !confirmed)
        co_return;
    m_delete->run([this] { return remove(); }, [this] { closeFormSheet(this); });
}

} // namespace mirvo
