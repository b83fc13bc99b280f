// The HTTP layer under abuse: bodies and headers over the limits are refused before they are
// read, ranges never multiply an answer, and slow connections leave the others served.
#include "test_server.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// A raw connection to the server, for requests that no well-behaved client sends.
class RawConnection {
public:
    // Creates the socket in the initializer list and connects to the loopback port. The 20-second
    // receive and send timeouts bound every later call, so a server that stays silent or stops
    // reading makes send and receiveAll return instead of hanging the test. A failed connect only
    // leaves m_connected false, and the destructor still closes the descriptor.
    explicit RawConnection(int port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{20, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    ~RawConnection() { ::close(m_fd); }

    bool connected() const { return m_connected; }

    // False as soon as the server has closed its side.
    bool send(const std::string &text)
    {
        size_t done = 0;
        while (done < text.size()) {
            // MSG_NOSIGNAL turns a write to a connection the server has already closed into an
            // error return rather than a SIGPIPE that would end the whole test process; short
            // writes carry on from the offset reached.
            const ssize_t sent = ::send(m_fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    // Everything the server sends until it closes the connection or stays silent.
    std::string receiveAll()
    {
        std::string answer;
        char buffer[16384];
        for (;;) {
            // recv gives 0 on an orderly close and -1 once the 20-second receive timeout passes.
            // Both end the loop with what arrived, which is empty when the server closed without
            // answering.
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return answer;
            answer.append(buffer, static_cast<size_t>(got));
        }
    }

private:
    int m_fd;
    bool m_connected = false;
};

int statusOf(const std::string &answer)
{
    // rfind at position 0 is a prefix test. For "HTTP/1.1 431 ..." the three characters after the
    // 9-character prefix give 431; any answer without that prefix, including an empty one, gives
    // 0.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

std::string bodyOf(const std::string &answer)
{
    const auto end = answer.find("\r\n\r\n");
    // An answer whose headers never ended gives an empty body.
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// Each line holds valueBytes 'v' characters, so headerLines(2, 3) gives "X-Filler-0: vvv\r\n"
// followed by "X-Filler-1: vvv\r\n".
std::string headerLines(int count, size_t valueBytes)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-Filler-" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
    return lines;
}

} // namespace

class HttpLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void declaredBodyOverTheLimitIsRefusedUnread()
    {
        TestServer server;
        RawConnection connection(server.server().port());
        // The 400000000-byte body is only declared, never sent, so the 400 can come only from the
        // headers. A server that waited for the body would let receiveAll time out with nothing,
        // and statusOf would then give 0.
        QVERIFY(connection.send("POST /api/v1/auth/refresh HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/json\r\nContent-Length: 400000000\r\n\r\n"));
        const std::string answer = connection.receiveAll();
        QCOMPARE(statusOf(answer), 400);
        const Json error = Json::parse(bodyOf(answer))["error"];
        QCOMPARE(error["code"].get<std::string>(), std::string("VALIDATION"));
        QCOMPARE(error["details"]["field"].get<std::string>(), std::string("body"));
    }

    void chunkedBodyIsCutOffAtTheLimit()
    {
        TestServer server;
        RawConnection connection(server.server().port());
        QVERIFY(connection.send("POST /api/v1/auth/refresh HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
        // The chunk size line is hexadecimal: 10000 is 0x10000, or 65536 bytes, so 1024 chunks
        // make 64 MB.
        const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
        // 64 MB at most: the server must have closed long before.
        int sentChunks = 0;
        // Stops when a write fails, either because the server closed its side or because it
        // stopped reading for longer than the send timeout.
        while (sentChunks < 1024 && connection.send(chunk))
            ++sentChunks;
        QVERIFY2(sentChunks < 1024, "the server read 64 MB of a chunked body");
        QVERIFY(statusOf(connection.receiveAll()) != 200);
        QCOMPARE(server.get("/api/v1/me").status, 401); // still serving
    }

    void headersOverTheLimitsAreRefused_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("valueBytes");
        QTest::addColumn<int>("status");
        // A row sends lines - 2 fillers after Host and Connection, so the 15 and 19 rows send 13
        // and 17 fillers of about 1 KB each. A 401 means the headers were taken and the
        // unauthenticated request reached the endpoint; a 431 means they were refused.
        QTest::newRow("100 short lines") << 100 << 10 << 401;
        QTest::newRow("101 short lines") << 101 << 10 << 431;
        QTest::newRow("13 KB in 15 lines") << 15 << 1000 << 401;
        QTest::newRow("17 KB in 19 lines") << 19 << 1000 << 431;
        // Status 0 marks the only row where either a 431 or a connection closed without an answer
        // passes.
        QTest::newRow("2 MB of lines") << 2000 << 1000 << 0;
    }

    void headersOverTheLimitsAreRefused()
    {
        QFETCH(int, lines);
        QFETCH(int, valueBytes);
        QFETCH(int, status);
        TestServer server;
        RawConnection connection(server.server().port());
        // The request line and Host take a few lines of the allowance too.
        connection.send("GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                        + headerLines(lines - 2, static_cast<size_t>(valueBytes)) + "\r\n");
        const int answered = statusOf(connection.receiveAll());
        // A flood far over the connection's memory is cut off (431 or a closed connection).
        if (status == 0)
            QVERIFY(answered == 431 || answered == 0);
        else
            QCOMPARE(answered, status);
    }

    void rangesNeverEnlargeAnAnswer()
    {
        TestServer server;
        const std::string token = server.signedInUser("range@example.org");
        // One open range followed by 200 more ",0-" makes 201 ranges, each covering the whole
        // body. Honouring each of them would repeat the export 201 times.
        std::string ranges = "bytes=0-";
        for (int i = 0; i < 200; ++i)
            ranges += ",0-";
        httplib::Client client("127.0.0.1", server.server().port());
        const auto ranged = client.Get("/api/v1/me/export", {{"Authorization", "Bearer " + token}, {"Range", ranges}});
        QVERIFY(ranged);
        QCOMPARE(ranged->status, 200);
        // Each export adds an event, so the plain one that follows is the larger.
        const std::string whole = server.get("/api/v1/me/export", token).text;
        QVERIFY(ranged->body.size() <= whole.size());
    }

    void slowConnectionsLeaveOthersServed()
    {
        TestServer server;
        const std::string token = server.signedInUser("busy@example.org");
        std::vector<std::unique_ptr<RawConnection>> slow;
        // All 500 connections send a header line without its line end and stay open in slow until
        // the test returns, so the signed-in request below competes with every one of them.
        for (int i = 0; i < 500; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.server().port()));
            QVERIFY(slow.back()->connected());
            slow.back()->send("GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
        const Reply me = server.get("/api/v1/me", token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.data()["email"].get<std::string>(), std::string("busy@example.org"));
    }
};

QTEST_GUILESS_MAIN(HttpLimitsTest)
#include "http_limits_test.moc"
