#pragma once

#include "kit/dialog_overlay.h"

#include <QAbstractButton>

namespace mirvo {

class FormAction;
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

    ServerUrl &m_serverUrl;
};

// The dialog "Server": one field holding the full address, "Άκυρο" and "Αποθήκευση". Saving
// hands the text, even an empty one, to ServerUrl::set and finishes with it once stored; it
// finishes with an invalid QVariant in every other way.
class ServerDialog : public DialogOverlay {
    Q_OBJECT

public:
    ServerDialog(QWidget *context, ServerUrl &serverUrl);

    TextField *field() const { return m_field; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

private:
    void save();

    ServerUrl &m_serverUrl;
    TextField *m_field;
    Button *m_cancel;
    Button *m_save;
    FormAction *m_saving;
};

} // namespace mirvo
