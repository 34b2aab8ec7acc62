// SPDX-License-Identifier: MIT
// Files as the data names them: lookups that ignore case and take backslashes, names that
// would leave their folder, and the atomic write of the files the program keeps.

#include "Testing.h"

#include "toolkit/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Tries the file helpers on real files in throwaway folders: finding a file by the name the data
// gives it, reading it whole, and replacing it in one step. Lookup tests put files in a Sandbox,
// ask File_lookup for a folder and a name, and check either the path found or the problem text;
// that path is in the file system's own bytes and goes straight to File_read. The write test sets
// up what already stands at the path, then checks the result, the permissions and the leftovers.
// Slots ending in _data supply the rows for the slot they are named after.
class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_ignores_case_and_takes_backslashes();
    void lookup_matches_code_page_932_names_on_disk();
    void lookup_refuses_names_that_leave_their_folder_data();
    void lookup_refuses_names_that_leave_their_folder();
    void lookup_resolves_names_as_windows_does_data();
    void lookup_resolves_names_as_windows_does();
    void lookup_reports_folders_and_missing_files();
    void lookup_reports_an_unreadable_folder();
    void atomic_write_data();
    void atomic_write();
    void read_gives_the_whole_file_data();
    void read_gives_the_whole_file();
};

void TestFiles::lookup_ignores_case_and_takes_backslashes()
{
    Sandbox box;
    // Takes away an empty lower-case folder, so that IMG is the only one that can match and the
    // case really has to be ignored.
    QDir(box.folder()).rmdir(QStringLiteral("img"));
    box.write_file(QStringLiteral("IMG/Back05"), "x");
    box.write_file(QStringLiteral("snd/SE/Door.WAV"), "y");
    const Lookup back = File_lookup(QStringLiteral("img"), QStringLiteral("back05"));
    QVERIFY2(back.found(), qPrintable(back.problem));
    QVERIFY(back.path.endsWith("/IMG/Back05"));
    // Two spellings come back: path has the case found on disk, for opening the file, while shown
    // keeps the one asked for, joined with a forward slash.
    QCOMPARE(back.shown, QStringLiteral("img/back05"));
    const Lookup door = File_lookup(QStringLiteral("snd"), QStringLiteral("se\\door.wav"));
    QVERIFY2(door.found(), qPrintable(door.problem));
    QVERIFY(door.path.endsWith("/snd/SE/Door.WAV"));
    // "." names the folder it stands in.
    const Lookup dotted = File_lookup(QStringLiteral("snd"), QStringLiteral(".\\se\\.\\door.wav"));
    QVERIFY2(dotted.found(), qPrintable(dotted.problem));
    QCOMPARE(dotted.path, door.path);
    // A name made only of dots ends at the folder itself, which is not a file, so nothing may be
    // found.
    QVERIFY(!File_lookup(QStringLiteral("img"), QStringLiteral("./.")).found());
}

void TestFiles::lookup_matches_code_page_932_names_on_disk()
{
    Sandbox box;
    const QString name = QStringLiteral("ドア.wav");
    box.write_file(QStringLiteral("snd/") + name, "utf8");
    QVERIFY(File_lookup(QStringLiteral("snd"), name).found());

    // Data unpacked without converting names keeps the original bytes.
    const QByteArray raw
        = QFile::encodeName(box.folder()) + "/snd/" + Cp932(QStringLiteral("ベル.WAV"));
    // Made with stdio because a QString path would go through Qt's own file name encoding and
    // these bytes would be lost.
    FILE* out = std::fopen(raw.constData(), "wb");
    QVERIFY(out);
    std::fputs("ansi", out);
    std::fclose(out);
    const Lookup bell = File_lookup(QStringLiteral("snd"), QStringLiteral("ベル.wav"));
    QVERIFY2(bell.found(), qPrintable(bell.problem));
    // The path must be the exact bytes on disk. Encoding the decoded name again would name a file
    // that does not exist.
    QCOMPARE(bell.path, raw);
    QString problem;
    QCOMPARE(File_read(bell.path, &problem).value_or(QByteArray()), QByteArray("ansi"));
}

void TestFiles::lookup_refuses_names_that_leave_their_folder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "..\\dat\\n00";
    // Counted in levels this goes one down and two up, ending above the folder although it starts
    // inside it.
    QTest::newRow("parent inside") << "a/../../x";
    QTest::newRow("joined to the folder, then above it") << "/../etc/passwd";
    QTest::newRow("drive") << "C:\\x.wav";
    // Trailing spaces are dropped from each part, so the second part is a parent step too, and the
    // third then climbs out.
    QTest::newRow("parent with a trailing space") << "a\\.. \\..\\x";
    QTest::newRow("three dots") << "...\\x";
}

void TestFiles::lookup_refuses_names_that_leave_their_folder()
{
    QFETCH(QString, name);
    Sandbox box;
    // The first row's name would lead from snd to this very file, so not finding it shows that the
    // name was refused and not merely missing.
    box.write_file(QStringLiteral("dat/n00"), "x");
    const Lookup found = File_lookup(QStringLiteral("snd"), name);
    QVERIFY(!found.found());
    // The text is checked as well, since a plain missing file would also fail found().
    QVERIFY(found.problem.contains(QStringLiteral("leaves its folder")));
}

// Windows drops dots and spaces at the end of a name and reads a run of separators as one. Each
// row is such a spelling of se/door.wav.
void TestFiles::lookup_resolves_names_as_windows_does_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing space") << "se\\door.wav ";
    QTest::newRow("trailing dot") << "se\\door.wav.";
    // The folder part is trimmed as well as the last one: "se. " becomes se, and "door.wav . ."
    // becomes door.wav.
    QTest::newRow("trailing dots and spaces") << "se. \\door.wav . .";
    // A leading separator does not make the name absolute; it still counts from the folder given.
    QTest::newRow("leading separator") << "\\se\\door.wav";
    // In the string itself this is two backslashes and a slash, three separators in a row and of
    // both kinds.
    QTest::newRow("repeated separators") << "se\\\\/door.wav";
}

void TestFiles::lookup_resolves_names_as_windows_does()
{
    QFETCH(QString, name);
    Sandbox box;
    box.write_file(QStringLiteral("snd/se/door.wav"), "x");
    const Lookup found = File_lookup(QStringLiteral("snd"), name);
    QVERIFY2(found.found(), qPrintable(found.problem));
    QVERIFY(found.path.endsWith("/snd/se/door.wav"));
}

void TestFiles::lookup_reports_folders_and_missing_files()
{
    Sandbox box;
    QDir(box.folder()).mkpath(QStringLiteral("img/back01"));
    // A folder of the right name gets its own message, different from the one for a name that is
    // not there.
    QVERIFY(File_lookup(QStringLiteral("img"), QStringLiteral("back01"))
                .problem.contains(QStringLiteral("folder")));
    QVERIFY(File_lookup(QStringLiteral("img"), QStringLiteral("back02"))
                .problem.contains(QStringLiteral("not found")));
    QVERIFY(!File_lookup(QStringLiteral("snd"), QString()).found());
    QString problem;
    // Linux lets a folder be opened for reading and fails only at the read, so an error at that
    // later point must also give no value and a reason.
    QVERIFY(!File_read(QFile::encodeName(box.folder() + QStringLiteral("/img/back01")), &problem));
    QVERIFY(!problem.isEmpty());
}

void TestFiles::lookup_reports_an_unreadable_folder()
{
    // Root passes permission checks, so the folder would be readable and the expected failure
    // could not occur.
    if (::geteuid() == 0)
        QSKIP("root reads every folder");
    Sandbox box;
    box.write_file(QStringLiteral("dat/n00"), "x");
    const QString dat = box.folder() + QStringLiteral("/dat");
    QVERIFY(QFile::setPermissions(dat, QFileDevice::Permissions()));
    const Lookup found = File_lookup(QStringLiteral("dat"), QStringLiteral("n00"));
    // Given back before the comparison, which returns on failure and would leave a folder that can
    // be neither listed nor emptied.
    QFile::setPermissions(
        dat, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(found.problem, QStringLiteral("permission denied"));
}

void TestFiles::atomic_write_data()
{
    // The word picks the setup in atomic_write; an empty one leaves the path free.
    QTest::addColumn<QString>("before"); // what stands at the path
    QTest::addColumn<QString>("problem"); // empty: written
    QTest::newRow("nothing yet") << ""
                                 << "";
    QTest::newRow("an older file") << "file"
                                   << "";
    QTest::newRow("a link to a file") << "link"
                                      << "";
    QTest::newRow("a folder") << "folder"
                              << "a folder stands where a file should be";
    QTest::newRow("a pipe") << "pipe"
                            << "not a regular file";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "a link to nothing";
    // The system's own message is looked up at run time, as its wording depends on the platform
    // and the locale.
    QTest::newRow("no folder") << "no folder" << QString::fromLocal8Bit(std::strerror(ENOENT));
}

void TestFiles::atomic_write()
{
    QFETCH(QString, before);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("f"));
    const QString target = dir.filePath(QStringLiteral("target"));
    // For a link the old file stands at the target and the link is made further down, so both
    // cases start with the same contents and mode.
    if (before == QLatin1String("file") || before == QLatin1String("link")) {
        QFile old(before == QLatin1String("file") ? path : target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new text, so writing over it without cutting it off would leave a tail
        // for readAll() to find.
        old.write("old contents, longer than the new");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // The dangling case makes the same link but no target, as the block above is skipped for it.
    if (before == QLatin1String("link") || before == QLatin1String("dangling"))
        QVERIFY(QFile::link(target, path));
    if (before == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f")));
    // Opening a pipe for writing normally waits until somebody reads from it, so the write has to
    // recognise it beforehand or the test would hang.
    if (before == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (before == QLatin1String("no folder"))
        path = dir.filePath(QStringLiteral("missing/f"));
    // Left beside the file by a write cut short: the one an hour old goes, the fresh one may be
    // another's.
    const QString holder = before == QLatin1String("link") ? target : path;
    const QFileInfo held(holder);
    const QString temporary = held.dir().filePath(File_temporary_prefix(held.fileName()));
    const QString stale = temporary + QStringLiteral("Ab3dE9");
    const QString fresh = temporary + QStringLiteral("zz9ZZ0");
    // Opening may fail here: in the "no folder" case there is no place for these files, and the
    // test goes on without them.
    for (const QString& t : {stale, fresh}) {
        QFile f(t);
        // Set back 7200 seconds, two hours, which is well past the one hour at which a leftover
        // counts as abandoned.
        if (f.open(QIODevice::WriteOnly) && t == stale)
            f.setFileTime(
                QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime);
    }

    QString said;
    const bool written = File_write_atomic(path, "new", &said);
    QCOMPARE(said, problem);
    QCOMPARE(written, problem.isEmpty());
    // After a refusal only the path itself is checked: a folder must still be a folder, and no
    // other case may have turned into one.
    if (!written) {
        QCOMPARE(QFileInfo(path).isDir(), before == QLatin1String("folder"));
        return;
    }
    QFile f(holder);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    // The link has to survive. Renaming the new file over the link's own path would have put a
    // regular file there and left the target with its old text.
    QCOMPARE(QFileInfo(path).isSymLink(), before == QLatin1String("link"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(holder).constData(), &st), 0);
    // Replacing a file by a new one would normally lose its mode, so the 0644 set above must have
    // been carried over.
    QCOMPARE(st.st_mode & 0777, before.isEmpty() ? 0600u : 0644u); // a new file is the user's
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(fresh));
    // Two files remain, the written one and the fresh temporary; with a link there are three, as
    // the link and its target both count. Any more would be a temporary the write left behind.
    // Hidden files are listed so that one with a leading dot is counted too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
        before == QLatin1String("link") ? 3 : 2);
}

void TestFiles::read_gives_the_whole_file_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("limit");
    // A limit of 2^40 bytes, far above any size in the table, so that only the last two rows test
    // the limit.
    const qint64 none = qint64(1) << 40;
    const qsizetype mb = qsizetype(1) << 20;
    QTest::newRow("empty") << qsizetype(0) << none;
    QTest::newRow("one byte") << qsizetype(1) << none;
    QTest::newRow("past a read's buffer") << qsizetype(65536 + 3) << none;
    // The sizes stand just below and just above 8 MB and then go on with odd remainders, so the
    // last piece is seldom as long as the others.
    QTest::newRow("one piece") << 8 * mb - 1 << none;
    QTest::newRow("two pieces") << 8 * mb + 3 << none;
    QTest::newRow("three pieces, uneven") << 12 * mb + 7 << none;
    QTest::newRow("four pieces") << 17 * mb + 5 << none;
    // The limit is inclusive: exactly 9 MB is read, and one byte more is refused.
    QTest::newRow("at the limit") << 9 * mb << qint64(9 * mb);
    QTest::newRow("past the limit") << 9 * mb + 1 << qint64(9 * mb);
}

void TestFiles::read_gives_the_whole_file()
{
    QFETCH(qsizetype, size);
    QFETCH(qint64, limit);
    // Every byte from its place, so that a piece read to the wrong place shows.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((quint64(i) * 2654435761u) >> 13);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("file")));
    // File_read takes the encoded bytes and QFile a QString, so the one path is converted back for
    // writing.
    QFile out(QFile::decodeName(path));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), qint64(size));
    out.close();
    QString problem;
    const std::optional<QByteArray> read = File_read(path, &problem, limit);
    // Nothing is returned for a file over the limit, not even the part that would have fitted.
    if (size > limit) {
        QVERIFY(!read);
        QCOMPARE(problem, QStringLiteral("file too large"));
        return;
    }
    QVERIFY2(read, qPrintable(problem));
    // Size first, so that a short read is reported with both numbers before the contents are
    // compared.
    QCOMPARE(read->size(), size);
    QVERIFY(*read == bytes);
}

QTEST_MAIN(TestFiles)
#include "test_files.moc"
