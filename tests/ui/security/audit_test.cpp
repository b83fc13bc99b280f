/*
 * Tests the security history sheet: how event codes map to labels, the list rows built from the
 * audit endpoint's entries, keyboard navigation and the empty case. AuditFixture waits for the
 * dashboard to settle, opens the sheet over the dashboard page and waits for it, while the fake
 * server answers the audit GET with the given entries. main runs the tests under the Athens time
 * zone, so the UTC instants in the data appear shifted in the expected texts.
 */
#include "security_fixture.h"

#include "ui/elements/query_states.h"
#include "ui/security/audit_model.h"
#include "ui/security/audit_sheet.h"
#include "ui/security/security_texts.h"

#include <QListView>

using namespace mirvo;
using namespace mirvo::test;

namespace {

const std::string kAuditPath = "/api/v1/me/audit";

// ip has a fixed default and is a Json, so a test can pass nullptr for an entry without an
// address.
Json entryJson(const std::string &event, const std::string &createdAt, Json ip = "192.0.2.7")
{
    return Json{{"event", event}, {"createdAt", createdAt}, {"ip", std::move(ip)}};
}

struct AuditFixture : SignedInFixture {
    explicit AuditFixture(const Json &entries) { server.on("GET", kAuditPath, Reply::data(entries)); }

    AuditSheet *open()
    {
        // Returns null when the app never settles on the dashboard or the sheet never appears,
        // which the tests catch with QVERIFY.
        if (!settle())
            return nullptr;
        showAuditSheet(page(), container->queries());
        return waitForSheet<AuditSheet>();
    }
};

// Reads one role from every row in column 0 of the list's model, in row order.
QStringList column(const QListView *list, int role)
{
    QStringList texts;
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data(role).toString());
    return texts;
}

} // namespace

class AuditTest : public QObject {
    Q_OBJECT

private slots:
    void eventsReadInGreek_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("label");
        QTest::addRow("sign-in") << "login"
                                 << "Σύνδεση";
        QTest::addRow("failed sign-in") << "login.failed"
                                        << "Αποτυχημένη σύνδεση";
        QTest::addRow("sign-out everywhere") << "logout.all"
                                             << "Αποσύνδεση παντού";
        QTest::addRow("token reuse warns") << "session.reuse_detected"
                                           << "⚠ Ύποπτη επαναχρησιμοποίηση token";
        QTest::addRow("wrong code in a sensitive action") << "reauth.mfa_failed"
                                                          << "Λάθος 2FA σε ευαίσθητη ενέργεια";
        QTest::addRow("export") << "data.exported"
                                << "Εξαγωγή δεδομένων";
        // Unknown codes are shown unchanged, and matching is case-sensitive: LOGIN stays raw even
        // though login has a label.
        QTest::addRow("a newer server's code") << "passkey.added"
                                               << "passkey.added";
        QTest::addRow("a known code in capitals is unknown") << "LOGIN"
                                                             << "LOGIN";
    }
    void eventsReadInGreek()
    {
        QFETCH(QString, event);
        QTEST(eventLabel(event), "label");
    }

    void rowsInTheServersOrderWithLocalTimes()
    {
        // The entries are not in time order, and the rows keep the server's order rather than
        // sorting it.
        AuditFixture f(Json::array({entryJson("session.revoked", "2025-03-05T07:07:00Z"),
                                    entryJson("passkey.added", "2025-07-10T05:05:00Z", nullptr),
                                    entryJson("login", "2024-12-31T22:30:00Z")}));
        AuditSheet *sheet = f.open();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->list()->model()->rowCount(), 3);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), "Ιστορικό ασφαλείας");
        QCOMPARE(column(sheet->list(), Qt::DisplayRole),
                 (QStringList{"Αποσύνδεση συσκευής", "passkey.added", "Σύνδεση"}));
        // Times are local. 07:07Z in March is 09:07 at UTC+2, 05:05Z in July is 08:05 at UTC+3
        // summer time, and 22:30Z on 31 December becomes 00:30 on 1 January. The null ip leaves
        // nothing after the separator.
        QCOMPARE(column(sheet->list(), AuditModel::SubtitleRole),
                 (QStringList{"5/3/2025 09:07 · 192.0.2.7", "10/7/2025 08:05 · ", "1/1/2025 00:30 · 192.0.2.7"}));
        // The accessible text joins the label and the subtitle with a comma.
        QCOMPARE(column(sheet->list(), Qt::AccessibleTextRole).first(),
                 "Αποσύνδεση συσκευής, 5/3/2025 09:07 · 192.0.2.7");
    }

    void arrowKeysWalkTheHistory()
    {
        AuditFixture f(
            Json::array({entryJson("login", "2025-03-05T07:07:00Z"), entryJson("logout", "2025-03-05T08:07:00Z")}));
        AuditSheet *sheet = f.open();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->list()->model()->rowCount(), 2);
        QListView *list = sheet->list();
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        // Two Down presses end on the second and last row.
        QCOMPARE(list->currentIndex().row(), 1);
        // Escape closes the whole sheet.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
    }

    void anEmptyHistoryShowsNothing()
    {
        AuditFixture f(Json::array());
        AuditSheet *sheet = f.open();
        QVERIFY(sheet);
        // An empty history still shows the list itself, with no rows and zero height, rather than
        // another state widget.
        QTRY_COMPARE(sheet->states()->currentWidget(), static_cast<QWidget *>(sheet->list()));
        QCOMPARE(sheet->list()->model()->rowCount(), 0);
        QCOMPARE(sheet->list()->height(), 0);
    }
};

int main(int argc, char *argv[])
{
    return runInAthens<AuditTest>(argc, argv);
}

#include "audit_test.moc"
