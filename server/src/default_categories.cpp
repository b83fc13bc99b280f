/*
 * Seeds a new user's category list from a fixed table of 19 entries, 16 expense and 3 income, each
 * with a name, a kind, an icon name and a colour. createDefaultCategories inserts one row per
 * entry for the given user and takes each sort value from the entry's position, so the list keeps
 * the table's order. It opens no transaction of its own, so the inserts run under whatever
 * transaction the caller holds.
 */
#include "default_categories.h"

#include "database.h"

namespace mirvo::server {

namespace {

struct DefaultCategory {
    const char *name;
    const char *kind;
    const char *icon;
    const char *color;
};

// Icons and colours come from the client's palettes, so the category form shows them selected.
constexpr DefaultCategory kDefaults[] = {
    {"Σούπερ μάρκετ", "expense", "cart", "#2f855a"},
    {"Καφές & φαγητό έξω", "expense", "coffee", "#c05621"},
    {"Καύσιμα", "expense", "fuel", "#2b6cb0"},
    {"Αυτοκίνητο", "expense", "car", "#4a5568"},
    {"Σπίτι & ενοίκιο", "expense", "home", "#805ad5"},
    {"Λογαριασμοί ρεύματος, νερού, τηλεφώνου", "expense", "bolt", "#d69e2e"},
    {"Υγεία", "expense", "heart", "#e53e3e"},
    {"Ένδυση", "expense", "shirt", "#b83280"},
    {"Ψυχαγωγία", "expense", "film", "#dd6b20"},
    {"Τεχνολογία", "expense", "device", "#3182ce"},
    {"Δώρα", "expense", "gift", "#d53f8c"},
    {"Ταξίδια", "expense", "plane", "#319795"},
    {"Εκπαίδευση", "expense", "book", "#6b46c1"},
    {"Συνδρομές", "expense", "play", "#ed64a6"},
    {"Γυμναστική", "expense", "dumbbell", "#38a169"},
    {"Διάφορα", "expense", "tag", "#718096"},
    {"Μισθός", "income", "wallet", "#2f855a"},
    {"Επιστροφές", "income", "undo", "#4299e1"},
    {"Άλλα έσοδα", "income", "plus", "#38a169"},
};

} // namespace

void createDefaultCategories(Database &db, std::int64_t userId)
{
    int sort = 0;
    for (const auto &category : kDefaults) {
        // sort runs from 0 to 18 in table order.
        db.run("INSERT INTO categories(user_id, name, kind, icon, color, sort) VALUES(?, ?, ?, ?, ?, ?)", userId,
               category.name, category.kind, category.icon, category.color, sort++);
    }
}

} // namespace mirvo::server
