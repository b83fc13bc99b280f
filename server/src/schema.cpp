/*
 * Keeps the whole table layout as one SQL script and brings any database up to it. Each statement
 * is CREATE ... IF NOT EXISTS, so migrate can run on every start: a new file gets every table, and
 * an existing one keeps its tables and rows. A column added after a table first shipped cannot
 * reach old files through the script, so migrate adds it afterwards with ALTER TABLE, once
 * hasColumn shows it is absent. Through the declared ON DELETE rules, a budget goes with its
 * category, while transactions and subscriptions only lose their link to a removed account,
 * category or subscription.
 */
#include "schema.h"

#include "database.h"

namespace mirvo::server {

namespace {

// Instants are whole seconds since the epoch; calendar dates are yyyy-MM-dd texts,
// which order correctly as text. Every user-owned row cascades away with its user.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  email_verified_at INTEGER,
  mfa_enabled INTEGER NOT NULL DEFAULT 0,
  mfa_secret TEXT,
  mfa_pending_secret TEXT,
  mfa_last_step INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  access_hash TEXT NOT NULL UNIQUE,
  access_expires_at INTEGER NOT NULL,
  refresh_expires_at INTEGER NOT NULL,
  device_name TEXT,
  ip TEXT,
  user_agent TEXT,
  created_at INTEGER NOT NULL,
  last_seen_at INTEGER NOT NULL,
  revoked_at INTEGER
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS refresh_tokens_session ON refresh_tokens(session_id);
CREATE INDEX IF NOT EXISTS refresh_tokens_user ON refresh_tokens(user_id);
CREATE TABLE IF NOT EXISTS email_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL,
  new_email TEXT,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS email_tokens_user ON email_tokens(user_id);
-- Failed attempts per key (sign-in per address and source, codes and passwords per user). Kept
-- for addresses that belong to nobody as well, so that they behave like registered ones.
CREATE TABLE IF NOT EXISTS failures (
  key TEXT PRIMARY KEY,
  count INTEGER NOT NULL,
  first_failed_at INTEGER NOT NULL,
  paused_until INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS mfa_challenges (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  device_name TEXT,
  ip TEXT,
  user_agent TEXT,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS mfa_challenges_user ON mfa_challenges(user_id);
CREATE TABLE IF NOT EXISTS recovery_codes (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  code_hash TEXT NOT NULL,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS recovery_codes_user ON recovery_codes(user_id);
CREATE TABLE IF NOT EXISTS audit (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  event TEXT NOT NULL,
  ip TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS audit_user ON audit(user_id, id);
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  opening_balance_cents INTEGER NOT NULL,
  opening_balance_date TEXT NOT NULL,
  archived_at INTEGER,
  sort INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS accounts_user ON accounts(user_id);
CREATE TABLE IF NOT EXISTS categories (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  icon TEXT NOT NULL,
  color TEXT NOT NULL,
  archived_at INTEGER,
  sort INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS categories_user ON categories(user_id);
CREATE TABLE IF NOT EXISTS budgets (
  category_id INTEGER PRIMARY KEY REFERENCES categories(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  monthly_cents INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS budgets_user ON budgets(user_id);
CREATE TABLE IF NOT EXISTS subscriptions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  interval_months INTEGER NOT NULL,
  first_charge_date TEXT NOT NULL,
  cancelled_at TEXT,
  account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
  notes TEXT NOT NULL DEFAULT '',
  booked_through TEXT
);
CREATE INDEX IF NOT EXISTS subscriptions_user ON subscriptions(user_id);
CREATE TABLE IF NOT EXISTS transactions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  date TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  to_account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
  expense_kind TEXT,
  subscription_id INTEGER REFERENCES subscriptions(id) ON DELETE SET NULL,
  description TEXT NOT NULL DEFAULT '',
  notes TEXT NOT NULL DEFAULT ''
);
-- Ranges of dates for lists; covering the summary's sums by month, kind and category.
CREATE INDEX IF NOT EXISTS transactions_user_date ON transactions(user_id, date, type, expense_kind, category_id, amount_cents);
-- Covering the balance sums, so that they never visit the table rows.
CREATE INDEX IF NOT EXISTS transactions_account ON transactions(account_id, date, type, amount_cents);
CREATE INDEX IF NOT EXISTS transactions_to_account ON transactions(to_account_id, date, type, amount_cents);
CREATE INDEX IF NOT EXISTS transactions_category ON transactions(category_id);
CREATE INDEX IF NOT EXISTS transactions_subscription ON transactions(subscription_id);
)sql";

// True when `table` has a column named `column`; a table that does not exist has no columns, so it
// gives false as well.
bool hasColumn(Database &db, const std::string &table, const std::string &column)
{
    auto row = db.query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", table, column);
    // The first step reports whether at least one column matched; the row is not read any further.
    return row.step();
}

} // namespace

// Safe to run again: a second run finds every table and the added column already present and
// changes nothing.
void migrate(Database &db)
{
    // The script runs before the column check. On a new file it creates email_tokens without
    // password_hash, and the ALTER below then adds it, so new and old databases end with the same
    // columns.
    db.exec(kSchema);
    // A confirmation link carries the password chosen with it, so that whoever opens it gets that one.
    if (!hasColumn(db, "email_tokens", "password_hash"))
        db.exec("ALTER TABLE email_tokens ADD COLUMN password_hash TEXT");
}

} // namespace mirvo::server
