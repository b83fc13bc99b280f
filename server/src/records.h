#pragma once

#include "http_json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirvo::server {

class Database;

// The records as the client reads them; ids travel as texts.
Json accountsJson(Database &db, std::int64_t userId, const std::string &today);
Json categoriesJson(Database &db, std::int64_t userId);
Json budgetsJson(Database &db, std::int64_t userId);
Json subscriptionsJson(Database &db, std::int64_t userId, const std::string &today);
// Newest date first, both ends included; either end may be open.
Json transactionsJson(Database &db, std::int64_t userId, const std::optional<std::string> &from,
                      const std::optional<std::string> &to, std::int64_t limit);

// One record of the list above, or 404 when the user has no such record.
Json recordById(const Json &list, std::int64_t id);
Json transactionById(Database &db, std::int64_t userId, std::int64_t id);

std::string idText(std::int64_t id);
Json idOrNull(const std::optional<std::int64_t> &id);
// An id field of a body (text of digits, or a whole number); none for null or absent.
std::optional<std::int64_t> readId(const Json &body, std::string_view field);
// A real calendar date yyyy-MM-dd.
std::string readDate(const Json &body, std::string_view field);
std::optional<std::string> readOptionalDate(const Json &body, std::string_view field);
// One of the given wire names.
std::string readEnum(const Json &body, std::string_view field, std::initializer_list<std::string_view> allowed);

bool ownsAccount(Database &db, std::int64_t userId, std::int64_t accountId);
// The kind ("expense"/"income") of the user's category; none when it is not theirs.
std::optional<std::string> categoryKind(Database &db, std::int64_t userId, std::int64_t categoryId);

// Accounts and categories are archived rather than deleted when the user asks so.
enum class ArchivableTable { accounts, categories };
// Sets or clears the archive mark of the row `id` when `body` has "archived"; the date of
// the first archiving is kept while it stays archived.
void applyArchived(Database &db, ArchivableTable table, const Json &body, std::int64_t id, std::int64_t now);

// Per-user ceilings that no real household meets but that keep one account from filling the disk
// or sums from leaving 64 bits.
enum class RecordKind { accounts, categories, subscriptions, transactions };
// 409 "LIMIT_REACHED" when the user already keeps as many records of the kind as allowed.
void requireRoom(Database &db, std::int64_t userId, RecordKind kind);

// Applies the keys present in `changes` over `record`: how PATCH reuses the checks of POST.
Json merged(Json record, const Json &changes);

} // namespace mirvo::server
