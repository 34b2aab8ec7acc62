// SPDX-License-Identifier: MIT
// The lines-read file as several nemori share it: saves at the same moment lose no line, a lock
// left by a nemori that was killed holds no one up, and the file written is always one that is
// read back, however much was read.

#include "Testing.h"

#include "comforts/ReadLines.h"
#include "toolkit/Files.h"
#include "toolkit/Report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The size past which the file is refused as it is read.
constexpr qsizetype Limit = qsizetype(8) << 20;

const QString Chapter = QStringLiteral("dat/n01");
const QByteArray Digest = "0123456789abcdef";

QByteArray file_text()
{
    QFile f(Read_lines_path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void file_write(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(Read_lines_path()).absolutePath());
    QFile f(Read_lines_path());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the lines read");
}

QByteArray digest(int n)
{
    return QByteArray::number(n, 16).rightJustified(16, '0');
}

// "1,3,5,…": lines apart, as in a chapter where every other line is a message, as long as it
// stays within `bytes`. `last` gets the last line.
QByteArray odd_lines(qsizetype bytes, int* last)
{
    QByteArray out;
    for (int line = 1;; line += 2) {
        const QByteArray number = QByteArray::number(line);
        if (out.size() + 1 + number.size() > bytes)
            return out;
        if (!out.isEmpty())
            out += ',';
        out += number;
        *last = line;
    }
}

// A chapter's line in the file.
QByteArray version_line(const QByteArray& name, const QByteArray& digest, const QByteArray& lines)
{
    return name + ' ' + digest + ' ' + lines + '\n';
}

QByteArray file_of(const QByteArray& versions)
{
    return "nemori read lines 1\n" + versions + "end\n";
}

// The file as read back: nullopt when it is refused.
std::optional<ReadLines> read_back()
{
    QString problem;
    const QByteArray text = file_text();
    if (text.size() > Limit) {
        qWarning("the file is %lld bytes", qlonglong(text.size()));
        return std::nullopt;
    }
    std::optional<ReadLines> read = ReadLines::Parse(text, &problem);
    if (!read)
        qWarning("%s", qPrintable(problem));
    return read;
}

// Whether `read` holds `line` of the chapter `name` in the version `digest`. Asks by making it
// the chapter used last, as opening the chapter does.
bool holds(ReadLines& read, const QString& name, const QByteArray& digest, int line)
{
    read.chapter_set(name, digest);
    return read.contains(line);
}

// The child modes: the test binary run again, as another nemori would be.

// Saves lines first, first + 1, … (count of them), one save each, each by a ReadLines of its
// own as a game window opened and closed would. Exits with the number of problems reported.
int child_save(int first, int count)
{
    int reported = 0;
    Report_set_box([](const QString&) {});
    Report_set_listener([&reported](const QString&) { ++reported; });
    for (int i = 0; i < count; ++i) {
        ReadLines read;
        read.load();
        read.chapter_set(Chapter, Digest);
        read.insert(first + i);
        read.save();
    }
    return reported;
}

// Takes the lock of the lines read, says so, and waits to be killed.
int child_hold()
{
    const FileLock lock(Read_lines_path(), 0);
    if (!lock.held())
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

QProcess* child_start(const QStringList& arguments, QObject* parent)
{
    auto* child = new QProcess(parent);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return child;
}

} // namespace

class TestReadLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nemori_saving_at_once_lose_no_line();
    void a_lock_left_by_a_killed_nemori_holds_no_one();
    void a_box_about_the_file_waits_for_no_lock();
    void one_version_past_the_limit_keeps_its_first_lines();
    void older_versions_go_first();
    void a_file_at_the_limit_is_read_and_stays_within_it();
    void as_many_versions_as_are_read_back();
};

void TestReadLines::nemori_saving_at_once_lose_no_line()
{
    Sandbox box;
    constexpr int Children = 4;
    constexpr int Saves = 50;
    QList<QProcess*> children;
    for (int k = 0; k < Children; ++k)
        children << child_start(
            {QStringLiteral("--save"), QString::number(1 + k * 1000), QString::number(Saves)},
            this);
    for (QProcess* child : children) {
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0); // nothing reported
    }
    std::optional<ReadLines> read = read_back();
    QVERIFY(read);
    QStringList lost;
    for (int k = 0; k < Children; ++k)
        for (int i = 0; i < Saves; ++i)
            if (!holds(*read, Chapter, Digest, 1 + k * 1000 + i))
                lost << QString::number(1 + k * 1000 + i);
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(QLatin1Char(' '))));
    // The lock went with its last holder, and every temporary was renamed.
    QCOMPARE(
        QDir(QFileInfo(Read_lines_path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("read-lines")});
    QVERIFY(box.reports.isEmpty());
}

void TestReadLines::a_lock_left_by_a_killed_nemori_holds_no_one()
{
    Sandbox box;
    QDir().mkpath(QFileInfo(Read_lines_path()).absolutePath());
    QProcess* holder = child_start({QStringLiteral("--hold")}, this);
    QVERIFY(holder->waitForReadyRead(60000));
    QCOMPARE(holder->readLine(), "held\n");
    {
        const FileLock lock(Read_lines_path(), 0);
        QVERIFY(!lock.held());
        QVERIFY2(lock.problem().startsWith(QLatin1String("another nemori has held them")),
            qPrintable(lock.problem()));
    }
    // Killed as it held the lock: its file stays behind, its lock does not.
    holder->kill();
    QVERIFY(holder->waitForFinished(60000));
    QVERIFY(QFile::exists(Read_lines_path() + QStringLiteral(".lock")));
    {
        const FileLock lock(Read_lines_path(), 0);
        QVERIFY(lock.held());
    }
    ReadLines read;
    read.chapter_set(Chapter, Digest);
    read.insert(7);
    read.save();
    QVERIFY(!read.changed());
    std::optional<ReadLines> back = read_back();
    QVERIFY(back && holds(*back, Chapter, Digest, 7));
    QVERIFY(!QFile::exists(Read_lines_path() + QStringLiteral(".lock")));
    QVERIFY(box.reports.isEmpty());
}

void TestReadLines::a_box_about_the_file_waits_for_no_lock()
{
    Sandbox box;
    ReadLines read;
    read.load();
    read.chapter_set(Chapter, Digest);
    read.insert(3);
    // Another program damages the file meanwhile: the save says so in a box, which waits for a
    // click, and another nemori saving then must not wait on that click.
    file_write("garbage\n");
    bool free = false;
    Report_set_box([&free](const QString&) { free = FileLock(Read_lines_path(), 0).held(); });
    read.save();
    QCOMPARE(box.reports.size(), 1);
    QVERIFY2(box.reports[0].contains(QLatin1String("the lines read are damaged")),
        qPrintable(box.reports[0]));
    QVERIFY(free);
    std::optional<ReadLines> back = read_back();
    QVERIFY(back && holds(*back, Chapter, Digest, 3));
}

void TestReadLines::one_version_past_the_limit_keeps_its_first_lines()
{
    Sandbox box;
    // A chapter of some two and a half million lines read whole, every other line a message:
    // its ranges alone take more than the file may hold.
    constexpr int Messages = 1200000;
    ReadLines read;
    read.chapter_set(Chapter, Digest);
    for (int i = 0; i < Messages; ++i)
        read.insert(1 + 2 * i);
    QVERIFY(read.text().size() <= Limit);
    read.save();
    const QByteArray text = file_text();
    QVERIFY2(text.size() <= Limit, qPrintable(QString::number(text.size())));
    QVERIFY(text.size() > Limit - 16); // cut at the limit, not before
    std::optional<ReadLines> back = read_back();
    QVERIFY(back);
    QVERIFY(holds(*back, Chapter, Digest, 1));
    QVERIFY(holds(*back, Chapter, Digest, 1 + 2 * 900000));
    QVERIFY(!holds(*back, Chapter, Digest, 2));
    QVERIFY(!holds(*back, Chapter, Digest, 1 + 2 * (Messages - 1)));

    // The next start reads it: nothing is damaged, nothing is replaced.
    ReadLines next;
    next.load();
    next.chapter_set(Chapter, Digest);
    QVERIFY(next.contains(1));
    next.insert(2);
    next.save();
    back = read_back();
    QVERIFY(back);
    QVERIFY(holds(*back, Chapter, Digest, 2));
    QVERIFY(holds(*back, Chapter, Digest, 1 + 2 * 900000));
    QVERIFY(box.reports.isEmpty());
}

void TestReadLines::older_versions_go_first()
{
    Sandbox box;
    // Two earlier versions of other chapters, the first used last, each some 3.5 MB.
    int last_b = 0;
    int last_c = 0;
    const QByteArray b = odd_lines(3500000, &last_b);
    const QByteArray c = odd_lines(3500000, &last_c);
    file_write(
        file_of(version_line("dat/n02", digest(2), b) + version_line("dat/n03", digest(3), c)));
    ReadLines read;
    read.load();
    read.chapter_set(Chapter, Digest);
    for (int i = 0; i < 300000; ++i)
        read.insert(1 + 2 * i);
    QVERIFY(read.text().size() < Limit); // what is written
    read.save();
    QVERIFY2(file_text().size() <= Limit, qPrintable(QString::number(file_text().size())));
    std::optional<ReadLines> back = read_back();
    QVERIFY(back);
    QVERIFY(holds(*back, Chapter, Digest, 1 + 2 * 299999));
    QVERIFY(holds(*back, QStringLiteral("dat/n02"), digest(2), last_b));
    QVERIFY(!holds(*back, QStringLiteral("dat/n03"), digest(3), 1));
    QVERIFY(box.reports.isEmpty());
}

void TestReadLines::a_file_at_the_limit_is_read_and_stays_within_it()
{
    Sandbox box;
    // The chapter read last, a big earlier one, and the oldest, padded so that the file is the
    // limit to the byte.
    const QByteArray a = version_line(Chapter.toUtf8(), Digest, "1-5");
    const qsizetype frame
        = file_of({}).size() + a.size() + version_line("p", digest(9), "1").size();
    int last_b = 0;
    const QByteArray b_lines = odd_lines(Limit - frame - 100 - 26, &last_b);
    const QByteArray b = version_line("dat/n02", digest(2), b_lines);
    const qsizetype pad = Limit - frame - b.size();
    QVERIFY(pad > 0 && pad < 250);
    const QByteArray oldest = "p" + QByteArray(pad, 'p');
    file_write(file_of(a + b + version_line(oldest, digest(9), "1")));
    QCOMPARE(file_text().size(), Limit);

    ReadLines read;
    read.load();
    QVERIFY2(box.reports.isEmpty(), qPrintable(box.reports.join(QLatin1Char('\n'))));
    ReadLines asked = read; // asking makes a version the one used last
    QVERIFY(holds(asked, QString::fromLatin1(oldest), digest(9), 1));
    read.chapter_set(Chapter, Digest);
    read.insert(7);
    read.save();
    QVERIFY(file_text().size() <= Limit);
    std::optional<ReadLines> back = read_back();
    QVERIFY(back);
    QVERIFY(holds(*back, Chapter, Digest, 5));
    QVERIFY(holds(*back, Chapter, Digest, 7));
    QVERIFY(holds(*back, QStringLiteral("dat/n02"), digest(2), last_b));
    QVERIFY(!holds(*back, QString::fromLatin1(oldest), digest(9), 1));

    // One byte more is not a file nemori wrote: refused as damaged, as before.
    file_write(file_of(a + b + version_line(oldest + 'p', digest(9), "1")));
    ReadLines refused;
    refused.load();
    QCOMPARE(box.reports.size(), 1);
    QVERIFY2(box.reports[0].contains(QLatin1String("the lines read are damaged (over 8 MB)")),
        qPrintable(box.reports[0]));
}

void TestReadLines::as_many_versions_as_are_read_back()
{
    Sandbox box;
    // A thousand chapters, the most a file may name, read by other copies of other games.
    QByteArray versions;
    for (int n = 0; n < 1000; ++n)
        versions += version_line("dat/x" + QByteArray::number(n), digest(n), "1");
    file_write(file_of(versions));
    ReadLines read;
    read.load();
    read.chapter_set(Chapter, Digest);
    read.insert(3);
    read.save();
    std::optional<ReadLines> back = read_back();
    QVERIFY(back);
    QVERIFY(holds(*back, Chapter, Digest, 3));
    QVERIFY(holds(*back, QStringLiteral("dat/x0"), digest(0), 1));
    QVERIFY(holds(*back, QStringLiteral("dat/x998"), digest(998), 1));
    QVERIFY(!holds(*back, QStringLiteral("dat/x999"), digest(999), 1));
    QVERIFY(box.reports.isEmpty());
}

int main(int argc, char* argv[])
{
    const QByteArrayView mode = argc > 1 ? QByteArrayView(argv[1]) : QByteArrayView();
    if (mode == "--save" && argc == 4) {
        QCoreApplication app(argc, argv);
        return child_save(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (mode == "--hold") {
        QCoreApplication app(argc, argv);
        return child_hold();
    }
    QApplication app(argc, argv);
    TestReadLines test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_read_lines.moc"
