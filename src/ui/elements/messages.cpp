/*
 * Turns failures into user-facing text and shows it, or plain information, in the window's message
 * bar; both showError overloads fall back to the same generic sentence when the failure is not an
 * ApiException.
 */
#include "messages.h"

#include "core/api.h"
#include "kit/message_bar.h"

namespace mirvo {

QString messageOf(std::exception_ptr error, const QString &fallback)
{
    if (!error)
        return fallback;
    // Rethrowing is the only way to test the dynamic type of the exception an exception_ptr holds.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &apiError) {
        return apiError.message();
    } catch (...) {
        return fallback;
    }
}

void showError(QWidget *context, std::exception_ptr error)
{
    MessageBar::show(context, messageOf(error, QObject::tr("Κάτι πήγε στραβά.")), MessageBar::Kind::error);
}

void showError(QWidget *context, const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    MessageBar::show(context, apiError ? apiError->message() : QObject::tr("Κάτι πήγε στραβά."),
                     MessageBar::Kind::error);
}

void showInfo(QWidget *context, const QString &text)
{
    MessageBar::show(context, text, MessageBar::Kind::info);
}

} // namespace mirvo
