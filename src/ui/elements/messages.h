#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace mirvo {

// The transient notices at the bottom of the window: errors on the error colour with the
// server's message (or a generic one), information in the default colours.
void showError(QWidget *context, std::exception_ptr error);
void showError(QWidget *context, const std::exception &error);
void showInfo(QWidget *context, const QString &text);

// The message for the user of any failure: an ApiException's own, otherwise fallback.
QString messageOf(std::exception_ptr error, const QString &fallback);

} // namespace mirvo
