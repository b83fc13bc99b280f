/*
 * Checks the subscription rules that need no widgets: urgency from days left and the active flag,
 * the accent colour for each urgency, grouping with ordering and totals, the subtitle text, and
 * the key order of the JSON body. The subscription helper builds a monthly subscription named
 * after its id, and idsOf reduces results to ids so lists compare as plain strings. The metatype
 * declarations let optional values, Urgency and SubscriptionFields serve as data-driven test
 * columns.
 */
#include "core/format.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/subscriptions/subscription_body.h"
#include "ui/subscriptions/subscription_groups.h"

#include <QtTest>

#include <optional>

using namespace mirvo;

// QTest::addColumn and QFETCH need these types declared as metatypes.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(Urgency)
Q_DECLARE_METATYPE(SubscriptionFields)

namespace {

// Name equals id, the interval is one month and the amount defaults to zero.
Subscription subscription(const QString &id, bool active, std::optional<qint64> days, qint64 monthlyCents = 0)
{
    Subscription s;
    s.id = id;
    s.name = id;
    s.active = active;
    s.daysUntilNext = days;
    s.monthlyCents = monthlyCents;
    s.intervalMonths = 1;
    return s;
}

QStringList idsOf(const QList<Subscription> &subscriptions)
{
    QStringList ids;
    for (const Subscription &s : subscriptions)
        ids.append(s.id);
    return ids;
}

} // namespace

class SubscriptionRulesTest : public QObject {
    Q_OBJECT

private slots:
    // For active subscriptions, zero days, seven days or an overdue (negative) count are due, 8 to
    // 30 days are soon, and 31 or more or no count are none. A cancelled subscription is none
    // whatever its days.
    void urgencyFollowsTheDaysLeft_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<qint64>>("days");
        QTest::addColumn<Urgency>("urgency");
        using Days = std::optional<qint64>;
        QTest::addRow("overdue") << true << Days(-3) << Urgency::due;
        QTest::addRow("today") << true << Days(0) << Urgency::due;
        QTest::addRow("seven days") << true << Days(7) << Urgency::due;
        QTest::addRow("eight days") << true << Days(8) << Urgency::soon;
        QTest::addRow("thirty days") << true << Days(30) << Urgency::soon;
        QTest::addRow("thirty-one days") << true << Days(31) << Urgency::none;
        QTest::addRow("no day count") << true << Days() << Urgency::none;
        QTest::addRow("cancelled, due tomorrow") << false << Days(1) << Urgency::none;
        QTest::addRow("cancelled, in two weeks") << false << Days(14) << Urgency::none;
    }
    void urgencyFollowsTheDaysLeft()
    {
        QFETCH(bool, active);
        QFETCH(std::optional<qint64>, days);
        QFETCH(Urgency, urgency);
        QCOMPARE(urgencyOf(subscription(QStringLiteral("s"), active, days)), urgency);
    }

    void accentsAreTheErrorColourAndOrange()
    {
        // Due takes the theme's error colour, soon a fixed orange, and none gets no accent at all.
        QCOMPARE(accentOf(Urgency::due), std::optional<QColor>(Theme::scheme().error()));
        QCOMPARE(accentOf(Urgency::soon), std::optional<QColor>(QColor(0xEF, 0x6C, 0x00)));
        QCOMPARE(accentOf(Urgency::none), std::optional<QColor>());
    }

    // Active subscriptions sort by days left, with overdue first and those without a count last.
    // Cancelled ones keep server order. Only active amounts are summed: 3500 + 1299 + 500 + 250 =
    // 5549 a month, and the yearly total is 5549 × 12 = 66588.
    void activeOnesBySoonestChargeThenCancelledInServerOrder()
    {
        const QList<Subscription> fromServer{
            subscription(QStringLiteral("gym"), true, std::nullopt, 3500),
            subscription(QStringLiteral("old-music"), false, 4, 999),
            subscription(QStringLiteral("films"), true, 12, 1299),
            subscription(QStringLiteral("late"), true, -2, 500),
            subscription(QStringLiteral("old-news"), false, std::nullopt, 700),
            subscription(QStringLiteral("cloud"), true, 40, 250),
        };
        const SubscriptionGroups groups = groupSubscriptions(fromServer);
        QCOMPARE(idsOf(groups.active), QStringList({"late", "films", "cloud", "gym"}));
        QCOMPARE(idsOf(groups.cancelled), QStringList({"old-music", "old-news"}));
        QCOMPARE(groups.monthlyCents, qint64(3500 + 1299 + 500 + 250));
        QCOMPARE(groups.yearlyCents(), qint64(3500 + 1299 + 500 + 250) * 12);
    }

    // With no active subscriptions, both totals are zero while the cancelled list keeps both
    // entries.
    void onlyCancelledOnesAddUpToZero()
    {
        const SubscriptionGroups groups = groupSubscriptions(
            {subscription(QStringLiteral("a"), false, 3, 900), subscription(QStringLiteral("b"), false, {}, 400)});
        QVERIFY(groups.active.isEmpty());
        QCOMPARE(groups.cancelled.size(), 2);
        QCOMPARE(groups.monthlyCents, qint64(0));
        QCOMPARE(groups.yearlyCents(), qint64(0));
    }

    // Rows cover the named intervals of 1, 3 and 12 months and the generic "every N months" text
    // for others. An account id missing from the map, or no id at all, gives the "no account"
    // text. With no next charge date the subtitle shows a dash and empty parentheses.
    void subtitleTellsIntervalAccountAndNextCharge_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("next");
        QTest::addColumn<std::optional<qint64>>("days");
        QTest::addColumn<QString>("subtitle");
        using Days = std::optional<qint64>;
        // Expected text is built with shortDate and relativeDays so the test follows their
        // formatting rather than repeating it.
        const QString march5 = shortDate(u"2026-03-05");
        QTest::addRow("monthly, known account")
            << qint64(1) << "acc-1"
            << "2026-03-05" << Days(3)
            << QStringLiteral("Μηνιαία · Τράπεζα\nΕπόμενη: %1 (%2)").arg(march5, relativeDays(3));
        QTest::addRow("yearly, unknown account")
            << qint64(12) << "gone"
            << "2026-03-05" << Days(0)
            << QStringLiteral("Ετήσια · χωρίς λογαριασμό\nΕπόμενη: %1 (%2)").arg(march5, relativeDays(0));
        QTest::addRow("five months, no account")
            << qint64(5) << ""
            << "2026-03-05" << Days(-1)
            << QStringLiteral("Κάθε 5 μήνες · χωρίς λογαριασμό\nΕπόμενη: %1 (%2)").arg(march5, relativeDays(-1));
        QTest::addRow("no next charge") << qint64(3) << "acc-1"
                                        << "" << Days() << QStringLiteral("Τριμηνιαία · Τράπεζα\nΕπόμενη: — ()");
    }
    void subtitleTellsIntervalAccountAndNextCharge()
    {
        QFETCH(qint64, interval);
        QFETCH(QString, accountId);
        QFETCH(QString, next);
        QFETCH(std::optional<qint64>, days);
        QFETCH(QString, subtitle);
        Subscription s = subscription(QStringLiteral("s"), true, days);
        s.intervalMonths = interval;
        // Empty columns leave the optional fields unset.
        if (!accountId.isEmpty())
            s.accountId = accountId;
        if (!next.isEmpty())
            s.nextChargeDate = next;
        Account account;
        account.id = QStringLiteral("acc-1");
        account.name = QStringLiteral("Τράπεζα");
        QCOMPARE(subtitleOf(s, {{account.id, account}}), subtitle);
    }

    // Without a cancellation date the subtitle is just the prefix and its trailing space.
    void cancelledSubtitleTellsTheDate()
    {
        Subscription s = subscription(QStringLiteral("s"), false, 5);
        QCOMPARE(subtitleOf(s, {}), QStringLiteral("Ακυρώθηκε "));
        s.cancelledAt = QStringLiteral("2026-01-31");
        QCOMPARE(subtitleOf(s, {}), QStringLiteral("Ακυρώθηκε ") + shortDate(u"2026-01-31"));
    }

    // Rows check that the name is trimmed, blank notes become an empty string, and a missing
    // account or category is sent as null. cancelledAt appears only when editing, as null when
    // cleared or as the date when set. Comparing the dumped text makes key order and spacing part
    // of the check.
    void bodyKeysInOrder_data()
    {
        QTest::addColumn<SubscriptionFields>("fields");
        QTest::addColumn<QString>("body");
        SubscriptionFields added;
        added.name = QStringLiteral("  Ταινίες  ");
        added.amountCents = 1299;
        added.intervalMonths = 1;
        added.firstChargeDate = QStringLiteral("2026-02-01");
        added.accountId = QStringLiteral("acc-1");
        added.notes = QStringLiteral("   ");
        QTest::addRow("new: no cancellation key, blank notes empty")
            << added
            << R"({"name":"Ταινίες","amountCents":1299,"intervalMonths":1,"firstChargeDate":"2026-02-01","accountId":"acc-1","categoryId":null,"notes":""})";
        // Each later row starts from the one before, changing only what it tests.
        SubscriptionFields cleared = added;
        cleared.editing = true;
        cleared.accountId.reset();
        cleared.categoryId = QStringLiteral("cat-archived");
        cleared.intervalMonths = 5;
        cleared.notes = QStringLiteral(" οικογενειακό ");
        QTest::addRow("edited, cancellation cleared")
            << cleared
            << R"({"name":"Ταινίες","amountCents":1299,"intervalMonths":5,"firstChargeDate":"2026-02-01","accountId":null,"categoryId":"cat-archived","notes":"οικογενειακό","cancelledAt":null})";
        SubscriptionFields cancelled = cleared;
        cancelled.cancelledAt = QStringLiteral("2026-06-30");
        cancelled.notes.clear();
        QTest::addRow("edited, cancelled")
            << cancelled
            << R"({"name":"Ταινίες","amountCents":1299,"intervalMonths":5,"firstChargeDate":"2026-02-01","accountId":null,"categoryId":"cat-archived","notes":"","cancelledAt":"2026-06-30"})";
    }
    void bodyKeysInOrder()
    {
        QFETCH(SubscriptionFields, fields);
        QFETCH(QString, body);
        QCOMPARE(QString::fromStdString(subscriptionBody(fields).dump()), body);
    }
};

QTEST_MAIN(SubscriptionRulesTest)
#include "subscription_rules_test.moc"
