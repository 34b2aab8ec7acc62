// SPDX-License-Identifier: MIT
// A group of the settings store beside the game's own ([window], [reader], [voice]), read one
// way: each value by its kind, with its default. A value that is there but is none that the
// program writes is damaged: it reads as its default, and its problem is reported once in a
// process for each key ("…/pk_nemr.ini: [reader] Skip_unread="yes" is not 0 or 1; using the
// default"). The game's own [setting] keeps its silent rules (state/Module1).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SettingsGroup {
public:
    enum class Reading {
        Qt_value, // as Qt reads a value (Store_read)
        // As the file's text, never made into a Qt value (Store_read_text): for a group that is
        // read before the application exists.
        Text,
    };

    explicit SettingsGroup(QString name, Reading reading = Reading::Qt_value);

    const QString& name() const { return name_; }

    // Each read may be given `problems`: the problem of a damaged value then goes there instead
    // of being reported, still once for each key, for a caller that can report only later
    // (before the application exists, or once its window is up).

    // The text stored under `key`; nullopt when there is none or the store cannot be read.
    std::optional<QString> text(const QString& key) const;

    // What `parse` (QString to std::optional<T>) makes of the text stored under `key`. Nullopt
    // when there is none, and when it is damaged: `parse` gave nullopt, and the value is
    // reported as not `wanted`.
    template <class T, class Parse>
    std::optional<T> read(const QString& key, const Parse& parse, const QString& wanted,
        QStringList* problems = nullptr) const
    {
        const std::optional<QString> stored = text(key);
        if (!stored)
            return std::nullopt;
        std::optional<T> value = parse(*stored);
        if (!value)
            report_once(key, damaged(key, *stored, wanted), problems);
        return value;
    }

    // 0 or 1, blanks around it allowed; `fallback` when there is none or it is damaged.
    bool flag(const QString& key, bool fallback, QStringList* problems = nullptr) const;
    // A whole number from `low` to `high`, blanks around it allowed; `fallback` when there is
    // none or it is damaged.
    int number(
        const QString& key, int fallback, int low, int high, QStringList* problems = nullptr) const;

    // Store_write in this group.
    bool write(const QString& key, const QString& value) const;
    bool write_flag(const QString& key, bool on) const;

    // The problem of the damaged `value` under `key`, which is not `wanted`.
    QString damaged(const QString& key, const QString& value, const QString& wanted) const;
    // Reports `problem` of `key`, or adds it to `problems`; nothing when it was said before in
    // this process.
    void report_once(
        const QString& key, const QString& problem, QStringList* problems = nullptr) const;

private:
    QString name_;
    Reading reading_;
};

// How many writes the groups have had in this process: a reader that keeps a value for speed
// reads it again when this has moved (the settings window writes while windows are open).
int Settings_writes();

// Forgets which values of every group were reported, so that each is reported again: a fresh
// start, as a test wants one.
void Settings_reports_reset();
