#pragma once

#include "core/http.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace mirvo {

class Clock;
class Repo;

// Reads one variable of the process environment; empty when it is not set.
using EnvironmentLookup = std::function<QString(const char *name)>;
QString processEnvironment(const char *name);

// Where the export file goes differs between systems: Windows keeps the user's files under
// USERPROFILE and its paths use backslashes; elsewhere the home folder is HOME.
enum class HostSystem { windows, unixLike };
HostSystem hostSystem();

// "mirvo-export-20250305-0907.json" for a local time of 5 March 2025, 09:07.
QString exportFileName(const QDateTime &localTime);
// The file's full path: in the user's folder (USERPROFILE on Windows, HOME elsewhere), or in
// the working directory (".") when the variable is unset or empty.
QString exportPath(HostSystem system, const EnvironmentLookup &environment, const QDateTime &localTime);
// The export as it is written: two-space indentation, ": " after each key, non-ASCII letters
// as they are, UTF-8 without a byte-order mark.
QByteArray exportText(const Json &data);

// "Αποθηκεύτηκε: " and the path, the notice after a written export.
QString savedMessage(const QString &path);

// Fetches the export of the whole account and writes it to exportPath(), replacing a file of
// the same name, then says where. When the file cannot be written the text goes to the
// clipboard instead, and the message says so. A failed request is shown in the server's words.
// Messages appear only while context exists.
QCoro::Task<> exportUserData(QWidget *context, Repo &repo, const Clock &clock,
                             EnvironmentLookup environment = processEnvironment);

} // namespace mirvo
