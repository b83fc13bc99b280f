/*
 * Supplies the gallery's scenes with signed-in containers backed by a tiny HTTP server in this
 * process. answers() builds the canned JSON for the user, accounts, categories and budgets.
 * AnsweringServer serves bodies by path on localhost. signedInContainer points a container at such
 * a server, begins a session with fixed tokens and spins the event loop through waitUntil until
 * the user has loaded. The shared server and recordsContainer are built on first use and parented
 * to qApp, so they need a running QApplication; answerGet adds paths to that shared server later.
 */
#include "records_fixture.h"
#include "network/qt_http_transport.h"

#include "app/container.h"
#include "secure_store/secure_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace mirvo::gallery {
namespace {

using Json = nlohmann::ordered_json;

// Cap on every waitUntil. When it passes, the loop quits whether or not the condition held, and
// callers go on with whatever has loaded.
constexpr int kLoadLimitMs = 10000;

// Amounts are in cents: 231275 is 2312.75. archivedAt is null unless archived, in which case it
// carries one fixed timestamp.
Json account(const char *id, const char *name, const char *kind, qint64 opening, const char *date, qint64 balance,
             bool archived = false)
{
    return Json{{"id", id},
                {"name", name},
                {"kind", kind},
                {"openingBalanceCents", opening},
                {"openingBalanceDate", date},
                {"balanceCents", balance},
                {"archivedAt", archived ? Json("2026-01-10T09:00:00Z") : Json()}};
}

// Same archived rule as account: null or one fixed timestamp.
Json category(const char *id, const char *name, const char *kind, const char *icon, const char *color,
              bool archived = false)
{
    return Json{{"id", id},     {"name", name},   {"kind", kind},
                {"icon", icon}, {"color", color}, {"archivedAt", archived ? Json("2026-01-10T09:00:00Z") : Json()}};
}

// Joins by plain concatenation, so data must already be JSON text. For example, "[]" becomes
// {"data":[]}.
QByteArray inEnvelope(const QByteArray &data)
{
    return "{\"data\":" + data + '}';
}

QHash<QString, QByteArray> answers()
{
    // Covers every kind used here, a negative card balance and one archived account, so screens
    // show each of these cases.
    const Json accounts = Json::array({
        account("a1", "Εθνική — Μισθοδοσία", "bank", 184500, "2026-01-01", 231275),
        account("a2", "Πορτοφόλι", "cash", 8000, "2026-11-20", 4350),
        account("a3", "Πιστωτική Visa", "card", -42000, "2026-12-01", -61890),
        account("a4", "Revolut", "ewallet", 15000, "2026-06-15", 27600),
        account("a5", "Παλιός λογαριασμός ταμιευτηρίου", "bank", 50000, "2024-03-05", 0, true),
    });
    const Json categories = Json::array({
        category("c1", "Σούπερ μάρκετ", "expense", "cart", "#2f855a"),
        category("c2", "Καφές & έξω", "expense", "coffee", "#c05621"),
        category("c3", "Καύσιμα", "expense", "fuel", "#d69e2e"),
        category("c4", "Ενοίκιο & λογαριασμοί σπιτιού", "expense", "home", "#2b6cb0"),
        category("c5", "Μισθός", "income", "wallet", "#38a169"),
        category("c6", "Επιστροφές", "income", "undo", "#319795"),
        category("c7", "Γυμναστήριο", "expense", "dumbbell", "#805ad5", true),
    });
    // Budgets refer to categories by id. c7 is the archived category, so one budget belongs to an
    // archived category.
    const Json budgets = Json::array({
        Json{{"categoryId", "c1"}, {"monthlyCents", 45000}},
        Json{{"categoryId", "c2"}, {"monthlyCents", 6000}},
        Json{{"categoryId", "c7"}, {"monthlyCents", 3500}},
    });
    // ordered_json keeps keys in insertion order, so "data" is the only key and bodies are
    // byte-for-byte the same on each run.
    const auto wrap = [](const Json &data) { return QByteArray::fromStdString(Json{{"data", data}}.dump()); };
    return {
        {QStringLiteral("/api/v1/me"), wrap(Json{{"id", "u1"}, {"email", "maria@example.gr"}, {"mfaEnabled", false}})},
        {QStringLiteral("/api/v1/accounts"), wrap(accounts)},
        {QStringLiteral("/api/v1/categories"), wrap(categories)},
        {QStringLiteral("/api/v1/budgets"), wrap(budgets)},
    };
}

// Answers every GET of a known path with its JSON, everything else with 404; one request per
// connection.
class AnsweringServer : public QTcpServer {
public:
    AnsweringServer(QHash<QString, QByteArray> answers, QObject *parent)
        : QTcpServer(parent)
        , m_answers(std::move(answers))
    {
        // One signal can stand for several waiting connections, so the loop drains them all.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
        // No port is given, so the system picks a free one. A failure to listen throws instead of
        // leaving scenes waiting on a dead address.
        if (!listen(QHostAddress::LocalHost))
            throw std::runtime_error("the gallery's local server cannot listen");
    }

    // insert replaces any body already held for that path.
    void answer(const QString &path, const QByteArray &body) { m_answers.insert(path, body); }

private:
    void serve(QTcpSocket *socket)
    {
        // The socket frees itself after it closes, whichever side closed it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Bytes are collected per socket until the blank line that ends the headers. Any
            // request body is not read.
            m_pending[socket] += socket->readAll();
            const QByteArray &request = m_pending[socket];
            if (!request.contains("\r\n\r\n"))
                return;
            // For "GET /api/v1/accounts?x=1 HTTP/1.1" the second word, minus its query, gives
            // "/api/v1/accounts". A line without spaces yields an empty path and therefore 404.
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            const QString path = line.size() > 1 ? QString::fromLatin1(line[1].split('?').first()) : QString();
            const bool known = line.first() == "GET" && m_answers.contains(path);
            // Non-GET methods and unknown paths get 404 with "{}". Content-Length is the body's
            // byte count.
            const QByteArray body = known ? m_answers.value(path) : QByteArray("{}");
            socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArray("Content-Type: application/json\r\nConnection: close\r\nContent-Length: ")
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // The buffer is dropped before closing, so each connection answers exactly one
            // request.
            m_pending.remove(socket);
            socket->disconnectFromHost();
        });
    }

    QHash<QString, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

// Polls done() every 10 ms in a nested event loop rather than waiting on a signal. It returns on
// the first true poll or when the limit timer quits the loop.
void waitUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(kLoadLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {

AnsweringServer &answeringServer()
{
    // Built on the first call and parented to qApp. Every later call, and answerGet, reach this
    // same server.
    static auto *server = new AnsweringServer(answers(), qApp);
    return *server;
}

Container *signedInContainer(const AnsweringServer &server)
{
    ContainerOptions options;
    options.transport = std::make_shared<QtHttpTransport>();
    options.secretStore = std::make_unique<MemorySecretStore>();
    options.clock = std::make_unique<SystemClock>();
    // The address uses the port the server actually got, so requests come back to this process.
    options.defaultServerUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    options.buildNumber = QStringLiteral("1");
    auto *made = new Container(std::move(options), qApp);
    bool saved = false;
    // An immediately invoked coroutine that raises the flag once the session tokens are stored.
    // The wait below keeps the event loop running so the coroutine can finish.
    [](Container *c, bool &done) -> QCoro::Task<> {
        SessionTokens tokens{QStringLiteral("gallery-access"), QStringLiteral("gallery-refresh"), 3600};
        co_await c->tokens().beginSession(std::move(tokens));
        done = true;
    }(made, saved);
    waitUntil([&saved] { return saved; });
    AuthController &auth = made->auth();
    // The second wait ends only when the auth state holds a user, or at the ten-second limit.
    waitUntil([&auth] { return auth.state().user.has_value(); });
    return made;
}

} // namespace

Container *signedInContainer(QHash<QString, QByteArray> answers)
{
    // Each call builds a new server with its own port and answers. Bodies are served as given,
    // without inEnvelope, and answerGet does not reach this server.
    return signedInContainer(*new AnsweringServer(std::move(answers), qApp));
}

Container &recordsContainer()
{
    // Built once for the whole run. The three watches exist only to make their queries load and
    // are dropped once all three hold data.
    static Container *container = [] {
        Container *made = signedInContainer(answeringServer());
        DataQueries &queries = made->queries();
        const QueryWatch accounts(queries.accounts, qApp, [] {});
        const QueryWatch categories(queries.categories, qApp, [] {});
        const QueryWatch budgets(queries.budgets, qApp, [] {});
        waitUntil(
            [&queries] { return queries.accounts.data() && queries.categories.data() && queries.budgets.data(); });
        return made;
    }();
    return *container;
}

void answerGet(const QString &path, const QByteArray &data)
{
    // Applies to requests made after this call to the shared server, the one behind
    // recordsContainer.
    answeringServer().answer(path, inEnvelope(data));
}

void preload(QueryBase &query)
{
    const QueryWatch watch(query, qApp, [] {});
    // Success and failure both end the wait, since either leaves the Loading status.
    waitUntil([&query] { return query.status() != QueryStatus::Loading; });
}

QWidget *inWindow(QWidget *screen)
{
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    // No margins, so the screen fills the window as it would in the application.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    return window;
}

} // namespace mirvo::gallery
