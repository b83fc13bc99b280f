#pragma once

#include "secure_store/secure_store.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

namespace mirvo {

inline constexpr auto kServerKey = "mirvo.server";

// The effective server base address: the built-in default until the stored one has
// been read, then the stored one, then whatever the user sets.
class ServerUrl : public QObject {
    Q_OBJECT
public:
    // Starts reading the stored address at once; ready() tells when that is done.
    ServerUrl(SecretStore &store, QString defaultUrl, QObject *parent = nullptr);

    QString value() const { return m_value; }
    QString defaultUrl() const { return m_defaultUrl; }

    // Completes once the stored address has been read, so the first request of a run
    // goes to the server the user chose. Rethrows a failure of that read.
    QCoro::Task<> ready();

    // Normalises the address, makes it effective at once, then stores it.
    QCoro::Task<> set(QString address);

    static QString normalise(const QString &address, const QString &defaultUrl);

signals:
    void changed(const QString &value);
    void loaded();

private:
    QCoro::Task<> load();
    void apply(const QString &value);

    SecretStore &m_store;
    QString m_defaultUrl;
    QString m_value;
    bool m_loaded = false;
    bool m_setByUser = false;
    std::exception_ptr m_loadError;
};

}
