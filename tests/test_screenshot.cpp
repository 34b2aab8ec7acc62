// SPDX-License-Identifier: MIT
// Screenshots never write over anything: each file is created under a name no one has, so two
// nemori sharing a pictures folder, saving in the same second, keep every screenshot of both.

#include "Testing.h"

#include "desktop/Screenshot.h"
#include "toolkit/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <latch>
#include <thread>
#include <vector>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does. Callers compare
// against text that is not empty, so a missing file still fails the check.
QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. It does not make folders, so the one in path must exist. A
// failed open or a short write ends the whole test program through qFatal, because a QVERIFY here
// would leave only this helper.
void file_write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Points the desktop's pictures folder into the sandbox; the screenshots' own folder in it.
QString pictures_set(const Sandbox& box)
{
    const QString pictures = box.folder() + QStringLiteral("/pictures");
    // Encoded with encodeName, so the folder is named in the bytes the file system uses.
    file_write(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
        QByteArray("XDG_PICTURES_DIR=\"") + QFile::encodeName(pictures) + "\"\n");
    // Only named, not created: a test that puts files there first has to make it.
    return pictures + QStringLiteral("/nemori");
}

} // namespace

// The first two tests call File_write_new directly, one case at a time and then in a race; the
// last two reach the same rule through Screenshot_save. Threads of one process stand in for two
// running programs.
class TestScreenshot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_new_file_replaces_nothing_data();
    void a_new_file_replaces_nothing();
    void writers_racing_for_one_name_get_one_each();
    void a_screenshot_takes_the_next_free_name();
    void two_nemori_saving_at_once_keep_every_screenshot();
};

void TestScreenshot::a_new_file_replaces_nothing_data()
{
    // These words are matched one by one in the test, which then builds that situation; a word
    // matching no branch leaves the name free, as the empty one does.
    QTest::addColumn<QString>("there"); // what stands at the name before
    QTest::addColumn<FileCreated>("created");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << "" << FileCreated::Written << "";
    QTest::newRow("a file") << "file" << FileCreated::Taken << "";
    QTest::newRow("a link to a file") << "link" << FileCreated::Taken << "";
    // QFile::exists follows links and answers false here, so asking it first and then opening
    // would create the link's target. The name must count as taken all the same.
    QTest::newRow("a link to nothing") << "dangling" << FileCreated::Taken << "";
    QTest::newRow("a folder") << "folder" << FileCreated::Taken << "";
    // The one row with a message: a taken name is an ordinary answer and leaves the problem empty.
    QTest::newRow("no folder to hold it")
        << "no folder" << FileCreated::Failed << "No such file or directory";
}

void TestScreenshot::a_new_file_replaces_nothing()
{
    QFETCH(QString, there);
    QFETCH(FileCreated, created);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("shot.png"));
    const QString other = dir.filePath(QStringLiteral("other.png"));
    if (there == QLatin1String("file")) {
        file_write(path, "theirs");
    } else if (there == QLatin1String("link")) {
        file_write(other, "theirs");
        QVERIFY(QFile::link(other, path));
    } else if (there == QLatin1String("dangling")) {
        // The target is never written, so the link points at nothing.
        QVERIFY(QFile::link(other, path));
    } else if (there == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (there == QLatin1String("no folder")) {
        // The folder "gone" is never made, so the name is free but cannot be created.
        path = dir.filePath(QStringLiteral("gone/shot.png"));
    }
    QString problem;
    QCOMPARE(File_write_new(path, "mine", &problem), created);
    QCOMPARE(problem, said);
    if (created == FileCreated::Written)
        QCOMPARE(file_bytes(path), "mine");
    if (there == QLatin1String("file"))
        QCOMPARE(file_bytes(path), "theirs");
    if (there == QLatin1String("link"))
        QCOMPARE(file_bytes(other), "theirs");
    // Had the write gone through the link, other.png would now exist.
    if (there == QLatin1String("dangling"))
        QVERIFY(!QFile::exists(other));
    // Nothing beside it: no temporary is left, whatever happened.
    QStringList expected;
    // In name order, to match the sorted listing below. A dangling link adds only shot.png, since
    // its target must not appear.
    if (there == QLatin1String("link"))
        expected << QStringLiteral("other.png");
    if (there != QLatin1String("no folder"))
        expected << QStringLiteral("shot.png");
    // Hidden shows a temporary whose name starts with a dot, and System is needed for QDir to list
    // a link to nothing.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDir::Name),
        expected);
}

void TestScreenshot::writers_racing_for_one_name_get_one_each()
{
    // Eight writers let go at once on one name: one has it, whole; the others are told it is
    // taken.
    constexpr int Writers = 8;
    // One round may happen to run its writers in turn, so the race is repeated, each time in a new
    // folder.
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        // Counts the writers alone; the main thread does not wait on it, so the last writer to
        // arrive releases them all.
        std::latch go(Writers);
        // Sized before any thread starts. Each writer sets only its own element, so no lock is
        // needed, and the results are read after the joins.
        std::vector<FileCreated> results(Writers);
        std::vector<std::thread> writers;
        for (int w = 0; w < Writers; ++w)
            writers.emplace_back([&, w] {
                go.arrive_and_wait();
                QString problem;
                // Writer 0 writes 100000 times 'a', writer 3 as many 'd', so a mixed or cut file
                // shows at once.
                results[w] = File_write_new(path, QByteArray(100000, char('a' + w)), &problem);
            });
        for (std::thread& t : writers)
            t.join();
        const auto won = std::count(results.begin(), results.end(), FileCreated::Written);
        const auto taken = std::count(results.begin(), results.end(), FileCreated::Taken);
        // One written and seven taken make eight, which leaves no room for a Failed. It also means
        // the search for the winner below finds one.
        QCOMPARE(won, 1);
        QCOMPARE(taken, Writers - 1);
        const int winner = int(
            std::find(results.begin(), results.end(), FileCreated::Written) - results.begin());
        QCOMPARE(file_bytes(path), QByteArray(100000, char('a' + winner)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shot.png"});
    }
}

void TestScreenshot::a_screenshot_takes_the_next_free_name()
{
    Sandbox box;
    const QString folder = pictures_set(box);
    // file_write does not make folders.
    QVERIFY(QDir().mkpath(folder));
    // The names of this second and the next are taken already, by another nemori.
    QStringList theirs;
    // The clock may pass into the next second before the save: read at 12:00:00.9, the save can
    // fall in 12:00:01. With both seconds taken, the answer ends in -3 either way.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QDateTime& second : {now, now.addSecs(1)}) {
        const QString stem = folder + QStringLiteral("/nemori-")
            + second.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (const QString& name :
            {stem + QStringLiteral(".png"), stem + QStringLiteral("-2.png")}) {
            file_write(name, "theirs");
            theirs << name;
        }
    }
    QString problem;
    const std::optional<QString> saved
        = Screenshot_save(Image_filled(40, 30, qRgb(200, 10, 10)), &problem);
    QVERIFY2(saved, qPrintable(problem));
    QVERIFY2(saved->endsWith(QLatin1String("-3.png")), qPrintable(*saved));
    QCOMPARE(QImage(*saved).pixel(5, 5), qRgb(200, 10, 10));
    for (const QString& name : theirs)
        QCOMPARE(file_bytes(name), "theirs");
}

void TestScreenshot::two_nemori_saving_at_once_keep_every_screenshot()
{
    Sandbox box;
    const QString folder = pictures_set(box);
    // Two writers, thirty presses each, as fast as they go: every press a file of its own.
    constexpr int Writers = 2;
    constexpr int Presses = 30;
    const QRgb colors[Writers] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    std::latch go(Writers);
    // One list per writer, so the threads share no container. Failures are gathered here and
    // checked on the main thread after the joins.
    std::vector<QStringList> saved(Writers);
    std::vector<QStringList> problems(Writers);
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&, w] {
            // Made before the latch, so that the threads start saving together.
            const QImage image = Image_filled(40, 30, colors[w]);
            go.arrive_and_wait();
            for (int i = 0; i < Presses; ++i) {
                QString problem;
                if (const std::optional<QString> path = Screenshot_save(image, &problem))
                    saved[w] << *path;
                else
                    problems[w] << problem;
            }
        });
    for (std::thread& t : writers)
        t.join();
    for (int w = 0; w < Writers; ++w) {
        QVERIFY2(problems[w].isEmpty(), qPrintable(problems[w].join(QLatin1Char('\n'))));
        QCOMPARE(saved[w].size(), Presses);
        // A file of writer 0 that writer 1 had written over would read blue instead of red.
        for (const QString& path : saved[w])
            QCOMPARE(QImage(path).pixel(5, 5), colors[w]);
    }
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // 2 x 30 = 60 files: fewer would mean a screenshot was lost, more that something was left
    // behind.
    QCOMPARE(files.size(), Writers * Presses);
    for (const QString& name : files)
        QVERIFY2(name.startsWith(QLatin1String("nemori-")) && name.endsWith(QLatin1String(".png")),
            qPrintable(name));
}

QTEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"
