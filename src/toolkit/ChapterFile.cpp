// SPDX-License-Identifier: MIT
#include "toolkit/ChapterFile.h"

#include "toolkit/Files.h"
#include "toolkit/Text.h"

#include <QCryptographicHash>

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
    // CR and LF are never the second byte of a code page 932 character: the bytes tell.
    lf_only_ = bytes_.contains('\n') && !bytes_.contains('\r');
    // Nearly every chapter is clean and decodes in one call, far faster than line by line; the
    // others are decoded a line at a time, so that each bad line is found and marked. So is a
    // huge file, whose text would take twice its bytes again.
    constexpr qsizetype Whole_decoding_limit = qsizetype(32) << 20;
    text_.clear();
    std::optional<QString> text;
    if (bytes_.size() <= Whole_decoding_limit)
        text = Cp932_decode_clean(bytes_);
    if (text) {
        text_ = std::move(*text);
        bytes_.clear();
        decoded_ = true;
    } else {
        decoded_ = false;
    }
}

void ChapterFile::close()
{
    bytes_.clear();
    text_.clear();
    pos_ = 0;
    open_ = false;
    lf_only_ = false;
}

namespace {

// The end of the line starting at `pos`, and where the next one starts.
template <typename Text, typename Char>
std::pair<qsizetype, qsizetype> line_at(const Text& text, qsizetype pos, Char cr, Char lf)
{
    qsizetype end = text.indexOf(cr, pos);
    if (end < 0)
        end = text.size();
    qsizetype next = end;
    if (next < text.size()) {
        ++next; // the CR
        if (next < text.size() && text[next] == lf)
            ++next;
    }
    return {end, next};
}

} // namespace

QByteArray ChapterFile::Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
}

void ChapterFile::skip_line()
{
    if (at_end())
        return;
    ++line_;
    pos_ = decoded_ ? line_at(text_, pos_, QChar(u'\r'), QChar(u'\n')).second
                    : line_at(bytes_, pos_, '\r', '\n').second;
    line_invalid_ = false;
}

QString ChapterFile::read_line()
{
    if (at_end())
        return {};
    ++line_;
    if (decoded_) {
        const auto [end, next] = line_at(text_, pos_, QChar(u'\r'), QChar(u'\n'));
        QString line = text_.mid(pos_, end - pos_);
        pos_ = next;
        line_invalid_ = false;
        return line;
    }
    const auto [end, next] = line_at(bytes_, pos_, '\r', '\n');
    const Decoded line = Cp932_decode(QByteArrayView(bytes_).sliced(pos_, end - pos_));
    pos_ = next;
    line_invalid_ = line.invalid;
    return line.text;
}
