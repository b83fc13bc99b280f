/*
 * Builds one fixed month of a thousand transaction records as the server's JSON answer, identical
 * on every platform because all randomness comes from a self-contained, fixed-seed Sequence.
 * monthOfTransactions draws the account, category and subscription ids from that Sequence first,
 * then every record's fields, in a fixed order. Reordering or adding any draw changes every later
 * value. busyMonth builds the month once, keeps its account and category ids beside the compact
 * answer string, and hands out the same instance on each call.
 */
#pragma once

// A realistic month of transactions for the benchmarks: a thousand records with Greek
// descriptions and notes, about 440 KB as the server sends them, the same on every platform.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mirvo::bench {

using Json = nlohmann::ordered_json;

// A month holds at most this many transactions in the client's view.
inline constexpr int kMonthOfTransactions = 1000;

// Fixed-seed generator with its own arithmetic, so every platform builds the same body.
class Sequence {
public:
    std::uint64_t next()
    {
        // Unsigned arithmetic wraps modulo 2^64, so the step gives the same result on every
        // compiler and platform.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the top 31 bits are returned, because the low bits of this kind of generator repeat
        // with short periods; results lie in [0, 2^31).
        return m_state >> 33;
    }
    // bound must be nonzero, since zero divides by zero; the result lies in [0, bound).
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

    template<typename T, std::size_t N>
    const T &pick(const std::array<T, N> &values)
    {
        // N is the array's own size, so the index is always in range.
        return values[below(N)];
    }

private:
    // Every new Sequence starts from this seed, so two Sequences yield the same stream.
    std::uint64_t m_state = 20260305;
};

inline std::string uuid(Sequence &sequence)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Only the 30 'x' characters are replaced, each by one draw; the '4' and '8' stay fixed in
    // every id.
    std::string id = "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx";
    for (char &c : id) {
        if (c == 'x')
            c = kHex[sequence.below(16)];
    }
    return id;
}

inline const std::array<const char *, 10> kDescriptions{"Σούπερ μάρκετ Σκλαβενίτης", "Καφές με συναδέλφους",
                                                        "Λογαριασμός ρεύματος ΔΕΗ",  "Βενζίνη για το αυτοκίνητο",
                                                        "Φαρμακείο της γειτονιάς",   "Μισθός Μαρτίου",
                                                        "Ενοίκιο διαμερίσματος",     "Δώρο γενεθλίων για τη Μαρία",
                                                        "Ταβέρνα στην Πλάκα",        "Εισιτήρια μετρό και λεωφορείου"};

inline const std::array<const char *, 6> kNotes{
    "Πληρώθηκε με την κάρτα, θυμήσου να κρατήσεις την απόδειξη για τη φορολογική δήλωση.",
    "Μοιραστήκαμε τον λογαριασμό στα τρία· ο Νίκος μου χρωστάει το μερίδιό του.",
    "Έκτακτη δαπάνη μετά τη βλάβη στο πλυντήριο, ο τεχνικός ήρθε το Σάββατο.",
    "Μηνιαία χρέωση, αλλάζει η τιμή από τον επόμενο μήνα σύμφωνα με το email.",
    "Αγορά από το λαϊκή αγορά της Πέμπτης: φρούτα, λαχανικά και ελαιόλαδο.",
    "Μεταφορά στον αποταμιευτικό λογαριασμό για τις καλοκαιρινές διακοπές."};

inline const std::array<const char *, 4> kExpenseKinds{"unplanned", "one_off", "regular", "subscription"};

// One busy month: the ids of the accounts and categories it uses, and the server's answer to
// GET /api/v1/transactions for it, envelope included, as the client receives it.
struct BusyMonth {
    // The sizes are fixed here; monthOfTransactions overwrites each element in place, giving 4
    // account ids and 20 category ids.
    std::vector<std::string> accounts = std::vector<std::string>(4);
    std::vector<std::string> categories = std::vector<std::string>(20);
    std::string answer;
};

inline Json monthOfTransactions(BusyMonth &month)
{
    Sequence sequence;
    std::vector<std::string> &accounts = month.accounts;
    std::vector<std::string> &categories = month.categories;
    // Subscription ids live only inside the records and are not kept in BusyMonth.
    std::vector<std::string> subscriptions(6);
    // Ids are drawn in the order accounts, categories, subscriptions: 30 ids and 900 draws before
    // the first record.
    for (auto *ids : {&accounts, &categories, &subscriptions}) {
        for (std::string &id : *ids)
            id = uuid(sequence);
    }
    const auto pickId = [&](const std::vector<std::string> &ids) { return ids[sequence.below(ids.size())]; };

    Json list = Json::array();
    for (int i = 0; i < kMonthOfTransactions; ++i) {
        // Rolls 0–6 give an expense (70%), 7–8 an income, 9 a transfer.
        const auto roll = sequence.below(10);
        const bool expense = roll < 7;
        const bool transfer = roll == 9;
        const char *type = expense ? "expense" : transfer ? "transfer" : "income";
        // Short-circuiting means only expenses spend this draw, so a record's type changes how
        // many draws it consumes; about one expense in eight is booked to a subscription.
        const bool booked = expense && sequence.below(8) == 0;
        char date[11];
        // Days 1–31 all exist in March; the buffer holds the 10 characters plus the terminator.
        std::snprintf(date, sizeof date, "2026-03-%02d", static_cast<int>(1 + sequence.below(31)));

        Json record;
        record["id"] = uuid(sequence);
        record["type"] = type;
        record["date"] = date;
        // Amounts run from 50 to 250049 cents.
        record["amountCents"] = 50 + sequence.below(250000);
        record["accountId"] = pickId(accounts);
        // Non-transfers still carry the key, with a JSON null; the same holds for the other
        // optional fields below.
        record["toAccountId"] = transfer ? Json(pickId(accounts)) : Json();
        record["categoryId"] = transfer ? Json() : Json(pickId(categories));
        // A booked expense is always "subscription". An unbooked one can also draw "subscription"
        // from the four kinds, but it then has no subscriptionId.
        record["expenseKind"] = expense ? Json(booked ? "subscription" : sequence.pick(kExpenseKinds)) : Json();
        record["subscriptionId"] = booked ? Json(pickId(subscriptions)) : Json();
        record["description"] = sequence.pick(kDescriptions);
        // Half the notes are empty strings; a note is picked only on the other half, so that pick
        // is a draw only those records make.
        record["notes"] = sequence.below(2) == 0 ? Json("") : Json(sequence.pick(kNotes));
        record["createdAt"] = std::string(date) + "T09:15:00.000Z";
        list.push_back(std::move(record));
    }
    return list;
}

inline const BusyMonth &busyMonth()
{
    // The static local is initialised once, and initialisation is thread-safe in C++11; the lambda
    // fills the ids through made before the answer is dumped.
    static const BusyMonth month = [] {
        BusyMonth made;
        // dump() with no indent gives the compact form the size note in the header refers to.
        made.answer = Json{{"data", monthOfTransactions(made)}}.dump();
        return made;
    }();
    return month;
}

} // namespace mirvo::bench
