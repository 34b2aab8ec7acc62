// SPDX-License-Identifier: MIT
#include "player/GameData.h"

#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"

// Turns numbers into the base names of data files and loads chapters: the name is looked up, the
// bytes are read, digested on request, then handed to a ChapterFile. Failures come back as message
// text.
const QString Invalid_bytes_problem
    = QStringLiteral("bytes that are not code page 932 (shown as �)");

QString Lf_only_problem(const QString& shown, const QString& line)
{
    return QStringLiteral("%1: lines end in LF only; the player reads CR LF or CR: \"%2\"")
        .arg(shown, line.left(40));
}

QString Back_file(int n)
{
    return QStringLiteral("back") + NN(n);
}

QString Event_file(int n)
{
    return QStringLiteral("nibent") + NN(n);
}

// The id's range picks the prefix, and the range's lower bound is subtracted: 45 gives "oa" with
// NN(5), 399 gives "ha" with NN(99). Every id from 400 up uses "as".
QString Chara_file(int id)
{
    if (id < 40)
        return QStringLiteral("ed") + NN(id);
    if (id < 100)
        return QStringLiteral("oa") + NN(id - 40);
    if (id < 200)
        return QStringLiteral("bel") + NN(id - 100);
    if (id < 300)
        return QStringLiteral("mu") + NN(id - 200);
    if (id < 400)
        return QStringLiteral("ha") + NN(id - 300);
    return QStringLiteral("as") + NN(id - 400);
}

// Sets shown even on failure, but problem only on failure; neither pointer may be null.
std::optional<QByteArray> Chapter_bytes(int n, QString* shown, QString* problem)
{
    const Lookup found = File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
    *shown = found.shown;
    QString why = found.problem;
    if (found.found())
        if (std::optional<QByteArray> bytes = File_read(found.path, &why))
            return bytes;
    *problem = QStringLiteral("%1: cannot open the chapter: %2").arg(found.shown, why);
    return std::nullopt;
}

bool Chapter_file_open(
    ChapterFile& file, int n, QString* shown, QString* problem, QByteArray* digest)
{
    std::optional<QByteArray> bytes = Chapter_bytes(n, shown, problem);
    if (!bytes)
        return false;
    // Must come before the move below, which gives the bytes away.
    if (digest)
        *digest = ChapterFile::Digest(*bytes);
    file.open_bytes(std::move(*bytes));
    return true;
}
