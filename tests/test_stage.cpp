// SPDX-License-Identifier: MIT
// The stage: the picture commands as the reader sees them in `main`, the buffers they leave
// behind, the character list and the picture files they read.

#include "Picture_bytes.h"
#include "Testing.h"

#include "player/Script.h"
#include "player/Stage.h"
#include "state/Module1.h"

#include <QTest>
#include <QWidget>

namespace {

const QRgb Key = qRgb(255, 0, 128);
const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);
const QRgb Back1 = qRgb(120, 80, 40), Back1_foot = qRgb(10, 90, 10), Back2 = qRgb(40, 80, 120);
const QRgb Event = qRgb(220, 200, 90), Small_event = qRgb(90, 20, 140);
const QRgb Mark = qRgb(250, 250, 0);

// A character: key all around a body of `color`, and a mark in its top-left corner that shows
// which way it faces.
QImage figure(QRgb color)
{
    QImage image = Image_filled(200, 400, Key);
    for (int y = 100; y < 400; ++y)
        for (int x = 50; x < 150; ++x)
            image.setPixel(x, y, color);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, Mark);
    return image;
}

QRgb colour_of(int id)
{
    return qRgb(30 + id % 200, 60, 200 - id % 100);
}

class StageFixture {
public:
    StageFixture()
    {
        QImage back1 = Image_filled(600, 400, Back1);
        for (int y = 396; y < 400; ++y)
            for (int x = 0; x < 600; ++x)
                back1.setPixel(x, y, Back1_foot); // the rows that `main`'s border hides
        write("img/back01", Encoded(back1, "bmp"));
        write("img/back02", Gif_bytes({Image_filled(600, 400, Back2)}));
        // The left half opaque, the right half the key.
        QImage event = Image_filled(600, 400, Key);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 300; ++x)
                event.setPixel(x, y, Event);
        write("img/nibent02", Encoded(event, "bmp"));
        write("img/nibent03", Encoded(Image_filled(300, 200, Small_event), "bmp"));
        for (int id : {1, 2, 3, 41, 105})
            write(QStringLiteral("img/") + Chara_file(id), Gif_bytes({figure(colour_of(id))}));
    }

    void write(const QString& name, const QByteArray& bytes) { sandbox.write_file(name, bytes); }
    QRgb at(int x, int y) const { return stage.main->image().pixel(x, y); }

    // Whether every pixel of `main` in the columns [x0, x1) shows `color`.
    bool columns_are(int x0, int x1, QRgb color) const
    {
        const QImage& image = stage.main->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixel(x, y) != color)
                    return false;
        return true;
    }

    Sandbox sandbox;
    QWidget form;
    Stage stage{&form};
};

} // namespace

class TestStage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buffers_at_load();
    void main_border_cuts_the_foot_of_each_copy();
    void clearing_keeps_the_background_data();
    void clearing_keeps_the_background();
    void event_pictures();
    void small_event_pictures();
    void centre_column_cleared_to_the_background();
    void characters_in_their_columns();
    void mirrored_character();
    void id_not_in_the_list_data();
    void id_not_in_the_list();
    void list_makes_ids_positive();
    void chara_file_names_data();
    void chara_file_names();
    void bad_pictures_are_reported_and_reading_goes_on();
    void pictures_kept_stay_within_a_budget();
    void icon_as_a_character();
    void names_found_whatever_their_case();
};

void TestStage::buffers_at_load()
{
    StageFixture f;
    QCOMPARE(f.stage.main->size(), QSize(604, 400));
    QCOMPARE(f.stage.main->image().size(), QSize(600, 396));
    QCOMPARE(f.stage.main->image().pixel(0, 0), Black);
    QCOMPARE(f.stage.back.made().pixel(599, 399), Black);
    QCOMPARE(f.stage.view.made().pixel(599, 399), White);
    QCOMPARE(f.stage.chara[22].made().size(), QSize(200, 400));
    QCOMPARE(f.stage.chara[22].made().pixel(0, 0), White);
}

void TestStage::main_border_cuts_the_foot_of_each_copy()
{
    StageFixture f;
    f.stage.Back_show(1);
    QCOMPARE(f.stage.back.image.pixel(0, 396), Back1_foot);
    QVERIFY(f.columns_are(0, 600, Back1));
    QCOMPARE(f.stage.main->border(), 2);
}

void TestStage::clearing_keeps_the_background_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("3,-1") << -1 << Black;
    QTest::newRow("3,0") << 0 << White;
}

void TestStage::clearing_keeps_the_background()
{
    QFETCH(int, n);
    QFETCH(QRgb, color);
    StageFixture f;
    f.stage.Back_show(1);
    f.stage.Back_show(n);
    QVERIFY(f.columns_are(0, 600, color));
    QCOMPARE(f.stage.back.image.pixel(300, 200), Back1);
    QCOMPARE(f.stage.main->back_color(), QColor(color));
    // The next character rebuilds its column from the background that was shown before.
    f.stage.Chara_put(5, 0);
    QVERIFY(f.columns_are(0, 200, Back1));
    QVERIFY(f.columns_are(200, 600, color));
}

void TestStage::event_pictures()
{
    StageFixture f;
    f.stage.Back_show(1);

    f.stage.Event_show(-2); // over the background, the key transparent
    QCOMPARE(f.stage.Event_overlay, std::int16_t(1));
    QVERIFY(f.columns_are(0, 300, Event));
    QVERIFY(f.columns_are(300, 600, Back1));
    // Drawn, the event is let go: nothing reads it again.
    QVERIFY(f.stage.view_picture.empty());
    QVERIFY(f.stage.view.image.isNull());

    f.stage.Event_show(2); // opaque: the key is just a color
    QCOMPARE(f.stage.Event_overlay, std::int16_t(0));
    QVERIFY(f.columns_are(0, 300, Event));
    QVERIFY(f.columns_are(300, 600, Key));

    f.stage.Event_show(-2);
    f.stage.Event_show(0); // the background comes back
    QCOMPARE(f.stage.Event_overlay, std::int16_t(0));
    QVERIFY(f.columns_are(0, 600, Back1));

    f.stage.Event_show(-0);
    QCOMPARE(f.stage.Event_overlay, std::int16_t(0));
    QVERIFY(f.sandbox.reports.isEmpty());
}

void TestStage::small_event_pictures()
{
    StageFixture f;
    f.stage.Back_show(1);
    // Opaque: the buffer, the picture at natural size over white.
    f.stage.Event_show(3);
    QCOMPARE(f.at(0, 0), Small_event);
    QCOMPARE(f.at(299, 199), Small_event);
    QCOMPARE(f.at(300, 199), White);
    QCOMPARE(f.at(0, 200), White);
    // Overlay: the picture itself, stretched over the whole stage.
    f.stage.Event_show(-3);
    QVERIFY(f.columns_are(0, 600, Small_event));
}

void TestStage::centre_column_cleared_to_the_background()
{
    StageFixture f;
    f.stage.Back_show(1);
    f.stage.Event_show(2);
    f.stage.Chara_put(6, 0);
    QVERIFY(f.columns_are(0, 200, Event));
    QVERIFY(f.columns_are(200, 400, Back1));
    QVERIFY(f.columns_are(400, 600, Key));
    // The column comes from `back` at its own place, not from its left edge.
    f.stage.Back_show(2);
    f.stage.Back_show(-1);
    f.stage.Chara_put(7, 0);
    QVERIFY(f.columns_are(0, 400, Black));
    QVERIFY(f.columns_are(400, 600, Back2));
}

void TestStage::characters_in_their_columns()
{
    StageFixture f;
    f.stage.Chara_load({1, 2, 3});
    f.stage.Back_show(1);
    f.stage.Chara_put(5, 1);
    f.stage.Chara_put(6, 2);
    f.stage.Chara_put(7, 3);
    for (int column = 0; column < 3; ++column) {
        const int x = column * 200;
        QCOMPARE(f.at(x + 10, 10), Mark);
        QCOMPARE(f.at(x + 30, 10), Back1); // the key shows the background
        QCOMPARE(f.at(x + 60, 5), Back1);
        QCOMPARE(f.at(x + 60, 150), colour_of(column + 1));
        QCOMPARE(f.at(x + 190, 395), Back1);
    }
    // Putting another over the middle replaces only the middle.
    f.stage.Chara_put(6, 3);
    QCOMPARE(f.at(260, 150), colour_of(3));
    QCOMPARE(f.at(60, 150), colour_of(1));
    // A character over an event picture: its column shows the background, the rest the event.
    f.stage.Event_show(2);
    f.stage.Chara_put(5, 1);
    QCOMPARE(f.at(30, 10), Back1);
    QCOMPARE(f.at(60, 150), colour_of(1));
    QVERIFY(f.columns_are(200, 300, Event));
}

void TestStage::mirrored_character()
{
    StageFixture f;
    const ScriptLine line = Line_parse(QStringLiteral("B,105"));
    f.stage.Chara_load(line.ids);
    f.stage.Back_show(2);
    f.stage.Chara_put(5, -105);
    QCOMPARE(f.at(10, 10), Back2);
    QCOMPARE(f.at(190, 10), Mark);
    QCOMPARE(f.at(180, 19), Mark);
    QCOMPARE(f.at(179, 10), Back2);
    QCOMPARE(f.at(50, 150), colour_of(105));
    QCOMPARE(f.at(149, 150), colour_of(105));
    QCOMPARE(f.at(150, 150), Back2);
    QVERIFY(f.columns_are(200, 600, Back2));
}

void TestStage::id_not_in_the_list_data()
{
    QTest::addColumn<QList<int>>("earlier");
    QTest::addColumn<QList<int>>("list");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QRgb>("drawn"); // at (60, 150) of the left column

    // Holder 1 still holds what the longer list put there.
    QTest::newRow("a longer list filled the holder")
        << QList<int>{1, 2, 3} << QList<int>{41} << 1 << colour_of(2);
    QTest::newRow("an empty holder draws nothing") << QList<int>{} << QList<int>{41} << 1 << Back1;
    QTest::newRow("an empty list uses holder 0")
        << QList<int>{3} << QList<int>{} << 0 << colour_of(3);
}

void TestStage::id_not_in_the_list()
{
    QFETCH(QList<int>, earlier);
    QFETCH(QList<int>, list);
    QFETCH(int, slot);
    QFETCH(QRgb, drawn);
    StageFixture f;
    const auto ids
        = [](const QList<int>& v) { return std::vector<std::int16_t>(v.begin(), v.end()); };
    if (!earlier.isEmpty())
        f.stage.Chara_load(ids(earlier));
    f.stage.Chara_load(ids(list));
    QCOMPARE(Game_state.Chara_cnt, std::int16_t(list.size() - 1));
    QCOMPARE(f.stage.Chara_slot(9), slot);
    f.stage.Back_show(1);
    f.stage.Chara_put(5, 9);
    QCOMPARE(f.at(60, 150), drawn);
    QCOMPARE(f.at(60, 50), Back1);
}

void TestStage::list_makes_ids_positive()
{
    StageFixture f;
    const ScriptLine line = Line_parse(QStringLiteral("B,3,-41"));
    f.stage.Chara_load(line.ids);
    QCOMPARE(Game_state.Chara_cnt, std::int16_t(1));
    QCOMPARE(Game_state.Chara_tbl[0], std::int16_t(3));
    QCOMPARE(Game_state.Chara_tbl[1], std::int16_t(41));
    QCOMPARE(f.stage.Chara_slot(3), 0);
    QCOMPARE(f.stage.Chara_slot(41), 1);
    QCOMPARE(f.stage.chara[0].image.pixel(100, 200), colour_of(3)); // ed03
    QCOMPARE(f.stage.chara[1].image.pixel(100, 200), colour_of(41)); // oa01
    QCOMPARE(f.stage.chara[1].image.pixel(100, 50), Key); // the buffer shows the key as it is
    QVERIFY(f.sandbox.reports.isEmpty());
}

void TestStage::chara_file_names_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    const std::pair<int, const char*> rows[] = {
        {0, "ed00"},
        {7, "ed07"},
        {39, "ed39"},
        {40, "oa00"},
        {42, "oa02"},
        {99, "oa59"},
        {100, "bel00"},
        {105, "bel05"},
        {199, "bel99"},
        {200, "mu00"},
        {299, "mu99"},
        {300, "ha00"},
        {399, "ha99"},
        {400, "as00"},
        {407, "as07"},
        {1234, "as834"},
    };
    for (const auto& [id, name] : rows)
        QTest::newRow(name) << id << QString::fromLatin1(name);
}

void TestStage::chara_file_names()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(Chara_file(id), name);
}

void TestStage::bad_pictures_are_reported_and_reading_goes_on()
{
    StageFixture f;
    const QImage body = figure(colour_of(1));
    const QByteArray bmp = Encoded(body, "bmp"), gif = Gif_bytes({body}),
                     jpeg = Encoded(body, "jpeg"), ico = Encoded(body.scaled(64, 64), "ico");
    f.write("img/ed11", bmp.left(bmp.size() - 100));
    f.write("img/ed12", Gif_cut(gif));
    f.write("img/ed13", jpeg.left(jpeg.size() - 50));
    f.write("img/ed14", ico.left(ico.size() / 2));
    f.write("img/ed15", QByteArray());
    // The stage returns its problems for the game window to report with the line.
    const QStringList problems = f.stage.Chara_load({11, 12, 13, 14, 15, 16, 1});
    QCOMPARE(problems.size(), 6);
    QCOMPARE(problems[0], QStringLiteral("img/ed11: the file is cut short"));
    QCOMPARE(problems[5], QStringLiteral("img/ed16: file not found"));
    QVERIFY(f.sandbox.reports.isEmpty());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(f.stage.chara[std::size_t(i)].image.pixel(100, 200), White);
    QCOMPARE(f.stage.chara[6].image.pixel(100, 200), colour_of(1));

    f.stage.Back_show(1);
    for (int id : {11, 12, 13, 14, 15, 16}) {
        f.stage.Chara_put(6, id);
        QVERIFY(f.columns_are(200, 400, Back1));
    }
    f.stage.Chara_put(7, 1);
    QCOMPARE(f.at(460, 150), colour_of(1));

    // A missing background leaves an empty `back`: the stage goes black and play goes on.
    QCOMPARE(f.stage.Back_show(9), QStringLiteral("img/back09: file not found"));
    QVERIFY(f.columns_are(0, 600, Black));
    QCOMPARE(f.stage.Event_show(-8), QStringLiteral("img/nibent08: file not found"));
    QVERIFY(f.columns_are(0, 600, Black));
    QCOMPARE(f.stage.Event_show(8), QStringLiteral("img/nibent08: file not found"));
    QVERIFY(f.columns_are(0, 600, White));
}

void TestStage::pictures_kept_stay_within_a_budget()
{
    StageFixture f;
    f.stage.picture_budget = qint64(1) << 20; // three characters of 200 x 400 fit, four do not
    const QStringList problems = f.stage.Chara_load({1, 2, 3, 41});
    QCOMPARE(problems,
        QStringList{QStringLiteral(
            "img/oa01: not kept: 200 × 400 pixels would take the pictures shown past 1 MB")});
    QVERIFY(f.stage.chara_picture[3].empty());
    QCOMPARE(f.stage.chara[3].image.pixel(100, 200), White);
    // A picture that replaces another counts in its place.
    QCOMPARE(f.stage.Chara_load({41, 2, 3}), QStringList{});
    QCOMPARE(f.stage.chara_picture[0].image.pixel(100, 200), colour_of(41));
}

void TestStage::icon_as_a_character()
{
    StageFixture f;
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(0, 0, 0, 0));
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            icon.setPixel(x, y, Key); // an icon's key-colored pixel is drawn
    f.write("img/ed05", Encoded(icon, "ico"));
    f.stage.Chara_load({5});
    f.stage.Back_show(1);
    // Resized to the column, as both sizes are positive: the square spans (250, 100)-(350, 300).
    f.stage.Chara_put(6, 5);
    QCOMPARE(f.at(200 + 100, 200), Key);
    QCOMPARE(f.at(200 + 10, 10), Back1);
    QCOMPARE(f.at(200 + 40, 200), Back1);
    QCOMPARE(f.at(200 + 60, 110), Key);
    // Mirrored, an icon is drawn at its natural size.
    f.stage.Chara_put(6, -5);
    QCOMPARE(f.at(200 + 10, 10), Key);
    QCOMPARE(f.at(200 + 100, 200), Back1);
}

void TestStage::names_found_whatever_their_case()
{
    StageFixture f;
    f.write("img/BACK03", Encoded(Image_filled(600, 400, Back2), "jpeg", 95));
    QCOMPARE(f.stage.Back_show(3), QString());
    QVERIFY(qAbs(qBlue(f.at(300, 200)) - qBlue(Back2)) <= 4);
}

QTEST_MAIN(TestStage)
#include "test_stage.moc"
