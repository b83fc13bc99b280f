/*
 * Checks decodeJson against nlohmann's ordered parser. Each accepted text must decode to a value
 * that equals the parser's result and dumps to the same bytes. Each rejected text must give an
 * empty optional rather than throw.
 */
#include "core/json_decoder.h"

#include <QTest>

using namespace mirvo;

namespace {

using Json = nlohmann::ordered_json;

} // namespace

class JsonDecoderTest : public QObject {
    Q_OBJECT

private slots:
    // The decoder must give exactly what nlohmann's parser gives, types and key order included.
    void decodesAsTheGeneralParser_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("envelope of a list")
            << QByteArray("{\"data\":[{\"id\":\"t1\",\"type\":\"expense\",\"amountCents\":1250,\"notes\":null}]}");
        QTest::addRow("key order kept") << QByteArray("{\"z\":1,\"a\":2,\"m\":{\"y\":true,\"b\":false}}");
        // With ordered_json, the duplicate "a" keeps its first position but takes the later value
        // 3, and the decoder has to do the same.
        QTest::addRow("a later duplicate wins in the first place") << QByteArray("{\"a\":1,\"b\":2,\"a\":3}");
        QTest::addRow("integer, unsigned and real")
            << QByteArray("[-9223372036854775808,18446744073709551615,12.5,1e3]");
        // No 64-bit integer type can hold this number, so the parser keeps it as a floating-point
        // value; the decoder must choose that type too.
        QTest::addRow("integer beyond 64 bits") << QByteArray("{\"amountCents\":123456789012345678901234567890}");
        QTest::addRow("Greek and escapes") << QByteArray("{\"description\":\"Λαϊκή \\\"αγορά\\\"\\u00e9\\n\"}");
        QTest::addRow("a bare text") << QByteArray("\"ok\"");
        QTest::addRow("empty containers") << QByteArray("{\"a\":[],\"b\":{}}");
    }
    void decodesAsTheGeneralParser()
    {
        QFETCH(QByteArray, text);
        const std::optional<Json> decoded = decodeJson(text);
        QVERIFY(decoded);
        const Json expected = Json::parse(text.begin(), text.end());
        // The dump comparison also separates integer from real: 1000 and 1000.0 print differently
        // yet can still compare equal.
        QCOMPARE(QByteArray::fromStdString(decoded->dump()), QByteArray::fromStdString(expected.dump()));
        QVERIFY(*decoded == expected);
    }

    void refusesWhatIsNoJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("html") << QByteArray("<html>502 Bad Gateway</html>");
        QTest::addRow("cut short") << QByteArray("{\"data\":[1,2");
        QTest::addRow("trailing comma") << QByteArray("[1,2,]");
        // Bytes 0xFF and 0xFE never occur in well-formed UTF-8, so this string must be refused
        // even though its quotes balance.
        QTest::addRow("invalid UTF-8") << QByteArray("\"\xff\xfe\"");
        // An empty input holds no value at all, so it counts as a failure rather than as null.
        QTest::addRow("empty") << QByteArray();
    }
    void refusesWhatIsNoJson()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!decodeJson(text));
    }
};

QTEST_MAIN(JsonDecoderTest)
#include "json_decoder_test.moc"
