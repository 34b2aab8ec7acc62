// SPDX-License-Identifier: MIT
#include "player/Script.h"

#include "toolkit/Text.h"

#include <QVarLengthArray>

namespace {

// Turns one line of a chapter file into a ScriptLine without touching any window or game state.
// Line_parse looks up the line's first character in the Commands table, and the row found there
// decides how the rest is read and which limits apply. Fields are cut as views into the caller's
// text and copied only when kept. Failures are returned as Op::Bad with a problem text, while an
// unknown first character gives Op::Skip.
enum class Arg { None, Number, Name, Message, List };

// The bounds are read only for Arg::Number rows, so a row that leaves them out accepts everything
// in 16 bits except -32768. The `what` text goes into the problem messages.
struct Command {
    char16_t code;
    Op op;
    Arg arg;
    const char* what;
    int low = -32767, high = 32767; // -32768 cannot be made positive in 16 bits
};

// One row per command; the argument checks below are written once for all of them.
constexpr Command Commands[] = {
    {u'0', Op::Wait, Arg::Number, "wait", 1, 32}, // N x 1000 ms must stay a positive 16-bit
    {u'1', Op::Sound_sync, Arg::Name, "sound"},
    {u'2', Op::Sound_async, Arg::Name, "sound"},
    {u'3', Op::Back, Arg::Number, "background"},
    {u'4', Op::Event, Arg::Number, "event picture"},
    {u'5', Op::Chara, Arg::Number, "character"},
    {u'6', Op::Chara, Arg::Number, "character"},
    {u'7', Op::Chara, Arg::Number, "character"},
    {u'8', Op::Message_wait, Arg::Message, "message"},
    {u'9', Op::Message, Arg::Message, "message"},
    {u'A', Op::Clear, Arg::None, "clear"},
    {u'B', Op::Chara_list, Arg::List, "character list"},
    {u'C', Op::Name_entry, Arg::None, "name entry"},
    {u'D', Op::Title_show, Arg::None, "chapter title"},
    {u'E', Op::Title_hide, Arg::None, "chapter title"},
};

// Matches the exact character, so a lowercase 'a' is no command. The pointer leads into the
// constant table and stays valid; null means no row has this code.
const Command* find(QChar code)
{
    for (const Command& c : Commands)
        if (c.code == code.unicode())
            return &c;
    return nullptr;
}

// Works on a copy of the line, so its code and whatever was parsed before the failure stay in the
// result. Only `op` tells that it must not run.
ScriptLine bad(ScriptLine line, QString problem)
{
    line.op = Op::Bad;
    line.problem = std::move(problem);
    return line;
}

QString number_problem(const Command& c)
{
    if (c.op == Op::Wait)
        return QStringLiteral("wait needs 1 to 32 seconds");
    return QStringLiteral("%1 needs a number from %2 to %3")
        .arg(QLatin1String(c.what))
        .arg(c.low)
        .arg(c.high);
}

// The fields between the commas of `text`, empty ones included: one more than its commas.
template <typename Fields> void split(QStringView text, Fields& fields)
{
    // "a,,b" gives "a", "" and "b", and an empty text gives one empty field, so callers can use
    // fields[0] without a check.
    for (;;) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            break;
        fields.push_back(text.first(comma));
        text = text.sliced(comma + 1);
    }
    fields.push_back(text);
}

// Parsed from views of the line, so that only the fields kept are copied: a long chapter is
// parsed line after line as it is read.
bool message_parse(QStringView argument, MessageArg& out, QString& problem)
{
    if (argument.isEmpty()
        || !(argument[0] >= QLatin1Char('0') && argument[0] <= QLatin1Char('9'))) {
        problem = QStringLiteral("message needs a column digit first");
        return false;
    }
    // A column digit, a separator and at least one more character: "1," is refused, while "1,,"
    // passes with an empty name and one empty text line. Both checks come before `out` is written,
    // so a failure leaves it as it was.
    if (argument.size() < 3) {
        problem = QStringLiteral("message needs a name after the column");
        return false;
    }
    out.column = argument[0].unicode() - u'0';
    // "," always separates; there is no escape.
    QVarLengthArray<QStringView, 8> fields;
    // "1,Ann,Hello,there" becomes column 1, name "Ann" and the lines "Hello" and "there". The
    // character after the digit is passed over whatever it is.
    split(argument.sliced(2), fields);
    out.name = fields[0].toString();
    out.lines.clear();
    out.lines.reserve(fields.size() - 1);
    for (qsizetype i = 1; i < fields.size(); ++i)
        out.lines.append(fields[i].toString());
    return true;
}

} // namespace

bool Message_parse(const QString& argument, MessageArg& out, QString& problem)
{
    return message_parse(argument, out, problem);
}

ScriptLine Line_parse(const QString& text)
{
    ScriptLine line;
    // The default op is Skip, so an empty line and an unknown command both return without a
    // problem text.
    if (text.isEmpty())
        return line;
    line.code = text[0];
    const Command* c = find(line.code);
    if (!c)
        return line; // not a command: skipped
    line.op = c->op;
    // Anything after the code is ignored for these commands.
    if (c->arg == Arg::None)
        return line;

    if (text.size() < 2)
        return bad(line,
            c->arg == Arg::Number ? number_problem(*c)
                                  : QStringLiteral("%1 needs an argument after \"%2,\"")
                                        .arg(QLatin1String(c->what), line.code));
    // The size check above keeps this slice in range: "1," has two characters and gives an empty
    // argument, which each case below judges for itself.
    const QStringView argument = QStringView(text).sliced(2);
    switch (c->arg) {
    case Arg::None:
        break;
    case Arg::Number: {
        const std::optional<std::int16_t> n = Int16_parse(argument);
        if (!n || *n < c->low || *n > c->high)
            return bad(line, number_problem(*c));
        line.number = *n;
        // Set for every number command, but it names a column only for Chara, where the codes '5'
        // to '7' give 5 to 7.
        line.column = line.code.unicode() - u'0';
        break;
    }
    case Arg::Name:
        line.text = argument.toString();
        break;
    case Arg::Message: {
        QString problem;
        if (!message_parse(argument, line.message, problem))
            return bad(line, problem);
        break;
    }
    case Arg::List: {
        if (argument.isEmpty())
            break; // an empty list empties the table
        QVarLengthArray<QStringView, Chara_tbl_size + 1> fields;
        split(argument, fields);
        for (const QStringView field : fields) {
            const std::optional<std::int16_t> id = Int16_parse(field);
            // -32768 is refused because its positive counterpart does not fit the 16-bit id stored
            // below.
            if (!id || *id == -32768)
                return bad(line, QStringLiteral("character list needs ids from -32767 to 32767"));
            // Ids past the table's size are still checked, so one bad id there makes the whole
            // line Bad, but they are not stored. A stored -5 becomes 5.
            if (line.ids.size() < Chara_tbl_size)
                line.ids.push_back(std::int16_t(*id < 0 ? -*id : *id));
        }
        // Only a warning: op stays Chara_list and the ids that fit are still loaded.
        if (fields.size() > Chara_tbl_size)
            line.problem
                = QStringLiteral("character list holds %1 ids; only the first %2 are loaded")
                      .arg(fields.size())
                      .arg(Chara_tbl_size);
        break;
    }
    }
    return line;
}
