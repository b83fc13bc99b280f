/*
 * Creates a demo user with fourteen months of Greek-language bookkeeping: three accounts, four
 * budgets, five subscriptions, and recurring and random income, expenses and transfers. All rows
 * go in under one transaction, and bookDueCharges runs after the commit. A fixed-seed generator
 * repeats the random amounts and days on every run, so the same today gives the same data. The
 * generated password is returned once, since only its hash is passed to createUser.
 */
#include "demo.h"

#include "charges.h"
#include "crypto.h"
#include "database.h"
#include "dates.h"
#include "options.h"
#include "users.h"

#include <cstdint>
#include <map>

namespace mirvo::server {

namespace {

// A fixed-seed generator whose sequence is the same on every platform (unlike std's distributions).
class DemoRandom {
public:
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        // Each draw advances the 64-bit state and takes its top 31 bits modulo the size of the
        // range; high is inclusive.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + static_cast<std::int64_t>((m_state >> 33) % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t m_state = 20260101;
};

struct DemoBook {
    Database &db;
    std::int64_t userId;
    std::map<std::string, std::int64_t> categories;
    Date today;

    void add(const char *type, const Date &date, std::int64_t cents, std::optional<std::int64_t> account,
             const std::string &category, const char *kind, const std::string &description,
             std::optional<std::int64_t> toAccount = std::nullopt)
    {
        // Dates after today are dropped, so the current month only holds what has already
        // happened; the random draws for dropped rows were still made, which leaves every later
        // draw unchanged.
        if (date > today)
            return;
        std::optional<std::int64_t> categoryId;
        // An empty name, as transfers use, stores NULL; any other name must be among the user's
        // categories, or at() throws and the transaction rolls back.
        if (!category.empty())
            categoryId = categories.at(category);
        db.run("INSERT INTO transactions(user_id, type, date, amount_cents, account_id, to_account_id, category_id, "
               "expense_kind, description) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
               userId, type, formatDate(date), cents, account, toAccount, categoryId,
               kind ? std::optional<std::string>(kind) : std::nullopt, description);
    }
};

std::int64_t addAccount(Database &db, std::int64_t userId, const char *name, const char *kind, std::int64_t cents,
                        const Date &date, int sort)
{
    db.run("INSERT INTO accounts(user_id, name, kind, opening_balance_cents, opening_balance_date, sort) "
           "VALUES(?, ?, ?, ?, ?, ?)",
           userId, name, kind, cents, formatDate(date), sort);
    // The id of this connection's latest insert, which is the account just added.
    return db.lastInsertId();
}

void addSubscription(DemoBook &book, const char *name, std::int64_t cents, int interval, const Date &first,
                     std::int64_t account, const std::string &category)
{
    book.db.run("INSERT INTO subscriptions(user_id, name, amount_cents, interval_months, first_charge_date, "
                "account_id, category_id) VALUES(?, ?, ?, ?, ?, ?, ?)",
                book.userId, name, cents, interval, formatDate(first), account, book.categories.at(category));
}

Date dayOf(int year, int month, int day)
{
    // Clamps the day to the month's length: day 31 gives the 30th of a 30-day month and the 29th
    // of February 2024.
    return {year, month, std::min(day, daysInMonth(year, month))};
}

} // namespace

std::optional<DemoCredentials> createDemoUser(Database &db, const ServerOptions &options)
{
    // An existing demo user is left untouched; nullopt tells the caller there is no new password
    // to show.
    if (findUserByEmail(db, kDemoEmail))
        return std::nullopt;
    const std::int64_t now = options.clock.nowSeconds();
    // A clock date that does not parse falls back to 1970-01-01.
    const Date today = parseDate(options.clock.dateOf(now)).value_or(Date{});
    // A printed random password rather than a built-in one: a demo server left running stays private.
    const std::string password = "demo-" + randomToken().substr(0, 12);
    // This runs before the transaction opens, so the user row stays even if filling the book
    // fails.
    const std::int64_t userId = createUser(db, kDemoEmail, hashPassword(password, options.passwordCost), now, true);

    Transaction transaction(db);
    DemoBook book{db, userId, {}, today};
    // Maps the user's category names to ids; every name used below has to be among them.
    auto categoryRow = db.query("SELECT name, id FROM categories WHERE user_id = ?", userId);
    while (categoryRow.step())
        book.categories[categoryRow.text(0)] = categoryRow.integer(1);

    // The first of the month 13 months back: a today in March gives 1 February of the previous
    // year, and the loop below covers those 14 months through March.
    const Date start = addMonthsClamped({today.year, today.month, 1}, -13);
    // Opening balances are dated the day before start, so every demo transaction falls after them.
    const Date opening = addDays(start, -1);
    const std::int64_t bank = addAccount(db, userId, "Κύριος λογαριασμός", "bank", 245000, opening, 0);
    const std::int64_t cash = addAccount(db, userId, "Πορτοφόλι", "cash", 8000, opening, 1);
    const std::int64_t card = addAccount(db, userId, "Πιστωτική κάρτα", "card", 0, opening, 2);

    // Monthly budgets, in cents, for four of the categories.
    for (const auto &[name, cents] : {std::pair{"Σούπερ μάρκετ", 45000}, std::pair{"Καφές & φαγητό έξω", 12000},
                                      std::pair{"Καύσιμα", 15000}, std::pair{"Ψυχαγωγία", 6000}}) {
        db.run("INSERT INTO budgets(category_id, user_id, monthly_cents) VALUES(?, ?, ?)", book.categories.at(name),
               userId, cents);
    }

    addSubscription(book, "Streaming ταινιών", 1399, 1, dayOf(start.year, start.month, 5), card, "Συνδρομές");
    addSubscription(book, "Μουσική", 1099, 1, dayOf(start.year, start.month, 18), card, "Συνδρομές");
    addSubscription(book, "Γυμναστήριο", 3500, 1, dayOf(start.year, start.month, 1), bank, "Γυμναστική");
    addSubscription(book, "Κινητό τηλέφωνο", 2000, 1, dayOf(start.year, start.month, 28), bank,
                    "Λογαριασμοί ρεύματος, νερού, τηλεφώνου");
    // Charged every six months, from day 31 clamped to the end of the start month.
    addSubscription(book, "Ασφάλεια αυτοκινήτου", 18000, 6, dayOf(start.year, start.month, 31), bank, "Αυτοκίνητο");

    DemoRandom random;
    // offset 0 to 13: the fourteen months ending with today's month.
    for (int offset = 0; offset <= 13; ++offset) {
        const Date month = addMonthsClamped(start, offset);
        const int y = month.year;
        const int m = month.month;
        book.add("income", dayOf(y, m, 1), 165000, bank, "Μισθός", nullptr, "Μισθός");
        book.add("expense", dayOf(y, m, 3), 45000, bank, "Σπίτι & ενοίκιο", "regular", "Ενοίκιο");
        // Electricity comes in even months, water in months 1, 4, 7 and 10.
        if (m % 2 == 0)
            book.add("expense", dayOf(y, m, 12), random.between(6500, 11500), bank,
                     "Λογαριασμοί ρεύματος, νερού, τηλεφώνου", "regular", "Ρεύμα");
        if (m % 3 == 1)
            book.add("expense", dayOf(y, m, 20), random.between(2500, 4200), bank,
                     "Λογαριασμοί ρεύματος, νερού, τηλεφώνου", "regular", "Νερό");
        for (int day : {6, 16, 26}) {
            book.add("transfer", dayOf(y, m, day), 10000, bank, "", nullptr, "Ανάληψη", cash);
        }
        // The count is drawn first, so the number of draws in a month depends on it, and so does
        // every amount drawn after it.
        const int shops = static_cast<int>(random.between(6, 9));
        for (int i = 0; i < shops; ++i) {
            book.add("expense", dayOf(y, m, static_cast<int>(random.between(1, 28))), random.between(1800, 9500),
                     i % 3 == 0 ? cash : card, "Σούπερ μάρκετ", "regular", "Σούπερ μάρκετ");
        }
        const int outings = static_cast<int>(random.between(5, 10));
        for (int i = 0; i < outings; ++i) {
            book.add("expense", dayOf(y, m, static_cast<int>(random.between(1, 28))), random.between(300, 2800), cash,
                     "Καφές & φαγητό έξω", "one_off", i % 2 == 0 ? "Καφές" : "Φαγητό έξω");
        }
        for (int i = 0; i < 3; ++i) {
            book.add("expense", dayOf(y, m, 4 + 9 * i), random.between(3500, 6000), card, "Καύσιμα", "regular",
                     "Βενζίνη");
        }
        if (random.between(0, 2) == 0)
            book.add("expense", dayOf(y, m, static_cast<int>(random.between(1, 28))), random.between(2500, 9000), card,
                     "Υγεία", "unplanned", "Φαρμακείο");
        if (random.between(0, 3) == 0)
            book.add("expense", dayOf(y, m, static_cast<int>(random.between(1, 28))), random.between(8000, 32000), card,
                     "Αυτοκίνητο", "unplanned", "Συνεργείο");
        if (random.between(0, 1) == 0)
            book.add("expense", dayOf(y, m, static_cast<int>(random.between(1, 28))), random.between(2000, 7000), card,
                     "Ένδυση", "one_off", "Ρούχα");
        book.add("expense", dayOf(y, m, static_cast<int>(random.between(8, 26))), random.between(1500, 4500), card,
                 "Ψυχαγωγία", "one_off", "Σινεμά");
        if (m == 12)
            book.add("expense", dayOf(y, m, 22), 18000, card, "Δώρα", "one_off", "Χριστουγεννιάτικα δώρα");
        if (m == 8)
            book.add("expense", dayOf(y, m, 10), 52000, card, "Ταξίδια", "one_off", "Διακοπές");
        if (m == 4)
            book.add("income", dayOf(y, m, 20), 40000, bank, "Μισθός", nullptr, "Δώρο Πάσχα");
        if (m == 12)
            book.add("income", dayOf(y, m, 21), 165000, bank, "Μισθός", nullptr, "Δώρο Χριστουγέννων");
        // The monthly card payment, a transfer from the bank account to the card.
        book.add("transfer", dayOf(y, m, 25), random.between(58000, 68000), bank, "", nullptr, "Εξόφληση κάρτας", card);
    }
    transaction.commit();
    // Runs after the commit, outside the demo transaction, with today's date as text.
    bookDueCharges(db, userId, formatDate(today));
    return DemoCredentials{kDemoEmail, password};
}

} // namespace mirvo::server
