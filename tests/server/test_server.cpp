#include "test_server.h"

#include "crypto.h"
#include "database.h"
#include "dates.h"
#include "outbox.h"

#include <QTest>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace mirvo::server::testing {

const Json &Reply::data() const
{
    // Returned by reference when there is no payload, so it must outlive the call; a
    // function-local static gives one shared null value.
    static const Json none;
    // A body that was not JSON parses to a discarded value, which is not an object, so it falls
    // through to the null answer here too.
    if (body.is_object() && body.contains("data"))
        return body["data"];
    return none;
}

std::string Reply::errorCode() const
{
    // Same guard as data(): a non-object body or one without "error" gives an empty code; value()
    // gives empty when "code" is absent.
    if (body.is_object() && body.contains("error"))
        return body["error"].value("code", "");
    return {};
}

// The clock lives in a shared_ptr so the lambda handed to the server keeps it alive and sees every
// setNow and advance.
TestServer::TestServer(RateLimit rateLimit, const std::function<void(ServerOptions &, const QTemporaryDir &)> &adjust)
    : m_now(std::make_shared<std::atomic<std::int64_t>>(kStart))
{
    // The server closes a connection whose body it refuses unread; a test still writing to it
    // must see a failed write, not die of SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    ServerOptions options;
    options.host = "127.0.0.1";
    // Port 0 lets the system choose; start() returns the port actually bound, which the client
    // uses below.
    options.port = 0;
    options.databasePath = m_dir.filePath("mirvo.db").toStdString();
    options.outboxDir = m_dir.filePath("outbox").toStdString();
    options.quiet = true;
    options.threads = 4;
    options.passwordCost = PasswordCost::minimal();
    options.rateLimit = rateLimit;
    options.clock.nowSeconds = [now = m_now] { return now->load(); };
    // Floors instead of truncating: for seconds = -1, -1 / 86400 is 0 but the remainder is -1, so
    // days becomes -1, the day before the epoch.
    options.clock.dateOf = [](std::int64_t seconds) {
        std::int64_t days = seconds / 86400;
        if (seconds % 86400 < 0)
            --days;
        return formatDate(civilFromDays(days));
    };
    // Runs after every default is set, so a test can override any of them, including paths inside
    // m_dir, before the server is built.
    if (adjust)
        adjust(options, m_dir);
    m_server = std::make_unique<Server>(options);
    const int port = m_server->start();
    m_client = std::make_unique<httplib::Client>("127.0.0.1", port);
    m_client->set_read_timeout(20, 0);
}

TestServer::~TestServer()
{
    // Drops the client and its connection before the server is stopped.
    m_client.reset();
    m_server->stop();
}

namespace {

Reply toReply(const httplib::Result &result)
{
    Reply reply;
    // No result means no answer at all: status stays 0 and the body null.
    if (!result)
        return reply;
    reply.status = result->status;
    reply.text = result->body;
    // Parsing without exceptions turns a non-JSON answer into a discarded value; the raw text
    // stays in text.
    reply.body = Json::parse(result->body, nullptr, false);
    return reply;
}

std::string bodyText(const Json &body)
{
    // A null body becomes an empty request body, so del() with its default sends nothing instead
    // of the text "null".
    return body.is_null() ? std::string() : body.dump();
}

// Takes the token from after "path?token=" to the line end, e.g. path "/verify" in a mail line
// "/verify?token=abc\r\n" gives "abc". With no line end, find_first_of gives npos and substr takes
// the rest.
std::string linkIn(const std::string &mail, const std::string &path)
{
    const std::string marker = path + "?token=";
    const auto at = mail.find(marker);
    if (at == std::string::npos)
        return {};
    const auto start = at + marker.size();
    const auto end = mail.find_first_of("\r\n", start);
    return mail.substr(start, end - start);
}

} // namespace

httplib::Headers TestServer::headersFor(const std::string &token) const
{
    httplib::Headers headers;
    // An empty token sends no Authorization header, for unauthenticated requests.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    if (!m_source.empty())
        headers.emplace("X-Forwarded-For", m_source);
    return headers;
}

Reply TestServer::get(const std::string &path, const std::string &token)
{
    // GET goes straight to the client and skips the settle() wait that raw() does.
    return toReply(m_client->Get(path, headersFor(token)));
}

Reply TestServer::post(const std::string &path, const Json &body, const std::string &token)
{
    return raw("POST", path, bodyText(body), "application/json", token);
}

Reply TestServer::put(const std::string &path, const Json &body, const std::string &token)
{
    return raw("PUT", path, bodyText(body), "application/json", token);
}

Reply TestServer::patch(const std::string &path, const Json &body, const std::string &token)
{
    return raw("PATCH", path, bodyText(body), "application/json", token);
}

Reply TestServer::del(const std::string &path, const Json &body, const std::string &token)
{
    return raw("DELETE", path, bodyText(body), "application/json", token);
}

Reply TestServer::raw(const std::string &method, const std::string &path, const std::string &body,
                      const std::string &contentType, const std::string &token)
{
    const auto headers = headersFor(token);
    const auto send = [&] {
        if (method == "POST")
            return m_client->Post(path, headers, body, contentType);
        if (method == "PUT")
            return m_client->Put(path, headers, body, contentType);
        if (method == "PATCH")
            return m_client->Patch(path, headers, body, contentType);
        // Any method other than POST, PUT or PATCH is sent as DELETE.
        return m_client->Delete(path, headers, body, contentType);
    };
    const httplib::Result result = send();
    // Tests read the outbox and the tables right after: the mails and rows an answer left for
    // later must be there by then.
    m_server->settle();
    return toReply(result);
}

std::vector<std::string> TestServer::mailsTo(const std::string &email)
{
    const std::filesystem::path dir = m_server->outbox().directory();
    if (!std::filesystem::exists(dir))
        return {};
    // File names start with a millisecond stamp and a sequence number; the sequence decides.
    std::map<unsigned long, std::string> bySequence;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        const std::string text = content.str();
        // rfind at position 0 is a prefix test: the file must begin with exactly "To:
        // <email>\r\n".
        if (text.rfind("To: " + email + "\r\n", 0) != 0)
            continue;
        const std::string name = entry.path().filename().string();
        // stoul reads the digits after the first '-' and stops at the next non-digit, e.g.
        // "123-7-x" gives 7; the map then orders mails by that number.
        bySequence[std::stoul(name.substr(name.find('-') + 1))] = text;
    }
    std::vector<std::string> mails;
    for (auto &[sequence, text] : bySequence)
        mails.push_back(std::move(text));
    return mails;
}

std::string TestServer::latestLinkToken(const std::string &email, const std::string &path)
{
    const auto mails = mailsTo(email);
    // The newest mail is the last one, since mailsTo orders by sequence.
    return mails.empty() ? std::string() : linkIn(mails.back(), path);
}

int TestServer::openLink(const std::string &path, const std::string &token)
{
    // Sends no Authorization or forwarding header and does not settle; 0 means no answer came.
    const auto page = m_client->Get(path + "?token=" + token);
    return page ? page->status : 0;
}

int TestServer::mailCount() const
{
    const std::filesystem::path dir = m_server->outbox().directory();
    if (!std::filesystem::exists(dir))
        return 0;
    int count = 0;
    // Counts every file in the outbox, whatever its recipient.
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

std::string TestServer::registerConfirmed(const std::string &email, const std::string &password)
{
    const Reply registered = post("/api/v1/auth/register", {{"email", email}, {"password", password}});
    // Any 2xx status counts as success; on failure qFail records it but the function carries on.
    if (registered.status / 100 != 2)
        QTest::qFail(("register failed: " + registered.text).c_str(), __FILE__, __LINE__);
    const std::string token = latestLinkToken(email, "/verify");
    const auto page = m_client->Get("/verify?token=" + token);
    if (!page || page->status != 200)
        QTest::qFail("confirmation page failed", __FILE__, __LINE__);
    return email;
}

Json TestServer::login(const std::string &email, const std::string &password, const std::string &device)
{
    return post("/api/v1/auth/login", {{"email", email}, {"password", password}, {"deviceName", device}}).body;
}

std::string TestServer::signedInUser(const std::string &email)
{
    registerConfirmed(email);
    // Gives an empty string when the login answer has no accessToken.
    return login(email)["data"].value("accessToken", "");
}

Json TestServer::enableMfa(const std::string &token, const std::string &password)
{
    const Reply setup = post("/api/v1/me/mfa/setup", {{"password", password}}, token);
    const std::string secret = setup.data().value("secret", "");
    // The code is computed at the server's clock, so it matches the step the server checks.
    const Reply enabled = post("/api/v1/me/mfa/enable", {{"code", totp(secret)}}, token);
    return Json{{"secret", secret}, {"recoveryCodes", enabled.data().value("recoveryCodes", Json::array())}};
}

std::string TestServer::totp(const std::string &secret, int stepOffset) const
{
    // 30-second steps: at kStart, 1773568800 / 30 = 59118960, and stepOffset -1 gives the step
    // before.
    return totpCode(secret, now() / 30 + stepOffset);
}

int TestServer::countRows(const std::string &table, std::int64_t userId)
{
    // Holds the database mutex so this query does not interleave with the server's own threads.
    const std::lock_guard lock(m_server->database().mutex());
    // The table name comes from the test's own fixed list, never from outside.
    auto row = m_server->database().query("SELECT COUNT(*) FROM " + table + " WHERE user_id = ?", userId);
    // COUNT(*) always yields one row, so a single step reads it.
    row.step();
    return static_cast<int>(row.integer(0));
}

} // namespace mirvo::server::testing
