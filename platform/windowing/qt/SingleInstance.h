#pragma once
// One copy of the window per user and session. A second start (from the menu while the first
// copy hides in the notification area, say) shows the first copy's window and ends, so that no
// state file ever has two writers and no drive is checked twice. The first copy holds a lock in
// the user's runtime folder ($XDG_RUNTIME_DIR, the user's alone) for its whole run, and listens
// on a socket beside it; a later start that finds the lock held asks there for the window.

#include "UniqueFd.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace platform {

class SingleInstance final : public QObject {
public:
    // Claims the user's copy. Without a runtime folder (or one that cannot be used) every start
    // is a first copy, as it would be without this.
    explicit SingleInstance(const std::optional<std::filesystem::path>& runtimeFolder);

    // This start holds the claim: it is the user's first copy.
    bool First() const { return first_; }

    // In the first copy: `showWindow` runs for each later start that asks, also for those that
    // asked before this was set.
    void OnLaterStart(std::function<void()> showWindow);

    // In a later start: asks the first copy to show its window, waiting a few seconds for a
    // copy that is still starting. False when it could not be reached.
    bool AskFirstToShow();

private:
    void Listen();
    void ServePendingStarts();

    UniqueFd lock_;
    QString socketPath_;
    bool first_ = true;
    QLocalServer server_;
    std::function<void()> showWindow_;
};

} // namespace platform
