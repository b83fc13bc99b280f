#pragma once

#include "kit/confirm_dialog.h"
#include "kit/form_sheet.h"
#include "kit/text_field.h"
#include "support/fake_server.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace mirvo::test {

// Replaces the field's text as typing would (QTest's key clicks know no Greek letters).
inline void type(TextField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    field->lineEdit()->insert(text);
}

// The overlay of a type open in the window now, or null.
template<typename Overlay>
Overlay *openOverlay(QWidget *window)
{
    for (Overlay *overlay : window->findChildren<Overlay *>()) {
        if (overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

template<typename Form>
Form *openForm(QWidget *window)
{
    FormSheet *sheet = openOverlay<FormSheet>(window);
    return sheet ? qobject_cast<Form *>(sheet->content()) : nullptr;
}

inline QStringList keysOf(const Json &body)
{
    QStringList keys;
    for (const auto &item : body.items())
        keys.append(QString::fromStdString(item.key()));
    return keys;
}

// The body of the last request of a method and path, or null when there was none.
inline Json lastBody(const FakeServer &server, const std::string &method, const std::string &path)
{
    Json body;
    for (const RecordedRequest &request : server.requests()) {
        if (request.method == method && request.path == path)
            body = request.json();
    }
    return body;
}

inline QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

inline bool isChecked(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible && accessible->state().checked;
}

inline QString accessibleNameOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace mirvo::test
