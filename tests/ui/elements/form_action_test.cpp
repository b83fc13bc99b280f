/*
 * Tests FormAction, which runs a coroutine request for a form. While the request runs, the action
 * is busy, the marked buttons are disabled and the submit button shows progress in place of its
 * label. A result goes to the follow-up; a failure goes to a message bar or to the form's refusal
 * handler. Each test builds a Form, starts a PendingRequest through run(), releases it by
 * completing its Completion, and then polls with QTRY_ until the action is idle again.
 */
#include "ui/elements/form_action.h"

#include "core/api.h"
#include "kit/button.h"
#include "kit/message_bar.h"
#include "kit/text_field.h"
#include "platform/completion.h"
#include "secure_store/secure_store.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(std::exception_ptr)

using namespace mirvo;

namespace {

// The text the tests expect in the message bar for any failure that is not an ApiException, such
// as a store error or a malformed answer.
const QString kGeneralMessage = QStringLiteral("Κάτι πήγε στραβά.");

// A window holding one form: a field, the submit button, a second button that is disabled with
// it, and a last field, the one that Qt hands the focus to when the buttons are disabled.
struct Form {
    // Members initialise in declaration order. The window comes first because form is parented to
    // it, and action comes last because it is built on form. The unique_ptr owns the window and,
    // through Qt parenting, everything inside it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Held in a QPointer so that it reads null once a test deletes the form. The window then no
    // longer lists it as a child, so destroying the window does not delete the form a second time.
    QPointer<QWidget> form = new QWidget(window.get());
    // Created without a parent; the layout in the constructor reparents all four widgets into
    // form.
    TextField *field = new TextField(QStringLiteral("Όνομα"));
    Button *submit = new Button(QStringLiteral("Αποθήκευση"));
    Button *next = new Button(QStringLiteral("Άκυρο"), Button::Variant::text);
    TextField *note = new TextField(QStringLiteral("Σημείωση"));
    FormAction *action = new FormAction(form);

    Form()
    {
        auto *layout = new QVBoxLayout(form);
        layout->addWidget(field);
        layout->addWidget(submit);
        layout->addWidget(next);
        layout->addWidget(note);
        auto *outer = new QVBoxLayout(window.get());
        outer->addWidget(form);
        // The submit button gets the progress display, while the other button is only disabled;
        // the first test checks both while the request runs.
        action->showProgressOn(submit);
        action->disableWhileBusy(next);
        window->resize(400, 400);
        window->show();
    }

    // Returns the text of the first visible MessageBar placed directly in the window, or an empty
    // string when none shows. Bars nested deeper, such as inside the form, are not searched.
    QString messageBarText() const
    {
        for (MessageBar *bar : window->findChildren<MessageBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }
};

// A request that the test answers: the result, or the failure when one is set.
struct PendingRequest {
    // Stays pending until the test calls complete(), which holds the request inside start() for as
    // long as the test needs.
    Completion answered;
    std::exception_ptr failure;
    // Counted before the suspension, so a second run() that reached the factory would raise it to
    // 2 at once.
    int started = 0;

    // Ends with 42, or rethrows the failure set before completion, so the test picks the outcome
    // before releasing the wait.
    QCoro::Task<int> start()
    {
        ++started;
        co_await answered.wait();
        if (failure)
            std::rethrow_exception(failure);
        co_return 42;
    }
};

} // namespace

class FormActionTest : public QObject {
    Q_OBJECT

private slots:
    void busyWhileTheRequestRunsThenTheResultReachesTheForm()
    {
        Form f;
        PendingRequest request;
        int received = 0;
        f.action->run([&] { return request.start(); }, [&](int result) { received = result; });
        QVERIFY(f.action->isBusy());
        QVERIFY(!f.submit->isEnabled());
        QVERIFY(!f.next->isEnabled());
        // The label is cleared while progress shows, but the accessible name keeps it, so the
        // button is still announced by its label.
        QVERIFY(f.submit->text().isEmpty());
        QCOMPARE(f.submit->accessibleName(), QStringLiteral("Αποθήκευση"));
        // A second submit while busy sends nothing.
        f.action->run([&] { return request.start(); });
        QCOMPARE(request.started, 1);

        // Releases the request. QTRY_VERIFY then polls with the event loop running until run() has
        // finished, whether the coroutine resumes at once or later.
        request.answered.complete();
        QTRY_VERIFY(!f.action->isBusy());
        QCOMPARE(received, 42);
        QVERIFY(f.submit->isEnabled());
        QVERIFY(f.next->isEnabled());
        QCOMPARE(f.submit->text(), QStringLiteral("Αποθήκευση"));
        QCOMPARE(f.messageBarText(), QString());
    }

    // Only an ApiException counts as a refusal. It shows its own message, or, when a handler is
    // registered, shows nothing and the handler runs. A SecretStoreError or any other exception
    // shows kGeneralMessage even when a handler is registered.
    void everyFailureEndsWithAMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("formHandlesRefusals");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("handled");
        const auto failure = [](auto error) { return std::make_exception_ptr(error); };
        const ApiException refusal(QStringLiteral("EMAIL_TAKEN"), QStringLiteral("Το email υπάρχει ήδη."));
        QTest::addRow("server refusal") << failure(refusal) << false << "Το email υπάρχει ήδη." << false;
        QTest::addRow("store refuses") << failure(SecretStoreError("locked")) << false << kGeneralMessage << false;
        QTest::addRow("malformed answer")
            << failure(std::out_of_range("key 'accessToken' not found")) << false << kGeneralMessage << false;
        QTest::addRow("refusal, form's own handling") << failure(refusal) << true << "" << true;
        QTest::addRow("store refuses, form handles only refusals")
            << failure(SecretStoreError("locked")) << true << kGeneralMessage << false;
    }
    void everyFailureEndsWithAMessage()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(bool, formHandlesRefusals);
        QFETCH(QString, message);
        QFETCH(bool, handled);
        Form f;
        bool handledByForm = false;
        if (formHandlesRefusals)
            f.action->onRefusal([&](const ApiException &) { handledByForm = true; });
        PendingRequest request;
        request.failure = failure;
        bool followedUp = false;
        f.action->run([&] { return request.start(); }, [&](int) { followedUp = true; });
        request.answered.complete();
        QTRY_VERIFY(!f.action->isBusy());
        QCOMPARE(f.messageBarText(), message);
        QCOMPARE(handledByForm, handled);
        // The follow-up receives only results, so it never runs on a failure row, and the submit
        // button is enabled again afterwards.
        QVERIFY(!followedUp);
        QVERIFY(f.submit->isEnabled());
    }

    void aFormGoneMeanwhileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addRow("answer") << false;
        QTest::addRow("failure") << true;
    }
    // The form is deleted while the request waits. The outer coroutine must still reach its end,
    // yet neither the follow-up nor a message bar may appear, whether the request answers or
    // fails.
    void aFormGoneMeanwhileIsLeftAlone()
    {
        QFETCH(bool, fails);
        Form f;
        PendingRequest request;
        if (fails)
            request.failure = std::make_exception_ptr(std::runtime_error("late"));
        bool followedUp = false;
        bool finished = false;
        // Named, so that their captures outlive the suspended coroutine and none of them is a
        // temporary of the co_awaited call.
        const auto start = [&] { return request.start(); };
        const auto followUp = [&](int) { followedUp = true; };
        const auto submit = [&]() -> QCoro::Task<> {
            co_await f.action->run(start, followUp);
            finished = true;
        };
        // The returned task is discarded. QCoro tasks start at once, so run() is already waiting
        // on the request when the next line deletes the form.
        submit();
        delete f.form;
        request.answered.complete();
        QTRY_VERIFY(finished);
        QVERIFY(!followedUp);
        QCOMPARE(f.messageBarText(), QString());
    }

    void theFocusGoesBackWhereItWas_data()
    {
        QTest::addColumn<bool>("userMovesOn");
        QTest::addColumn<bool>("fails");
        QTest::addRow("failure") << false << true;
        QTest::addRow("success") << false << false;
        QTest::addRow("user typed meanwhile") << true << true;
    }
    void theFocusGoesBackWhereItWas()
    {
        QFETCH(bool, userMovesOn);
        QFETCH(bool, fails);
        Form f;
        // Focus only takes effect in an active window, so the test waits for activation before
        // placing it.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.submit->setFocus(Qt::TabFocusReason);
        PendingRequest request;
        if (fails)
            request.failure = std::make_exception_ptr(ApiException(QStringLiteral("X"), QStringLiteral("Όχι.")));
        f.action->run([&] { return request.start(); });
        // Disabling the focused button hands the focus on.
        QCOMPARE(f.window->focusWidget(), f.note->lineEdit());
        // If the user focuses the name field while busy, that focus must stay. Otherwise the focus
        // returns to submit, on success and failure alike.
        if (userMovesOn)
            f.field->lineEdit()->setFocus(Qt::MouseFocusReason);
        request.answered.complete();
        QTRY_VERIFY(!f.action->isBusy());
        // The cast gives both branches of the conditional one pointer type, because QLineEdit and
        // Button pointers have no common type of their own.
        QWidget *expected = userMovesOn ? static_cast<QWidget *>(f.field->lineEdit()) : f.submit;
        QCOMPARE(f.window->focusWidget(), expected);
    }
};

QTEST_MAIN(FormActionTest)
#include "form_action_test.moc"
