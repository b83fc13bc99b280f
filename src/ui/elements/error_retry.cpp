/*
 * The error state is an EmptyState with a cloud_off icon and a message from messageOf, with a
 * generic fallback. Its retry button is built before the base constructor runs, so it can be
 * passed in as the action.
 */
#include "error_retry.h"

#include "kit/button.h"
#include "messages.h"

namespace mirvo {

namespace {
Button *retryButtonFor(std::function<void()> retry)
{
    auto *button = new Button(QObject::tr("Δοκίμασε ξανά"), Button::Variant::outlined);
    button->setFullWidth(false);
    button->setIconName(QStringLiteral("refresh"));
    // The button is the connection's context, so the connection ends with the button; an empty
    // retry makes a click do nothing.
    QObject::connect(button, &Button::clicked, button, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    return button;
}
} // namespace

ErrorRetry::ErrorRetry(std::exception_ptr error, std::function<void()> retry, QWidget *parent)
    : EmptyState(QStringLiteral("cloud_off"), tr("Δεν φορτώθηκαν τα δεδομένα"),
                 messageOf(error, tr("Δοκίμασε ξανά σε λίγο.")), retryButtonFor(std::move(retry)), parent)
    , m_retry(findChild<Button *>())
{
}

} // namespace mirvo
