/*
 * Tests checkForUpdate and LatestRelease against a FakeServer reached through a real
 * QtHttpTransport. The server answers GET /downloads/latest.json. An update is offered only when
 * the release's build parses as a whole number above the running build. downloadUrl picks the link
 * for the system the tests were compiled on. A 404 or a server that never answers within the given
 * timeouts yields no offer rather than an error.
 */
#include "core/updates.h"
#include "network/qt_http_transport.h"

#include "support/fake_server.h"
#include "support/run_task.h"

#include <QTest>

using namespace mirvo;
using namespace mirvo::test;
using namespace std::chrono_literals;

class UpdatesTest : public QObject {
    Q_OBJECT

    std::shared_ptr<HttpTransport> transport = std::make_shared<QtHttpTransport>();

private slots:
    void offersOnlyHigherBuilds_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("ownBuild");
        QTest::addColumn<qint64>("offered");
        const QString release = R"({"version":"1.4.0","build":%1,"windows":"https://x/setup.exe","android":"a"})";
        QTest::addRow("number above ours") << release.arg("57") << "56" << qint64(57);
        // The build is accepted as text as well as a number, and "57" above 56 still offers 57.
        QTest::addRow("text above ours") << release.arg(R"("57")") << "56" << qint64(57);
        QTest::addRow("same build") << release.arg("57") << "57" << qint64(0);
        QTest::addRow("build missing") << R"({"version":"2"})"
                                       << "1" << qint64(0);
        // 57.5 is not a whole build number, so nothing is offered.
        QTest::addRow("build not whole") << release.arg("57.5") << "1" << qint64(0);
        // An own build that does not parse does not block the offer: build 3 is still offered.
        QTest::addRow("own build unreadable") << release.arg("3") << "dev" << qint64(3);
        QTest::addRow("not an object") << "[]"
                                       << "1" << qint64(0);
    }

    void offersOnlyHigherBuilds()
    {
        QFETCH(QString, body);
        QFETCH(QString, ownBuild);
        QFETCH(qint64, offered);
        FakeServer server;
        Reply reply;
        reply.rawBody = body.toStdString();
        server.on("GET", "/downloads/latest.json", reply);
        const auto update = runTask(checkForUpdate(transport, server.url(), ownBuild));
        QCOMPARE(update.has_value(), offered != 0);
        if (update) {
            QCOMPARE(update->latest.build, offered);
            QCOMPARE(update->latest.version, "1.4.0");
            QCOMPARE(update->latest.windows, "https://x/setup.exe");
        }
        // The request is sent without credentials, so no authorization value is recorded.
        QCOMPARE(server.requests().at(0).header("authorization"), "");
    }

    void theDownloadIsTheRunningSystemsOwn_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // Only the windows, linux and macos keys take part in choosing a download here.
        const QString all = R"({"build":9,"windows":"https://x/setup.exe","linux":"https://x/mirvo.deb",)"
                            R"("macos":"https://x/Mirvo.dmg"})";
#if defined(Q_OS_WIN)
        QTest::addRow("all three") << all << "https://x/setup.exe";
#elif defined(Q_OS_MACOS)
        QTest::addRow("all three") << all << "https://x/Mirvo.dmg";
#else
        // Any other system, Linux included, takes the linux link.
        QTest::addRow("all three") << all << "https://x/mirvo.deb";
#endif
        // Without a key for the running system, downloadUrl is empty.
        QTest::addRow("none") << R"({"build":9})"
                              << "";
    }

    void theDownloadIsTheRunningSystemsOwn()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        const LatestRelease release = LatestRelease::fromJson(Json::parse(body.toStdString()));
        QCOMPARE(release.downloadUrl(), expected);
    }

    void failuresOfferNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::addRow("missing file") << 404 << false;
        QTest::addRow("silent server") << 200 << true;
    }

    void failuresOfferNothing()
    {
        QFETCH(int, status);
        QFETCH(bool, hang);
        FakeServer server;
        Reply reply = Reply::error(status, "NOT_FOUND");
        // With hang set, the server withholds its answer, so the check must give up through its
        // timeouts.
        reply.hang = hang;
        server.on("GET", "/downloads/latest.json", reply);
        // The two 300 ms limits keep the silent-server row short; both failures must end in
        // nullopt, not in an exception.
        QCOMPARE(runTask(checkForUpdate(transport, server.url(), "1", {300ms, 300ms})), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(UpdatesTest)
#include "updates_test.moc"
