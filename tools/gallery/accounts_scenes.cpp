/*
 * Builds the gallery scenes for the accounts screen: the plain screen, and the screen with its
 * account form open for a new account or for one from the records fixture. Form scenes open the
 * form after the screen is wrapped in a window.
 */
#include "gallery.h"
#include "records_fixture.h"

#include "app/container.h"
#include "ui/accounts/accounts_screen.h"

#include <QTimer>

namespace mirvo::gallery {
namespace {

AccountsScreen *accountsScreen()
{
    Container &c = recordsContainer();
    // The callback takes a widget and a TxType and does nothing, so anything the screen hands to
    // it has no effect in a picture.
    return new AccountsScreen(c.queries(), c.repo(), c.clock(), [](QWidget *, TxType) {});
}

// The screen with the form of one of its accounts open, or of a new one.
QWidget *withForm(std::optional<int> accountIndex)
{
    AccountsScreen *screen = accountsScreen();
    std::optional<Account> account;
    if (accountIndex)
        account = recordsContainer().queries().accounts.data()->at(*accountIndex);
    // A zero-delay timer runs after this function has returned and inWindow has wrapped the
    // screen. The optional account is captured by value.
    QTimer::singleShot(0, screen, [screen, account] { screen->showForm(account); });
    return inWindow(screen);
}

} // namespace

std::vector<Scene> accountsScenes()
{
    return {
        {QStringLiteral("accounts"), [] { return static_cast<QWidget *>(accountsScreen()); }, 900},
        {QStringLiteral("accounts-form-new"), [] { return withForm(std::nullopt); }, 900},
        {QStringLiteral("accounts-form-archived"), [] { return withForm(4); }, 1000},
    };
}

} // namespace mirvo::gallery
