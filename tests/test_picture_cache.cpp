// SPDX-License-Identifier: MIT
// Pictures shown again come from the cache while their file is unchanged; a file changed on
// disk in any way is read afresh, and the cache keeps to its limit.

#include "Picture_bytes.h"
#include "Testing.h"

#include "toolkit/Picture.h"
#include "toolkit/PictureCache.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QRgb Red = qRgb(200, 0, 0);
const QRgb Blue = qRgb(0, 0, 200);

QByteArray bmp(QRgb color, int w = 10)
{
    return Encoded(Image_filled(w, 10, color), "bmp");
}

// Sets the modification time of `path` to `when` (seconds since the epoch): the cache keeps
// only files changed some time before they are read.
void set_time(const QString& path, qint64 when)
{
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

qint64 time_of(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtim.tv_sec) : -1;
}

const qint64 An_hour_ago = QDateTime::currentSecsSinceEpoch() - 3600;

// What the last load gave as its problem, for the game window to report with the line.
QString last_problem;

Picture load(const QString& name)
{
    last_problem.clear();
    return Picture_load(name, &last_problem);
}

} // namespace

class TestPictureCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void an_unchanged_file_is_decoded_once();
    void a_changed_file_is_read_again_data();
    void a_changed_file_is_read_again();
    void a_file_written_just_now_is_not_kept();
    void a_file_gone_bad_is_reported_data();
    void a_file_gone_bad_is_reported();
    void the_least_recently_used_go_first();
    void a_picture_larger_than_the_limit_is_not_kept();
    void pictures_nothing_shows_keep_to_a_limit_of_their_own();
    void pictures_let_go_go_at_a_trim();
    void room_is_made_before_a_picture_is_decoded();
};

void TestPictureCache::init()
{
    Picture_cache_clear();
}

void TestPictureCache::cleanup()
{
    Picture_cache_limit_set(Picture_cache_default_limit);
    Picture_cache_unshown_limit_set(Picture_cache_default_unshown_limit);
    Picture_cache_clear();
}

void TestPictureCache::an_unchanged_file_is_decoded_once()
{
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("img/back01"), bmp(Red));
    set_time(sandbox.folder() + QStringLiteral("/img/back01"), An_hour_ago);
    const Picture first = load(QStringLiteral("back01"));
    const Picture again = load(QStringLiteral("BACK01")); // the same file, by another name
    QCOMPARE(again.image.cacheKey(), first.image.cacheKey());
    QCOMPARE(again.kind, int(Picture::Bitmap));
    QCOMPARE(Picture_cache_bytes(), first.image.sizeInBytes());
    QVERIFY(last_problem.isEmpty());
}

void TestPictureCache::a_changed_file_is_read_again_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QRgb>("shown");
    QTest::newRow("new pixels, same size, later time") << "rewrite later" << Blue;
    QTest::newRow("new size, same time") << "resize" << Blue;
    QTest::newRow("replaced by another file, same size and time") << "replace" << Blue;
    QTest::newRow("only its time changed") << "touch" << Red;
}

void TestPictureCache::a_changed_file_is_read_again()
{
    QFETCH(QString, change);
    QFETCH(QRgb, shown);
    Sandbox sandbox;
    const QString path = sandbox.folder() + QStringLiteral("/img/back01");
    sandbox.write_file(QStringLiteral("img/back01"), bmp(Red));
    set_time(path, An_hour_ago);
    const Picture first = load(QStringLiteral("back01"));
    QCOMPARE(load(QStringLiteral("back01")).image.cacheKey(), first.image.cacheKey());

    if (change == QLatin1String("rewrite later")) {
        sandbox.write_file(QStringLiteral("img/back01"), bmp(Blue));
        set_time(path, An_hour_ago + 60);
    } else if (change == QLatin1String("resize")) {
        sandbox.write_file(QStringLiteral("img/back01"), bmp(Blue, 12));
        set_time(path, An_hour_ago);
    } else if (change == QLatin1String("replace")) {
        sandbox.write_file(QStringLiteral("img/new"), bmp(Blue));
        set_time(sandbox.folder() + QStringLiteral("/img/new"), An_hour_ago);
        QVERIFY(::rename(QFile::encodeName(sandbox.folder() + QStringLiteral("/img/new")),
                    QFile::encodeName(path))
            == 0);
    } else {
        set_time(path, An_hour_ago + 60);
    }
    QCOMPARE(time_of(path) == An_hour_ago,
        change == QLatin1String("resize") || change == QLatin1String("replace"));

    const Picture second = load(QStringLiteral("back01"));
    QVERIFY(second.image.cacheKey() != first.image.cacheKey());
    QCOMPARE(second.image.pixel(5, 5), shown);
    // The old version is not kept beside the new one.
    QCOMPARE(Picture_cache_bytes(), second.image.sizeInBytes());
    QVERIFY(last_problem.isEmpty());
}

void TestPictureCache::a_file_written_just_now_is_not_kept()
{
    // Rewritten at once with the same size, the file may keep every time it had: only not
    // keeping it shows the new pixels.
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("img/ed01"), bmp(Red));
    QCOMPARE(load(QStringLiteral("ed01")).image.pixel(5, 5), Red);
    sandbox.write_file(QStringLiteral("img/ed01"), bmp(Blue));
    QCOMPARE(load(QStringLiteral("ed01")).image.pixel(5, 5), Blue);
    QCOMPARE(Picture_cache_bytes(), 0);
}

void TestPictureCache::a_file_gone_bad_is_reported_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is removed
    QTest::addColumn<QString>("report");
    QTest::newRow("removed") << QByteArray() << "img/ed01: file not found";
    QTest::newRow("cut short") << bmp(Blue).left(60) << "img/ed01: the file is cut short";
}

void TestPictureCache::a_file_gone_bad_is_reported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, report);
    Sandbox sandbox;
    const QString path = sandbox.folder() + QStringLiteral("/img/ed01");
    sandbox.write_file(QStringLiteral("img/ed01"), bmp(Red));
    set_time(path, An_hour_ago);
    QVERIFY(!load(QStringLiteral("ed01")).empty());
    if (bytes.isEmpty()) {
        QVERIFY(QFile::remove(path));
    } else {
        sandbox.write_file(QStringLiteral("img/ed01"), bytes);
        set_time(path, An_hour_ago);
    }
    QVERIFY(load(QStringLiteral("ed01")).empty());
    QCOMPARE(last_problem, report);
    QVERIFY(load(QStringLiteral("ed01")).empty()); // a bad file is not kept
    QCOMPARE(last_problem, report);
    if (!bytes.isEmpty())
        QCOMPARE(Picture_cache_bytes(), 0); // the bad version put the good one out
}

void TestPictureCache::the_least_recently_used_go_first()
{
    Sandbox sandbox;
    for (const char* name : {"ed01", "ed02", "ed03"}) {
        sandbox.write_file(QStringLiteral("img/") + QLatin1String(name), bmp(Red));
        set_time(sandbox.folder() + QStringLiteral("/img/") + QLatin1String(name), An_hour_ago);
    }
    const qint64 one = Image_filled(10, 10, Red).sizeInBytes();
    Picture_cache_limit_set(2 * one);
    const qint64 a = load(QStringLiteral("ed01")).image.cacheKey();
    const qint64 b = load(QStringLiteral("ed02")).image.cacheKey();
    QCOMPARE(load(QStringLiteral("ed01")).image.cacheKey(), a); // ed01 is now the newest
    const qint64 c = load(QStringLiteral("ed03")).image.cacheKey(); // ed02 makes room
    QCOMPARE(Picture_cache_bytes(), 2 * one);
    QCOMPARE(load(QStringLiteral("ed01")).image.cacheKey(), a);
    QCOMPARE(load(QStringLiteral("ed03")).image.cacheKey(), c);
    QVERIFY(load(QStringLiteral("ed02")).image.cacheKey() != b);

    Picture_cache_limit_set(one); // a lower limit drops the oldest at once
    QCOMPARE(Picture_cache_bytes(), one);
    QVERIFY(last_problem.isEmpty());
}

void TestPictureCache::a_picture_larger_than_the_limit_is_not_kept()
{
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("img/back01"), bmp(Red));
    set_time(sandbox.folder() + QStringLiteral("/img/back01"), An_hour_ago);
    Picture_cache_limit_set(100);
    const Picture first = load(QStringLiteral("back01"));
    const Picture again = load(QStringLiteral("back01"));
    QCOMPARE(again.image.pixel(5, 5), Red);
    QVERIFY(again.image.cacheKey() != first.image.cacheKey());
    QCOMPARE(Picture_cache_bytes(), 0);
}

void TestPictureCache::pictures_nothing_shows_keep_to_a_limit_of_their_own()
{
    Sandbox sandbox;
    for (const char* name : {"ed01", "ed02", "ed03", "ed04"}) {
        sandbox.write_file(QStringLiteral("img/") + QLatin1String(name), bmp(Red));
        set_time(sandbox.folder() + QStringLiteral("/img/") + QLatin1String(name), An_hour_ago);
    }
    const qint64 one = Image_filled(10, 10, Red).sizeInBytes();
    Picture_cache_unshown_limit_set(one);
    // Held, as the stage holds what it shows: kept whatever their number.
    const Picture held1 = load(QStringLiteral("ed01"));
    const Picture held2 = load(QStringLiteral("ed02"));
    const qint64 a = load(QStringLiteral("ed03")).image.cacheKey(); // let go at once
    QCOMPARE(Picture_cache_bytes(), 3 * one);
    QCOMPARE(load(QStringLiteral("ed01")).image.cacheKey(), held1.image.cacheKey());
    QCOMPARE(load(QStringLiteral("ed02")).image.cacheKey(), held2.image.cacheKey());
    // ed03 is kept within the limit, until a second one let go passes it: at the next use the
    // older goes.
    QCOMPARE(load(QStringLiteral("ed03")).image.cacheKey(), a);
    const qint64 b = load(QStringLiteral("ed04")).image.cacheKey();
    QCOMPARE(Picture_cache_bytes(), 4 * one);
    QCOMPARE(load(QStringLiteral("ed01")).image.cacheKey(), held1.image.cacheKey());
    QCOMPARE(Picture_cache_bytes(), 3 * one);
    QCOMPARE(load(QStringLiteral("ed04")).image.cacheKey(), b);
    QVERIFY(load(QStringLiteral("ed03")).image.cacheKey() != a);
    // Without a limit of their own, nothing let go is kept.
    Picture_cache_unshown_limit_set(0);
    QCOMPARE(Picture_cache_bytes(), 2 * one); // the two held
    QVERIFY(last_problem.isEmpty());
}

void TestPictureCache::pictures_let_go_go_at_a_trim()
{
    Sandbox sandbox;
    for (const char* name : {"ed01", "ed02", "ed03"}) {
        sandbox.write_file(QStringLiteral("img/") + QLatin1String(name), bmp(Red));
        set_time(sandbox.folder() + QStringLiteral("/img/") + QLatin1String(name), An_hour_ago);
    }
    const qint64 one = Image_filled(10, 10, Red).sizeInBytes();
    Picture_cache_unshown_limit_set(one);
    std::optional<Picture> held1 = load(QStringLiteral("ed01"));
    std::optional<Picture> held2 = load(QStringLiteral("ed02"));
    const Picture held3 = load(QStringLiteral("ed03"));
    QCOMPARE(Picture_cache_bytes(), 3 * one);
    // Two let go: without a trim they wait for the next use; with one, the older goes now.
    held1.reset();
    held2.reset();
    QCOMPARE(Picture_cache_bytes(), 3 * one);
    Picture_cache_trim();
    QCOMPARE(Picture_cache_bytes(), 2 * one);
    QCOMPARE(load(QStringLiteral("ed03")).image.cacheKey(), held3.image.cacheKey());
    QVERIFY(last_problem.isEmpty());
}

void TestPictureCache::room_is_made_before_a_picture_is_decoded()
{
    Sandbox sandbox;
    for (const char* name : {"ed01", "ed02", "ed03"}) {
        sandbox.write_file(QStringLiteral("img/") + QLatin1String(name), bmp(Red));
        set_time(sandbox.folder() + QStringLiteral("/img/") + QLatin1String(name), An_hour_ago);
    }
    const qint64 one = Image_filled(10, 10, Red).sizeInBytes();
    Picture_cache_unshown_limit_set(one);
    (void)load(QStringLiteral("ed01"));
    std::optional<Picture> shown = load(QStringLiteral("ed02"));
    QCOMPARE(Picture_cache_bytes(), 2 * one); // ed01 let go, within the room
    shown.reset(); // as the stage lets a picture go before it shows the next
    QCOMPARE(Picture_cache_bytes(), 2 * one);
    // One to decode: the oldest let go goes before the decoding, not after it.
    qint64 while_decoding = -1;
    const QByteArray path = QFile::encodeName(sandbox.folder() + QStringLiteral("/img/ed03"));
    const Picture third = Picture_cached(path, [&] {
        while_decoding = Picture_cache_bytes();
        return Picture_decode(bmp(Blue), nullptr);
    });
    QCOMPARE(while_decoding, one);
    QCOMPARE(third.image.pixel(0, 0), Blue);
    QCOMPARE(Picture_cache_bytes(), 2 * one); // ed02, the last let go, and ed03
}

QTEST_MAIN(TestPictureCache)
#include "test_picture_cache.moc"
