/*
 * Checks the month-listing helpers without any window: month stepping and keys, the search filter
 * in listMonth with its day groups and totals, and the row presentation from lookOf. Records are
 * written as JSON and parsed through Transaction::fromJson. Account and category names come from a
 * RecordLookups built over two accounts and two categories. A listing refers to transactions by
 * index into the list it was built from, so idsOf must be given that same list.
 */
#include "core/format.h"
#include "ui/elements/record_look.h"
#include "ui/transactions/month_listing.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace mirvo;

namespace {

using Json = nlohmann::ordered_json;

// Starts from an expense-shaped base on account a1. Each key in fields adds to or overrides it;
// for example {"toAccountId", "a2"} gives a transfer its destination.
Transaction transaction(const std::string &id, const std::string &type, const std::string &date, qint64 cents,
                        Json fields = Json::object())
{
    Json record{{"id", id}, {"type", type}, {"date", date}, {"amountCents", cents}, {"accountId", "a1"}};
    for (const auto &item : fields.items())
        record[item.key()] = item.value();
    return Transaction::fromJson(record);
}

// a1 and a2 supply the account names. c1 is a category with an icon and a colour. c2 is an income
// category with an icon and no colour.
RecordLookups lookups()
{
    const QList<Account> accounts{
        Account::fromJson(Json{{"id", "a1"}, {"name", "Εθνική"}, {"openingBalanceDate", "2025-01-01"}}),
        Account::fromJson(Json{{"id", "a2"}, {"name", "Πορτοφόλι"}, {"openingBalanceDate", "2025-01-01"}})};
    const QList<Category> categories{
        Category::fromJson(Json{{"id", "c1"}, {"name", "Σούπερ Μάρκετ"}, {"icon", "cart"}, {"color", "#2f855a"}}),
        Category::fromJson(Json{{"id", "c2"}, {"name", "Μισθός"}, {"kind", "income"}, {"icon", "wallet"}})};
    return RecordLookups::of(&accounts, &categories);
}

// A March month: two days with a third between them, every type, and a category-only match.
QList<Transaction> month()
{
    // t1 and t3 share 5 March, and t3 has no description, so only c1's name can match it in a
    // search. t4 is a transfer to a2.
    return {
        transaction("t1", "expense", "2026-03-05", 1250, {{"description", "Λαϊκή αγορά"}}),
        transaction("t2", "income", "2026-03-04", 200000, {{"description", "Μισθός Μαρτίου"}, {"categoryId", "c2"}}),
        transaction("t3", "expense", "2026-03-05", 4500, {{"categoryId", "c1"}}),
        transaction("t4", "transfer", "2026-03-01", 10000, {{"toAccountId", "a2"}}),
    };
}

// Flattens the groups to "date:id,id". group.rows holds indexes into transactions, so
// "2026-03-05:t1,t3" stands for rows 0 and 2.
QStringList idsOf(const MonthListing &listing, const QList<Transaction> &transactions)
{
    QStringList ids;
    for (const DayGroup &group : listing.groups) {
        QStringList row;
        for (const int index : group.rows)
            row.append(transactions.at(index).id);
        ids.append(group.date + QLatin1Char(':') + row.join(QLatin1Char(',')));
    }
    return ids;
}

} // namespace

class MonthListingTest : public QObject {
    Q_OBJECT

private slots:
    void monthKeysAndSteps_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("key");
        // A step across a year boundary must change the year: January 2025 back one month gives
        // 2024-12.
        QTest::addRow("January back to December") << QDate(2025, 1, 1) << -1 << "2024-12";
        QTest::addRow("December on to January") << QDate(2025, 12, 1) << 1 << "2026-01";
        QTest::addRow("mid-year") << QDate(2026, 3, 1) << 1 << "2026-04";
        QTest::addRow("far past") << QDate(1999, 1, 1) << -1 << "1998-12";
    }
    void monthKeysAndSteps()
    {
        QFETCH(QDate, month);
        QFETCH(int, step);
        const QDate stepped = steppedMonth(month, step);
        // A stepped month always starts on day 1.
        QCOMPARE(stepped.day(), 1);
        QTEST(monthKey(stepped), "key");
    }

    void searchFiltersTotalsAndGroups_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<qint64>("expenses");
        QTest::addColumn<qint64>("income");
        // With no search, days and same-day rows keep their input order (t1 before t3). Expenses
        // sum to 1250 + 4500 = 5750 and income to 200000, while the transfer adds to neither.
        QTest::addRow("no search keeps the server's order, one group per day")
            << "" << QStringList{"2026-03-05:t1,t3", "2026-03-04:t2", "2026-03-01:t4"} << qint64(5750)
            << qint64(200000);
        // An upper-case search matches a lower-case description.
        QTest::addRow("capitals find lower case")
            << "ΛΑΪΚΉ" << QStringList{"2026-03-05:t1"} << qint64(1250) << qint64(0);
        QTest::addRow("a category name keeps rows without description")
            << "μάρκετ" << QStringList{"2026-03-05:t3"} << qint64(4500) << qint64(0);
        QTest::addRow("description or category")
            << "μισθ" << QStringList{"2026-03-04:t2"} << qint64(0) << qint64(200000);
        // A search of spaces is not treated as empty, so it matches nothing.
        QTest::addRow("spaces are a search") << "   " << QStringList{} << qint64(0) << qint64(0);
        // Without the diaeresis and accent the word is not found: matching ignores case but not
        // accents.
        QTest::addRow("no accent folding") << "λαικη" << QStringList{} << qint64(0) << qint64(0);
    }
    void searchFiltersTotalsAndGroups()
    {
        QFETCH(QString, search);
        const QList<Transaction> transactions = month();
        const MonthListing listing = listMonth(transactions, lookups(), search);
        QTEST(idsOf(listing, transactions), "groups");
        QTEST(listing.expenseCents, "expenses");
        QTEST(listing.incomeCents, "income");
    }

    void onlyTransfersTotalNothing()
    {
        // Two transfers on one day make one group but no totals.
        const QList<Transaction> transfers{transaction("t1", "transfer", "2026-03-02", 500),
                                           transaction("t2", "transfer", "2026-03-02", 700)};
        const MonthListing listing = listMonth(transfers, lookups(), QString());
        QCOMPARE(listing.groups.size(), 1);
        QCOMPARE(listing.expenseCents, 0);
        QCOMPARE(listing.incomeCents, 0);
    }

    void categoriesAreNotSearchedWithoutTheirList()
    {
        const QList<Transaction> transactions = month();
        // With empty lookups no category names are known, so a term found only in c1's name gives
        // an empty listing.
        QVERIFY(listMonth(transactions, RecordLookups(), QStringLiteral("μάρκετ")).isEmpty());
    }

    void rowsReadByTypeAndWhatIsKnown_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("categoryColour");
        // Builds the record as bytes for the table column. It is 1250 cents on a1 unless fields
        // override it.
        const auto record = [](const std::string &type, Json fields) {
            Json base{{"id", "t"}, {"type", type}, {"date", "2026-03-05"}, {"amountCents", 1250}, {"accountId", "a1"}};
            for (const auto &item : fields.items())
                base[item.key()] = item.value();
            return QByteArray::fromStdString(base.dump());
        };
        const int expense = int(RowTone::expense);
        const int income = int(RowTone::income);
        const int transfer = int(RowTone::transfer);
        // Expenses show -1250 with no sign flag, and their badge uses the category's icon and
        // colour. With a description, that is the title and the category moves into the subtitle.
        QTest::addRow("expense with description, category and kind")
            << record("expense", {{"description", "Λαϊκή"}, {"categoryId", "c1"}, {"expenseKind", "one_off"}})
            << "Λαϊκή"
            << "Εθνική · Σούπερ Μάρκετ · Εφάπαξ" << qint64(-1250) << false << expense << iconFor("cart") << true;
        QTest::addRow("the same without description")
            << record("expense", {{"categoryId", "c1"}, {"expenseKind", "one_off"}}) << "Σούπερ Μάρκετ"
            << "Εθνική · Εφάπαξ" << qint64(-1250) << false << expense << iconFor("cart") << true;
        // An unknown category falls back to the type word as the title and to the tag icon, with
        // no colour.
        QTest::addRow("expense whose category was deleted")
            << record("expense", {{"categoryId", "gone"}, {"expenseKind", "unplanned"}}) << "Έξοδο"
            << "Εθνική · Μη προγρ." << qint64(-1250) << false << expense << iconFor("tag") << false;
        // Income shows +1250 with the sign flag and a fixed arrow icon. c2's name becomes the
        // title, but no colour is given.
        QTest::addRow("income with a plus") << record("income", {{"categoryId", "c2"}}) << "Μισθός"
                                            << "Εθνική" << qint64(1250) << true << income << "arrow_downward" << false;
        // With an unknown account and no category, the subtitle is empty.
        QTest::addRow("income without category or account")
            << record("income", {{"accountId", "gone"}}) << "Έσοδο"
            << "" << qint64(1250) << true << income << "arrow_downward" << false;
        // Transfers show -1250, and an unknown destination account appears as "?".
        QTest::addRow("transfer to a deleted account")
            << record("transfer", {{"toAccountId", "gone"}}) << "Μεταφορά"
            << "Εθνική → ?" << qint64(-1250) << false << transfer << "swap_horiz" << false;
        QTest::addRow("transfer with description keeps both names")
            << record("transfer", {{"toAccountId", "a2"}, {"description", "Για διακοπές"}}) << "Για διακοπές"
            << "Εθνική → Πορτοφόλι" << qint64(-1250) << false << transfer << "swap_horiz" << false;
        // A subscription charge is labelled by its kind in the subtitle, like the other expense
        // kinds.
        QTest::addRow("subscription charge")
            << record("expense", {{"categoryId", "c1"}, {"expenseKind", "subscription"}, {"subscriptionId", "s1"}})
            << "Σούπερ Μάρκετ"
            << "Εθνική · Συνδρομή" << qint64(-1250) << false << expense << iconFor("cart") << true;
    }
    void rowsReadByTypeAndWhatIsKnown()
    {
        QFETCH(QByteArray, record);
        const RowLook look = lookOf(Transaction::fromJson(Json::parse(record.toStdString())), lookups());
        QTEST(look.title, "title");
        QTEST(look.subtitle, "subtitle");
        QTEST(look.shownCents, "shown");
        QTEST(look.withSign, "withSign");
        QTEST(int(look.tone), "tone");
        QTEST(look.badgeIcon, "badge");
        // A colour is expected only when an expense's category is known, and it must equal c1's
        // colour.
        QFETCH(bool, categoryColour);
        QCOMPARE(look.badgeColor.has_value(), categoryColour);
        if (categoryColour)
            QCOMPARE(*look.badgeColor, colorOf(QStringLiteral("#2f855a")));
    }

    void aRowIsSpokenAsTitleSubtitleAndAmount()
    {
        const RowLook look = lookOf(transaction("t", "income", "2026-03-05", 1250), lookups());
        // The spoken text joins title, subtitle and signed amount with ", ".
        QCOMPARE(look.spoken(), QStringLiteral("Έσοδο, Εθνική, ") + money(1250, {.withSign = true}));
    }
};

QTEST_MAIN(MonthListingTest)
#include "month_listing_test.moc"
