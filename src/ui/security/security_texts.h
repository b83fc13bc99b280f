#pragma once

#include "data/models.h"

#include <QDateTime>
#include <QString>

namespace mirvo {

// The Greek words of a security-history event; a code this client does not know (a newer
// server's, say) is shown as the code itself.
QString eventLabel(const QString &code);

// An instant on this machine's clock: "5/3/2025 09:07" (no leading zeros in day and month,
// 24-hour time).
QString localStamp(const QDateTime &instant);

// The icon of a signed-in device: a computer for the names this client and its desktop
// siblings give themselves ("Windows", "Linux" or "macOS" in the name, case as written),
// a phone for anything else and for a device without a name.
QString deviceIconName(const std::optional<QString> &deviceName);

// "Linux PC (αυτή)": the device name, "Συσκευή" without one, marked when it is this session.
QString sessionTitle(const SessionInfo &session);
// "192.0.2.7 · 5/3/2025 09:07"; without an address the line starts with " · ".
QString sessionSubtitle(const SessionInfo &session);
// "5/3/2025 09:07 · 192.0.2.7"; without an address the line ends with " · ".
QString auditSubtitle(const AuditEntry &entry);

} // namespace mirvo
