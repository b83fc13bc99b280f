#pragma once

#include "core/http.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace mirvo {

class Button;
class FormAction;
class Switch;
class TextField;

// The frame of a form that edits one record of a short list (an account, a category), shown in
// a form sheet. From top to bottom: the name, the record's own fields, for an existing record
// the archive switch, the save button ("Αποθήκευση", or "Ενημέρωση" for an existing record)
// and, for an existing record, the delete button. Saving checks the fields, then sends the body
// (name first, the record's own keys, "archived" last and only for an existing record: a new
// record is always created active) through the form action; deleting asks first. Either closes
// the sheet on success and keeps every input on failure. Deleting does not make the form busy.
class RecordForm : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString archiveSubtitle; // may be empty
        QString deleteTitle;
        QString deleteMessage;
    };

    TextField *nameField() const { return m_name; }
    // Null for a new record.
    Switch *archiveSwitch() const { return m_archive; }
    Button *saveButton() const { return m_saveButton; }
    // Null for a new record.
    Button *deleteButton() const { return m_deleteButton; }
    bool isBusy() const;

    // The body that the save button sends, once the fields have passed their checks.
    Json body() const;
    void submit();
    void askToDelete();

protected:
    // name and archived: the starting values of an existing record, none for a new one.
    RecordForm(const std::optional<QString> &name, std::optional<bool> archived, const Texts &texts,
               QWidget *parent = nullptr);

    // Where the record's own fields go, between the name and the archive switch.
    QVBoxLayout *fields() const { return m_fields; }
    bool isExisting() const { return m_archive != nullptr; }

    // The record's own checks beyond the name; each failing field shows its message.
    virtual bool validateFields() { return true; }
    // The record's own keys, in their order, after the name.
    virtual void addFields(Json &body) const = 0;
    virtual QCoro::Task<> send(Json body) = 0;
    virtual QCoro::Task<> remove() = 0;

private:
    bool validate();
    QCoro::Task<> confirmAndDelete();

    Texts m_texts;
    TextField *m_name;
    QVBoxLayout *m_fields;
    Switch *m_archive = nullptr;
    Button *m_saveButton = nullptr;
    Button *m_deleteButton = nullptr;
    FormAction *m_save;
    FormAction *m_delete;
};

} // namespace mirvo
