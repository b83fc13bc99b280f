#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

class QAbstractButton;
class QWidget;

namespace mirvo {

class ApiException;
class Button;

namespace form_action_detail {
template<typename T>
struct TaskResult;
template<typename T>
struct TaskResult<QCoro::Task<T>> {
    using type = T;
};
struct NoFollowUp {
    template<typename... Result>
    void operator()(Result &&...) const
    {
    }
};
} // namespace form_action_detail

// The one way a form sends itself to the server. While the request runs the form is busy: its
// buttons take no clicks and another run is ignored. When the request ends, and only if the
// form still exists, its result goes to the form, or its failure is shown: the server's words
// for an ApiException, "Κάτι πήγε στραβά." for anything else, never nothing. Then busy ends
// and the keyboard focus goes back where it was (disabling the focused button moved it on).
//
// The action is a child of its form and dies with it; every step after the request checks
// that first, so a form closed meanwhile drops the result without a word.
//
//     // in the constructor
//     m_save = new FormAction(this);
//     m_save->showProgressOn(m_saveButton);
//
//     void AccountForm::submit()
//     {
//         if (m_save->isBusy() || !validate())
//             return;
//         const QString name = m_name->text().trimmed();
//         m_save->run([this, name] { return m_repo.saveMoneyAccount(name); },
//                     [this](const Account &saved) { close(saved); });
//     }
//
// submit() is a plain function: the run goes on by itself, and nothing in the form awaits it.
// Awaiting it from a coroutine needs the two callables named first, since GCC 12 destroys the
// temporary arguments of a co_awaited call twice (a captured QString then loses its text).
//
// A form that answers some refusals of the server in its own way sets onRefusal.
class FormAction : public QObject {
    Q_OBJECT

public:
    explicit FormAction(QWidget *form);

    // Disabled while busy; its label stays.
    void disableWhileBusy(QAbstractButton *button);
    // Disabled while busy, with a progress ring in place of its label; screen readers keep
    // reading the label.
    void showProgressOn(Button *button);
    // Takes over the server's refusals (ApiException) from the message bar: the handler shows
    // what it wants, the message bar included. Every other failure is always shown.
    void onRefusal(std::function<void(const ApiException &)> handler) { m_onRefusal = std::move(handler); }

    bool isBusy() const { return m_busy; }

    // request() starts the server call and returns its task; done(result) follows up on
    // success (done() for a task without result). Does nothing while busy.
    template<typename Request, typename Done = form_action_detail::NoFollowUp>
    QCoro::Task<> run(Request request, Done done = {});

private:
    struct ProgressButton {
        Button *button;
        QString label;
        QString accessibleName;
    };

    void begin();
    void end();
    void setBusy(bool busy);
    void report(std::exception_ptr failure);

    QWidget *m_form;
    std::vector<QAbstractButton *> m_disabled;
    std::vector<ProgressButton> m_progress;
    std::function<void(const ApiException &)> m_onRefusal;
    bool m_busy = false;
    QPointer<QWidget> m_focusBefore;
    QPointer<QWidget> m_focusWhileBusy;
};

template<typename Request, typename Done>
QCoro::Task<> FormAction::run(Request request, Done done)
{
    using Result = typename form_action_detail::TaskResult<std::invoke_result_t<Request &>>::type;
    if (m_busy)
        co_return;
    QPointer<FormAction> self = this;
    begin();
    std::exception_ptr failure;
    try {
        // Named before it is awaited: GCC 12 mishandles temporaries in a co_await expression.
        auto pending = request();
        if constexpr (std::is_void_v<Result>) {
            co_await pending;
            if (self)
                done();
        } else {
            Result result = co_await pending;
            if (self)
                done(std::move(result));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The follow-up or the refusal handler may have closed the form: check again each time.
    if (self && failure)
        report(failure);
    if (self)
        end();
}

} // namespace mirvo
