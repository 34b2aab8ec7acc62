// SPDX-License-Identifier: MIT
// Translation files in gettext's PO format, UTF-8: read entry by entry, so that a damaged file
// loses only its damaged entries, and written as gettext's own tools write them.
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <vector>

struct PoEntry {
    QString context; // msgctxt; empty with has_context false when there is none
    bool has_context = false;
    QString id; // msgid; empty for the header
    QString plural; // msgid_plural, when the entry has plural forms
    QString str; // msgstr, or msgstr[0] of an entry with plural forms
    QStringList plural_strs; // msgstr[1], msgstr[2], ...
    bool fuzzy = false;
    bool obsolete = false; // "#~": kept for its translation, used by nothing
    QStringList flags; // the "#," flags but fuzzy: "c-format", "no-wrap"
    QStringList references; // "#:" file:line, one per item
    QString extracted; // "#." lines, joined with "\n"
    QString comments; // the translator's "# " lines, joined with "\n"
    QString previous; // "#| msgid": the source a fuzzy entry was translated from
    int line = 0; // where the entry's msgctxt or msgid is, from 1
    int str_line = 0; // where its msgstr is

    bool is_header() const { return id.isEmpty() && !has_context && !obsolete; }
    // Whether the player shows the translation: there is one and it is not fuzzy.
    bool translated() const { return !fuzzy && !str.isEmpty() && !obsolete; }
};

// An entry's context and id as views of its strings, which keep their characters where they are
// when the entry moves: a key to look entries up by without making a string of it.
struct PoKeyRef {
    QStringView context;
    bool has_context = false;
    QStringView id;
    explicit PoKeyRef(const PoEntry& e)
        : context(e.context)
        , has_context(e.has_context)
        , id(e.id)
    {
    }
    PoKeyRef(QStringView context_, bool has_context_, QStringView id_)
        : context(context_)
        , has_context(has_context_)
        , id(id_)
    {
    }
    friend bool operator==(const PoKeyRef& a, const PoKeyRef& b)
    {
        return a.has_context == b.has_context && a.id == b.id && a.context == b.context;
    }
    friend size_t qHash(const PoKeyRef& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.context, k.has_context, k.id);
    }
};

struct PoFile {
    std::vector<PoEntry> entries; // in file order, the header among them
    // What was wrong, "tl/en/n02.po:340: bad escape \"\\q\"", each damaged entry left out.
    QStringList problems;
    qint64 problem_count = 0; // every one; problems keeps the first Po_problems_kept
    QString header; // the header's msgstr: "Language: en\nPlural-Forms: ...\n"

    const PoEntry* find(const QString& context, bool has_context, const QString& id) const;
};

// Past this many problems, the rest of a file's are counted, not kept.
constexpr int Po_problems_kept = 100;
// A translation file larger than this is refused whole.
constexpr qint64 Po_size_limit = qint64(80) << 20;

// What a reader keeps of the entries. Strings: their strings, flags and lines, not their comments
// (extracted, translator's, references), which are still checked as any line is: for a reader
// that only looks translations up.
enum class PoKeep { Everything, Strings };

// Parses `bytes` (a BOM and CR LF line ends are allowed). `shown` names the file in the
// problems. A header naming a charset other than UTF-8 is reported, and every entry whose
// strings are not UTF-8 is left out; so is an entry with a bad escape, an unterminated string, a
// line that is no PO, a duplicate (context and id as an earlier entry's), or one that the file's
// end cuts off.
PoFile Po_parse(const QByteArray& bytes, const QString& shown, PoKeep keep = PoKeep::Everything);

// How many threads a large translation's work is shared among: the machine's cores, up to eight.
int Po_threads();

// Past this many bytes, a file is parsed in parts (up to Po_threads(), each at least this long)
// on threads of their own; what it gives is the same.
constexpr qsizetype Po_part_bytes = qsizetype(4) << 20;
// Po_parse in `parts` parts (for the tests; fewer when the file has fewer blank lines).
PoFile Po_parse_in_parts(const QByteArray& bytes, const QString& shown, PoKeep keep, int parts);

// Reads and parses the file at `path` (native bytes) through Files: a missing file, a folder, a
// pipe or a file above Po_size_limit gives no entries and one problem, "shown: what".
PoFile Po_read(const QByteArray& path, const QString& shown, PoKeep keep = PoKeep::Everything);

// The entries as a PO file, UTF-8, LF line ends: the header first wherever it stands, obsolete
// entries last, strings split after each "\n" as gettext's tools split them.
QByteArray Po_write(const std::vector<PoEntry>& entries);

// The value of `field` ("Language") in a header's msgstr; empty when it has none.
QString Po_header_field(const QString& header, const QString& field);

// `fresh` (a newly exported file) with the translations of `existing` carried over, as msgmerge
// does: an entry whose context and id are unchanged keeps its translation, flags and comments; one
// whose source changed takes the translation of a close enough old text in the same context,
// marked fuzzy with the old source as its previous id; old entries that nothing took become
// obsolete (untranslated ones are dropped). The header of `existing` is kept when it has one.
std::vector<PoEntry> Po_merge(
    const std::vector<PoEntry>& existing, const std::vector<PoEntry>& fresh);

// How alike two texts are, 0 to 1 (shared character pairs); msgmerge's notion of "close enough"
// is at least 0.6.
double Po_similarity(const QString& a, const QString& b);
