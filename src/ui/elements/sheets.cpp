#include "sheets.h"

#include "kit/confirm_dialog.h"
#include "kit/form_sheet.h"
#include "platform/completion.h"

#include <memory>

namespace mirvo {

QCoro::Task<QVariant> openForAnswer(ModalOverlay *overlay)
{
    // The answer travels through objects of this coroutine's own: an overlay deleted with its
    // window announces its empty answer from its destructor, and a resumption queued on the
    // overlay itself would then never run, leaving the waiting coroutine suspended for good.
    const auto answered = std::make_unique<Completion>();
    const auto answer = std::make_shared<QVariant>();
    QObject::connect(
        overlay, &ModalOverlay::finished, answered.get(),
        [answer, done = answered.get()](const QVariant &result) {
            *answer = result;
            done->complete();
        },
        Qt::DirectConnection);
    overlay->open();
    co_await answered->wait();
    co_return *answer;
}

QCoro::Task<std::optional<QVariant>> showFormSheet(QWidget *context, const QString &title, QWidget *content)
{
    const QVariant result = co_await openForAnswer(new FormSheet(context, title, content));
    if (!result.isValid())
        co_return std::nullopt;
    co_return result;
}

void closeFormSheet(QWidget *content, const QVariant &value)
{
    if (ModalOverlay *overlay = ModalOverlay::containing(content))
        overlay->finish(value);
}

QCoro::Task<bool> confirm(QWidget *context, const QString &title, const QString &message, const QString &confirmLabel,
                          bool destructive)
{
    const QVariant answer
        = co_await openForAnswer(new ConfirmDialog(context, title, message, confirmLabel, destructive));
    co_return answer.toBool();
}

} // namespace mirvo
