/*
 * Builds one row for an account. The row shows the kind's icon badge in the primary colour and the
 * name as its title. The subtitle joins the kind, the opening date and the opening balance. The
 * current balance, in bold, is the trailing widget.
 */
#include "account_tile.h"

#include "core/format.h"
#include "kit/icon_badge.h"
#include "look/theme.h"
#include "ui/elements/money_text.h"
#include "ui/elements/record_look.h"

#include <QLabel>

namespace mirvo {

namespace {

QString subtitleOf(const Account &account)
{
    return label(account.kind) + QObject::tr(" · από ") + shortDate(account.openingBalanceDate) + QStringLiteral(": ")
        + money(account.openingBalanceCents);
}

std::optional<QColor> balanceColor(qint64 cents)
{
    // A balance of zero or more gives nullopt, which leaves MoneyText its default colour.
    return cents < 0 ? std::optional(Theme::scheme().error()) : std::nullopt;
}

} // namespace

AccountTile::AccountTile(const Account &account, QWidget *parent)
    : RecordRow(new IconBadge(iconFor(wireName(account.kind)), Theme::scheme().primary()), account.name, parent)
    , m_accountId(account.id)
    , m_balance(new MoneyText(account.balanceCents, TextStyle::titleMedium, false, balanceColor(account.balanceCents)))
{
    setSubtitle(subtitleOf(account));
    // Archiving changes only the title's colour, to the outline colour.
    if (account.archived) {
        QPalette palette = titleLabel()->palette();
        palette.setColor(QPalette::WindowText, Theme::scheme().outline());
        titleLabel()->setPalette(palette);
    }
    QFont bold = m_balance->font();
    bold.setWeight(QFont::Bold);
    m_balance->setFont(bold);
    setTrailing(m_balance);
    // Adds the balance to the row's accessible name, so it is read out together with the account
    // name.
    setAccessibleName(accessibleName() + tr(", υπόλοιπο ") + money(account.balanceCents));
}

} // namespace mirvo
