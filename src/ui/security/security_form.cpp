/*
 * Builds security sheets as one vertical column: every add call appends below the previous item,
 * so the order of calls is the order on screen. The form owns a single FormAction. addActionButton
 * records the button and has the action show its progress on it. closeWithMessage ends a
 * successful flow by closing the sheet and, where it can, announcing a message.
 */
#include "security_form.h"

#include "kit/button.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "ui/elements/form_action.h"
#include "ui/elements/messages.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

SecurityForm::SecurityForm(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_action(new FormAction(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
}

void SecurityForm::addText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Theme::font(TextStyle::bodyMedium));
    label->setWordWrap(true);
    m_layout->addWidget(label);
}

TextField *SecurityForm::addPasswordField(const QString &label)
{
    TextField *field = addTextField(label);
    // Password echo masks the text. The input-method hints mark it as hidden and sensitive and
    // turn off prediction and auto-capitalisation.
    field->lineEdit()->setEchoMode(QLineEdit::Password);
    field->lineEdit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    return field;
}

TextField *SecurityForm::addTextField(const QString &label)
{
    auto *field = new TextField(label);
    m_layout->addWidget(field);
    return field;
}

void SecurityForm::addWidget(QWidget *widget, Qt::Alignment alignment)
{
    m_layout->addWidget(widget, 0, alignment);
}

Button *SecurityForm::addActionButton(const QString &label, bool destructive)
{
    // Each call overwrites m_button, so actionButton returns only the most recently added button.
    m_button = new Button(label);
    m_button->setDestructive(destructive);
    // A 4 px spacer on top of the layout's spacing sets the button a little apart from the fields.
    m_layout->addSpacing(4);
    m_layout->addWidget(m_button);
    m_action->showProgressOn(m_button);
    return m_button;
}

TextField *SecurityForm::field(const QString &label) const
{
    // findChildren searches every descendant, including fields nested inside widgets added with
    // addWidget. With duplicate labels the first one found is returned.
    for (TextField *field : findChildren<TextField *>()) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}

void closeWithMessage(SecurityForm *form, QWidget *screen, const QString &message)
{
    closeFormSheet(form);
    // The sheet closes even when the screen is gone or the message is empty; only the notice
    // depends on them.
    if (screen && !message.isEmpty())
        showInfo(screen, message);
}

} // namespace mirvo
