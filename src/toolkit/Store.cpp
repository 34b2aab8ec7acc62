// SPDX-License-Identifier: MIT
#include "toolkit/Store.h"

#include "toolkit/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString Group = QStringLiteral("setting");

// Each kind of problem is reported once per process, not once per key or window.
bool read_said = false;
bool write_said = false;

void report_once(bool& said, const QString& text)
{
    if (said)
        return;
    said = true;
    Report(text);
}

} // namespace

QString Store_path()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pk_nemr/pk_nemr.ini");
}

void Store_reports_reset()
{
    read_said = write_said = false;
}

std::optional<QString> Store_read(const QString& key)
{
    bool& said = read_said;
    const QString path = Store_path();
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile() || !info.isReadable()) {
        report_once(said,
            QStringLiteral("%1: cannot read the settings; using the defaults")
                .arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    QSettings settings(path, QSettings::IniFormat);
    // Qt keeps what it could parse, and only the first reader of a file sees the error, so
    // every read takes what is there, the same each time.
    if (settings.status() != QSettings::NoError)
        report_once(said,
            QStringLiteral("%1: the settings are damaged; what cannot be read takes its default")
                .arg(QDir::toNativeSeparators(path)));
    const QVariant value = settings.value(Group + QLatin1Char('/') + key);
    if (!value.isValid())
        return std::nullopt;
    // A hand-edited value with an unquoted comma reads as a list; keep it as one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool Store_write(const QString& key, const QString& value)
{
    bool& said = write_said;
    const QString path = Store_path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(Group + QLatin1Char('/') + key, value);
    settings.sync();
    // A format error is the old file's, which the write has replaced; only access fails it.
    if (settings.status() == QSettings::AccessError) {
        report_once(said,
            QStringLiteral("%1: cannot save the settings; progress and options "
                           "will not be kept")
                .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}
