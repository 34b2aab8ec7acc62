// SPDX-License-Identifier: MIT
#include "Testing.h"

#include "state/Module1.h"
#include "toolkit/Files.h"
#include "toolkit/Fonts.h"
#include "toolkit/Report.h"
#include "toolkit/Store.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFile>
#include <QSettings>

std::optional<int> Recording_sound::play(const QByteArray& path, QString*)
{
    played.push_back(path);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const auto it = lengths.find(name);
    return it == lengths.end() ? 500 : it->second;
}

Sandbox::Sandbox()
{
    Toolkit_init();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    App_folder_set(dir_.path());
    for (const char* sub : {"dat", "img", "snd"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    Report_set_box([this](const QString& text) { reports << text; });
    Game_state = Game_state_t{};
    Game_reset();
}

Sandbox::~Sandbox()
{
    Report_set_box(nullptr);
    App_folder_set(QString());
}

QByteArray Cp932(const QString& text)
{
    return Cp932_encode(text).value_or(QByteArray("?"));
}

void Sandbox::write_chapter(int n, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Cp932(line) + "\r\n";
    write_file(QStringLiteral("dat/n") + NN(n), bytes);
}

void Sandbox::write_file(const QString& relative, const QByteArray& bytes)
{
    const QString path = dir_.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString Sandbox::store_text() const
{
    QFile f(Store_path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void Sandbox::store_set(const QString& key, const QString& value)
{
    Store_write(key, value);
}
