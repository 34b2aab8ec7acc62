// SPDX-License-Identifier: MIT
#include "comforts/ReaderFlags.h"

#include "toolkit/Report.h"
#include "toolkit/Store.h"

#include <QSet>

const QString Reader_group = QStringLiteral("reader");

QString Reader_damaged(const QString& key, const QString& value, const QString& wanted)
{
    return QStringLiteral("%1: [reader] %2=\"%3\" is not %4; using the default")
        .arg(Store_path(), key, value, wanted);
}

namespace {
QSet<QString> said; // the keys whose damage was reported
} // namespace

void Reader_reports_reset()
{
    said.clear();
}

void Reader_report_once(const QString& key, const QString& problem)
{
    if (said.contains(key))
        return;
    said.insert(key);
    Report(problem);
}

bool Reader_flag_on(const ReaderFlag& flag)
{
    const QString key = QString::fromLatin1(flag.key);
    const std::optional<QString> stored = Store_read(key, Reader_group);
    if (!stored)
        return false;
    const QString value = stored->trimmed();
    if (value == QLatin1String("1"))
        return true;
    if (value != QLatin1String("0"))
        Reader_report_once(key, Reader_damaged(key, *stored, QStringLiteral("0 or 1")));
    return false;
}

bool Reader_flag_write(const ReaderFlag& flag, bool on)
{
    return Store_write(QString::fromLatin1(flag.key),
        on ? QStringLiteral("1") : QStringLiteral("0"), Reader_group);
}
