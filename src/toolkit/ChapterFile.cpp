// SPDX-License-Identifier: MIT
#include "toolkit/ChapterFile.h"

#include "toolkit/Files.h"
#include "toolkit/Text.h"

bool ChapterFile::open(const QByteArray& path)
{
    close();
    std::optional<QByteArray> bytes = File_read(path, &problem_);
    if (!bytes)
        return false;
    open_bytes(std::move(*bytes));
    return true;
}

void ChapterFile::open_bytes(QByteArray bytes)
{
    bytes_ = std::move(bytes);
    pos_ = 0;
    line_ = 0;
    open_ = true;
    line_invalid_ = false;
    problem_.clear();
}

void ChapterFile::close()
{
    bytes_.clear();
    pos_ = 0;
    open_ = false;
}

QString ChapterFile::read_line()
{
    if (at_end())
        return {};
    qsizetype end = bytes_.indexOf('\r', pos_);
    if (end < 0)
        end = bytes_.size();
    const Decoded line = Cp932_decode(QByteArrayView(bytes_).sliced(pos_, end - pos_));
    pos_ = end;
    if (pos_ < bytes_.size()) {
        ++pos_;  // the CR
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
    }
    ++line_;
    line_invalid_ = line.invalid;
    return line.text;
}
