/*
 * Checks the connected-devices sheet, first through the helpers that derive a session's title,
 * icon and subtitle from its JSON, then through the sheet itself against a fake server. On the
 * sheet it checks that only non-current sessions offer sign-out, that a revoke reloads the list,
 * that a refused revoke keeps it, that reopening reuses it, and that it moves from loading through
 * failure to retry. Sessions are built as JSON by sessionJson and parsed with
 * SessionInfo::fromJson. The fixture's server answers one GET route; tests change that reply or
 * add a DELETE route before acting, then count requests to show what was or was not fetched.
 */
#include "security_fixture.h"

#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/progress_ring.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/query_states.h"
#include "ui/security/security_texts.h"
#include "ui/security/session_row.h"
#include "ui/security/sessions_sheet.h"

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The DELETE route for a single session is this path plus "/" and its id, e.g. ".../sessions/s2".
const std::string kSessionsPath = "/api/v1/me/sessions";

// Creation and last-seen stamps are fixed. deviceName and ip are Json so that a test can pass
// nullptr to get a JSON null, while current defaults to false.
Json sessionJson(const std::string &id, Json deviceName, bool current = false, Json ip = "192.0.2.7")
{
    return Json{{"id", id},
                {"createdAt", "2025-03-01T10:00:00Z"},
                {"lastSeenAt", "2025-03-05T07:07:00Z"},
                {"ip", std::move(ip)},
                {"deviceName", std::move(deviceName)},
                {"current", current}};
}

SessionInfo sessionOf(const Json &json)
{
    return SessionInfo::fromJson(json);
}

// Signed-in fixture whose server answers the list GET with the given array from the start. Tests
// that need other answers register them on the same route afterwards.
struct SessionsFixture : SignedInFixture {
    explicit SessionsFixture(const Json &sessions) { server.on("GET", kSessionsPath, Reply::data(sessions)); }

    // Returns null when the fixture never settles, so every caller QVERIFYs the result. Otherwise
    // it opens the sheet on the current page with the container's queries and repo and waits for
    // it to appear.
    SessionsSheet *open()
    {
        if (!settle())
            return nullptr;
        showSessionsSheet(page(), container->queries(), container->repo());
        return waitForSheet<SessionsSheet>();
    }
};

// Keeps the sheet's row order, so comparing the lists also checks the order the server gave.
QStringList titlesOf(const SessionsSheet *sheet)
{
    QStringList titles;
    for (const SessionRow *row : sheet->rows())
        titles.append(row->title());
    return titles;
}

} // namespace

class SessionsTest : public QObject {
    Q_OBJECT

private slots:
    // The device name is carried as raw JSON text so that the literal null can stand for a missing
    // name. The expected titles add " (αυτή)" for the current session and fall back to "Συσκευή"
    // without a name. Here only the names beginning with capitalised Windows, macOS or Linux get
    // the computer icon; the same words in small letters get the smartphone one.
    void deviceLooks_data()
    {
        QTest::addColumn<QByteArray>("deviceName");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        const QByteArray none = "null";
        QTest::addRow("this machine") << QByteArray(R"("Linux PC")") << true << "Linux PC (αυτή)"
                                      << "computer";
        QTest::addRow("a Windows laptop") << QByteArray(R"("Windows 11 laptop")") << false << "Windows 11 laptop"
                                          << "computer";
        QTest::addRow("a Mac") << QByteArray(R"("macOS PC")") << false << "macOS PC"
                               << "computer";
        QTest::addRow("the word in small letters") << QByteArray(R"("windows tablet")") << false << "windows tablet"
                                                   << "smartphone";
        QTest::addRow("linux in small letters") << QByteArray(R"("linux box")") << false << "linux box"
                                                << "smartphone";
        QTest::addRow("a phone") << QByteArray(R"("Pixel 8")") << false << "Pixel 8"
                                 << "smartphone";
        QTest::addRow("no name") << none << false << "Συσκευή"
                                 << "smartphone";
        QTest::addRow("no name, this one") << none << true << "Συσκευή (αυτή)"
                                           << "smartphone";
    }
    void deviceLooks()
    {
        QFETCH(QByteArray, deviceName);
        QFETCH(bool, current);
        // Json::parse turns the text into a JSON string or null before it becomes the deviceName
        // field.
        const SessionInfo session = sessionOf(sessionJson("s1", Json::parse(deviceName.toStdString()), current));
        QTEST(sessionTitle(session), "title");
        QTEST(deviceIconName(session.deviceName), "icon");
    }

    // Expected stamps are two hours ahead of UTC in March (07:07Z shows as 09:07) and three in
    // July (05:05Z shows as 08:05). So 22:30Z on 31 December rolls over to 00:30 on 1/1/2026, and
    // a stamp with its own +02:00 offset lands on the same local 09:07. Day and month have no
    // leading zeros; hours and minutes do.
    void lastSeenInLocalTime_data()
    {
        QTest::addColumn<QString>("lastSeenAt");
        QTest::addColumn<QString>("stamp");
        QTest::addRow("winter, no leading zeros") << "2025-03-05T07:07:00Z"
                                                  << "5/3/2025 09:07";
        QTest::addRow("summer time") << "2025-07-10T05:05:00Z"
                                     << "10/7/2025 08:05";
        QTest::addRow("next local day") << "2025-12-31T22:30:00Z"
                                        << "1/1/2026 00:30";
        QTest::addRow("given with an offset") << "2025-03-05T09:07:00+02:00"
                                              << "5/3/2025 09:07";
    }
    void lastSeenInLocalTime()
    {
        QFETCH(QString, lastSeenAt);
        Json json = sessionJson("s1", "Pixel 8");
        json["lastSeenAt"] = lastSeenAt.toStdString();
        QFETCH(QString, stamp);
        // Only lastSeenAt is overridden and the default ip stays, so the subtitle is the address,
        // " · ", then the stamp.
        QCOMPARE(sessionSubtitle(sessionOf(json)), "192.0.2.7 · " + stamp);
    }

    void subtitleWithoutAddressStartsWithTheDot()
    {
        // With a null ip the separator is kept, so the subtitle starts with " · " followed by the
        // default last-seen stamp.
        QCOMPARE(sessionSubtitle(sessionOf(sessionJson("s1", "Pixel 8", false, nullptr))), " · 5/3/2025 09:07");
    }

    void onlyOtherSessionsCanBeSignedOut()
    {
        SessionsFixture f(Json::array(
            {sessionJson("s1", "Pixel 8"), sessionJson("s2", "Linux PC", true), sessionJson("s3", nullptr)}));
        SessionsSheet *sheet = f.open();
        QVERIFY(sheet);
        // Rows follow the server order rather than putting the current session first. The current
        // one sits in the middle without a revoke button, and the unnamed third row shows the
        // fallback title.
        QTRY_COMPARE(titlesOf(sheet), (QStringList{"Pixel 8", "Linux PC (αυτή)", "Συσκευή"}));
        const QList<SessionRow *> rows = sheet->rows();
        QVERIFY(rows[0]->revokeButton());
        QVERIFY(!rows[1]->revokeButton());
        QVERIFY(rows[2]->revokeButton());
        // The accessible name of the unnamed row's button is built from the fallback title.
        QCOMPARE(accessibleNameOf(rows[2]->revokeButton()), "Αποσύνδεση συσκευής: Συσκευή");
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), "Συνδεδεμένες συσκευές");
    }

    void revokingSignsTheDeviceOutAndTheRowGoes()
    {
        SessionsFixture f(Json::array({sessionJson("s1", "Linux PC", true), sessionJson("s2", "Pixel 8")}));
        SessionsSheet *sheet = f.open();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->rows().size(), 2);
        // Both replies are set before the press: the DELETE succeeds and the list GET now returns
        // only the current session. The row therefore vanishes because the list was fetched again,
        // which the GET count of 2 confirms.
        f.server.on("DELETE", kSessionsPath + "/s2", Reply::data(Json::object()));
        f.server.on("GET", kSessionsPath, Reply::data(Json::array({sessionJson("s1", "Linux PC", true)})));
        IconButton *revoke = sheet->rows()[1]->revokeButton();
        // Focus plus Space drives the button the way a keyboard user would.
        revoke->setFocus(Qt::TabFocusReason);
        QTest::keyClick(revoke, Qt::Key_Space);
        QTRY_COMPARE(titlesOf(sheet), QStringList{"Linux PC (αυτή)"});
        QCOMPARE(f.server.count("DELETE", kSessionsPath + "/s2"), 1);
        QCOMPARE(f.server.count("GET", kSessionsPath), 2);
        QVERIFY(openOverlay<FormSheet>(f.window.get()));
    }

    void refusedRevokeKeepsTheListAndSaysWhy()
    {
        SessionsFixture f(Json::array({sessionJson("s1", "Linux PC", true), sessionJson("s2", "Pixel 8")}));
        SessionsSheet *sheet = f.open();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->rows().size(), 2);
        // A 404 with a message: the message must reach the message bar, both rows stay, no second
        // GET is made and the button is enabled again for another try.
        f.server.on("DELETE", kSessionsPath + "/s2", Reply::error(404, "NOT_FOUND", "Δεν βρέθηκε."));
        QTest::keyClick(sheet->rows()[1]->revokeButton(), Qt::Key_Space);
        QTRY_COMPARE(f.messageBarText(), "Δεν βρέθηκε.");
        QCOMPARE(titlesOf(sheet), (QStringList{"Linux PC (αυτή)", "Pixel 8"}));
        QCOMPARE(f.server.count("GET", kSessionsPath), 1);
        QVERIFY(sheet->rows()[1]->revokeButton()->isEnabled());
    }

    void openingAgainShowsTheKeptList()
    {
        SessionsFixture f(Json::array({sessionJson("s1", "Linux PC", true)}));
        SessionsSheet *first = f.open();
        QVERIFY(first);
        QTRY_COMPARE(first->rows().size(), 1);
        // Escape closes the sheet; the overlay must be gone before the sheet is opened again.
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        showSessionsSheet(f.page(), f.container->queries(), f.container->repo());
        SessionsSheet *second = f.waitForSheet<SessionsSheet>();
        QVERIFY(second);
        // Compared without QTRY and with the GET count still 1, so the second sheet shows the list
        // kept from the first opening rather than fetching it again.
        QCOMPARE(titlesOf(second), QStringList{"Linux PC (αυτή)"});
        QCOMPARE(f.server.count("GET", kSessionsPath), 1);
    }

    void loadingThenFailureThenRetry()
    {
        SessionsFixture f(Json::array());
        // A held reply is not answered until releaseHeld(), which keeps the sheet in its loading
        // state long enough to find the ProgressRing.
        Reply held = Reply::error(500, "ERROR", "Ο διακομιστής δεν απαντά.");
        held.held = true;
        f.server.on("GET", kSessionsPath, held);
        SessionsSheet *sheet = f.open();
        QVERIFY(sheet);
        QVERIFY(sheet->states()->currentWidget()->findChild<ProgressRing *>());
        f.server.releaseHeld();
        // After release the 500 error replaces the loading state with an ErrorRetry that carries
        // the server's message.
        QTRY_VERIFY(qobject_cast<ErrorRetry *>(sheet->states()->currentWidget()));
        auto *failure = qobject_cast<ErrorRetry *>(sheet->states()->currentWidget());
        QCOMPARE(failure->message(), "Ο διακομιστής δεν απαντά.");
        // Retry against a new successful reply must fill the rows.
        f.server.on("GET", kSessionsPath, Reply::data(Json::array({sessionJson("s1", "Linux PC", true)})));
        QTest::keyClick(failure->retryButton(), Qt::Key_Space);
        QTRY_COMPARE(titlesOf(sheet), QStringList{"Linux PC (αυτή)"});
    }
};

int main(int argc, char *argv[])
{
    // Runs through runInAthens rather than QTEST_MAIN; the local stamps expected above are UTC+2
    // in March and UTC+3 in July.
    return runInAthens<SessionsTest>(argc, argv);
}

#include "sessions_test.moc"
