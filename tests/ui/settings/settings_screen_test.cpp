/*
 * Qt Test cases for the settings screen, each built on a SettingsFixture signed in with two-factor
 * on or off. Some tests use the live screen that the router shows, reading its rows, labels and
 * colours or pressing rows and watching the router, the fake server and any overlay. Others build
 * a standalone screen over the same services, given a FlowLog or empty SettingsFlows, so that a
 * press records which flow started instead of opening a sheet. Fake server answers are set before
 * settings() is called, so the first user fetch or update check already sees them.
 */
#include "ui/settings/settings_fixture.h"

#include "kit/button.h"
#include "kit/confirm_dialog.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/route_names.h"
#include "ui/settings/settings_row.h"
#include "ui/settings/settings_screen.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Rows are found by their exact title, so these constants must match the screen's text character
// for character.
const QString kEnable = QStringLiteral("Ενεργοποίηση 2FA");
const QString kNewCodes = QStringLiteral("Νέοι κωδικοί ανάκτησης");
const QString kDisable = QStringLiteral("Απενεργοποίηση 2FA");
const QString kSignOutEverywhere = QStringLiteral("Αποσύνδεση από όλες τις συσκευές");
// Title of the update row when the check finds nothing newer, which by the test below is also what
// a failed check shows.
const QString kLatest = QStringLiteral("Έχεις την τελευταία έκδοση");

// The release file is served as its JSON text in the raw body, not through Reply::data as the API
// answers are.
Reply releaseFile(const Json &release)
{
    Reply reply;
    reply.rawBody = release.dump();
    return reply;
}

// Receives the addresses that the program hands to the system's browser.
class BrowserSpy : public QObject {
    Q_OBJECT

public:
    // While a spy lives, QDesktopServices::openUrl sends https and file addresses to open()
    // instead of the system browser.
    BrowserSpy()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        // File addresses are caught as well, so a test can see that one was not opened rather than
        // have it reach the system.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // Both handlers are unset, so later tests in the same process get the default handling back.
    ~BrowserSpy() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    QList<QUrl> opened;

public slots:
    // A slot because setUrlHandler calls it by the name "open" given above.
    void open(const QUrl &url) { opened.append(url); }
};

// Records each start of a flow: which one, over what, with which two-factor flag.
struct FlowLog {
    // Flow names in press order; a flow with a flag adds " 2fa" when the flag is true, e.g.
    // "password 2fa".
    QStringList started;
    // The widget handed to the last flow started; tests expect it to be the screen itself.
    QWidget *lastContext = nullptr;

    // The callback captures this, so a FlowLog must outlive the screen that holds its callbacks;
    // the tests declare it before the screen for that reason.
    std::function<void(QWidget *)> flow(const QString &name)
    {
        return [this, name](QWidget *context) {
            started.append(name);
            lastContext = context;
        };
    }
    std::function<void(QWidget *, bool)> flowWithFlag(const QString &name)
    {
        return [this, name](QWidget *context, bool mfaEnabled) {
            started.append(name + (mfaEnabled ? QStringLiteral(" 2fa") : QString()));
            lastContext = context;
        };
    }
    // SettingsFlows is filled by position, so this order must follow its members; swapping two
    // entries would log one row's press under another's name.
    SettingsFlows all()
    {
        return {flow("export"),           flow("setup"),         flow("regenerate"), flow("disable"),
                flowWithFlag("password"), flowWithFlag("email"), flow("sessions"),   flow("audit"),
                flowWithFlag("delete")};
    }
};

// Titles in the order the screen lists its rows.
QStringList titlesOf(const SettingsScreen *screen)
{
    QStringList titles;
    for (SettingsRow *row : screen->rows())
        titles.append(row->title());
    return titles;
}

} // namespace

class SettingsScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Only the security rows between export and password change differ: one with two-factor off,
    // two with it on.
    void rowsFollowTheTwoFactorFlag_data()
    {
        QTest::addColumn<bool>("mfaEnabled");
        QTest::addColumn<QStringList>("securityRows");
        QTest::addColumn<QString>("status");
        QTest::addRow("off") << false << QStringList{kEnable} << "Επαλήθευση δύο βημάτων: ανενεργή";
        QTest::addRow("on") << true << QStringList{kNewCodes, kDisable} << "Επαλήθευση δύο βημάτων: ενεργή";
    }
    void rowsFollowTheTwoFactorFlag()
    {
        QFETCH(bool, mfaEnabled);
        QFETCH(QStringList, securityRows);
        SettingsFixture f(mfaEnabled);
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        QCOMPARE(screen->emailLabel()->text(), QStringLiteral("maria@example.gr"));
        QTEST(screen->mfaStatusLabel()->text(), "status");
        // The status is drawn in the income green when two-factor is on and in the theme's error
        // colour when it is off.
        const QColor statusColor = mfaEnabled ? QColor::fromRgba(colors::kIncomeGreen) : Theme::scheme().error();
        QCOMPARE(screen->mfaStatusLabel()->palette().color(QPalette::WindowText), statusColor);

        const QStringList expected = QStringList{"Κατηγορίες & προϋπολογισμοί", "Εξαγωγή δεδομένων (JSON)"}
            + securityRows
            + QStringList{"Αλλαγή κωδικού", "Αλλαγή email",     "Συνδεδεμένες συσκευές", "Ιστορικό ασφαλείας",
                          "Αποσύνδεση",     kSignOutEverywhere, "Διαγραφή λογαριασμού"};
        // The update row comes last; its text depends on the check.
        QTRY_VERIFY(titlesOf(screen).size() == expected.size() + 1);
        // Only the first rows are compared, since the last one's text depends on the update check.
        QCOMPARE(titlesOf(screen).mid(0, expected.size()), expected);
        QCOMPARE(
            screen->row(QStringLiteral("Διαγραφή λογαριασμού"))->titleLabel()->palette().color(QPalette::WindowText),
            Theme::scheme().error());
        // The sign-out-everywhere row carries a warning-orange icon; the delete row's title is
        // drawn in the error colour instead.
        QCOMPARE(screen->row(kSignOutEverywhere)->iconColor(), QColor::fromRgba(colors::kWarningOrange));
    }

    // The flag changes on the same screen: the rows are rebuilt from the fetched user without
    // leaving the page.
    void enablingOrDisablingSwitchesTheRowsOnceTheUserIsFetchedAgain()
    {
        SettingsFixture f(false);
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        QVERIFY(screen->row(kEnable));
        // The new answer must be in place before refreshUser runs, since that refresh is what
        // reads it.
        f.server.on("GET", "/api/v1/me", Reply::data(userWithMfa(true)));
        runTask(f.container->auth().refreshUser());
        // QTRY leaves the screen time to rebuild its rows after the user changes.
        QTRY_VERIFY(screen->row(kDisable));
        QVERIFY(screen->row(kNewCodes));
        QVERIFY(!screen->row(kEnable));
        QCOMPARE(screen->mfaStatusLabel()->text(), QStringLiteral("Επαλήθευση δύο βημάτων: ενεργή"));
    }

    // Password, email and delete flows also receive the two-factor flag, so their expected names
    // gain " 2fa" when it is on.
    void eachRowStartsItsFlowWithTheFlagOfTheLastBuild_data()
    {
        QTest::addColumn<bool>("mfaEnabled");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("started");
        QTest::addRow("export") << false << "Εξαγωγή δεδομένων (JSON)"
                                << "export";
        QTest::addRow("setup") << false << kEnable << "setup";
        QTest::addRow("new codes") << true << kNewCodes << "regenerate";
        QTest::addRow("disable") << true << kDisable << "disable";
        QTest::addRow("password, 2FA off") << false << "Αλλαγή κωδικού"
                                           << "password";
        QTest::addRow("password, 2FA on") << true << "Αλλαγή κωδικού"
                                          << "password 2fa";
        QTest::addRow("e-mail, 2FA on") << true << "Αλλαγή email"
                                        << "email 2fa";
        QTest::addRow("devices") << false << "Συνδεδεμένες συσκευές"
                                 << "sessions";
        QTest::addRow("history") << false << "Ιστορικό ασφαλείας"
                                 << "audit";
        QTest::addRow("delete, 2FA on") << true << "Διαγραφή λογαριασμού"
                                        << "delete 2fa";
    }
    void eachRowStartsItsFlowWithTheFlagOfTheLastBuild()
    {
        QFETCH(bool, mfaEnabled);
        QFETCH(QString, row);
        SettingsFixture f(mfaEnabled);
        // Waiting for the live screen first restores the session, so the user and its flag are
        // known before the standalone screen is built.
        QVERIFY(f.settings());
        FlowLog log;
        // This screen is outside the window, so a press reaches only the log's callbacks.
        auto screen = f.standalone({}, log.all());
        SettingsRow *pressed = screen->row(row);
        QVERIFY(pressed);
        pressed->click();
        // Joining with '|' makes a flow started twice show up, e.g. "export|export", and fail the
        // comparison.
        QTEST(log.started.join(QLatin1Char('|')), "started");
        QCOMPARE(log.lastContext, screen.get());
    }

    // With no flows given, rows still appear enabled and a press opens nothing.
    void rowsWithoutTheirFlowStayAndDoNothing()
    {
        SettingsFixture f;
        QVERIFY(f.settings());
        auto screen = f.standalone({}, {});
        // Covers a plain flow, a setup row, a devices row and a flow that takes the flag.
        for (const QString &title : {QStringLiteral("Εξαγωγή δεδομένων (JSON)"), kEnable,
                                     QStringLiteral("Συνδεδεμένες συσκευές"), QStringLiteral("Διαγραφή λογαριασμού")}) {
            SettingsRow *row = screen->row(title);
            QVERIFY2(row && row->isEnabled(), qPrintable(title));
            row->click();
        }
        QVERIFY(!openOverlay<ModalOverlay>(f.window.get()));
    }

    void categoriesRowOpensTheCategoriesAboveSettings()
    {
        SettingsFixture f;
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        SettingsRow *categories = screen->row(QStringLiteral("Κατηγορίες & προϋπολογισμοί"));
        QCOMPARE(categories->trailingIcon(), QStringLiteral("chevron_right"));
        categories->setFocus(Qt::TabFocusReason);
        // Return on the focused row works like a click.
        QTest::keyClick(categories, Qt::Key_Return);
        QCOMPARE(f.router().location(), routes::kCategories);
    }

    // A plain sign-out sends one logout request and shows no question first.
    void signOutAsksNothing()
    {
        SettingsFixture f;
        f.server.on("POST", "/api/v1/auth/logout", Reply::data(Json::object()));
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        screen->row(QStringLiteral("Αποσύνδεση"))->click();
        QTRY_VERIFY(f.settledAt(routes::kLogin));
        QCOMPARE(f.server.count("POST", "/api/v1/auth/logout"), 1);
    }

    void signOutEverywhereOnlyAfterYes_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addRow("declined") << false;
        QTest::addRow("confirmed") << true;
    }
    // Sign-out-everywhere asks first; the logout-all request is sent only after the confirm
    // button.
    void signOutEverywhereOnlyAfterYes()
    {
        QFETCH(bool, confirmed);
        SettingsFixture f;
        f.server.on("POST", "/api/v1/auth/logout-all", Reply::data(Json::object()));
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        screen->row(kSignOutEverywhere)->click();
        ConfirmDialog *question = nullptr;
        // The double parentheses let the assignment stand as the condition, so the found dialog is
        // kept.
        QTRY_VERIFY((question = openOverlay<ConfirmDialog>(f.window.get())));
        QCOMPARE(question->panel()->accessibleName(), QStringLiteral("Αποσύνδεση παντού;"));
        QCOMPARE(question->confirmButton()->text(), QStringLiteral("Αποσύνδεση"));
        const QList<QLabel *> labels = question->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
            return label->text() == QStringLiteral("Όλες οι συσκευές θα χρειαστούν νέα σύνδεση.");
        }));
        if (confirmed)
            QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        else
            QTest::keyClick(question->cancelButton(), Qt::Key_Escape);
        QTRY_VERIFY(!openOverlay<ConfirmDialog>(f.window.get()));
        if (confirmed) {
            QTRY_VERIFY(f.settledAt(routes::kLogin));
            QCOMPARE(f.server.count("POST", "/api/v1/auth/logout-all"), 1);
        } else {
            // A short wait gives any stray request time to arrive before the count is checked.
            QTest::qWait(50);
            QCOMPARE(f.container->auth().state().status, AuthStatus::signedIn);
            QCOMPARE(f.server.count("POST", "/api/v1/auth/logout-all"), 0);
            QCOMPARE(f.router().location(), routes::kSettings);
        }
    }

    // The text is the name, version and build in brackets, and empty values are left as blanks:
    // two empty values give two spaces then "()".
    void versionRowShowsWhatThePlatformGave_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::addRow("both") << "1.4.0"
                              << "27"
                              << "MIRVO 1.4.0 (27)";
        QTest::addRow("nothing yet") << ""
                                     << ""
                                     << "MIRVO  ()";
        QTest::addRow("no build number") << "1.4.0"
                                         << ""
                                         << "MIRVO 1.4.0 ()";
    }
    void versionRowShowsWhatThePlatformGave()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        SettingsFixture f;
        QVERIFY(f.settings());
        auto screen = f.standalone({version, build}, {});
        QTEST(screen->versionLabel()->text(), "text");
        // The server row shows the address of the service the screen was given, here the fake
        // server.
        QCOMPARE(screen->serverLabel()->text(), f.server.url());
    }

    void upToDateRowChecksAgainWhenPressed()
    {
        SettingsFixture f;
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        // The fake server has no release file: the check fails, which reads as up to date.
        QTRY_VERIFY(screen->row(kLatest));
        // At least one check, since it may already have run more than once before this point.
        const int checks = f.server.count("GET", "/downloads/latest.json");
        QVERIFY(checks >= 1);
        SettingsRow *row = screen->row(kLatest);
        QCOMPARE(row->iconName(), QStringLiteral("check_circle"));
        row->setFocus(Qt::TabFocusReason);
        // Space on the focused row starts a new check, seen as exactly one more request for the
        // release file.
        QTest::keyClick(row, Qt::Key_Space);
        QTRY_COMPARE(f.server.count("GET", "/downloads/latest.json"), checks + 1);
        // The row keeps its up-to-date title once the new check also fails.
        QTRY_VERIFY(screen->row(kLatest));
    }

    void newerReleaseOffersOnlyAWebAddressForThisSystem_data()
    {
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<QString>("opened"); // empty: nothing is offered
        // Each release has version 2.0.0, build 9 and a note, with the given addresses per system
        // merged in.
        const auto release = [](Json addresses) {
            Json file{{"version", "2.0.0"}, {"build", 9}, {"notes", "Γρηγορότερη εκκίνηση."}};
            file.update(addresses);
            return QByteArray::fromStdString(file.dump());
        };
        // The expected address is the linux entry's; the windows one is ignored.
        QTest::addRow("this system's address")
            << release({{"windows", "https://mirvo.example/setup.exe"}, {"linux", "https://mirvo.example/mirvo.deb"}})
            << "https://mirvo.example/mirvo.deb";
        QTest::addRow("only another system's") << release({{"windows", "https://mirvo.example/setup.exe"}}) << "";
        // A file address under the linux key is refused, and the spy's file handler shows that
        // nothing was opened.
        QTest::addRow("not a web address") << release({{"linux", "file:///usr/bin/sh"}}) << "";
    }
    void newerReleaseOffersOnlyAWebAddressForThisSystem()
    {
        QFETCH(QByteArray, release);
        QFETCH(QString, opened);
        SettingsFixture f;
        f.server.on("GET", "/downloads/latest.json", releaseFile(Json::parse(release.toStdString())));
        BrowserSpy browser;
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        const QString title = QStringLiteral("Νέα έκδοση 2.0.0");
        QTRY_VERIFY(screen->row(title));
        SettingsRow *row = screen->row(title);
        QCOMPARE(row->subtitle(), QStringLiteral("Γρηγορότερη εκκίνηση."));
        // The download icon appears only when an address is offered.
        QCOMPARE(row->trailingIcon(), opened.isEmpty() ? QString() : QStringLiteral("download"));
        row->click();
        const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)};
        QCOMPARE(browser.opened, expected);
    }

    void rowsAreReachedByKeyboardAndNamed()
    {
        SettingsFixture f;
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        // Waiting for the update row makes the list complete before walking it.
        QTRY_VERIFY(screen->row(kLatest));
        const QList<SettingsRow *> rows = screen->rows();
        rows.first()->setFocus(Qt::TabFocusReason);
        // Down moves focus from each row to the next, and each row's accessible name equals its
        // title.
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), rows[i]);
            QCOMPARE(accessibleNameOf(rows[i]), rows[i]->title());
        }
        // The enable row also gives an accessible description listing authenticator apps.
        QCOMPARE(screen->row(kEnable)->accessibleDescription(),
                 QStringLiteral("Google Authenticator, Aegis, 1Password…"));
    }
};

// The moc include is needed because BrowserSpy and the test class declare Q_OBJECT in this file.
QTEST_MAIN(SettingsScreenTest)
#include "settings_screen_test.moc"
