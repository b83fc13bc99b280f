/*
 * Checks JsonDocument, which parses text once and is then read through JsonValue views. The root,
 * turned back into a tree, must equal nlohmann's own parse, and text that is not JSON must give no
 * document. Reading in place through a view must answer exactly as a JsonValue over an already
 * built tree. Views taken from a document must still work after the document is moved.
 */
#include "core/json_document.h"

#include <QTest>

using namespace mirvo;

class JsonDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // A document must hold exactly what nlohmann's parser gives, types and key order included.
    void decodesAsTheGeneralParser_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("envelope of a list")
            << QByteArray("{\"data\":[{\"id\":\"t1\",\"type\":\"expense\",\"amountCents\":1250,\"notes\":null}]}");
        QTest::addRow("key order kept") << QByteArray("{\"z\":1,\"a\":2,\"m\":{\"y\":true,\"b\":false}}");
        QTest::addRow("a later duplicate wins in the first place") << QByteArray("{\"a\":1,\"b\":2,\"a\":3}");
        QTest::addRow("integer, unsigned and real")
            << QByteArray("[-9223372036854775808,18446744073709551615,12.5,1e3]");
        QTest::addRow("integer beyond 64 bits") << QByteArray("{\"amountCents\":123456789012345678901234567890}");
        QTest::addRow("Greek and escapes") << QByteArray("{\"description\":\"Λαϊκή \\\"αγορά\\\"\\u00e9\\n\"}");
        QTest::addRow("a bare text") << QByteArray("\"ok\"");
        QTest::addRow("empty containers") << QByteArray("{\"a\":[],\"b\":{}}");
    }
    void decodesAsTheGeneralParser()
    {
        QFETCH(QByteArray, text);
        const std::optional<JsonDocument> document = JsonDocument::parse(text);
        QVERIFY(document);
        // toJson rebuilds an ordered tree from the in-place view, so it can be compared byte for
        // byte and value for value with the parser's result.
        const Json decoded = document->root().toJson();
        const Json expected = Json::parse(text.begin(), text.end());
        QCOMPARE(QByteArray::fromStdString(decoded.dump()), QByteArray::fromStdString(expected.dump()));
        QVERIFY(decoded == expected);
    }

    void refusesWhatIsNoJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("html") << QByteArray("<html>502 Bad Gateway</html>");
        QTest::addRow("cut short") << QByteArray("{\"data\":[1,2");
        QTest::addRow("trailing comma") << QByteArray("[1,2,]");
        QTest::addRow("invalid UTF-8") << QByteArray("\"\xff\xfe\"");
        QTest::addRow("empty") << QByteArray();
    }
    void refusesWhatIsNoJson()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!JsonDocument::parse(text));
    }

    // Read in place, a document answers as the tree of the same text would.
    void readsInPlaceAsTheTree()
    {
        // The repeated "a" forces both readings to agree that the later value, -3, wins.
        const QByteArray text(R"({"a":1,"b":{"c":"Λαϊκή"},"a":-3,"list":[true,null,2.5,18446744073709551615]})");
        const std::optional<JsonDocument> document = JsonDocument::parse(text);
        QVERIFY(document);
        const Json tree = Json::parse(text.toStdString());
        // The same checks run once on the document's root and once on a view over the tree, so any
        // difference between the two ways of reading fails here.
        for (const JsonValue root : {document->root(), JsonValue(tree)}) {
            QCOMPARE(root["a"].integer(), -3);
            QCOMPARE(QByteArray::fromStdString(std::string(root["b"]["c"].text())), QByteArray("Λαϊκή"));
            QVERIFY(root["missing"].isNull());
            // Indexing into a number yields null rather than an error, so chains of lookups need
            // no type check between steps.
            QVERIFY(root["a"]["not an object"].isNull());
            const JsonValue list = root["list"];
            QCOMPARE(list.size(), std::size_t(4));
            QList<JsonValue::Kind> kinds;
            // The last element lies above the signed 64-bit range, so its kind must come out as
            // unsignedInteger, while 2.5 comes out as real.
            list.forEachElement([&kinds](JsonValue element) { kinds.append(element.kind()); });
            QVERIFY(kinds
                    == (QList{JsonValue::Kind::flag, JsonValue::Kind::null, JsonValue::Kind::real,
                              JsonValue::Kind::unsignedInteger}));
        }
    }

    // Views into a document stay valid when the document moves, as an answer does on its way
    // from the network to the reader.
    void viewsSurviveAMove()
    {
        std::optional<JsonDocument> parsed = JsonDocument::parse(R"({"data":[{"id":"t1"}]})");
        QVERIFY(parsed);
        // This view is taken before the move and is read only after the original optional has been
        // emptied.
        const JsonValue data = parsed->root()["data"];
        const JsonDocument moved = std::move(*parsed);
        // Resetting destroys the moved-from document, so the view below works only if its data
        // moved with the document.
        parsed.reset();
        QCOMPARE(data.size(), std::size_t(1));
        QCOMPARE(moved.root()["data"].size(), std::size_t(1));
    }
};

QTEST_MAIN(JsonDocumentTest)
#include "json_document_test.moc"
