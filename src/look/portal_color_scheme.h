#pragma once

#include <QDBusVariant>
#include <QObject>

namespace mirvo {

// The desktop portal's appearance setting (freedesktop "color-scheme"): asked once, then
// followed. Silent where no portal answers.
class PortalColorScheme : public QObject {
    Q_OBJECT

public:
    explicit PortalColorScheme(QObject *parent);

signals:
    void changed(bool dark);

private slots:
    // A named slot because QtDBus connects signals by signature only.
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void report(const QVariant &value);
};

} // namespace mirvo
