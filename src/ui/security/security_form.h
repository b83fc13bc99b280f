#pragma once

#include <QWidget>

class QVBoxLayout;

namespace mirvo {

class Button;
class FormAction;
class TextField;

// The content of a security sheet (password, e-mail, two-factor): from top to bottom an
// optional explanation, the fields, and one button that sends the form through its form
// action. Nothing is checked here; a flow that checks its fields does so before it runs the
// action. Passwords are hidden as they are typed and never trimmed by the form.
class SecurityForm : public QWidget {
    Q_OBJECT

public:
    explicit SecurityForm(QWidget *parent = nullptr);

    void addText(const QString &text);
    TextField *addPasswordField(const QString &label);
    TextField *addTextField(const QString &label);
    void addWidget(QWidget *widget, Qt::Alignment alignment = {});
    // The button that sends the form, at the end: filled, in the error colour when destructive.
    Button *addActionButton(const QString &label, bool destructive = false);

    Button *actionButton() const { return m_button; }
    FormAction *action() const { return m_action; }
    // The field with this label, or null.
    TextField *field(const QString &label) const;

private:
    QVBoxLayout *m_layout;
    Button *m_button = nullptr;
    FormAction *m_action;
};

// After a success: closes the form's sheet, then shows message on screen, when the screen is
// still there and the message says something.
void closeWithMessage(SecurityForm *form, QWidget *screen, const QString &message);

} // namespace mirvo
