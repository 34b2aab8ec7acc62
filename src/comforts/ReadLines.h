// SPDX-License-Identifier: MIT
// The messages the reader has seen, by chapter file and line, kept across starts in a file of
// their own under the user's data folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// $XDG_DATA_HOME/nemori/read-lines (~/.local/share when XDG_DATA_HOME is unset).
QString Read_lines_path();

// A chapter file is known by its name as reports give it ("dat/n01") and a digest of its bytes:
// another copy of the same game shares what was read in it, while a chapter whose text changed
// starts unread, since its line numbers no longer name the same messages (ChapterFile::Digest).
class ReadLines {
public:
    // The chapter that contains() and insert() ask about from now on.
    void chapter_set(const QString& name, const QByteArray& digest);
    bool contains(int line) const;
    // Whether anything of the chapter was read.
    bool chapter_read() const;
    void insert(int line);
    // Lines were added since the last load or save.
    bool changed() const { return changed_; }

    // Reads the file; one that is damaged or not a regular file is reported once and ignored.
    void load();
    // Adds what the file holds now (another nemori may have written it meanwhile) and writes
    // it all back at once, locked against another nemori saving at the same moment. A failure
    // is reported once; the game plays on.
    void save();

    // The file's text, and back. A text that is not wholly such a file is nullopt, with
    // `problem` saying where. The text is always one that Parse reads back: past its limits
    // (8 MB, 1000 versions) the versions used longest ago are left out, and the one used last
    // is cut to its first lines only if it alone is past them.
    QByteArray text() const;
    static std::optional<ReadLines> Parse(const QByteArray& text, QString* problem);

private:
    struct Version {
        QString name;
        QByteArray digest;
        std::map<int, int> ranges; // first line → last line, apart and in order
    };
    std::vector<Version> versions_; // the one used last first
    bool current_ = false; // versions_.front() is the chapter set
    bool changed_ = false;
    bool file_refused_ = false; // not a regular file: neither read nor written

    // load() without its report: the report, empty when there is none.
    QString read_file();
    Version* find(const QString& name, const QByteArray& digest);
    void merge(const ReadLines& other);
    static void range_add(std::map<int, int>& ranges, int first, int last);
};
