#pragma once

#include <QFuture>
#include <QString>

#include <optional>

// Asks the service to recompute the balances that a saved or archived ledger record touches: the
// project-contractor link and its contractor when both ids are given, then the project when its id is
// given. The answers are not read; failures show their toasts and never reach the caller. The
// requests outlive the screen that starts them, so a form may close right after calling this.
// The completion finishes once the link's and the project's recomputations have answered.
QFuture<void> updateBalances(const std::optional<QString> &contractorId,
                             const std::optional<QString> &projectContractorId,
                             const std::optional<QString> &projectId);
