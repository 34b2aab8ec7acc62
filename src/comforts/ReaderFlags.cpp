// SPDX-License-Identifier: MIT
#include "comforts/ReaderFlags.h"

// Sends flags and problem reports through one shared settings group; `Reader_settings` spells the
// group's name itself instead of using `Reader_group`, so the two literals must stay equal.
const QString Reader_group = QStringLiteral("reader");
const SettingsGroup Reader_settings{QStringLiteral("reader")};

void Reader_report_once(const QString& key, const QString& problem)
{
    Reader_settings.report_once(key, problem);
}

bool Reader_flag_on(const ReaderFlag& flag)
{
    return Reader_settings.flag(QString::fromLatin1(flag.key), false);
}

bool Reader_flag_write(const ReaderFlag& flag, bool on)
{
    return Reader_settings.write_flag(QString::fromLatin1(flag.key), on);
}
