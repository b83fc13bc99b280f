/*
 * Checks the colour code against a JSON fixture of reference results for one seed colour, read
 * from the directory named by MIRVO_FIXTURES. Each _data slot rereads the fixture and turns one
 * section into QtTest rows. The matching slot rebuilds the value from the seed and compares it:
 * HCT conversions in both directions, the tonal-spot palettes and their tones, and the colour
 * roles in light and dark mode. Doubles are compared within kTolerance, while hex colour strings
 * must match exactly. roles and everyRoleIsChecked check the fixture and the ColorRole list
 * against each other in both directions.
 */
#include "color/color_scheme.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace mirvo;

namespace {

// Seed in ARGB form, as Hct::fromArgb and the scheme factories take it; the fixture file name
// carries the same hex digits, so changing one means changing the other.
constexpr quint32 kSeed = 0xFF0F7B5F;
// Hue, chroma and tone are floating-point results of long chains of pow/atan2; the reference
// values were computed on another runtime, so they may differ in the last few bits. Colours
// (8-bit channels) must match exactly.
constexpr double kTolerance = 1e-9;

QJsonObject fixture()
{
    // The path is the environment variable's value followed by the file name; with MIRVO_FIXTURES
    // unset the value is empty and the path starts at the root directory.
    QFile file(qEnvironmentVariable("MIRVO_FIXTURES") + "/color-scheme-seed-0F7B5F.json");
    // A missing file aborts the whole run through qFatal, so a test cannot pass silently on empty
    // row lists.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(file.fileName()));
    // Malformed JSON is not reported: it yields an empty object, so later lookups give undefined
    // values and the data slots add no rows.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonValue at(const QJsonValue &value, const char *key)
{
    // A value that is not an object reads as an empty object, so chained lookups into absent
    // sections give an undefined QJsonValue instead of failing.
    return value.toObject().value(QLatin1String(key));
}

quint32 argbOf(const QJsonValue &hex)
{
    // Drops the leading '#' and parses the rest as base 16, so "#00000010" gives 16; text that
    // does not parse gives 0.
    return hex.toString().mid(1).toUInt(nullptr, 16);
}
QString hexOf(quint32 argb)
{
    // Pads to eight hex digits with leading zeros and upper-cases them, so 16 becomes "#00000010",
    // the same form the fixture uses. Comparisons then work on strings and show readable hex on
    // failure.
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

void compareHct(const Hct &actual, const QJsonObject &expected)
{
    // Each component gets its own absolute bound. A failing QVERIFY returns only from this helper,
    // so the calling slot records the failure and carries on.
    QVERIFY(qAbs(actual.hue() - expected["hue"].toDouble()) < kTolerance);
    QVERIFY(qAbs(actual.chroma() - expected["chroma"].toDouble()) < kTolerance);
    QVERIFY(qAbs(actual.tone() - expected["tone"].toDouble()) < kTolerance);
}

const TonalPalette &paletteNamed(const SchemePalettes &palettes, const QString &name)
{
    // Maps fixture palette keys to SchemePalettes members; any name other than the first five
    // falls back to the error palette, not only "error".
    if (name == "primary")
        return palettes.primary;
    if (name == "secondary")
        return palettes.secondary;
    if (name == "tertiary")
        return palettes.tertiary;
    if (name == "neutral")
        return palettes.neutral;
    if (name == "neutralVariant")
        return palettes.neutralVariant;
    return palettes.error;
}

} // namespace

// Data-driven slots: QtTest calls each foo_data first to build named rows, then calls foo once per
// row, which fetches the columns by name and type.
class ColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void hctFromArgb_data()
    {
        QTest::addColumn<QJsonObject>("row");
        // Rows are named after their input colour, so a failure shows which sample broke.
        for (const QJsonValue &row : at(fixture()["hct"], "argbToHct").toArray())
            QTest::addRow("%s", qPrintable(row.toObject()["argb"].toString())) << row.toObject();
    }
    void hctFromArgb()
    {
        QFETCH(QJsonObject, row);
        const Hct hct = Hct::fromArgb(argbOf(row["argb"]));
        compareHct(hct, row);
        // The decoded Hct must convert back to the fixture's ARGB.
        QCOMPARE(hexOf(hct.argb()), row["toInt"].toString());
        // Solving again from the decoded hue, chroma and tone is checked against its own fixture
        // entry rather than assumed equal to the input colour.
        QCOMPARE(hexOf(Hct::from(hct.hue(), hct.chroma(), hct.tone()).argb()), row["solvedFromOwnHct"].toString());
    }

    void hctSolved_data()
    {
        QTest::addColumn<QJsonObject>("row");
        for (const QJsonValue &row : at(fixture()["hct"], "hctToArgb").toArray())
            QTest::addRow("%s", qPrintable(row.toObject()["argb"].toString())) << row.toObject();
    }
    void hctSolved()
    {
        QFETCH(QJsonObject, row);
        const QJsonObject requested = row["requested"].toObject();
        // The fixture keeps the requested HCT and the achieved HCT as separate entries, so the
        // result is compared with the achieved values, not with what was asked for.
        const Hct hct
            = Hct::from(requested["hue"].toDouble(), requested["chroma"].toDouble(), requested["tone"].toDouble());
        QCOMPARE(hexOf(hct.argb()), row["argb"].toString());
        compareHct(hct, row["achieved"].toObject());
    }

    void seed() { compareHct(Hct::fromArgb(kSeed), at(fixture()["seed"], "hct").toObject()); }

    void palettes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("expected");
        // One row per palette key in the fixture.
        const QJsonObject palettes = at(fixture()["tonalSpot"], "palettes").toObject();
        for (auto it = palettes.begin(); it != palettes.end(); ++it)
            QTest::addRow("%s", qPrintable(it.key())) << it.key() << it.value().toObject();
    }
    void palettes()
    {
        QFETCH(QString, name);
        QFETCH(QJsonObject, expected);
        // Palettes are rebuilt from the seed for every row.
        const SchemePalettes palettes = SchemePalettes::tonalSpot(kSeed);
        const TonalPalette &palette = paletteNamed(palettes, name);
        QVERIFY(qAbs(palette.hue() - expected["hue"].toDouble()) < kTolerance);
        // Chroma goes through QCOMPARE, while hue uses the kTolerance bound.
        QCOMPARE(palette.chroma(), expected["chroma"].toDouble());
        QCOMPARE(hexOf(palette.keyColor().argb()), at(expected["keyColor"], "argb").toString());
        compareHct(palette.keyColor(), expected["keyColor"].toObject());
    }

    void paletteTones_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("tone");
        QTest::addColumn<QString>("expected");
        const QJsonObject tones = at(fixture()["tonalSpot"], "paletteTones").toObject();
        for (auto palette = tones.begin(); palette != tones.end(); ++palette) {
            const QJsonObject byTone = palette.value().toObject();
            for (auto tone = byTone.begin(); tone != byTone.end(); ++tone)
                QTest::addRow("%s %s", qPrintable(palette.key()), qPrintable(tone.key()))
                    << palette.key() << tone.key().toDouble() << tone.value().toString();
        }
    }
    void paletteTones()
    {
        QFETCH(QString, name);
        QFETCH(double, tone);
        QFETCH(QString, expected);
        const SchemePalettes palettes = SchemePalettes::tonalSpot(kSeed);
        QCOMPARE(hexOf(paletteNamed(palettes, name).tone(tone)), expected);
    }

    void roles_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("expected");
        const QJsonObject scheme = fixture()["tonalSpot"].toObject();
        // Two passes build the rows for light and dark mode; each row name starts with its mode.
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QJsonObject roles = scheme[mode].toObject();
            const QJsonObject keyColors = at(scheme["paletteKeyColorRoles"], mode).toObject();
            // Palette key colour roles are merged into the mode's roles, and insert replaces any
            // role of the same name already present.
            for (auto it = keyColors.begin(); it != keyColors.end(); ++it)
                roles.insert(it.key(), it.value());
            for (auto it = roles.begin(); it != roles.end(); ++it)
                QTest::addRow("%s %s", mode, qPrintable(it.key())) << dark << it.key() << it.value().toString();
        }
    }
    void roles()
    {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        QFETCH(QString, expected);
        const ColorScheme scheme = ColorScheme::fromSeed(kSeed, dark);
        // Finds the role by name with a linear scan, casting each index from 0 to kColorRoleCount
        // - 1 to ColorRole.
        for (int i = 0; i < kColorRoleCount; ++i) {
            if (colorRoleName(ColorRole(i)) == role) {
                QCOMPARE(hexOf(scheme.argb(ColorRole(i))), expected);
                return;
            }
        }
        // Reached only when the fixture names a role the code does not have.
        QFAIL(qPrintable("no role named " + role));
    }

    void everyRoleIsChecked()
    {
        const QJsonObject scheme = fixture()["tonalSpot"].toObject();
        // The reverse check: every role in the code must appear in the light section or in the
        // light key colour roles, so a new ColorRole without fixture data fails here instead of
        // going untested. Dark mode is not consulted.
        for (int i = 0; i < kColorRoleCount; ++i) {
            const QString name = colorRoleName(ColorRole(i));
            QVERIFY2(scheme["light"].toObject().contains(name)
                         || at(scheme["paletteKeyColorRoles"], "light").toObject().contains(name),
                     qPrintable(name));
        }
    }
};

// Runs under a QCoreApplication; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(ColorSchemeTest)
#include "color_scheme_test.moc"
