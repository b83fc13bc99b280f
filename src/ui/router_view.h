#pragma once

#include "shell.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace mirvo {

class Router;

// Shows the pages that the router names. A top-level page is built afresh for every visit
// and discarded when the window moves on. Inside the shell each destination keeps a stack of
// built pages: a page stays alive, with its scroll position and typed text, for as long as
// its location stays on its destination's stack.
class RouterView : public QStackedWidget {
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget *(const QString &location, const QVariant &data)>;

    // destinations name the shell's destinations in the order of the router's indices.
    RouterView(Router &router, QList<ShellDestination> destinations, PageBuilder build, QWidget *parent = nullptr);

    // The page shown now, at the top level or on top of the current destination's stack.
    QWidget *currentPage() const;
    AppShell *shell() const { return m_shell; }

private:
    struct Page {
        QString location;
        QWidget *widget;
    };

    void follow();
    void showTopLevel();
    void showShell();
    void syncStack(int destination);
    static void discard(QWidget *widget);

    Router &m_router;
    QList<ShellDestination> m_shellDestinations;
    PageBuilder m_build;
    QPointer<QWidget> m_page;
    int m_pageVisit = -1;
    QPointer<AppShell> m_shell;
    QStackedWidget *m_destinations = nullptr;
    QList<QList<Page>> m_stacks;
};

} // namespace mirvo
