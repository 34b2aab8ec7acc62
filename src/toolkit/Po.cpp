// SPDX-License-Identifier: MIT
#include "toolkit/Po.h"

#include "toolkit/Files.h"
#include "toolkit/Parallel.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

namespace {

QString key_of(const QString& context, bool has_context, const QString& id)
{
    // U+0004 is what gettext itself puts between context and id.
    return has_context ? context + QChar(4) + id : id;
}

QString key_of(const PoEntry& e)
{
    return key_of(e.context, e.has_context, e.id);
}

// Appends the string of one PO string line, `text` starting at its opening quote, to `out`, where
// the lines of an entry's string gather: no string is made per line. False, with `why` set, for a
// bad escape or a missing closing quote; `out` then keeps only what it had.
bool unquote_into(QStringView text, QString& out, QString* why)
{
    const qsizetype kept = out.size();
    const auto fail = [&](QString what) {
        *why = std::move(what);
        out.truncate(kept);
        return false;
    };
    if (text.isEmpty() || text[0] != QLatin1Char('"'))
        return fail(QStringLiteral("a string must start with \""));
    if (out.isNull())
        out.reserve(text.size());
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        // The characters up to the next quote, backslash or NUL go over at once.
        const qsizetype run = i;
        while (i < text.size() && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\\')
            && !text[i].isNull())
            ++i;
        if (i > run)
            out.append(text.mid(run, i - run));
        if (i >= text.size())
            break;
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            break;
        if (c.isNull())
            return fail(QStringLiteral("a NUL character in a string"));
        if (++i >= text.size())
            return fail(QStringLiteral("the string is not closed"));
        const char16_t e = text[i].unicode();
        switch (e) {
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u'a':
            out += QChar(7);
            break;
        case u'b':
            out += QChar(8);
            break;
        case u'f':
            out += QChar(12);
            break;
        case u'v':
            out += QChar(11);
            break;
        case u'"':
        case u'\\':
        case u'\'':
        case u'?':
            out += QChar(e);
            break;
        case u'x': {
            uint v = 0;
            int digits = 0;
            while (i + 1 < text.size() && digits < 2) {
                const char16_t h = text[i + 1].unicode();
                const int d = h >= u'0' && h <= u'9' ? h - u'0'
                    : h >= u'a' && h <= u'f'         ? h - u'a' + 10
                    : h >= u'A' && h <= u'F'         ? h - u'A' + 10
                                                     : -1;
                if (d < 0)
                    break;
                v = v * 16 + uint(d);
                ++digits;
                ++i;
            }
            if (digits == 0 || v == 0)
                return fail(QStringLiteral("bad escape \"\\x\""));
            out += QChar(char16_t(v));
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                uint v = e - u'0';
                for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= u'0'
                     && text[i + 1] <= u'7';
                     ++digits)
                    v = v * 8 + (text[++i].unicode() - u'0');
                if (v == 0 || v > 0xff)
                    return fail(QStringLiteral("bad escape \"\\%1\"").arg(QChar(e)));
                out += QChar(char16_t(v));
                break;
            }
            return fail(QStringLiteral("bad escape \"\\%1\"").arg(QChar(e)));
        }
    }
    if (i >= text.size())
        return fail(QStringLiteral("the string is not closed"));
    if (!text.mid(i + 1).trimmed().isEmpty())
        return fail(QStringLiteral("text after the closing \""));
    return true;
}

// A key with its hash, worked out once: a part's keys are looked up in the table of every part
// before it.
struct HashedKey {
    PoKeyRef key;
    size_t hash;
    explicit HashedKey(const PoEntry& e)
        : key(e)
        , hash(qHash(key))
    {
    }
    HashedKey(const PoEntry& e, size_t hash_)
        : key(e)
        , hash(hash_)
    {
    }
    friend bool operator==(const HashedKey& a, const HashedKey& b)
    {
        return a.hash == b.hash && a.key == b.key;
    }
    friend size_t qHash(const HashedKey& k, size_t seed) { return k.hash ^ seed; }
};

class Parser {
public:
    Parser(const QString& shown, PoFile& file, PoKeep keep, qsizetype entries)
        : shown_(shown)
        , file_(file)
        , everything_(keep == PoKeep::Everything)
    {
        keys_.reserve(entries);
    }

    void line(int number, QStringView text, bool bad_utf8)
    {
        number_ = number;
        dispatch(text);
        // After the line, which may have begun a new entry: it is that entry the bytes spoil.
        if (bad_utf8) {
            if (state_ == State::None)
                begin();
            if (!entry_bad_)
                entry_bad_ = problem(QStringLiteral("bytes that are not UTF-8"));
        }
    }

    void dispatch(QStringView text)
    {
        const QStringView trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            finish();
            return;
        }
        bool obsolete = false;
        QStringView body = trimmed;
        if (body.startsWith(u"#~")) {
            obsolete = true;
            body = body.mid(2).trimmed();
            if (body.startsWith(u"|")) {
                previous_line(body.mid(1).trimmed());
                return;
            }
            if (body.isEmpty())
                return;
        } else if (body.startsWith(u'#')) {
            comment(body);
            return;
        }
        if (body.startsWith(u'"')) {
            continuation(body);
            return;
        }
        keyword(body, obsolete);
    }

    // Every key read, true for one only obsolete entries hold: for the parts read after this
    // one to find their repeats in.
    QHash<HashedKey, bool> take_keys() { return std::move(keys_); }
    // The hash of each entry's key, in the order of the entries.
    std::vector<size_t> take_hashes() { return std::move(hashes_); }

    void end()
    {
        const bool complete = state_ == State::Str || state_ == State::PluralStr;
        if (state_ != State::None && !complete && state_ != State::Comments && !entry_bad_)
            problem(QStringLiteral("the file ends inside an entry"));
        if (state_ != State::None && !complete)
            entry_bad_ = true;
        finish();
    }

private:
    enum class State { None, Comments, Context, Id, Plural, Str, PluralStr };

    // A problem with the current entry, which is then left out; returns true.
    bool problem(const QString& what, int at = 0)
    {
        ++file_.problem_count;
        if (file_.problems.size() < Po_problems_kept)
            file_.problems
                << QStringLiteral("%1:%2: %3").arg(shown_).arg(at ? at : number_).arg(what);
        return true;
    }

    void comment(QStringView body)
    {
        if (state_ == State::Str || state_ == State::PluralStr)
            finish(); // comments start the next entry
        if (state_ == State::None)
            begin();
        if (state_ != State::Comments) {
            entry_bad_
                = entry_bad_ ? entry_bad_ : problem(QStringLiteral("a comment inside an entry"));
            return;
        }
        const QStringView rest = body.mid(2).trimmed();
        if (body.startsWith(u"#,")) {
            for (const QStringView flag : rest.split(u',')) {
                const QString f = flag.trimmed().toString();
                if (f == QLatin1String("fuzzy"))
                    entry_.fuzzy = true;
                else if (!f.isEmpty())
                    entry_.flags << f;
            }
        } else if (body.startsWith(u"#:")) {
            if (everything_)
                for (const QStringView r : rest.split(u' ', Qt::SkipEmptyParts))
                    entry_.references << r.toString();
        } else if (body.startsWith(u"#.")) {
            if (everything_)
                append(entry_.extracted, rest);
        } else if (body.startsWith(u"#|")) {
            previous_line(rest);
        } else if (everything_) {
            // "# text": the translator's, kept as written after the space.
            QStringView c = body.mid(1);
            if (c.startsWith(u' '))
                c = c.mid(1);
            append(entry_.comments, c);
        }
    }

    static void append(QString& to, QStringView line)
    {
        if (!to.isEmpty())
            to += QLatin1Char('\n');
        to += line;
    }

    // "#| msgid ..." and its continuations: the source a fuzzy entry had.
    void previous_line(QStringView rest)
    {
        if (state_ == State::Str || state_ == State::PluralStr)
            finish();
        if (state_ == State::None)
            begin();
        QString why;
        if (rest.startsWith(u"msgid ")) {
            previous_open_ = true;
            if (!unquote_into(rest.mid(6).trimmed(), entry_.previous, &why))
                entry_bad_ = entry_bad_ ? entry_bad_ : problem(why);
        } else if (rest.startsWith(u'"') && previous_open_) {
            if (!unquote_into(rest, entry_.previous, &why))
                entry_bad_ = entry_bad_ ? entry_bad_ : problem(why);
        }
        // "#| msgctxt" and "#| msgid_plural" are not kept: nothing here uses them.
    }

    void keyword(QStringView body, bool obsolete)
    {
        const qsizetype space = body.indexOf(u' ');
        const QStringView word = space < 0 ? body : body.left(space);
        const QStringView value = space < 0 ? QStringView() : body.mid(space + 1).trimmed();
        State next = State::None;
        if (word == u"msgctxt")
            next = State::Context;
        else if (word == u"msgid")
            next = State::Id;
        else if (word == u"msgid_plural")
            next = State::Plural;
        else if (word == u"msgstr")
            next = State::Str;
        else if (word.startsWith(u"msgstr[") && word.endsWith(u']'))
            next = State::PluralStr;
        else {
            if (state_ == State::Str || state_ == State::PluralStr)
                finish();
            if (state_ == State::None)
                begin();
            entry_bad_ = entry_bad_
                ? entry_bad_
                : problem(QStringLiteral("not a PO line: \"%1\"").arg(body.left(40).toString()));
            state_ = State::Comments; // skip to the next entry
            skipping_ = true;
            return;
        }

        // An entry starts at msgctxt, or at msgid when no msgctxt came before it.
        if ((next == State::Context || next == State::Id)
            && (state_ == State::Str || state_ == State::PluralStr))
            finish();
        if (state_ == State::None)
            begin();
        if (skipping_) {
            // After a line that is no PO, an entry begins again at its msgctxt or msgid.
            if (next != State::Context && next != State::Id)
                return;
            begin();
        }
        const bool expected = [&] {
            switch (next) {
            case State::Context:
                return state_ == State::Comments;
            case State::Id:
                return state_ == State::Comments || state_ == State::Context;
            case State::Plural:
                return state_ == State::Id;
            case State::Str:
                return state_ == State::Id;
            case State::PluralStr:
                return state_ == State::Plural || state_ == State::PluralStr;
            default:
                return false;
            }
        }();
        if (!expected)
            entry_bad_ = entry_bad_
                ? entry_bad_
                : problem(QStringLiteral("%1 out of place").arg(word.toString()));
        if (next == State::Context || next == State::Id)
            entry_.line = entry_.line ? entry_.line : number_;
        if (next == State::Str || (next == State::PluralStr && word == u"msgstr[0]"))
            entry_.str_line = number_;
        entry_.obsolete = entry_.obsolete || obsolete;
        state_ = next;
        if (next == State::Context)
            entry_.has_context = true;
        if (next == State::PluralStr && word != u"msgstr[0]")
            entry_.plural_strs << QString();
        previous_open_ = false;
        string(value);
    }

    void continuation(QStringView body)
    {
        if (skipping_)
            return;
        if (state_ == State::None || state_ == State::Comments) {
            entry_bad_
                = entry_bad_ ? entry_bad_ : problem(QStringLiteral("a string outside any entry"));
            return;
        }
        string(body);
    }

    void string(QStringView value)
    {
        QString ignored;
        QString* const to = [&] {
            switch (state_) {
            case State::Context:
                return &entry_.context;
            case State::Id:
                return &entry_.id;
            case State::Plural:
                return &entry_.plural;
            case State::Str:
                return &entry_.str;
            case State::PluralStr:
                return entry_.plural_strs.isEmpty() ? &entry_.str : &entry_.plural_strs.last();
            default:
                return &ignored;
            }
        }();
        QString why;
        if (!unquote_into(value, *to, &why))
            entry_bad_ = entry_bad_ ? entry_bad_ : problem(why);
    }

    void begin()
    {
        entry_ = PoEntry();
        entry_bad_ = false;
        skipping_ = false;
        state_ = State::Comments;
    }

    void finish()
    {
        if (state_ == State::None)
            return;
        const bool complete = state_ == State::Str || state_ == State::PluralStr;
        if (!complete && !entry_bad_ && state_ != State::Comments)
            problem(QStringLiteral("the entry has no msgstr"));
        if (complete && !entry_bad_) {
            const HashedKey key(entry_);
            const auto seen = keys_.constFind(key);
            if (seen != keys_.constEnd() && !entry_.obsolete && !*seen) {
                problem(QStringLiteral("a second entry for \"%1\"").arg(entry_.id.left(40)),
                    entry_.line);
            } else {
                if (seen == keys_.constEnd() || !entry_.obsolete)
                    keys_.insert(key, entry_.obsolete);
                if (entry_.is_header() && file_.header.isEmpty())
                    file_.header = entry_.str;
                file_.entries.push_back(std::move(entry_));
                hashes_.push_back(key.hash);
            }
        }
        state_ = State::None;
        entry_bad_ = false;
        skipping_ = false;
        previous_open_ = false;
    }

    const QString& shown_;
    PoFile& file_;
    int number_ = 0;
    State state_ = State::None;
    PoEntry entry_;
    bool entry_bad_ = false;
    bool skipping_ = false;
    bool previous_open_ = false;
    const bool everything_; // false: the comments are read, not kept
    QHash<HashedKey, bool> keys_; // every key read, true for one only obsolete entries hold
    std::vector<size_t> hashes_;
};

// A string as gettext writes it: quoted, escaped, split after each "\n".
void quoted(QByteArray& out, const QByteArray& prefix, const char* keyword, const QString& text)
{
    const auto escape = [](const QString& part) {
        QString s;
        s.reserve(part.size() + 8);
        for (const QChar c : part) {
            switch (c.unicode()) {
            case u'\\':
                s += QLatin1String("\\\\");
                break;
            case u'"':
                s += QLatin1String("\\\"");
                break;
            case u'\n':
                s += QLatin1String("\\n");
                break;
            case u'\t':
                s += QLatin1String("\\t");
                break;
            case u'\r':
                s += QLatin1String("\\r");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                    s += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
                else
                    s += c;
            }
        }
        return s.toUtf8();
    };
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') && i + 1 < text.size()) {
            parts << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    parts << text.mid(start);
    out += prefix + keyword + ' ';
    if (parts.size() > 1) {
        out += "\"\"\n";
        for (const QString& p : parts)
            out += prefix + '"' + escape(p) + "\"\n";
    } else {
        out += '"' + escape(parts.first()) + "\"\n";
    }
}

void write_entry(QByteArray& out, const PoEntry& e)
{
    const auto lines = [&](const char* mark, const QString& text) {
        if (text.isEmpty() && QByteArray(mark) != "#")
            return;
        for (const QString& l : text.split(QLatin1Char('\n')))
            out += QByteArray(mark) + (l.isEmpty() ? "" : " ") + l.toUtf8() + '\n';
    };
    if (!e.comments.isEmpty())
        lines("#", e.comments);
    lines("#.", e.extracted);
    if (!e.obsolete && !e.references.isEmpty()) {
        // One reference a line keeps long lists readable and diffs small.
        for (const QString& r : e.references)
            out += "#: " + r.toUtf8() + '\n';
    }
    QStringList flags;
    if (e.fuzzy)
        flags << QStringLiteral("fuzzy");
    flags += e.flags;
    if (!flags.isEmpty())
        out += "#, " + flags.join(QStringLiteral(", ")).toUtf8() + '\n';
    const QByteArray prefix = e.obsolete ? "#~ " : "";
    if (!e.previous.isEmpty() && e.fuzzy)
        quoted(out, e.obsolete ? "#~| " : "#| ", "msgid", e.previous);
    if (e.has_context)
        quoted(out, prefix, "msgctxt", e.context);
    quoted(out, prefix, "msgid", e.id);
    if (!e.plural.isEmpty() || !e.plural_strs.isEmpty()) {
        quoted(out, prefix, "msgid_plural", e.plural);
        quoted(out, prefix, "msgstr[0]", e.str);
        for (qsizetype i = 0; i < e.plural_strs.size(); ++i)
            quoted(out, prefix, QByteArray("msgstr[" + QByteArray::number(i + 1) + "]").constData(),
                e.plural_strs[i]);
    } else {
        quoted(out, prefix, "msgstr", e.str);
    }
}

} // namespace

const PoEntry* PoFile::find(const QString& context, bool has_context, const QString& id) const
{
    for (const PoEntry& e : entries)
        if (!e.obsolete && e.id == id && e.has_context == has_context && e.context == context)
            return &e;
    return nullptr;
}

namespace {

// Parses the lines of bytes [from, to), the first of them line `number` + 1.
void parse_lines(
    const QByteArray& bytes, qsizetype from, qsizetype to, int number, PoKeep keep, Parser& parser)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString buffer; // each line decoded into it in turn, no string made per line
    qsizetype pos = from;
    while (pos < to) {
        const char* start = bytes.constData() + pos;
        const char* at = static_cast<const char*>(memchr(start, '\n', size_t(to - pos)));
        const qsizetype end = at ? at - bytes.constData() : to;
        QByteArrayView raw(start, end - pos);
        if (raw.endsWith('\r'))
            raw.chop(1);
        ++number;
        if (buffer.size() < raw.size())
            buffer.resize(std::max(raw.size(), 2 * buffer.size()));
        QChar* const begin = buffer.data();
        QStringView text;
        bool bad = false;
        if (keep != PoKeep::Everything && raw.size() >= 2 && raw[0] == '#'
            && (raw[1] == '.' || raw[1] == ':' || raw[1] == ' ')) {
            // A comment that is not kept: its kind is all the parser needs, its bytes are only
            // checked.
            begin[0] = QLatin1Char(raw[0]);
            begin[1] = QLatin1Char(raw[1]);
            text = QStringView(begin, 2);
            bad = !raw.isValidUtf8();
        } else {
            text = QStringView(begin, utf8.appendToBuffer(begin, raw) - begin);
            bad = utf8.hasError();
            if (bad)
                utf8.resetState();
        }
        parser.line(number, text, bad);
        pos = end + 1;
    }
    parser.end();
}

struct Part {
    PoFile file;
    QHash<HashedKey, bool> keys; // as the parser keeps them, views of the file's entries
    std::vector<size_t> hashes; // of the entries' keys
};

// `room`: the bytes to make room for entries for (the whole file's, for the first part, which
// the others are then moved into).
Part parse_part(const QByteArray& bytes, qsizetype from, qsizetype to, int number,
    const QString& shown, PoKeep keep, qsizetype room)
{
    Part part;
    // A file of 5,000 entries has some 40,000 lines: about one entry in 500 bytes, rarely in
    // less than 200. Room not filled costs no page, where a vector grown costs a copy.
    part.file.entries.reserve(size_t(room / 200));
    Memory_large_pages(
        part.file.entries.data(), qsizetype(part.file.entries.capacity() * sizeof(PoEntry)));
    Parser parser(shown, part.file, keep, qsizetype((to - from) / 400));
    parse_lines(bytes, from, to, number, keep, parser);
    part.keys = parser.take_keys();
    part.hashes = parser.take_hashes();
    return part;
}

// The entries of parts[k] that repeat a live entry of an earlier part, which a reading from the
// start would have left out.
std::vector<bool> repeats_in(const std::vector<Part>& parts, size_t k)
{
    const std::vector<PoEntry>& entries = parts[k].file.entries;
    std::vector<bool> repeated(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].obsolete)
            continue;
        const HashedKey key(entries[i], parts[k].hashes[i]);
        for (size_t j = 0; j < k && !repeated[i]; ++j) {
            const auto seen = parts[j].keys.constFind(key);
            repeated[i] = seen != parts[j].keys.constEnd() && !*seen;
        }
    }
    return repeated;
}

// Where the first blank line ("\n\n" or "\n\r\n") at or past `from` ends; -1 for none. Found
// line by line, as one is never far in a file of entries.
qsizetype after_blank_line(const QByteArray& bytes, qsizetype from)
{
    const char* const data = bytes.constData();
    const char* const end = data + bytes.size();
    for (const char* at = data + from; at < end; ++at) {
        at = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
        if (!at)
            break;
        if (at + 1 < end && at[1] == '\n')
            return at + 2 - data;
        if (at + 2 < end && at[1] == '\r' && at[2] == '\n')
            return at + 3 - data;
    }
    return -1;
}

// The line ends in [from, to), counted in blocks the compiler makes vector code of.
qsizetype lines_in(const char* from, const char* to)
{
    qsizetype lines = 0;
    constexpr qsizetype Block = 4096;
    for (; to - from >= Block; from += Block) {
        unsigned in_block = 0;
        for (qsizetype i = 0; i < Block; ++i)
            in_block += from[i] == '\n';
        lines += in_block;
    }
    for (; from < to; ++from)
        lines += *from == '\n';
    return lines;
}

int problem_line(const QString& problem, const QString& shown)
{
    const QStringView rest = QStringView(problem).mid(shown.size() + 1);
    return rest.left(rest.indexOf(u':')).toInt();
}

} // namespace

int Po_threads()
{
    static const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return threads;
}

PoFile Po_parse(const QByteArray& bytes, const QString& shown, PoKeep keep)
{
    return Po_parse_in_parts(bytes, shown, keep,
        int(std::clamp<qsizetype>(bytes.size() / Po_part_bytes, 1, Po_threads())));
}

PoFile Po_parse_in_parts(const QByteArray& bytes, const QString& shown, PoKeep keep, int parts)
{
    // A blank line ends every entry, so the parts begin after blank lines, each parsed on a
    // thread of its own; an entry that repeats one of an earlier part is then left out with its
    // problem in its place among the part's, as a reading from the start would have it.
    const qsizetype first = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<qsizetype> starts{first};
    for (int k = 1; k < parts; ++k) {
        const qsizetype after
            = after_blank_line(bytes, std::max(starts.back(), bytes.size() * k / parts));
        if (after < 0 || after >= bytes.size())
            break;
        if (after > starts.back())
            starts.push_back(after);
    }
    // The line before each part, its lines counted on threads at once as well.
    std::vector<int> numbers{0};
    for (const qsizetype lines : Parallel_run(starts.size() - 1, [&](size_t k) {
             return lines_in(bytes.constData() + starts[k], bytes.constData() + starts[k + 1]);
         }))
        numbers.push_back(numbers.back() + int(lines));
    const auto end_of
        = [&](size_t k) { return k + 1 < starts.size() ? starts[k + 1] : bytes.size(); };
    // The first part makes room for the whole file's entries.
    std::vector<Part> read = Parallel_run(starts.size(), [&](size_t k) {
        return parse_part(bytes, starts[k], end_of(k), numbers[k], shown, keep,
            k == 0 ? bytes.size() : end_of(k) - starts[k]);
    });
    PoFile file = std::move(read[0].file);
    if (read.size() > 1) {
        // Each part looks for its repeats in the keys of the parts before it, all at once.
        const std::vector<std::vector<bool>> repeats
            = Parallel_run(read.size() - 1, [&](size_t k) { return repeats_in(read, k + 1); });
        std::vector<size_t> at{file.entries.size()}; // where each later part's entries go
        for (size_t k = 1; k < read.size(); ++k) {
            PoFile& part = read[k].file;
            const std::vector<bool>& repeated = repeats[k - 1];
            QStringList repeated_problems; // the part's entries that repeat an earlier part's
            qint64 count = 0;
            for (size_t i = 0; i < part.entries.size(); ++i) {
                if (!repeated[i])
                    continue;
                const PoEntry& e = part.entries[i];
                ++count;
                repeated_problems << QStringLiteral("%1:%2: a second entry for \"%3\"")
                                         .arg(shown)
                                         .arg(e.line)
                                         .arg(e.id.left(40));
            }
            at.push_back(at.back() + part.entries.size() - size_t(count));
            // The part's problems and its repeats, in the order of their lines.
            QStringList merged;
            qsizetype i = 0, j = 0;
            while (i < part.problems.size() || j < repeated_problems.size()) {
                const bool take_part = j >= repeated_problems.size()
                    || (i < part.problems.size()
                        && problem_line(part.problems[i], shown)
                            <= problem_line(repeated_problems[j], shown));
                merged << (take_part ? part.problems[i++] : repeated_problems[j++]);
            }
            for (const QString& problem : merged)
                if (file.problems.size() < Po_problems_kept)
                    file.problems << problem;
            file.problem_count += part.problem_count + count;
        }
        // Then the parts' entries are moved to their places all at once, and what is left of
        // each part is freed on the thread that moved it.
        file.entries.resize(at.back());
        Parallel_run(read.size() - 1, [&](size_t part) {
            const size_t k = part + 1;
            std::vector<PoEntry>& entries = read[k].file.entries;
            const std::vector<bool>& repeated = repeats[k - 1];
            size_t to = at[k - 1];
            for (size_t i = 0; i < entries.size(); ++i)
                if (!repeated[i])
                    file.entries[to++] = std::move(entries[i]);
            read[k] = Part();
        });
        file.header.clear();
        for (const PoEntry& e : file.entries)
            if (e.is_header()) {
                file.header = e.str;
                break;
            }
    }

    const QString charset = [&] {
        const QString type = Po_header_field(file.header, QStringLiteral("Content-Type"));
        const qsizetype at = type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        return at < 0 ? QString() : type.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
    }();
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0
        && charset.compare(QLatin1String("ASCII"), Qt::CaseInsensitive) != 0
        && charset.compare(QLatin1String("US-ASCII"), Qt::CaseInsensitive) != 0
        && charset != QLatin1String("CHARSET")) {
        const auto header = std::find_if(file.entries.begin(), file.entries.end(),
            [](const PoEntry& e) { return e.is_header(); });
        ++file.problem_count;
        file.problems.prepend(QStringLiteral("%1:%2: the charset is %3; nemori reads PO files in "
                                             "UTF-8 (msgconv --to-code=UTF-8 converts one)")
                                  .arg(shown)
                                  .arg(header != file.entries.end() ? header->line : 1)
                                  .arg(charset));
    }
    return file;
}

PoFile Po_read(const QByteArray& path, const QString& shown, PoKeep keep)
{
    QString problem;
    const auto bytes = File_read(path, &problem, Po_size_limit);
    if (!bytes) {
        PoFile file;
        file.problems << QStringLiteral("%1: %2").arg(shown, problem);
        file.problem_count = 1;
        return file;
    }
    return Po_parse(*bytes, shown, keep);
}

QByteArray Po_write(const std::vector<PoEntry>& entries)
{
    QByteArray out;
    bool first = true;
    const auto put = [&](const PoEntry& e) {
        if (!first)
            out += '\n';
        first = false;
        write_entry(out, e);
    };
    for (const PoEntry& e : entries)
        if (e.is_header())
            put(e);
    for (const PoEntry& e : entries)
        if (!e.is_header() && !e.obsolete)
            put(e);
    for (const PoEntry& e : entries)
        if (e.obsolete)
            put(e);
    return out;
}

QString Po_header_field(const QString& header, const QString& field)
{
    for (const QStringView line : QStringView(header).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && line.left(colon).trimmed().compare(field, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toString();
    }
    return {};
}

double Po_similarity(const QString& a, const QString& b)
{
    if (a == b)
        return 1;
    if (a.size() < 2 || b.size() < 2)
        return 0;
    QHash<quint32, int> pairs;
    for (qsizetype i = 0; i + 1 < a.size(); ++i)
        ++pairs[(quint32(a[i].unicode()) << 16) | a[i + 1].unicode()];
    int shared = 0;
    for (qsizetype i = 0; i + 1 < b.size(); ++i) {
        auto it = pairs.find((quint32(b[i].unicode()) << 16) | b[i + 1].unicode());
        if (it != pairs.end() && *it > 0) {
            --*it;
            ++shared;
        }
    }
    return 2.0 * shared / double(a.size() - 1 + b.size() - 1);
}

std::vector<PoEntry> Po_merge(
    const std::vector<PoEntry>& existing, const std::vector<PoEntry>& fresh)
{
    QHash<QString, qsizetype> by_key; // live entries first, obsolete ones where no live one is
    for (qsizetype i = 0; i < qsizetype(existing.size()); ++i) {
        const PoEntry& e = existing[size_t(i)];
        if (e.is_header())
            continue;
        const QString key = key_of(e);
        const auto it = by_key.constFind(key);
        if (it == by_key.constEnd() || (existing[size_t(*it)].obsolete && !e.obsolete))
            by_key.insert(key, i);
    }
    std::vector<bool> used(existing.size(), false);
    std::vector<PoEntry> out;
    out.reserve(fresh.size() + 1);

    const auto header = std::find_if(
        existing.begin(), existing.end(), [](const PoEntry& e) { return e.is_header(); });
    std::vector<qsizetype> unmatched;
    for (const PoEntry& f : fresh) {
        if (f.is_header()) {
            out.push_back(header != existing.end() ? *header : f);
            continue;
        }
        PoEntry e = f;
        const auto it = by_key.constFind(key_of(f));
        if (it != by_key.constEnd()) {
            const PoEntry& old = existing[size_t(*it)];
            used[size_t(*it)] = true;
            e.str = old.str;
            e.plural_strs = old.plural_strs;
            e.fuzzy = old.fuzzy;
            e.previous = old.fuzzy ? old.previous : QString();
            e.comments = old.comments;
            for (const QString& flag : old.flags)
                if (!e.flags.contains(flag))
                    e.flags << flag;
        } else {
            unmatched.push_back(qsizetype(out.size()));
        }
        out.push_back(std::move(e));
    }

    // Changed sources: the closest old text in the same context.
    const auto take = [&](PoEntry& e, qsizetype from) {
        const PoEntry& old = existing[size_t(from)];
        used[size_t(from)] = true;
        e.str = old.str;
        e.plural_strs = old.plural_strs;
        e.comments = old.comments;
        e.fuzzy = !old.str.isEmpty();
        e.previous = e.fuzzy ? old.id : QString();
    };
    const std::vector<qsizetype>& still = unmatched;
    std::vector<qsizetype> free;
    for (qsizetype i = 0; i < qsizetype(existing.size()); ++i)
        if (!used[size_t(i)] && !existing[size_t(i)].is_header()
            && !existing[size_t(i)].str.isEmpty())
            free.push_back(i);
    // Comparing every pair is quadratic: past a few million pairs the rest stay untranslated.
    if (double(still.size()) * double(free.size()) <= 4e6) {
        for (const qsizetype at : still) {
            PoEntry& e = out[size_t(at)];
            double best = 0.6;
            std::optional<qsizetype> from;
            for (const qsizetype i : free) {
                const PoEntry& old = existing[size_t(i)];
                if (used[size_t(i)] || old.has_context != e.has_context || old.context != e.context)
                    continue;
                const double s = Po_similarity(old.id, e.id);
                if (s >= best) {
                    best = s;
                    from = i;
                }
            }
            if (from)
                take(e, *from);
        }
    }

    QSet<QString> keys;
    for (const PoEntry& e : out)
        keys.insert(key_of(e));
    for (qsizetype i = 0; i < qsizetype(existing.size()); ++i) {
        const PoEntry& old = existing[size_t(i)];
        if (used[size_t(i)] || old.is_header() || old.str.isEmpty() || keys.contains(key_of(old)))
            continue;
        keys.insert(key_of(old));
        PoEntry gone = old;
        gone.obsolete = true;
        gone.references.clear();
        out.push_back(std::move(gone));
    }
    return out;
}
