/*
 * Checks the installed application theme end to end: switching between light and dark schemes
 * instantly or with a cross-fade, mixing two schemes, the type scale, icon lookup by name, toolkit
 * translations and turning a WOFF icon package into a font the font database accepts. Every check
 * goes through the shared Theme instance and reads the effect back from the application palette,
 * style sheet or font database. Tests that switch the scheme end on light, so the order they run
 * in does not change their results.
 */
#include "look/icons.h"
#include "look/theme.h"
#include "look/woff.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvo;

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, so every slot below works with the same installed instance.
    void initTestCase() { Theme::install(*qApp); }

    void switchesBetweenLightAndDark()
    {
        Theme *theme = Theme::instance();
        // Both schemes come from the same seed as the installed theme, so the colours pushed into
        // the palette can be compared with them exactly.
        const ColorScheme light = ColorScheme::fromSeed(Theme::kSeedArgb, false);
        const ColorScheme dark = ColorScheme::fromSeed(Theme::kSeedArgb, true);

        // The second argument selects animation; with false the target scheme applies at once, so
        // the palette can be read back on the next line.
        theme->setDark(true, false);
        QVERIFY(theme->isDark());
        QCOMPARE(Theme::scheme().surface(), dark.surface());
        QCOMPARE(QApplication::palette().color(QPalette::Window), dark.surface());
        QCOMPARE(QApplication::palette().color(QPalette::Text), dark.onSurface());

        theme->setDark(false, false);
        QCOMPARE(Theme::scheme().primary(), light.primary());
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), light.primary());
        // The style sheet follows the scheme too; the inverse surface is searched for as hex ARGB
        // text inside it.
        QVERIFY(qApp->styleSheet().contains(light.inverseSurface().name(QColor::HexArgb)));
    }

    void animatedSwitchPassesThroughIntermediateColours()
    {
        Theme *theme = Theme::instance();
        theme->setDark(false, false);
        const ColorScheme dark = ColorScheme::fromSeed(Theme::kSeedArgb, true);
        // The fade emits changed at each step, so more than two signals show that the palette
        // passed through colours between the two schemes.
        QSignalSpy changes(theme, &Theme::changed);
        theme->setDark(true, true);
        QTRY_COMPARE(QApplication::palette().color(QPalette::Window), dark.surface());
        QVERIFY2(changes.count() > 2, "a cross-fade has steps between the two schemes");
        QTRY_VERIFY(qApp->styleSheet().contains(dark.inverseSurface().name(QColor::HexArgb)));
        // Returns to light without animation so later tests start from a known scheme.
        theme->setDark(false, false);
    }

    void mixedSchemeLiesBetween()
    {
        const ColorScheme light = ColorScheme::fromSeed(Theme::kSeedArgb, false);
        const ColorScheme dark = ColorScheme::fromSeed(Theme::kSeedArgb, true);
        // The fraction runs from 0, all light, to 1, all dark; at 0.5 the surface lightness must
        // fall strictly between the two ends.
        QCOMPARE(ColorScheme::mixed(light, dark, 0).surface(), light.surface());
        QCOMPARE(ColorScheme::mixed(light, dark, 1).surface(), dark.surface());
        const QColor half = ColorScheme::mixed(light, dark, 0.5).surface();
        QVERIFY(half.lightness() < light.surface().lightness() && half.lightness() > dark.surface().lightness());
    }

    void typeScale_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        // Weights are compared as int because QFont::Weight is an enum.
        QTest::addRow("body medium") << TextStyle::bodyMedium << 14 << int(QFont::Normal);
        QTest::addRow("title large") << TextStyle::titleLarge << 22 << int(QFont::Normal);
        QTest::addRow("label large") << TextStyle::labelLarge << 14 << int(QFont::Medium);
    }
    void typeScale()
    {
        QFETCH(TextStyle, style);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QCOMPARE(Theme::font(style).pixelSize(), pixelSize);
        QCOMPARE(int(Theme::font(style).weight()), weight);
    }

    void iconsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("codepoint");
        // Rows cover common names, the first and last names in sorted order, a prefix of the last
        // name, an empty string, an unknown name and a different case; every missing name must
        // give codepoint 0.
        QTest::addRow("home") << "home" << 0xe88au;
        QTest::addRow("shopping cart") << "shopping_cart" << 0xe8ccu;
        QTest::addRow("first by name") << "10k" << 0xe951u;
        QTest::addRow("last by name") << "zoom_out_map" << 0xe56bu;
        QTest::addRow("prefix of a name") << "zoom_ou" << 0u;
        QTest::addRow("empty") << "" << 0u;
        QTest::addRow("unknown") << "no_such_icon" << 0u;
        QTest::addRow("case matters") << "Home" << 0u;
    }
    void iconsByName()
    {
        QFETCH(QString, name);
        QFETCH(uint, codepoint);
        const QString glyph = icons::glyph(name);
        QCOMPARE(icons::exists(name), codepoint != 0);
        // glyph returns the icon as a string whose first UCS-4 code unit is the codepoint; an
        // empty string means no icon and must agree with exists returning false.
        QCOMPARE(glyph.isEmpty() ? 0u : uint(glyph.toUcs4().first()), codepoint);
    }

    void toolkitMenusSpeakGreek()
    {
        // After initTestCase, toolkit context strings come back in Greek, while a source text
        // without a translation comes back unchanged.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Αντι&γραφή"));
        QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"), QStringLiteral("Επιλογή όλων"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Unknown"), QStringLiteral("Unknown"));
    }

    void woffBecomesAPlainFont()
    {
        // The package directory comes from the environment, so the test fails at open when the
        // variable is unset or points elsewhere.
        QFile file(qEnvironmentVariable("MIRVO_ICON_PACKAGE")
                   + QStringLiteral("/iconfont/material-icons-outlined.woff"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray woff = file.readAll();
        // The WOFF header keeps the wrapped font's flavour at offset 4, and the rebuilt sfnt must
        // start with exactly those four bytes.
        const QByteArray sfnt = sfntFromWoff(woff);
        QCOMPARE(sfnt.left(4), woff.mid(4, 4)); // the font's own flavour, here "OTTO" (CFF outlines)
        const int id = QFontDatabase::addApplicationFontFromData(sfnt);
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id).value(0), QStringLiteral("Material Icons Outlined"));
        // Truncated input and arbitrary bytes both yield an empty array rather than a partial
        // font.
        QVERIFY(sfntFromWoff(woff.left(100)).isEmpty());
        QVERIFY(sfntFromWoff(QByteArray("not a font at all, not a font at all, not a font")).isEmpty());
    }

    void iconFontsAreLoaded()
    {
        // Both variants must be registered once font() has been asked for them, and each must hold
        // the codepoint of the home row above.
        for (const auto variant : {icons::Variant::outlined, icons::Variant::filled}) {
            const QFont font = icons::font(24, variant);
            QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
            QVERIFY(QFontMetrics(font).inFontUcs4(0xe88a));
        }
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
