/*
 * Tests ModuleHttpTransport loaded from the network module at MIRVO_NETWORK_MODULE. It checks that
 * the program directory joined with build::kNetworkModule names that same file, and that a POST
 * sent through the module to a FakeServer arrives with its body and bearer header while the JSON
 * answer comes back intact. A module path that does not exist must give HttpOutcome::Unknown on
 * each of two requests, with the critical message expected once. runTask drives each send() to
 * completion in a nested event loop.
 */
#include "transport/module_http_transport.h"

#include "core/build_info.h"
#include "support/fake_server.h"
#include "support/run_task.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace mirvo;
using namespace mirvo::test;
using namespace std::chrono_literals;

// The program's transport, loaded from the network module as the program loads it.
class ModuleHttpTransportTest : public QObject {
    Q_OBJECT

private slots:
    // The program looks for the module where the build (and the package) puts it.
    void programFindsTheModuleBesideIt()
    {
        const QString expected
            = QDir(QStringLiteral(MIRVO_PROGRAM_DIR)).filePath(QString::fromUtf8(build::kNetworkModule));
        // Comparing canonical paths lets links and relative segments in either path resolve to the
        // same file.
        QCOMPARE(QFileInfo(expected).canonicalFilePath(),
                 QFileInfo(QStringLiteral(MIRVO_NETWORK_MODULE)).canonicalFilePath());
    }

    void carriesARequestThroughTheModule()
    {
        FakeServer server;
        Reply reply = Reply::data(Json{{"name", "Ταμείο"}});
        server.on("POST", "/api/v1/accounts", reply);
        ModuleHttpTransport transport(QStringLiteral(MIRVO_NETWORK_MODULE));
        // The fields are method, URL, optional body and the Authorization value that the server
        // should see.
        TransportRequest request{"POST", QUrl(server.url() + "/api/v1/accounts"), QByteArray(R"({"a":1})"), "Bearer t"};

        const TransportReply answer = runTask(transport.send(std::move(request), {2s, 2s}));

        QCOMPARE(answer.outcome, HttpOutcome::Answered);
        QCOMPARE(answer.status, 200);
        QVERIFY(Json::parse(answer.body.toStdString()) == (Json{{"data", {{"name", "Ταμείο"}}}}));
        // startsWith accepts a charset parameter after the media type.
        QVERIFY(answer.contentType.startsWith("application/json"));
        const RecordedRequest sent = server.requests().at(0);
        QCOMPARE(sent.body, std::string(R"({"a":1})"));
        QCOMPARE(sent.header("authorization"), std::string("Bearer t"));
    }

    // A broken installation fails every request, says why once, and never crashes.
    void missingModuleFailsEveryRequest()
    {
        ModuleHttpTransport transport(QDir::temp().filePath(QStringLiteral("no-such-mirvo-network")));
        // ignoreMessage covers one occurrence, matching a module that reports its failure once
        // across both requests.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^The network module could not be loaded: "));
        for (int attempt = 0; attempt < 2; ++attempt) {
            TransportRequest request{"GET", QUrl(QStringLiteral("http://127.0.0.1:9/")), std::nullopt, {}};
            QCOMPARE(runTask(transport.send(std::move(request), {1s, 1s})).outcome, HttpOutcome::Unknown);
        }
    }
};

// A GUI-less QCoreApplication still provides the event loop that runTask's nested loop runs in.
QTEST_GUILESS_MAIN(ModuleHttpTransportTest)
#include "module_http_transport_test.moc"
