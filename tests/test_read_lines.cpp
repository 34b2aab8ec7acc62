// SPDX-License-Identifier: MIT
// The lines-read file as several nemori share it: saves at the same moment lose no line, and a
// lock left by a nemori that was killed holds no one up.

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
