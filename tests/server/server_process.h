#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// A real mirvo-server process on 127.0.0.1 with a fresh database, for tests of the client's own
// code against the server it ships with.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    ~ServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Starts the server on a free port; false, with what it printed in output(), when it
    // does not come up.
    bool start(const QStringList &extraArguments = {})
    {
        if (!m_dir.isValid())
            return false;
        m_process.setProgram(QStringLiteral(MIRVO_SERVER_BINARY));
        m_process.setArguments(
            QStringList{"--listen", "127.0.0.1:0", "--db", m_dir.filePath("mirvo.db"), "--outbox", outbox()}
            + extraArguments);
        m_process.start();
        if (!m_process.waitForStarted())
            return false;
        const QRegularExpression portLine(QStringLiteral("\\(θύρα (\\d+)\\)"));
        while (!portLine.match(m_output).hasMatch() && m_process.waitForReadyRead(10000))
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        const QRegularExpressionMatch match = portLine.match(m_output);
        m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
        return m_port != 0;
    }

    int port() const { return m_port; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString output() const { return m_output; }
    QString outbox() const { return m_dir.filePath(QStringLiteral("outbox")); }

    // The token of the newest mailed link to path ("/verify", "/reset"), or an empty text.
    QString linkToken(const QString &path) const
    {
        const QDir folder(outbox());
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        const QRegularExpression link(QRegularExpression::escape(path) + QStringLiteral("\\?token=([A-Za-z0-9_-]+)"));
        for (auto it = files.crbegin(); it != files.crend(); ++it) {
            QFile file(folder.filePath(*it));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QRegularExpressionMatch match = link.match(QString::fromUtf8(file.readAll()));
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};
