#include "sheets.h"

#include "kit/confirm_dialog.h"
#include "kit/form_sheet.h"

#include <QCoroSignal>

namespace mirvo {

QCoro::Task<std::optional<QVariant>> showFormSheet(QWidget *context, const QString &title, QWidget *content)
{
    auto *sheet = new FormSheet(context, title, content);
    sheet->open();
    const QVariant result = co_await qCoro(sheet, &ModalOverlay::finished);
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
    auto *dialog = new ConfirmDialog(context, title, message, confirmLabel, destructive);
    dialog->open();
    const QVariant answer = co_await qCoro(dialog, &ModalOverlay::finished);
    co_return answer.toBool();
}

} // namespace mirvo
