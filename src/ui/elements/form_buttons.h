#pragma once

class QVBoxLayout;

namespace mirvo {

class Button;
class FormAction;

// The foot of a record's form.
struct FormButtons {
    Button *save = nullptr;
    // None for a new record.
    Button *remove = nullptr;
};

// Adds, after a little space, the save button ("Αποθήκευση" for a new record, "Ενημέρωση" for an
// existing one) with the save's progress on it, and for an existing record the delete button
// centred under it, which a save under way disables. What a delete under way does to the save
// button differs between forms and is left to each.
FormButtons addFormButtons(QVBoxLayout *layout, bool existing, FormAction &saving);

} // namespace mirvo
