#pragma once

#include "kit/dialog_overlay.h"

#include <QAbstractButton>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace mirvo {

class ServerUrl;
class TextField;

// The server the program talks to, shown small under the sign-in form: the effective address
// without a leading "http://" or "https://". Pressing it opens ServerDialog; a saved answer,
// even an empty one, becomes the new address.
class ServerLink : public QAbstractButton {
    Q_OBJECT

public:
    explicit ServerLink(ServerUrl &serverUrl, QWidget *parent = nullptr);

    // The address as the link shows it.
    static QString shortForm(const QString &address);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showAddress(const QString &address);
    void openDialog();
    static QCoro::Task<> save(ServerUrl &serverUrl, QString address, QPointer<QWidget> context);

    ServerUrl &m_serverUrl;
};

// The dialog "Server": one field holding the full address, "Άκυρο" and "Αποθήκευση". It
// finishes with the field's text when saved, with an invalid QVariant in every other way.
class ServerDialog : public DialogOverlay {
    Q_OBJECT

public:
    ServerDialog(QWidget *context, const QString &address, const QString &defaultAddress);

    TextField *field() const { return m_field; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

private:
    TextField *m_field;
    Button *m_cancel;
    Button *m_save;
};

} // namespace mirvo
