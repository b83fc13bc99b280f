#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QTest>
#include <QWidget>

namespace mirvo::test {

// The name that assistive technology reads for a widget.
inline QString accessibleNameOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The controls that Tab visits, starting at the focused one, by pressing Tab as a user would,
// until the focus comes back to the start or leaves scope (that stop is included). At most
// limit presses, so a chain that never closes ends the walk too.
inline QList<QWidget *> walkTabChain(QWidget *scope, int limit = 60)
{
    QList<QWidget *> stops;
    QWidget *start = QApplication::focusWidget();
    if (!start)
        return stops;
    stops.append(start);
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        stops.append(now);
        if (!scope->isAncestorOf(now))
            break;
    }
    return stops;
}

// Walks the Tab chain from the focused control (which must be inside scope) and fails on any
// stop that is outside scope, not visible on screen, or without a name for assistive
// technology. Callers return at once when it failed (QTest::currentTestFailed()).
inline void verifyTabStopsVisibleAndNamed(QWidget *scope)
{
    QWidget *start = QApplication::focusWidget();
    QVERIFY2(start && scope->isAncestorOf(start), "the focus must start inside the scope");
    const QList<QWidget *> stops = walkTabChain(scope);
    for (QWidget *stop : stops) {
        const QString what = QStringLiteral("%1 \"%2\"")
                                 .arg(QString::fromLatin1(stop->metaObject()->className()), accessibleNameOf(stop));
        QVERIFY2(scope->isAncestorOf(stop), qPrintable(what + QStringLiteral(" is outside the scope")));
        QVERIFY2(stop->isVisible() && !stop->visibleRegion().isEmpty(),
                 qPrintable(what + QStringLiteral(" is hidden")));
        QVERIFY2(!accessibleNameOf(stop).trimmed().isEmpty(), qPrintable(what + QStringLiteral(" has no name")));
    }
}

} // namespace mirvo::test
