// SPDX-License-Identifier: MIT
// A chapter script read line by line: code page 932, a line ending at CR LF or at a lone CR.
#pragma once

#include <QByteArray>
#include <QString>

class ChapterFile {
public:
    // Opens the file; false, with problem() set, when it cannot be read.
    bool open(const QByteArray& path);
    // Reads a file already in memory (the checker and the tests use it too).
    void open_bytes(QByteArray bytes);
    void close();
    bool is_open() const { return open_; }
    bool at_end() const { return !open_ || pos_ >= (decoded_ ? text_.size() : bytes_.size()); }

    // The next line without its terminator; its number (from 1) is line_number().
    QString read_line();
    int line_number() const { return line_; }
    // Goes past the next line without making its text: for looking ahead to a line.
    void skip_line();
    // True when the line just read held bytes that are not code page 932 (they read as U+FFFD).
    bool line_invalid() const { return line_invalid_; }
    // True when the file's lines end in LF alone: it holds an LF and no CR at all, so it reads
    // as one long line. An LF inside a line of a file that has CRs is a character of that line.
    bool lf_only() const { return lf_only_; }
    QString problem() const { return problem_; }

    // What tells two versions of a chapter apart: the first 16 hex digits of the SHA-1 of its
    // bytes.
    static QByteArray Digest(const QByteArray& bytes);

private:
    QByteArray bytes_;
    QString text_; // the whole file, when it decoded clean in one call
    bool decoded_ = false; // then lines are cut from text_, else decoded from bytes_
    qsizetype pos_ = 0;
    int line_ = 0;
    bool open_ = false;
    bool line_invalid_ = false;
    bool lf_only_ = false;
    QString problem_;
};
