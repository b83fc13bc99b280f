/*
 * Checks the data export. exportPath builds the file path from the host system, the environment
 * and the local time. exportUserData fetches the export object and writes it as indented JSON in
 * the home folder, reporting the path. When the file cannot be written it copies the same text to
 * the clipboard, and when the request is refused it shows the server's message. ExportFixture
 * fixes the test clock at 09:07:30 on 5 March 2025 and runs each export against a temporary
 * folder.
 */
#include "ui/app_fixture.h"

#include "ui/route_names.h"
#include "ui/settings/data_export.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace mirvo;
using namespace mirvo::test;

namespace {

const std::string kExportPath = "/api/v1/me/export";
const QString kSavedPrefix = QStringLiteral("Αποθηκεύτηκε: ");
// Expected when the folder cannot be written; the full JSON text is then on the clipboard instead.
const QString kCopiedMessage = QStringLiteral("Δεν γράφτηκε αρχείο. Τα δεδομένα αντιγράφηκαν στο πρόχειρο.");

// What the server sends: Greek text, nesting, every kind of value and the characters JSON
// has to escape.
Json serverExport()
{
    return Json{
        {"user", {{"email", "μαρία@example.gr"}, {"currency", "EUR"}, {"mfaEnabled", false}}},
        {"accounts",
         Json::array(
             {{{"id", "a1"}, {"name", "Πορτοφόλι € \"μικρό\""}, {"balanceCents", -1250}, {"archivedAt", nullptr}}})},
        {"notes", "γραμμή 1\nγραμμή 2\t\\"},
        {"tags", Json::array()},
        {"extra", Json::object()}};
}

// The file's bytes, written out by hand: two spaces per level, ": " after keys, the letters as
// they are in UTF-8, no byte-order mark, no line end after the last brace.
const char *const kExpectedFile = "{\n"
                                  "  \"user\": {\n"
                                  "    \"email\": \"μαρία@example.gr\",\n"
                                  "    \"currency\": \"EUR\",\n"
                                  "    \"mfaEnabled\": false\n"
                                  "  },\n"
                                  "  \"accounts\": [\n"
                                  "    {\n"
                                  "      \"id\": \"a1\",\n"
                                  "      \"name\": \"Πορτοφόλι € \\\"μικρό\\\"\",\n"
                                  "      \"balanceCents\": -1250,\n"
                                  "      \"archivedAt\": null\n"
                                  "    }\n"
                                  "  ],\n"
                                  "  \"notes\": \"γραμμή 1\\nγραμμή 2\\t\\\\\",\n"
                                  "  \"tags\": [],\n"
                                  "  \"extra\": {}\n"
                                  "}";

QDateTime fivePastNine()
{
    // The file name drops the seconds, so this time gives "-20250305-0907".
    return QDateTime(QDate(2025, 3, 5), QTime(9, 7, 30));
}

struct ExportFixture : AppFixture {
    // Temporary folder standing in for home; QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir home;

    ExportFixture()
        : AppFixture(true)
    {
        server.on("GET", kExportPath, Reply::data(serverExport()));
        // The container's clock is cast to TestClock to set it, and the expected file name is
        // built from this time.
        static_cast<TestClock &>(container->clock()).setNowMs(fivePastNine().toMSecsSinceEpoch());
    }

    // Exports with HOME (and USERPROFILE) pointing at folder; never at the real home.
    void exportTo(const QString &folder)
    {
        // Answers every variable name with folder.
        const EnvironmentLookup environment = [folder](const char *) { return folder; };
        // The export starts only once the dashboard route is reached.
        QVERIFY(QTest::qWaitFor([this] { return settledAt(routes::kDashboard); }));
        runTask(exportUserData(page(), container->repo(), container->clock(), environment));
    }

    // Follows mirvo-export-YYYYMMDD-HHMM.json, here from 2025-03-05 09:07.
    QString expectedPath() const { return home.path() + "/mirvo-export-20250305-0907.json"; }
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // Empty on a missing or unreadable file, so the comparison fails instead of reading a stale
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    // On Windows the folder comes from USERPROFILE with backslashes, or ".\" when it is empty.
    // Elsewhere it comes from HOME with "/", or "./" when it is empty, and the other variable is
    // ignored. 23:59:59 on 31 December gives 20251231-2359, and 00:05 on 2 January gives
    // 20260102-0005.
    void pathFollowsTheSystem_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("userProfile");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QDateTime>("localTime");
        QTest::addColumn<QString>("path");
        const QDateTime lastMinute(QDate(2025, 12, 31), QTime(23, 59, 59));
        const QDateTime afterMidnight(QDate(2026, 1, 2), QTime(0, 5));
        QTest::addRow("Windows profile") << true << "C:\\Users\\maria"
                                         << "" << fivePastNine() << "C:\\Users\\maria\\mirvo-export-20250305-0907.json";
        QTest::addRow("Windows without profile") << true << ""
                                                 << "/home/maria" << lastMinute << ".\\mirvo-export-20251231-2359.json";
        QTest::addRow("home folder elsewhere")
            << false << "C:\\Users\\maria"
            << "/home/maria" << afterMidnight << "/home/maria/mirvo-export-20260102-0005.json";
        QTest::addRow("no home elsewhere") << false << "C:\\Users\\maria"
                                           << "" << fivePastNine() << "./mirvo-export-20250305-0907.json";
    }
    void pathFollowsTheSystem()
    {
        QFETCH(bool, windows);
        QFETCH(QString, userProfile);
        QFETCH(QString, home);
        QFETCH(QDateTime, localTime);
        // Answers only the two names the rows set; any other name gets an empty string.
        const EnvironmentLookup environment = [&](const char *name) {
            return QByteArray(name) == "USERPROFILE" ? userProfile : QByteArray(name) == "HOME" ? home : QString();
        };
        QTEST(exportPath(windows ? HostSystem::windows : HostSystem::unixLike, environment, localTime), "path");
    }

    void fileHoldsTheServersObjectUnchanged()
    {
        ExportFixture f;
        QVERIFY(f.home.isValid());
        f.exportTo(f.home.path());
        // Bytes are compared exactly, so key order, indentation, escapes and UTF-8 letters must
        // all match kExpectedFile.
        QCOMPARE(contentOf(f.expectedPath()), QByteArray(kExpectedFile));
        // The message bar shows the saved prefix followed by the full path.
        QCOMPARE(f.messageBarText(), kSavedPrefix + f.expectedPath());
    }

    void secondExportInTheSameMinuteReplacesTheFirst()
    {
        ExportFixture f;
        f.exportTo(f.home.path());
        f.server.on("GET", kExportPath, Reply::data(Json{{"accounts", Json::array()}}));
        // Twenty seconds later is still 09:07, so the second export overwrites the same file and
        // the folder holds a single file.
        static_cast<TestClock &>(f.container->clock()).setNowMs(fivePastNine().addSecs(20).toMSecsSinceEpoch());
        f.exportTo(f.home.path());
        QCOMPARE(contentOf(f.expectedPath()), QByteArray("{\n  \"accounts\": []\n}"));
        QCOMPARE(QDir(f.home.path()).entryList(QDir::Files), QStringList{"mirvo-export-20250305-0907.json"});
    }

    void unwritableFolderFallsBackToTheClipboard()
    {
        ExportFixture f;
        QGuiApplication::clipboard()->clear();
        const QString missing = f.home.path() + "/no-such-folder";
        f.exportTo(missing);
        // The missing folder is not created, and the clipboard holds the same bytes the file would
        // have held.
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), QByteArray(kExpectedFile));
        QCOMPARE(f.messageBarText(), kCopiedMessage);
    }

    void refusedExportIsShownInTheServersWords()
    {
        ExportFixture f;
        QGuiApplication::clipboard()->clear();
        // A 403 shows the server's message and leaves neither a file nor clipboard text.
        f.server.on("GET", kExportPath, Reply::error(403, "FORBIDDEN", "Πολλές προσπάθειες. Δοκίμασε αργότερα."));
        f.exportTo(f.home.path());
        QCOMPARE(f.messageBarText(), "Πολλές προσπάθειες. Δοκίμασε αργότερα.");
        QVERIFY(QDir(f.home.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
