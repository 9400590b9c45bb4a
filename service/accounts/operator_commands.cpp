/*
 * Runs the operator's one-off commands on an existing store instead of serving. run sets the
 * password hash cost, opens the store and one transaction, then lifts a code lock when
 * liftCodeLockOf is set and otherwise resets a password. Each command commits only when it
 * succeeds; a return of 1 before that leaves the transaction uncommitted. A ServiceError thrown
 * anywhere becomes a message on err and exit code 1.
 */
#include "accounts/operator_commands.h"

#include "accounts/account_directory.h"
#include "accounts/code_guesses.h"
#include "accounts/password_hasher.h"
#include "config.h"
#include "protocol/service_error.h"
#include "store/postgres_record_store.h"
#include "store/sqlite_record_store.h"
#include "utils/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace OperatorCommands {

namespace {

// The store of a service that has made its tables already.
std::unique_ptr<RecordStore> existingStore(const Config &config)
{
    // A configured database selects PostgreSQL with its existing tables. Otherwise the SQLite file
    // in dataDir must already be there; a missing file is reported as NotFound instead of being
    // opened.
    if (!config.database.isEmpty())
        return std::make_unique<PostgresRecordStore>(config.postgresAddress(), config.maxRecordBytes,
                                                     PostgresRecordStore::Tables::Existing);
    const QString path = QDir(config.dataDir).filePath(QStringLiteral("records.sqlite"));
    if (!QFileInfo::exists(path))
        throw ServiceError(ErrorCode::NotFound, QStringLiteral("no service data in %1").arg(config.dataDir));
    return std::make_unique<SqliteRecordStore>(path, config.maxRecordBytes, SqliteRecordStore::Role::Writer);
}

std::optional<AccountDirectory::Manager> managerOf(StoreTransaction &tx, const QString &address)
{
    // An address containing '@' is taken as an e-mail address, and anything else as a phone
    // number.
    return address.contains(u'@') ? AccountDirectory::managerByEmail(tx, address)
                                  : AccountDirectory::managerByPhone(tx, address);
}

int liftCodeLock(StoreTransaction &tx, const QString &address, QTextStream &out, QTextStream &err)
{
    const qint64 now = Clock::nowMs();
    const std::optional<AccountDirectory::Manager> manager = managerOf(tx, address);
    // Only an e-mail address must belong to a manager; a phone number without a manager still has
    // its registration codes lifted.
    if (!manager && address.contains(u'@')) {
        err << "no manager is registered with this e-mail address" << Qt::endl;
        return 1;
    }
    if (manager) {
        // The reset-code key joins domain and login key: domain D and key K give
        // "reset_codes/D/K".
        CodeGuesses::lift(tx, QStringLiteral("reset_codes/") + manager->domain + u'/' + manager->loginKey,
                          now);
        out << "lifted the lock on the reset codes of the manager of " << manager->domain << Qt::endl;
    }
    // A phone number that belongs to a manager has both its reset and registration locks lifted in
    // the same transaction.
    if (!address.contains(u'@')) {
        CodeGuesses::lift(tx, QStringLiteral("registration_codes/") + address, now);
        out << "lifted the lock on the registration codes of " << address << Qt::endl;
    }
    tx.commit();
    return 0;
}

int resetPassword(StoreTransaction &tx, const QString &email, QTextStream &in, QTextStream &out,
                  QTextStream &err)
{
    const std::optional<AccountDirectory::Manager> manager = AccountDirectory::managerByEmail(tx, email);
    if (!manager) {
        err << "no manager is registered with this e-mail address" << Qt::endl;
        return 1;
    }
    // Only the first line of standard input is read; a missing line reads as empty and fails the
    // length check.
    const QString password = in.readLine();
    // Whitespace is trimmed before the length check, and the trimmed form is stored: "  abc12  "
    // has 5 characters and is refused.
    if (password.trimmed().size() < 6) {
        err << "the new password (the first line of standard input) must have 6 characters or more"
            << Qt::endl;
        return 1;
    }
    AccountDirectory::setPassword(tx, manager->domain, manager->loginKey, password.trimmed());
    // Sessions end in the same transaction, so the new password and the end of the old sign-ins
    // commit together.
    AccountDirectory::endSessions(tx, manager->domain, manager->loginKey);
    tx.commit();
    out << "set the password of the manager of " << manager->domain << " and ended their sign-ins"
        << Qt::endl;
    return 0;
}

} // namespace

bool asked(const Config &config)
{
    return !config.liftCodeLockOf.isEmpty() || !config.resetPasswordOf.isEmpty();
}

int run(const Config &config, QTextStream &in, QTextStream &out, QTextStream &err)
{
    try {
        // The cost is set before any hashing, so setPassword stores a hash made at the configured
        // cost.
        PasswordHasher::setCost(config.passwordHashPasses, config.passwordHashMemory);
        const std::unique_ptr<RecordStore> store = existingStore(config);
        const std::unique_ptr<StoreTransaction> tx = store->begin();
        if (!config.liftCodeLockOf.isEmpty())
            return liftCodeLock(*tx, config.liftCodeLockOf.trimmed(), out, err);
        return resetPassword(*tx, config.resetPasswordOf.trimmed(), in, out, err);
    } catch (const ServiceError &e) {
        err << "cannot do it: " << e.message() << Qt::endl;
        return 1;
    }
}

} // namespace OperatorCommands
