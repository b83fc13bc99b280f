// Every record the client reads from the server, the error envelope and the session answers:
// the first byte picks the reader, the rest is the answer's body. The body decodes as the
// general JSON parser reads it; a record either fails with MalformedRecord or
// DateTimeFormatError, or is written back and read again to the same value.

#include "auth/auth_controller.h"
#include "core/api.h"
#include "core/json_document.h"
#include "core/token_store.h"
#include "data/models.h"
#include "data/queries.h"

#include "fuzz_check.h"

#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>

namespace {

using namespace mirvo;
using fuzz::require;

// Turns Qt text into the UTF-8 std::string that Json holds, so every writer below puts its texts
// as JSON strings.
Json text(const QString &value)
{
    return value.toStdString();
}

// An absent value becomes a default Json, which is null, so the member is still present in the
// written object.
Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json();
}

// Written in UTC with milliseconds, so the text carries the whole instant and no local zone
// offset.
Json instant(const QDateTime &value)
{
    return text(value.toUTC().toString(Qt::ISODateWithMs));
}

// Any text: readers that insist on a member they do not keep find one.
const Json kKept = "kept";

// Uses the member names the reader takes. Only whether archivedAt is set matters, because the
// model keeps just the archived flag. Any text restores true and null restores false.
Json write(const Account &account)
{
    return {{"id", text(account.id)},
            {"name", text(account.name)},
            {"kind", text(wireName(account.kind))},
            {"openingBalanceCents", account.openingBalanceCents},
            {"openingBalanceDate", text(account.openingBalanceDate)},
            {"balanceCents", account.balanceCents},
            {"archivedAt", account.archived ? kKept : Json()}};
}

// The same rule for archivedAt as for accounts: the flag, not a time, is all that must come back.
Json write(const Category &category)
{
    return {{"id", text(category.id)},       {"name", text(category.name)},
            {"kind", text(category.kind)},   {"icon", text(category.icon)},
            {"color", text(category.color)}, {"archivedAt", category.archived ? kKept : Json()}};
}

// Every optional member is written as null when empty. expenseKind goes through wireName only when
// it holds a value.
Json write(const Transaction &transaction)
{
    return {{"id", text(transaction.id)},
            {"type", text(wireName(transaction.type))},
            {"date", text(transaction.date)},
            {"amountCents", transaction.amountCents},
            {"accountId", optionalText(transaction.accountId)},
            {"toAccountId", optionalText(transaction.toAccountId)},
            {"categoryId", optionalText(transaction.categoryId)},
            {"expenseKind", transaction.expenseKind ? text(wireName(*transaction.expenseKind)) : Json()},
            {"subscriptionId", optionalText(transaction.subscriptionId)},
            {"description", optionalText(transaction.description)},
            {"notes", optionalText(transaction.notes)}};
}

// daysUntilNext is wrapped in Json on its set branch because both branches of ?: must have one
// type.
Json write(const Subscription &subscription)
{
    return {{"id", text(subscription.id)},
            {"name", text(subscription.name)},
            {"amountCents", subscription.amountCents},
            {"intervalMonths", subscription.intervalMonths},
            {"firstChargeDate", text(subscription.firstChargeDate)},
            {"nextChargeDate", optionalText(subscription.nextChargeDate)},
            {"cancelledAt", optionalText(subscription.cancelledAt)},
            {"accountId", optionalText(subscription.accountId)},
            {"categoryId", optionalText(subscription.categoryId)},
            {"notes", optionalText(subscription.notes)},
            {"active", subscription.active},
            {"monthlyCents", subscription.monthlyCents},
            {"daysUntilNext", subscription.daysUntilNext ? Json(*subscription.daysUntilNext) : Json()}};
}

Json write(const Kpis &kpis)
{
    return {{"totalBalanceCents", kpis.totalBalanceCents},
            {"yearExpensesCents", kpis.yearExpensesCents},
            {"avgMonthlyExpensesCents", kpis.avgMonthlyExpensesCents},
            {"thisMonthExpensesCents", kpis.thisMonthExpensesCents},
            {"thisMonthIncomeCents", kpis.thisMonthIncomeCents},
            {"subscriptionsMonthlyCents", kpis.subscriptionsMonthlyCents},
            {"subscriptionsYearlyCents", kpis.subscriptionsYearlyCents},
            {"upcoming30Cents", kpis.upcoming30Cents},
            {"upcoming30Count", kpis.upcoming30Count}};
}

Json write(const MonthSummary &month)
{
    return {{"month", month.month},
            {"unplanned", month.unplanned},
            {"oneOff", month.oneOff},
            {"regular", month.regular},
            {"subscription", month.subscription},
            {"expenses", month.expenses},
            {"income", month.income},
            {"net", month.net}};
}

// CategorySummary, AccountBalance and UpcomingCharge write kKept for id: they keep no id, yet
// their readers ask for one.
Json write(const CategorySummary &category)
{
    return {{"id", kKept},
            {"name", text(category.name)},
            {"kind", text(category.kind)},
            {"icon", text(category.icon)},
            {"color", text(category.color)},
            {"yearCents", category.yearCents},
            {"monthCents", category.monthCents},
            {"budgetCents", category.budgetCents}};
}

Json write(const AccountBalance &account)
{
    return {{"id", kKept},
            {"name", text(account.name)},
            {"kind", text(account.kind)},
            {"balanceCents", account.balanceCents}};
}

Json write(const UpcomingCharge &charge)
{
    return {
        {"id", kKept}, {"name", text(charge.name)}, {"amountCents", charge.amountCents}, {"date", text(charge.date)}};
}

// Starting from Json::array() makes an empty list write as [] rather than null.
template<typename Model>
Json writeList(const QList<Model> &models)
{
    Json list = Json::array();
    for (const Model &model : models)
        list.push_back(write(model));
    return list;
}

// Each nested list is written through writeList, which picks the write overload for its element
// type.
Json write(const Summary &summary)
{
    return {{"year", summary.year},
            {"today", text(summary.today)},
            {"kpis", write(summary.kpis)},
            {"months", writeList(summary.months)},
            {"categories", writeList(summary.categories)},
            {"accounts", writeList(summary.accounts)},
            {"upcoming", writeList(summary.upcoming)}};
}

Json write(const AuditEntry &entry)
{
    return {{"event", text(entry.event)}, {"createdAt", instant(entry.createdAt)}, {"ip", optionalText(entry.ip)}};
}

Json write(const SessionInfo &session)
{
    return {{"id", text(session.id)},
            {"createdAt", instant(session.lastSeenAt)},
            {"lastSeenAt", instant(session.lastSeenAt)},
            {"ip", optionalText(session.ip)},
            {"deviceName", optionalText(session.deviceName)},
            {"current", session.current}};
}

// Writes only the five members that same(User) compares.
Json write(const User &user)
{
    return {{"id", text(user.id)},
            {"email", text(user.email)},
            {"currency", text(user.currency)},
            {"mfaEnabled", user.mfaEnabled},
            {"sessionId", text(user.sessionId)}};
}

// The wire names differ from the members: access becomes accessToken and lifetimeSeconds becomes
// accessExpiresIn.
Json write(const SessionTokens &tokens)
{
    return {{"accessToken", text(tokens.access)},
            {"refreshToken", text(tokens.refresh)},
            {"accessExpiresIn", tokens.lifetimeSeconds}};
}

// The budgets are written as an array of categoryId and monthlyCents objects, in the container's
// iteration order. It is not written as an object keyed by id.
Json write(const Budgets &budgets)
{
    Json list = Json::array();
    for (auto entry = budgets.cbegin(); entry != budgets.cend(); ++entry)
        list.push_back({{"categoryId", text(entry.key())}, {"monthlyCents", entry.value()}});
    return list;
}

// The error envelope: one "error" object holding the code and message.
Json write(const ApiException &error)
{
    return {{"error", {{"code", text(error.code())}, {"message", text(error.message())}}}};
}

// Models compared with their own operator==. The overloads below compare only what their writers
// put out.
template<typename Model>
bool same(const Model &a, const Model &b)
{
    return a == b;
}

// std::tie builds tuples of references, so the two users compare member by member in this order.
bool same(const User &a, const User &b)
{
    const auto fields = [](const User &user) {
        return std::tie(user.id, user.email, user.currency, user.mfaEnabled, user.sessionId);
    };
    return fields(a) == fields(b);
}

bool same(const SessionTokens &a, const SessionTokens &b)
{
    const auto fields
        = [](const SessionTokens &tokens) { return std::tie(tokens.access, tokens.refresh, tokens.lifetimeSeconds); };
    return fields(a) == fields(b);
}

// An ApiException is the same when its code and message are, whatever else it holds.
bool same(const ApiException &a, const ApiException &b)
{
    return a.code() == b.code() && a.message() == b.message();
}

// A named function over modelsFromJson, so a list reader fits checkRoundTrip like any other
// reader.
template<typename Model>
QList<Model> listOf(JsonValue json)
{
    return modelsFromJson<Model>(json);
}

// Lets checkRoundTrip's write(*model) find a writer when the record is a QList.
template<typename Model>
Json write(const QList<Model> &models)
{
    return writeList(models);
}

template<typename Model>
bool same(const QList<Model> &a, const QList<Model> &b)
{
    return a == b;
}

// Wraps the body in an answered 400 response, so ApiException::from reads it as the client reads a
// failed request.
ApiException errorOf(JsonValue body)
{
    return ApiException::from(HttpResponse{HttpOutcome::Answered, 400, JsonDocument(body.toJson())});
}

// nullopt when JsonDocument::parse refuses the text.
std::optional<JsonDocument> decoded(std::string_view text)
{
    return JsonDocument::parse(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// The client's decoder takes what the general parser takes, and holds the same value.
std::optional<JsonDocument> decodedLikeTheGeneralParser(std::string_view text)
{
    std::optional<JsonDocument> document = decoded(text);
    // With exceptions turned off, a text the general parser refuses comes back as a discarded
    // value instead of throwing.
    const Json general = Json::parse(text.begin(), text.end(), nullptr, false);
    require(document.has_value() == !general.is_discarded(), "both decoders take the same texts", std::string(text));
    // The values are compared only when the client took the text. The client's tree is converted
    // to Json for the comparison.
    require(!document || document->root().toJson() == general, "both decoders read the same value", std::string(text));
    return document;
}

// The record, or none when the reader refuses it as the client would.
template<typename Read>
auto readOrNone(JsonValue json, Read read) -> std::optional<decltype(read(json))>
{
    // Only these two exceptions count as refusing a record. Any other exception leaves this
    // function and aborts the run, which saves the input.
    try {
        return read(json);
    } catch (const MalformedRecord &) {
    } catch (const DateTimeFormatError &) {
    }
    return std::nullopt;
}

// Read in place from the document, a record is the one its tree gives (or both refuse it);
// written back and read again, it is the same record.
template<typename Read>
void checkRoundTrip(const JsonDocument &document, Read read)
{
    const auto model = readOrNone(document.root(), read);
    const Json tree = document.root().toJson();
    // The same reader runs on a JsonValue built over the converted tree. This checks that in-place
    // reading and reading from the tree agree, both when they take a record and when they refuse
    // one.
    const auto fromTree = readOrNone(JsonValue(tree), read);
    require(model.has_value() == fromTree.has_value(), "the document and its tree take the same records", tree.dump());
    if (!model)
        return;
    require(same(*model, *fromTree), "the document and its tree read the same record", tree.dump());
    // The record is written with this file's writers and decoded again, as the client would decode
    // it from the server.
    const std::string text = write(*model).dump();
    const std::optional<JsonDocument> again = decoded(text);
    require(again.has_value(), "a written record is JSON", text);
    // Here a refusal is itself a broken property: any exception from the second read becomes a
    // failure that carries its message.
    try {
        require(same(read(again->root()), *model), "a written record reads back the same", text);
    } catch (const std::exception &error) {
        require(false, "a written record reads again", text + "\n" + error.what());
    }
}

template<typename Model>
void checkModel(const JsonDocument &document)
{
    // Each model is read through its own static fromJson.
    checkRoundTrip(document, [](JsonValue value) { return Model::fromJson(value); });
}

using Check = void (*)(const JsonDocument &);

// The first byte of an input indexes this table. Reordering or inserting entries changes which
// reader a saved corpus input reaches.
constexpr std::array<Check, 17> kChecks{
    checkModel<Account>,
    checkModel<Category>,
    checkModel<Transaction>,
    checkModel<Subscription>,
    checkModel<Kpis>,
    checkModel<MonthSummary>,
    checkModel<CategorySummary>,
    checkModel<AccountBalance>,
    checkModel<UpcomingCharge>,
    checkModel<Summary>,
    checkModel<AuditEntry>,
    checkModel<SessionInfo>,
    checkModel<User>,
    checkModel<SessionTokens>,
    [](const JsonDocument &document) { checkRoundTrip(document, budgetsFromJson); },
    [](const JsonDocument &document) { checkRoundTrip(document, errorOf); },
    [](const JsonDocument &document) { checkRoundTrip(document, listOf<Transaction>); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An empty input has no byte to pick a reader with.
    if (size == 0)
        return 0;
    // For example, a first byte of 20 gives 20 % 17 = 3, which is checkModel<Subscription>.
    const Check check = kChecks[data[0] % kChecks.size()];
    const std::string_view body(reinterpret_cast<const char *>(data) + 1, size - 1);
    // Only a body that both decoders take reaches the chosen reader.
    if (const std::optional<JsonDocument> document = decodedLikeTheGeneralParser(body))
        check(*document);
    return 0;
}
