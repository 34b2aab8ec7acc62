// SPDX-License-Identifier: MIT
// A logout's SIGTERM, a lost terminal's SIGHUP and Ctrl+C's SIGINT close nemori as its close
// boxes would: the game window stores the place and the lines read, then nemori ends by the
// signal it was sent. Each case is a nemori of its own (this binary run again, reading a
// chapter), sent a real signal.

#include "Testing.h"

#include "comforts/Comforts.h"
#include "comforts/ReadLines.h"
#include "comforts/ResumePoint.h"
#include "desktop/Signals.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

const QStringList Chapter{"8,1,a,あ", "9,1,x,い", "8,1,b,か", "8,1,c,さ", "8,1,d,た"};

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Says "closing" as the window it watches is asked to close, before it stores anything.
class CloseSaid : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            say("closing");
        return false;
    }
};

// The child: a game window on the chapter of the game folder `folder`, read to its fourth line
// (the messages of lines 1, 3 and 4 shown), waiting there for the reader.
int child_reader(const char* folder)
{
    App_folder_set(QString::fromLocal8Bit(folder));
    Toolkit_init();
    Report_set_box([](const QString&) {}); // stderr has every report; no box waits for a click
    Signals_close_on_end();
    ManualClock clock;
    RecordingSound sound;
    Services services{clock, sound};
    Game_state = GameState{};
    Game_reset();
    Form1 form(services);
    Comforts_attach(form); // the resume place and the lines read are the comforts'
    form.show();
    clock.advance(100);
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Return);
    if (form.message.msg0->text() != QStringLiteral("c"))
        return 100;
    CloseSaid said;
    form.installEventFilter(&said);
    say("ready");
    return qApp->exec();
}

// The child: with SIGHUP ignored as nohup leaves it, says what each ending signal does once
// the handlers are in.
int child_dispositions()
{
    std::signal(SIGHUP, SIG_IGN);
    Signals_close_on_end();
    QByteArray said;
    for (const auto& [name, number] :
        {std::pair{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}}) {
        struct sigaction now = {};
        ::sigaction(number, nullptr, &now);
        said += QByteArray(name) + '='
            + (now.sa_handler == SIG_IGN        ? "ignored"
                    : now.sa_handler == SIG_DFL ? "default"
                                                : "closes")
            + ' ';
    }
    say(said.trimmed().constData());
    return 0;
}

struct Reader {
    explicit Reader(const Sandbox& box)
    {
        child.start(
            QCoreApplication::applicationFilePath(), {QStringLiteral("--reader"), box.folder()});
    }
    ~Reader()
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }
    bool says(const char* line)
    {
        while (!child.canReadLine())
            if (!child.waitForReadyRead(60000))
                return false;
        const QByteArray got = child.readLine().trimmed();
        if (got != line)
            qWarning("the child said \"%s\"", got.constData());
        return got == line;
    }
    void signal(int number) { ::kill(pid_t(child.processId()), number); }

    QProcess child;
};

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void an_ending_signal_stores_the_place_and_the_lines_read_data();
    void an_ending_signal_stores_the_place_and_the_lines_read();
    void a_second_signal_ends_at_once();
    void a_signal_ignored_at_start_stays_ignored();
};

void TestSignals::an_ending_signal_stores_the_place_and_the_lines_read_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM, a logout") << int(SIGTERM);
    QTest::newRow("SIGHUP, the terminal gone") << int(SIGHUP);
    QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
}

void TestSignals::an_ending_signal_stores_the_place_and_the_lines_read()
{
    QFETCH(int, number);
    Sandbox box;
    box.write_chapter(0, Chapter);
    Reader reader(box);
    QVERIFY(reader.says("ready"));
    // Nothing is written while the reader reads: it all waits for the close.
    QVERIFY(!Resume_read());
    QVERIFY(!QFile::exists(Read_lines_path()));

    reader.signal(number);
    QVERIFY(reader.child.waitForFinished(60000));
    // Ended by the signal itself, as a shell tells it (128 + the signal's number).
    QCOMPARE(reader.child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(reader.child.exitCode(), number);
    const std::optional<ResumePoint> place = Resume_read();
    QVERIFY(place);
    QCOMPARE(place->chapter, 0);
    QCOMPARE(place->line, 4);
    QFile file(Read_lines_path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> chapter
        = File_read(File_native(box.folder() + QStringLiteral("/dat/n00")), nullptr);
    QVERIFY(chapter);
    QCOMPARE(file.readAll(),
        "nemori read lines 1\ndat/n00 " + ChapterFile::Digest(*chapter) + " 1,3-4\nend\n");
    const QByteArray errors = reader.child.readAllStandardError();
    QVERIFY2(!errors.contains("nemori:"), errors.constData());
}

void TestSignals::a_second_signal_ends_at_once()
{
    Sandbox box;
    box.write_chapter(0, Chapter);
    // The lines read are locked here, as by another nemori on a disk that has stopped: the
    // close waits on them.
    QDir().mkpath(QFileInfo(Read_lines_path()).absolutePath());
    const FileLock held(Read_lines_path(), 0);
    QVERIFY(held.held());
    Reader reader(box);
    QVERIFY(reader.says("ready"));
    reader.signal(SIGTERM);
    QVERIFY(reader.says("closing"));
    reader.signal(SIGTERM);
    QVERIFY(reader.child.waitForFinished(60000));
    QCOMPARE(reader.child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(reader.child.exitCode(), int(SIGTERM));
    // Gone before its wait for the lock ran out, which would have said so.
    const QByteArray errors = reader.child.readAllStandardError();
    QVERIFY2(!errors.contains("cannot save the lines read"), errors.constData());
    QVERIFY(!QFile::exists(Read_lines_path()));
}

void TestSignals::a_signal_ignored_at_start_stays_ignored()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dispositions")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), "TERM=closes HUP=ignored INT=closes");
}

int main(int argc, char* argv[])
{
    const QByteArrayView mode = argc > 1 ? QByteArrayView(argv[1]) : QByteArrayView();
    QApplication app(argc, argv);
    if (mode == "--reader" && argc == 3)
        return child_reader(argv[2]);
    if (mode == "--dispositions")
        return child_dispositions();
    TestSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_signals.moc"
