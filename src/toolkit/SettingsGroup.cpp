// SPDX-License-Identifier: MIT
#include "toolkit/SettingsGroup.h"

#include "toolkit/Language.h"
#include "toolkit/Report.h"
#include "toolkit/Store.h"

#include <QSet>

namespace {

QSet<QString>& said() // "group/key" of each damaged value reported
{
    // Built on first call, so a group read during static initialisation still finds a constructed
    // set.
    static QSet<QString> keys;
    return keys;
}

} // namespace

SettingsGroup::SettingsGroup(QString name, Reading reading)
    : name_(std::move(name))
    , reading_(reading)
{
}

std::optional<QString> SettingsGroup::text(const QString& key) const
{
    return reading_ == Reading::Text ? Store_read_text(key, name_) : Store_read(key, name_);
}

bool SettingsGroup::flag(const QString& key, bool fallback, QStringList* problems) const
{
    const auto parse = [](const QString& text) -> std::optional<bool> {
        const QString value = text.trimmed();
        // Blanks are already trimmed, so " 1 " is true; "yes", "01" or an empty text is damaged.
        if (value == QLatin1String("0") || value == QLatin1String("1"))
            return value == QLatin1String("1");
        return std::nullopt;
    };
    // A missing and a damaged value both end in the fallback here; read() has reported only the
    // damaged one.
    return read<bool>(key, parse, QStringLiteral("0 or 1"), problems).value_or(fallback);
}

int SettingsGroup::number(
    const QString& key, int fallback, int low, int high, QStringList* problems) const
{
    const auto parse = [low, high](const QString& text) -> std::optional<int> {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // toInt also clears ok on overflow. With low 1 and high 4, "5" is damaged, not clamped to
        // 4; the fallback itself is never range-checked.
        if (!ok || value < low || value > high)
            return std::nullopt;
        return value;
    };
    return read<int>(
        key, parse, QStringLiteral("a whole number from %1 to %2").arg(low).arg(high), problems)
        .value_or(fallback);
}

namespace {
int writes = 0;
}

int Settings_writes()
{
    return writes;
}

bool SettingsGroup::write(const QString& key, const QString& value) const
{
    // Counted before the store is tried, so a failed write moves the count too and costs a caching
    // reader only a needless reread.
    ++writes;
    return Store_write(key, value, name_);
}

bool SettingsGroup::write_flag(const QString& key, bool on) const
{
    return write(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString SettingsGroup::damaged(
    const QString& key, const QString& value, const QString& wanted) const
{
    // One arg() call fills all the places together, so a "%1" inside the stored value stays as it
    // is.
    return Tr("%1: [%2] %3=\"%4\" is not %5; using the default")
        .arg(Store_path(), name_, key, value, wanted);
}

void SettingsGroup::report_once(
    const QString& key, const QString& problem, QStringList* problems) const
{
    // Neither the object nor the value is part of the name: groups of the same name share it, and
    // a second, different damaged value stays silent.
    const QString named = name_ + QLatin1Char('/') + key;
    if (said().contains(named))
        return;
    said().insert(named);
    if (problems)
        problems->append(problem);
    else
        Report(problem);
}

void Settings_reports_reset()
{
    said().clear();
}
