#include "look/icons.h"

#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

using namespace mirvo;

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    // The filled variant marks only the selected navigation destination, which a signed-out
    // window never shows; loading it with the outlined one would cost memory at every start.
    void eachVariantLoadsOnFirstUse()
    {
        const QString outlined = QStringLiteral("Material Icons Outlined");
        const QString filled = QStringLiteral("Material Icons");
        QVERIFY(!QFontDatabase::families().contains(outlined));
        QVERIFY(!icons::glyph(QStringLiteral("home")).isEmpty());
        QVERIFY(!QFontDatabase::families().contains(outlined));

        QCOMPARE(icons::font(24).family(), outlined);
        QVERIFY(!QFontDatabase::families().contains(filled));

        QCOMPARE(icons::font(24, icons::Variant::filled).family(), filled);
        QVERIFY(QFontDatabase::families().contains(outlined));
        QVERIFY(QFontDatabase::families().contains(filled));
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
