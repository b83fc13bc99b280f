/*
 * The non-template half of FormAction: begin and end wrap each run, setBusy switches the
 * registered buttons, and report sends a failure where it belongs. begin records the focus both
 * before and after busy starts, so end can tell whether anyone has moved it since.
 */
#include "form_action.h"

#include "core/api.h"
#include "kit/button.h"
#include "messages.h"

#include <QWidget>

namespace mirvo {

FormAction::FormAction(QWidget *form)
    : QObject(form)
    , m_form(form)
{
}

void FormAction::disableWhileBusy(QAbstractButton *button)
{
    m_disabled.push_back(button);
}

void FormAction::showProgressOn(Button *button)
{
    m_progress.push_back({button, {}, {}});
}

void FormAction::begin()
{
    m_focusBefore = m_form->window()->focusWidget();
    setBusy(true);
    // Disabling the focused button moves the focus; noting where it landed lets end notice any
    // later move.
    m_focusWhileBusy = m_form->window()->focusWidget();
}

void FormAction::end()
{
    setBusy(false);
    // Only where busy left it: a focus that the user or the form's follow-up moved stays put,
    // and a control that is gone from view cannot take it back.
    const bool focusUntouched = m_form->window()->focusWidget() == m_focusWhileBusy;
    if (focusUntouched && m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

void FormAction::setBusy(bool busy)
{
    m_busy = busy;
    for (QAbstractButton *button : m_disabled)
        button->setEnabled(!busy);
    for (ProgressButton &progress : m_progress) {
        if (busy) {
            // The label and accessible name are saved at each start, so a text changed between
            // runs is restored as it then was. An empty accessible name is filled with the label
            // while busy and set back to empty afterwards.
            progress.label = progress.button->text();
            progress.accessibleName = progress.button->accessibleName();
            if (progress.accessibleName.isEmpty())
                progress.button->setAccessibleName(progress.label);
            progress.button->setText({});
        } else {
            progress.button->setText(progress.label);
            progress.button->setAccessibleName(progress.accessibleName);
        }
        progress.button->setBusy(busy);
    }
}

void FormAction::report(std::exception_ptr failure)
{
    try {
        // Rethrowing is how the failure's type is tested: an ApiException goes to the handler when
        // one is set, and anything else goes to showError.
        std::rethrow_exception(failure);
    } catch (const ApiException &refusal) {
        if (m_onRefusal)
            m_onRefusal(refusal);
        else
            showError(m_form, refusal);
    } catch (...) {
        showError(m_form, failure);
    }
}

} // namespace mirvo
