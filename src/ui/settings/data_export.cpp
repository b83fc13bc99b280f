/*
 * Fetches the account's JSON export and saves it to a file in the user's folder. The system and an
 * environment lookup are passed in, so exportPath can be given any values. exportUserData awaits
 * the data, formats it, builds the path from the clock, and writes it in one step. A failed write
 * sends the text to the clipboard. A failed request is caught and shown.
 */
#include "data_export.h"

#include "data/repo.h"
#include "platform/clock.h"
#include "ui/elements/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

namespace mirvo {

namespace {

// Writes the whole file or nothing: an interrupted write never leaves half an export behind
// nor destroys the previous one of the same name.
bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // A short write counts as failure: writing 3 of 5 bytes returns false, and commit is never
    // tried.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

} // namespace

QString processEnvironment(const char *name)
{
    return qEnvironmentVariable(name);
}

HostSystem hostSystem()
{
#if defined(Q_OS_WIN)
    return HostSystem::windows;
#else
    return HostSystem::unixLike;
#endif
}

QString exportFileName(const QDateTime &localTime)
{
    return QStringLiteral("mirvo-export-") + localTime.toString(QStringLiteral("yyyyMMdd-HHmm"))
        + QStringLiteral(".json");
}

QString exportPath(HostSystem system, const EnvironmentLookup &environment, const QDateTime &localTime)
{
    const bool windows = system == HostSystem::windows;
    QString folder = environment(windows ? "USERPROFILE" : "HOME");
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    return folder + (windows ? QStringLiteral("\\") : QStringLiteral("/")) + exportFileName(localTime);
}

QString savedMessage(const QString &path)
{
    return QObject::tr("Αποθηκεύτηκε: ") + path;
}

QByteArray exportText(const Json &data)
{
    return QByteArray::fromStdString(data.dump(2));
}

QCoro::Task<> exportUserData(QWidget *context, Repo &repo, const Clock &clock, EnvironmentLookup environment)
{
    // The context may be destroyed while the request is awaited; the QPointer then becomes null,
    // and each message below is skipped.
    QPointer<QWidget> shown = context;
    try {
        // Named before it is awaited: GCC 12 mishandles temporaries in a co_await expression.
        auto request = repo.exportData();
        const Json data = co_await request;
        const QByteArray text = exportText(data);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.nowMs());
        const QString path = exportPath(hostSystem(), environment, now);
        if (writeFile(path, text)) {
            if (shown)
                showInfo(shown, savedMessage(path));
            co_return;
        }
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        if (shown)
            showInfo(shown, QObject::tr("Δεν γράφτηκε αρχείο. Τα δεδομένα αντιγράφηκαν στο πρόχειρο."));
    } catch (...) {
        // This catches exceptions from the request and from the steps after it, and passes them on
        // unchanged to showError.
        if (shown)
            showError(shown, std::current_exception());
    }
}

} // namespace mirvo
