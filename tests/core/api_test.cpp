/*
 * Exercises Api against the fake HTTP server, token store and clock that ClientFixture provides.
 * Each test stores or omits a session, registers canned Replies on the server and drives an Api
 * call to completion with runTask. It then inspects the requests the server recorded, the tokens
 * left in the store and how often the sign-out callback ran. init builds a fresh fixture and Api
 * before every test and cleanup tears them down, so no routes, tokens or counts carry over. The
 * tests cover unwrapping of answers, token renewal near expiry, retry after a rejected token,
 * sign-out rules, timeouts, error mapping and store failures.
 */
#include "core/api.h"

#include "support/client_fixture.h"
#include "support/run_task.h"

#include <QTest>

#include <limits>

using namespace mirvo;
using namespace mirvo::test;
using namespace std::chrono_literals;

namespace {

// Success answer of the refresh endpoint. accessExpiresIn 900 is read as seconds, which is why the
// expiries below are expected at now + 900'000 ms.
Reply tokens(const std::string &access, const std::string &refresh)
{
    return Reply::data({{"accessToken", access}, {"refreshToken", refresh}, {"accessExpiresIn", 900}});
}

}

class ApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ClientFixture> client;
    // Rebuilt in init, and again in tests that need other timeouts or another URL.
    std::shared_ptr<Api> api;
    // Counts calls of the sign-out callback that makeApi passes to every Api it creates.
    int signOuts = 0;

    // Timeouts are {connect limit, receive limit}, as the timeout tests below show. The callback
    // only counts, so tests can assert how many sign-outs a scenario causes.
    std::shared_ptr<Api> makeApi(const QString &url, HttpTimeouts timeouts = {2s, 2s})
    {
        return client->makeApi(
            url, [this] { ++signOuts; }, timeouts);
    }

    // Stores a session whose access token expires after the given time.
    void storeSession(qint64 validForMs)
    {
        // Writes the three token keys straight into the store, bypassing Api.
        runTask(client->store.write(kAccessKey, "old-access"));
        runTask(client->store.write(kRefreshKey, "old-refresh"));
        // The expiry is an absolute millisecond instant. validForMs 0 makes the token due for
        // renewal at once, and a negative value puts the expiry in the past.
        runTask(client->store.write(kAccessExpKey, QString::number(client->clock.nowMs() + validForMs)));
    }

    ApiException failureOf(QCoro::Task<Json> task)
    {
        // Returns the ApiException so tests can check its code and message. Exceptions of other
        // types propagate and fail the test, and a call that succeeds aborts the run through
        // qFatal because there is nothing to return.
        try {
            runTask(std::move(task));
        } catch (const ApiException &e) {
            return e;
        }
        qFatal("the call was expected to fail");
    }

private slots:
    void init()
    {
        // A new fixture per test gives a fresh server, store and clock. signOuts is reset before
        // makeApi so no earlier count carries over.
        client = std::make_unique<ClientFixture>();
        signOuts = 0;
        api = makeApi(client->server->url());
    }

    void cleanup()
    {
        // The Api is dropped before the fixture that created it.
        api.reset();
        client.reset();
    }

    void sendsJsonWithTheAcceptHeaderAndUnwrapsData()
    {
        storeSession(60'000);
        client->server->on("POST", "/api/v1/things", Reply::data({{"id", "t1"}}, 201));
        // Posting without a body sends "{}", as checked below. The result is exactly the object
        // given to Reply::data, not the whole answer body.
        const Json result = runTask(api->post("/api/v1/things"));
        QCOMPARE(result.dump(), Json({{"id", "t1"}}).dump());
        // requests() lists requests in arrival order. Index 0 is the only request, since a session
        // valid for 60 s needs no refresh.
        const auto request = client->server->requests().at(0);
        QCOMPARE(request.header("accept"), "application/json");
        QCOMPARE(request.header("content-type"), "application/json");
        QCOMPARE(request.header("authorization"), "Bearer old-access");
        QCOMPARE(request.body, "{}");
    }

    void sendsQueryParametersAndDeleteBodies()
    {
        storeSession(60'000);
        client->server->on("DELETE", "/api/v1/subscriptions/s1", Reply::data(nullptr));
        // The DELETE carries both a JSON body and a query parameter; the non-ASCII text checks
        // that the body keeps its characters through encoding.
        runTask(api->del("/api/v1/subscriptions/s1", Json{{"confirm", "ΔΙΑΓΡΑΦΗ"}}, {{"deleteCharges", "1"}}));
        const auto request = client->server->requests().at(0);
        QCOMPARE(request.queryValue("deleteCharges"), "1");
        QCOMPARE(request.json().dump(), Json({{"confirm", "ΔΙΑΓΡΑΦΗ"}}).dump());
    }

    void passesNonObjectBodiesThrough_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected");
        // Only a JSON object with a data member is unwrapped. An array passes through whole, an
        // object without data yields null, and a non-JSON body becomes a JSON string.
        QTest::addRow("array") << R"([1,2])"
                               << "application/json"
                               << R"([1,2])";
        QTest::addRow("object without data") << R"({"ok":true})"
                                             << "application/json"
                                             << "null";
        QTest::addRow("text") << "hello"
                              << "text/plain"
                              << R"("hello")";
    }

    void passesNonObjectBodiesThrough()
    {
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);
        storeSession(60'000);
        // A default Reply with only rawBody and contentType set, so the body is sent verbatim.
        Reply reply;
        reply.rawBody = body.toStdString();
        reply.contentType = contentType.toStdString();
        client->server->on("GET", "/api/v1/list", reply);
        QCOMPARE(runTask(api->get("/api/v1/list")).dump(), expected.toStdString());
    }

    void withoutTokensSendsNoAuthorizationAndNoRefresh()
    {
        client->server->on("GET", "/api/v1/me", Reply::data({{"id", "u1"}}));
        // No session is stored, so there is neither a token to send nor one to renew.
        runTask(api->get("/api/v1/me"));
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 0);
        // The recorder reports a missing header as an empty string.
        QCOMPARE(client->server->requests().at(0).header("authorization"), "");
    }

    void renewsOnlyWhenExpiryIsNear_data()
    {
        QTest::addColumn<qint64>("validForMs");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("sentToken");
        // The renewal margin lies between 29 and 31 seconds before expiry: 29 s left triggers one
        // refresh, 31 s left sends the old token, and an expiry 5 s in the past refreshes too.
        QTest::addRow("29 s left") << qint64(29'000) << 1 << "Bearer new-access";
        QTest::addRow("31 s left") << qint64(31'000) << 0 << "Bearer old-access";
        QTest::addRow("expired") << qint64(-5'000) << 1 << "Bearer new-access";
    }

    void renewsOnlyWhenExpiryIsNear()
    {
        QFETCH(qint64, validForMs);
        QFETCH(int, refreshes);
        QFETCH(QString, sentToken);
        storeSession(validForMs);
        client->server->on("POST", "/api/v1/auth/refresh", tokens("new-access", "new-refresh"));
        client->server->on("GET", "/api/v1/accounts", Reply::data(Json::array()));
        runTask(api->get("/api/v1/accounts"));
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), refreshes);
        const auto requests = client->server->requests();
        // With a refresh, the GET follows the POST, so front() is the refresh and back() is the
        // call itself.
        QCOMPARE(QString::fromStdString(requests.back().header("authorization")), sentToken);
        if (refreshes) {
            // The refresh sends the stored refresh token in its body and carries no Authorization
            // header.
            QCOMPARE(requests.front().json().dump(), Json({{"refreshToken", "old-refresh"}}).dump());
            QCOMPARE(requests.front().header("authorization"), "");
            QCOMPARE(client->store.values().value(kRefreshKey), "new-refresh");
            // The expected value is built from the fixture clock, so the check needs that clock to
            // read the same instant as at renewal: 900 s gives now + 900'000 ms.
            QCOMPARE(client->store.values().value(kAccessExpKey), QString::number(client->clock.nowMs() + 900'000));
        }
    }

    void concurrentRequestsShareOneRefresh()
    {
        // Validity 0 makes the token due at once, so both calls need renewal.
        storeSession(0);
        Reply renewed = tokens("new-access", "new-refresh");
        // The 100 ms delay keeps the refresh in flight while the second call starts. That call
        // must join the pending renewal instead of starting its own.
        renewed.delay = 100ms;
        client->server->on("POST", "/api/v1/auth/refresh", renewed);
        client->server->on("GET", "/api/v1/accounts", Reply::data(Json::array()));
        client->server->on("GET", "/api/v1/categories", Reply::data(Json::array()));
        // Both calls are created before either is awaited.
        auto first = api->get("/api/v1/accounts");
        auto second = api->get("/api/v1/categories");
        runTask(std::move(first));
        runTask(std::move(second));
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 1);
        // Every GET must carry the renewed token, whichever call started first.
        for (const auto &request : client->server->requests())
            if (request.method == "GET")
                QCOMPARE(request.header("authorization"), "Bearer new-access");
    }

    void repeatsOnceAfterRejectedTokenThenSignsOut()
    {
        storeSession(60'000);
        client->server->on("POST", "/api/v1/auth/refresh", tokens("new-access", "new-refresh"));
        // The GET is refused with TOKEN_INVALID both times, so the call sends the GET, renews,
        // sends the GET again with the new token, and then gives up with the server's code and
        // message.
        client->server->on("GET", "/api/v1/accounts", Reply::error(401, "TOKEN_INVALID", "Η συνεδρία έληξε."));
        const ApiException failure = failureOf(api->get("/api/v1/accounts"));
        QCOMPARE(failure.code(), "TOKEN_INVALID");
        QCOMPARE(failure.message(), "Η συνεδρία έληξε.");
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 1);
        QCOMPARE(client->server->count("GET", "/api/v1/accounts"), 2);
        QCOMPARE(client->server->requests().back().header("authorization"), "Bearer new-access");
        // Giving up signs out once and removes the refresh token.
        QCOMPARE(signOuts, 1);
        QVERIFY(!client->store.values().contains(kRefreshKey));
    }

    void repetitionAnswersForTheFirstAttempt()
    {
        storeSession(60'000);
        client->server->on("POST", "/api/v1/auth/refresh", tokens("new-access", "new-refresh"));
        // onSequence answers successive requests in order. The first GET gets 401, the retry after
        // renewal gets the array, and that second answer is what the call returns.
        client->server->onSequence("GET", "/api/v1/accounts",
                                   {Reply::error(401, "TOKEN_INVALID"), Reply::data(Json::array({1}))});
        QCOMPARE(runTask(api->get("/api/v1/accounts")).dump(), "[1]");
        QCOMPARE(signOuts, 0);
    }

    void unauthorizedWithoutSignOut_data()
    {
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("code");
        // Two 401 cases that must not end the session: BAD_CREDENTIALS on an authorized call, and
        // any 401 on a call made withoutToken, even TOKEN_INVALID.
        QTest::addRow("bad credentials with token") << true << "BAD_CREDENTIALS";
        QTest::addRow("wrong password at sign-in") << false << "TOKEN_INVALID";
    }

    void unauthorizedWithoutSignOut()
    {
        QFETCH(bool, withToken);
        QFETCH(QString, code);
        storeSession(60'000);
        client->server->on("POST", "/api/v1/me/password", Reply::error(401, code.toStdString(), "Λάθος κωδικός."));
        const Authorization authorization = withToken ? Authorization::withToken : Authorization::withoutToken;
        const ApiException failure = failureOf(api->post("/api/v1/me/password", Json::object(), authorization));
        QCOMPARE(failure.code(), code);
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 0);
        QCOMPARE(signOuts, 0);
        // The access token is untouched, confirming that neither a refresh nor a sign-out replaced
        // or cleared it.
        QCOMPARE(client->store.values().value(kAccessKey), "old-access");
    }

    void otherUnauthorizedAnswerSignsOut()
    {
        storeSession(60'000);
        // A 401 with a code other than TOKEN_INVALID or BAD_CREDENTIALS signs out at once, without
        // trying a refresh, and empties the store of all keys.
        client->server->on("GET", "/api/v1/me", Reply::error(401, "SESSION_REVOKED"));
        failureOf(api->get("/api/v1/me"));
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 0);
        QCOMPARE(signOuts, 1);
        QVERIFY(client->store.values().isEmpty());
    }

    void rejectedRefreshSignsOut()
    {
        // The token is due at once, so the GET first asks for renewal, and the refusal ends the
        // session.
        storeSession(0);
        client->server->on("POST", "/api/v1/auth/refresh", Reply::error(401, "TOKEN_INVALID"));
        client->server->on("GET", "/api/v1/accounts", Reply::error(401, "TOKEN_INVALID"));
        failureOf(api->get("/api/v1/accounts"));
        // The request still goes out, tokenless, and its own 401 ends the session once more:
        // harmless, since the session controller ignores a second sign-out.
        QVERIFY(signOuts >= 1);
        QVERIFY(client->store.values().isEmpty());
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), 1);
        QCOMPARE(client->server->requests().back().header("authorization"), "");
    }

    void unreachableServerKeepsTokensAndFailsAsNetwork()
    {
        storeSession(0);
        const QString closed = client->server->url();
        // Destroying the server leaves its URL unanswered.
        client->server.reset();
        api = makeApi(closed);
        // The due session makes the call try a refresh first. That network failure surfaces as
        // NETWORK with its fixed message, while the refresh token stays and no sign-out happens.
        const ApiException failure = failureOf(api->get("/api/v1/accounts"));
        QCOMPARE(failure.code(), "NETWORK");
        QCOMPARE(failure.message(), "Δεν υπάρχει σύνδεση με τον server. Έλεγξε το internet σου.");
        QCOMPARE(client->store.values().value(kRefreshKey), "old-refresh");
        QCOMPARE(signOuts, 0);
    }

    void answerOfAnEndedSessionLeavesTheNextAlone_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<int>("status");
        // request refused: a valid token, with the GET held and then refused. refresh refused and
        // refresh renewed: a due token, with the refresh held and then refused or answered with
        // stale tokens.
        QTest::addRow("request refused") << false << 401;
        QTest::addRow("refresh refused") << true << 401;
        QTest::addRow("refresh renewed") << true << 200;
    }

    // A request of the signed-out user is answered only after the next user has signed in.
    void answerOfAnEndedSessionLeavesTheNextAlone()
    {
        QFETCH(bool, expired);
        QFETCH(int, status);
        storeSession(expired ? 0 : 60'000);
        Reply late = status == 200 ? tokens("stale-access", "stale-refresh") : Reply::error(401, "SESSION_REVOKED");
        // held keeps the reply at the server until releaseHeld, so the answer arrives after the
        // session has changed.
        late.held = true;
        client->server->on(expired ? "POST" : "GET", expired ? "/api/v1/auth/refresh" : "/api/v1/accounts", late);
        if (expired)
            client->server->on("GET", "/api/v1/accounts", Reply::data(Json::array()));
        auto staleRequest = api->get("/api/v1/accounts");
        // QTRY_COMPARE spins the event loop until the request reaches the server and is held, so
        // the sign-out below happens while it is in flight.
        QTRY_COMPARE(client->server->heldCount(), 1);

        // This local sign-out is the single sign-out counted. The next session begins through the
        // token service before the old answer is released.
        runTask(api->signOutLocally());
        runTask(client->tokens.beginSession({"next-access", "next-refresh", 900}));
        client->server->releaseHeld();
        try {
            runTask(std::move(staleRequest));
        } catch (const ApiException &) {
            // Refused or not, what matters is what it left behind.
        }
        // The late answer must neither sign out again nor overwrite the next user's tokens,
        // whether it refused or carried stale-access.
        QCOMPARE(signOuts, 1);
        QCOMPARE(client->store.values().value(kAccessKey), "next-access");
        QCOMPARE(client->store.values().value(kRefreshKey), "next-refresh");
    }

    void hugeLifetimesSaturate_data()
    {
        QTest::addColumn<QString>("lifetime");
        QTest::addColumn<qint64>("expiry");
        // A default TestClock reads the same instant as the fixture clock; the ordinary row
        // depends on this to equal now + 900'000.
        const qint64 now = TestClock().nowMs();
        QTest::addRow("ordinary") << "900" << now + 900'000;
        // 9223372036854775 s times 1000 is 9223372036854775000 ms, 807 below the qint64 maximum,
        // but adding now goes past it, so the expiry is expected to stop at the maximum.
        QTest::addRow("beyond the milliseconds") << "9223372036854775" << std::numeric_limits<qint64>::max();
        // Lifetimes beyond qint64, written as a real or as an unsigned literal, saturate as well,
        // and -1e20 saturates to the minimum.
        QTest::addRow("real beyond qint64") << "1e20" << std::numeric_limits<qint64>::max();
        QTest::addRow("unsigned beyond qint64") << "18446744073709551615" << std::numeric_limits<qint64>::max();
        QTest::addRow("far in the past") << "-1e20" << std::numeric_limits<qint64>::min();
    }

    void hugeLifetimesSaturate()
    {
        QFETCH(QString, lifetime);
        QFETCH(qint64, expiry);
        storeSession(0);
        Reply renewed;
        // The lifetime is pasted into the raw JSON text, so each literal reaches the parser
        // exactly as written.
        renewed.rawBody = R"({"data":{"accessToken":"new-access","refreshToken":"new-refresh","accessExpiresIn":)"
            + lifetime.toStdString() + "}}";
        client->server->on("POST", "/api/v1/auth/refresh", renewed);
        client->server->on("GET", "/api/v1/accounts", Reply::data(Json::array()));
        runTask(api->get("/api/v1/accounts"));
        QCOMPARE(client->store.values().value(kAccessExpKey), QString::number(expiry));
        // A saturated expiry is read back without overflow: renewed once, or at every request.
        runTask(api->get("/api/v1/accounts"));
        // The stored expiries are read back. The maximum keeps the token valid, so only the first
        // call renewed; the minimum is already past, so the second call renews again.
        QCOMPARE(client->server->count("POST", "/api/v1/auth/refresh"), expiry > 0 ? 1 : 2);
    }

    void everyMethodWaitsTheReceiveLimitOnceConnected_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addRow("GET") << "GET";
        QTest::addRow("DELETE without body") << "DELETE";
        QTest::addRow("POST") << "POST";
    }

    // Answered after the connect limit but within the receive limit.
    void everyMethodWaitsTheReceiveLimitOnceConnected()
    {
        QFETCH(QString, method);
        storeSession(60'000);
        // Connect limit 300 ms, receive limit 5 s. The 900 ms reply delay is past the first but
        // within the second, so the call fails if the connect limit is applied to the wait for the
        // answer.
        api = makeApi(client->server->url(), {300ms, 5s});
        Reply slow = Reply::data(Json::array());
        slow.delay = 900ms;
        client->server->on(method.toStdString(), "/api/v1/export", slow);
        const QString path = QStringLiteral("/api/v1/export");
        // DELETE is called with no body, the case its row name points at.
        auto call = method == "GET" ? api->get(path) : method == "DELETE" ? api->del(path) : api->post(path);
        QCOMPARE(runTask(std::move(call)).dump(), "[]");
    }

    void silentServerFailsAsNetworkAfterReceiveTimeout()
    {
        storeSession(60'000);
        // Receive limit 300 ms. hang means the server never answers, so the call fails as NETWORK
        // once that limit passes.
        api = makeApi(client->server->url(), {2s, 300ms});
        Reply silent;
        silent.hang = true;
        client->server->on("GET", "/api/v1/summary", silent);
        QCOMPARE(failureOf(api->get("/api/v1/summary")).code(), "NETWORK");
    }

    // The receive limit, not the longer connect limit, ends a silence after connecting.
    void silenceAfterConnectingIsAReceiveTimeout()
    {
        Reply silent;
        silent.hang = true;
        client->server->on("GET", "/api/v1/summary", silent);
        // Calls sendHttp on the fixture's transport directly, below Api, so the outcome shows as
        // ReceiveTimeout instead of being folded into NETWORK. The 3 s connect limit is longer
        // than the 300 ms receive limit.
        HttpRequest request{"GET", client->server->url() + "/api/v1/summary", {}, {}, {}};
        const HttpResponse response = runTask(sendHttp(client->transport, std::move(request), {3s, 300ms}));
        QCOMPARE(response.outcome, HttpOutcome::ReceiveTimeout);
    }

    void buildsExceptionsFromFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Code and message come from the error object. A missing message defaults to Σφάλμα, a
        // missing code to ERROR, numbers become their decimal text, and without a usable error
        // object the message is the generic one with the status in parentheses.
        QTest::addRow("envelope") << 422 << R"({"error":{"code":"VALIDATION","message":"Λάθος ποσό."}})"
                                  << "VALIDATION"
                                  << "Λάθος ποσό.";
        QTest::addRow("no message") << 400 << R"({"error":{"code":"X"}})"
                                    << "X"
                                    << "Σφάλμα";
        QTest::addRow("no code") << 400 << R"({"error":{"message":"Όχι."}})"
                                 << "ERROR"
                                 << "Όχι.";
        QTest::addRow("numeric code") << 409 << R"({"error":{"code":42,"message":7}})"
                                      << "42"
                                      << "7";
        QTest::addRow("404 without envelope") << 404 << ""
                                              << "ERROR"
                                              << "Κάτι πήγε στραβά (404)";
        QTest::addRow("error is not an object") << 500 << R"({"error":"boom"})"
                                                << "ERROR"
                                                << "Κάτι πήγε στραβά (500)";
    }

    void buildsExceptionsFromFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        storeSession(60'000);
        Reply reply;
        reply.status = status;
        reply.rawBody = body.toStdString();
        client->server->on("GET", "/api/v1/accounts", reply);
        const ApiException failure = failureOf(api->get("/api/v1/accounts"));
        QCOMPARE(failure.code(), code);
        QCOMPARE(failure.message(), message);
    }

    void failingSecureStoreEndsTheRequest()
    {
        // With the store failing, reading the session fails before any request goes out, and the
        // call ends with STORAGE.
        client->store.setFailing(true);
        client->server->on("GET", "/api/v1/accounts", Reply::data(Json::array()));
        QCOMPARE(failureOf(api->get("/api/v1/accounts")).code(), "STORAGE");
        QCOMPARE(client->server->requests().size(), std::size_t(0));
    }
};

// Runs under a QCoreApplication; the moc include is needed because ApiTest is declared in this
// file.
QTEST_GUILESS_MAIN(ApiTest)
#include "api_test.moc"
