// SPDX-License-Identifier: MIT
// The scale of the windows: the automatic choice on screens of every size and ratio, the
// reader's choice as written, the play options, the content centred on a filled screen, and
// the screens measured in device pixels.

#include "Testing.h"

#include "toolkit/Scale.h"

#include <QTest>

#include <cmath>
#include <optional>

namespace {

// Checks the scale arithmetic behind toolkit/Scale.h against tables of expected results, without
// opening a window. Qt Test runs the slot ending in _data first to fill a table, then runs its
// namesake once per row, which fetches the columns by name and compares them with what the
// functions return. The tests share only this content size and no changing state, so their order
// does not matter. Many expected sizes, offsets and messages are worked out from 605 x 521, so
// changing it means recomputing those rows.
const QSize Game_window(605, 521);

} // namespace

// Qt Test finds the slots by name through the meta object, so a table and its test must keep the
// same name apart from the _data ending. A column's name and type must also match the QFETCH that
// reads it, as a mismatch shows up only at run time.
class TestScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void automatic_scale_data();
    void automatic_scale();
    void choices_as_written_data();
    void choices_as_written();
    void ratios_round_to_whole_pixels_data();
    void ratios_round_to_whole_pixels();
    void play_options_data();
    void play_options();
    void a_stored_scale_gives_way_where_it_does_not_fit_data();
    void a_stored_scale_gives_way_where_it_does_not_fit();
    void filling_the_screen_data();
    void filling_the_screen();
    void screens_in_device_pixels_data();
    void screens_in_device_pixels();
    void a_scale_that_does_not_fit_names_the_screen_data();
    void a_scale_that_does_not_fit_names_the_screen();
};

void TestScale::automatic_scale_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QSize>("available"); // device pixels
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("device_ratio");
    // The margins are added to the content before it is held against the available area, so the
    // same screen can give different scales with a different frame.
    const QMargins none, usual = Scale_frame_guess, thick(10, 70, 10, 10);
    QTest::newRow("1280x800") << 0 << QSize(1280, 800) << 1.0 << usual << 1 << 1;
    QTest::newRow("1280x800 under a panel") << 0 << QSize(1280, 760) << 1.0 << usual << 1 << 1;
    QTest::newRow("1920x1080") << 0 << QSize(1920, 1080) << 1.0 << usual << 2 << 2;
    // Twice the content is 1042 high, two pixels more than 1040, so scale 2 fails here even before
    // the frame is counted.
    QTest::newRow("1920x1080 under a panel") << 0 << QSize(1920, 1040) << 1.0 << usual << 1 << 1;
    QTest::newRow("2560x1600 under a panel") << 0 << QSize(2560, 1560) << 1.0 << usual << 2 << 2;
    // Three times the content is 1815 x 1563 and fits in 1600 rows without a frame. In the row
    // above, 1560 rows are three too few.
    QTest::newRow("2560x1600 bare") << 0 << QSize(2560, 1600) << 1.0 << none << 3 << 3;
    QTest::newRow("3840x2160") << 0 << QSize(3840, 2160) << 1.0 << usual << 4 << 4;
    // Scale 4 needs 2084 rows, and the 80 rows of this frame make that 2164, four more than the
    // screen has.
    QTest::newRow("3840x2160 thick frame") << 0 << QSize(3840, 2160) << 1.0 << thick << 3 << 3;
    QTest::newRow("7680x4320 stops at 4") << 0 << QSize(7680, 4320) << 1.0 << usual << 4 << 4;
    QTest::newRow("smaller than the window") << 0 << QSize(640, 480) << 1.0 << usual << 1 << 1;
    // An empty area still gives 1, so a caller never gets a scale of zero.
    QTest::newRow("nothing available") << 0 << QSize(0, 0) << 1.0 << usual << 1 << 1;
    // The limit is inclusive: 1210 x 1042 is exactly twice the content and counts as fitting,
    // while one row less drops to 1.
    QTest::newRow("the window exactly") << 0 << QSize(1210, 1042) << 1.0 << none << 2 << 2;
    QTest::newRow("one pixel short") << 0 << QSize(1210, 1041) << 1.0 << none << 1 << 1;
    // The desktop's ratio multiplies the scale. At ratio 2, scale 2 already covers 4 device pixels
    // per content pixel, which is 2420 x 2084, so scale 3 would need 3126 rows.
    QTest::newRow("3840x2160 at 200 %") << 0 << QSize(3840, 2160) << 2.0 << usual << 2 << 4;
    // A ratio of 1.5 counts as 2, which gives the same result as the row above; 1.25 counts as 1,
    // so there the device ratio equals the scale.
    QTest::newRow("3840x2160 at 150 %") << 0 << QSize(3840, 2160) << 1.5 << usual << 2 << 4;
    QTest::newRow("2560x1600 at 200 %") << 0 << QSize(2560, 1600) << 2.0 << usual << 1 << 2;
    QTest::newRow("2560x1440 at 125 %") << 0 << QSize(2560, 1440) << 1.25 << usual << 2 << 2;
    // An explicit choice is kept even where it does not fit: 1815 x 1563 on a screen of 1280 x
    // 800. Giving way is the work of Scale_fitting, tested separately.
    QTest::newRow("chosen 3 on 1280x800") << 3 << QSize(1280, 800) << 1.0 << usual << 3 << 3;
    QTest::newRow("chosen 1 on 3840x2160") << 1 << QSize(3840, 2160) << 1.0 << usual << 1 << 1;
    QTest::newRow("chosen 2 at 200 %") << 2 << QSize(3840, 2160) << 2.0 << usual << 2 << 4;
    QTest::newRow("out of range is automatic") << 9 << QSize(1920, 1080) << 1.0 << usual << 2 << 2;
}

void TestScale::automatic_scale()
{
    QFETCH(int, choice);
    QFETCH(QSize, available);
    QFETCH(double, ratio);
    QFETCH(QMargins, frame);
    QFETCH(int, scale);
    QFETCH(int, device_ratio);
    // The scale comes back in the desktop's own pixels; the next function turns it into device
    // pixels per content pixel, using the same ratio.
    const int got = Scale_resolve(choice, Game_window, available, ratio, frame);
    QCOMPARE(got, scale);
    QCOMPARE(Scale_device_ratio(got, ratio), device_ratio);
}

void TestScale::choices_as_written_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scale"); // -1: refused
    // The automatic choice is stored as 0, so 0 is a valid result of parsing "auto" while the text
    // "0" is refused.
    QTest::newRow("auto") << "auto" << 0;
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("%d", n) << QString::number(n) << n;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("5") << "5" << -1;
    QTest::newRow("2x") << "2x" << -1;
    // Only the exact spelling that Scale_text writes is accepted, so a leading zero, a suffix or
    // different case is refused even where a number could be read from it.
    QTest::newRow("02") << "02" << -1;
    QTest::newRow("-1") << "-1" << -1;
    QTest::newRow("1.5") << "1.5" << -1;
    QTest::newRow("AUTO") << "AUTO" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("full-width 2") << "２" << -1;
}

void TestScale::choices_as_written()
{
    QFETCH(QString, text);
    QFETCH(int, scale);
    const std::optional<int> parsed = Scale_parse(text);
    QCOMPARE(parsed.value_or(-1), scale);
    // What was accepted must be written back as the same text, so that a stored choice survives
    // being saved and read again.
    if (parsed)
        QCOMPARE(Scale_text(*parsed), text);
}

void TestScale::ratios_round_to_whole_pixels_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("whole");
    QTest::newRow("1") << 1.0 << 1;
    QTest::newRow("1.25") << 1.25 << 1;
    QTest::newRow("1.49") << 1.49 << 1;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("1.75") << 1.75 << 2;
    QTest::newRow("2") << 2.0 << 2;
    // Halves round upwards: 1.5 gives 2 and 2.5 gives 3, not the nearest even number.
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("3") << 3.0 << 3;
    // The result has a floor of 1, which also covers zero and a ratio that is not a number; the
    // last row shows the ceiling of 64. Callers can therefore multiply and divide by it.
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("not a number") << std::nan("") << 1;
    QTest::newRow("huge") << 1e300 << 64;
}

void TestScale::ratios_round_to_whole_pixels()
{
    QFETCH(double, ratio);
    QFETCH(int, whole);
    QCOMPARE(Scale_ratio_round(ratio), whole);
}

void TestScale::play_options_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program name
    QTest::addColumn<bool>("plays");
    // Here -1 stands for an unset optional, which must stay distinct from 0, the value "--scale
    // auto" asks for.
    QTest::addColumn<int>("scale"); // -1: none asked
    QTest::addColumn<bool>("fullscreen");
    QTest::newRow("none") << QStringList{} << true << -1 << false;
    QTest::newRow("fullscreen") << QStringList{"--fullscreen"} << true << -1 << true;
    QTest::newRow("both") << QStringList{"--fullscreen", "--scale", "2"} << true << 2 << true;
    QTest::newRow("auto") << QStringList{"--scale", "auto"} << true << 0 << false;
    QTest::newRow("3") << QStringList{"--scale", "3"} << true << 3 << false;
    QTest::newRow("the last counts")
        << QStringList{"--scale", "3", "--scale", "1"} << true << 1 << false;
    QTest::newRow("unknown value") << QStringList{"--scale", "7"} << false << -1 << false;
    QTest::newRow("no value") << QStringList{"--scale"} << false << -1 << false;
    QTest::newRow("with an equals sign") << QStringList{"--scale=2"} << false << -1 << false;
    // The scale before "--check" is valid by itself, yet the expected result is still unset:
    // refused arguments must leave no half-read options behind.
    QTest::newRow("with check") << QStringList{"--scale", "2", "--check"} << false << -1 << false;
    QTest::newRow("check alone") << QStringList{"--check"} << false << -1 << false;
}

void TestScale::play_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, plays);
    QFETCH(int, scale);
    QFETCH(bool, fullscreen);
    std::optional<int> asked;
    bool full = false;
    // The program name is put in front because the parser takes the whole argument list, as a
    // program receives it.
    QCOMPARE(Scale_options_parse(QStringList{QStringLiteral("nemori")} + arguments, &asked, &full),
        plays);
    QCOMPARE(asked.value_or(-1), scale);
    QCOMPARE(full, fullscreen);
}

void TestScale::a_stored_scale_gives_way_where_it_does_not_fit_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QSize>("room"); // the screen's available area, the desktop's pixels
    QTest::addColumn<int>("scale");
    QTest::newRow("2 on 1280x800") << 2 << QSize(1280, 800) << 1;
    QTest::newRow("2 on 1366x768") << 2 << QSize(1366, 768) << 1;
    QTest::newRow("2 on 1920x1080") << 2 << QSize(1920, 1080) << 2;
    // The scale steps down only as far as needed: 4 would take 2084 rows, while 3 takes 1563 and
    // leaves room for the frame within 1600.
    QTest::newRow("4 on 2560x1600") << 4 << QSize(2560, 1600) << 3;
    QTest::newRow("4 on 3840x2160") << 4 << QSize(3840, 2160) << 4;
    QTest::newRow("3 on 3840x2160, fits") << 3 << QSize(3840, 2160) << 3;
    // Scale 1 is the lowest step and is returned even where the content is larger than the screen.
    QTest::newRow("1 on a tiny screen stays 1") << 1 << QSize(400, 300) << 1;
    // Automatic passes through as 0 and is not resolved here; that remains the job of
    // Scale_resolve.
    QTest::newRow("automatic is no stored scale") << 0 << QSize(1280, 800) << 0;
}

void TestScale::a_stored_scale_gives_way_where_it_does_not_fit()
{
    QFETCH(int, choice);
    QFETCH(QSize, room);
    QFETCH(int, scale);
    QCOMPARE(Scale_fitting(choice, Game_window, room, Scale_frame_guess), scale);
    // A note is due only when the scale was lowered, and it must name the scale the reader chose,
    // not the one used instead.
    if (scale != choice)
        QVERIFY(Scale_fallback_note(choice, scale)
                    .startsWith(QStringLiteral("Scale %1× does not fit").arg(choice)));
}

void TestScale::filling_the_screen_data()
{
    QTest::addColumn<QSize>("screen"); // device pixels
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("scale"); // drawn at
    QTest::addColumn<QSize>("size"); // shown at
    QTest::addColumn<QPoint>("offset");
    // The mode goes through the table as an int and is cast back to FillMode when the test calls
    // Scale_fill.
    const int whole = int(FillMode::Whole), fill = int(FillMode::Fill);
    // The spare room is halved and the fraction dropped: (1280 - 605) / 2 is 337.5 and becomes
    // 337, and (800 - 521) / 2 is 139.5 and becomes 139.
    QTest::newRow("whole 1280x800")
        << QSize(1280, 800) << whole << 1 << Game_window << QPoint(337, 139);
    QTest::newRow("whole 1920x1080")
        << QSize(1920, 1080) << whole << 2 << Game_window * 2 << QPoint(355, 19);
    QTest::newRow("whole 2560x1600")
        << QSize(2560, 1600) << whole << 3 << Game_window * 3 << QPoint(372, 18);
    QTest::newRow("whole 3840x2160")
        << QSize(3840, 2160) << whole << 4 << Game_window * 4 << QPoint(710, 38);
    QTest::newRow("whole, exactly twice")
        << QSize(1210, 1042) << whole << 2 << Game_window * 2 << QPoint(0, 0);
    // Content larger than the screen is still centred, so the offset is negative and the edges are
    // cut off. The fraction is dropped towards zero: -102.5 becomes -102.
    QTest::newRow("whole, smaller than the content")
        << QSize(400, 300) << whole << 1 << Game_window << QPoint(-102, -110);
    // Filling: the height reaches the screen's edge first on every common screen.
    QTest::newRow("fill 1280x800")
        << QSize(1280, 800) << fill << 2 << QSize(929, 800) << QPoint(175, 0);
    // The content is drawn at the next whole scale and then shrunk: 768 / 521 is about 1.47, so it
    // is drawn at 2 and shown 605 x 1.47, or 892, wide.
    QTest::newRow("fill 1366x768")
        << QSize(1366, 768) << fill << 2 << QSize(892, 768) << QPoint(237, 0);
    QTest::newRow("fill 1920x1080")
        << QSize(1920, 1080) << fill << 3 << QSize(1254, 1080) << QPoint(333, 0);
    // Filling is not held to the limit of 4 that the automatic choice has: 2160 / 521 is about
    // 4.15, so the content is drawn at 5.
    QTest::newRow("fill 3840x2160")
        << QSize(3840, 2160) << fill << 5 << QSize(2508, 2160) << QPoint(666, 0);
    QTest::newRow("fill, exactly twice")
        << QSize(1210, 1042) << fill << 2 << Game_window * 2 << QPoint(0, 0);
    // Here the width is the limit. The factor is exactly 1, so the spare 479 rows are split and
    // the offset is 239.
    QTest::newRow("fill, a tall screen")
        << QSize(605, 1000) << fill << 1 << Game_window << QPoint(0, 239);
    QTest::newRow("fill, smaller than the content")
        << QSize(400, 300) << fill << 1 << QSize(348, 300) << QPoint(26, 0);
}

void TestScale::filling_the_screen()
{
    QFETCH(QSize, screen);
    QFETCH(int, mode);
    QFETCH(int, scale);
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    const ScreenFill fill = Scale_fill(Game_window, screen, FillMode(mode));
    QCOMPARE(fill.scale, scale);
    QCOMPARE(fill.size, size);
    QCOMPARE(fill.offset, offset);
    // This depends on the resulting size, not on the mode: a filled screen also counts as whole
    // when the factor happens to be a whole number.
    QCOMPARE(fill.whole(), size == Game_window * scale);
    // A click maps back to the content point it was drawn from, whatever the window's ratio.
    const QPointF step(
        double(size.width()) / Game_window.width(), double(size.height()) / Game_window.height());
    // The mappings take window coordinates, which are device pixels divided by the window's ratio,
    // so the offset and the shown points are divided by it too.
    for (const int ratio : {1, 2}) {
        const QPointF corner = QPointF(offset) / ratio;
        QCOMPARE(Scale_fill_to_content(corner, ratio, fill), QPointF(0, 0));
        // The step is taken per axis, since rounding the shown size makes the two slightly
        // different: 929 / 605 against 800 / 521. Half pixels and points near the edges would
        // reveal an error in either.
        for (const QPointF at : {QPointF(585.5, 508.5), QPointF(0.5, 520.5), QPointF(604, 3)}) {
            const QPointF shown
                = (QPointF(offset) + QPointF(at.x() * step.x(), at.y() * step.y())) / ratio;
            QCOMPARE(Scale_fill_to_window(at, ratio, fill), shown);
            QCOMPARE(Scale_fill_to_content(shown, ratio, fill), at);
        }
    }
}

void TestScale::screens_in_device_pixels_data()
{
    // Only the size is in logical pixels and has to be multiplied by the ratio; multiplying the
    // corner as well would misplace a second screen.
    QTest::addColumn<QRect>("logical"); // as Qt gives it: the top left in device pixels
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QList<int>>("x_edges");
    QTest::addColumn<QList<int>>("y_edges");
    QTest::addColumn<QRect>("device");
    // Logical sizes are rounded, so multiplying back gives 853 x 3 = 2559. The known edge at 2560
    // lies within the rounding error and replaces it.
    QTest::newRow("2560 x 1600 at 3") << QRect(0, 0, 853, 533) << 3.0 << QList<int>{2560}
                                      << QList<int>{1600} << QRect(0, 0, 2560, 1600);
    // The correction works downwards too: 427 x 3 is 1281, and the edge pulls it back to 1280.
    QTest::newRow("1280 x 800 at 3, rounded up") << QRect(0, 0, 427, 267) << 3.0 << QList<int>{1280}
                                                 << QList<int>{800} << QRect(0, 0, 1280, 800);
    QTest::newRow("2562 x 1601 at 3") << QRect(0, 0, 854, 534) << 3.0 << QList<int>{2562}
                                      << QList<int>{1601} << QRect(0, 0, 2562, 1601);
    QTest::newRow("a ratio that divides it") << QRect(0, 0, 1280, 800) << 2.0 << QList<int>{2560}
                                             << QList<int>{1600} << QRect(0, 0, 2560, 1600);
    QTest::newRow("at 1") << QRect(0, 0, 1280, 800) << 1.0 << QList<int>{1280} << QList<int>{800}
                          << QRect(0, 0, 1280, 800);
    QTest::newRow("no edges known: the size multiplied back")
        << QRect(0, 0, 853, 533) << 3.0 << QList<int>{} << QList<int>{} << QRect(0, 0, 2559, 1599);
    // Rounding at ratio 3 can shift a size by at most 1.5 pixels. The edges are 3 and 2 pixels
    // away, so they belong to something else and the multiplied size stands.
    QTest::newRow("an edge further than rounding can reach") << QRect(0, 0, 853,
        533) << 3.0 << QList<int>{2562} << QList<int>{1597} << QRect(0, 0, 2559, 1599);
    // Two screens side by side on one X screen of 3200 x 1080: the left one ends where the
    // right one begins, the right one where the X screen does.
    QTest::newRow("the left of two") << QRect(0, 0, 427, 360) << 3.0 << QList<int>{1280, 3200}
                                     << QList<int>{0, 1080} << QRect(0, 0, 1280, 1080);
    // The right edge is the corner plus the size, 1280 + 640 x 3 = 3200, and it is this sum that
    // is matched with the known edges.
    QTest::newRow("the right of two") << QRect(1280, 0, 640, 360) << 3.0 << QList<int>{0, 3200}
                                      << QList<int>{0, 1080} << QRect(1280, 0, 1920, 1080);
    // 1707 x 1.5 is 2560.5 and 1067 x 1.5 is 1600.5, so the edges also settle the half pixels that
    // a fractional ratio leaves.
    QTest::newRow("a ratio that is no whole number")
        << QRect(0, 0, 1707, 1067) << 1.5 << QList<int>{2560} << QList<int>{1600}
        << QRect(0, 0, 2560, 1600);
}

void TestScale::screens_in_device_pixels()
{
    QFETCH(QRect, logical);
    QFETCH(double, ratio);
    QFETCH(QList<int>, x_edges);
    QFETCH(QList<int>, y_edges);
    QFETCH(QRect, device);
    QCOMPARE(Scale_screen_device(logical, ratio, {x_edges, y_edges}), device);
    // Nothing taken from it, its available area is all of it, to the last pixel.
    QCOMPARE(Scale_available_device(device, logical, logical, ratio), device);
}

void TestScale::a_scale_that_does_not_fit_names_the_screen_data()
{
    QTest::addColumn<QSize>("screen"); // device pixels
    QTest::addColumn<int>("panel"); // device pixels a panel takes at the top
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("told");
    QTest::newRow("3 on 1280 x 800")
        << QSize(1280, 800) << 0 << 3
        << "at scale 3 the game window (1815 x 1563) does not fit the screen's 1280 x 800; "
           "shown as asked";
    // The panel takes 30 of 800 rows. The available height of 770 becomes 257 logical pixels, and
    // 257 x 3 would be 771, so the message shows whether the rounding was undone correctly.
    QTest::newRow("3 on 1280 x 800 under a panel")
        << QSize(1280, 800) << 30 << 3
        << "at scale 3 the game window (1815 x 1563) does not fit the screen's 1280 x 770; "
           "shown as asked";
    QTest::newRow("4 on 2560 x 1600")
        << QSize(2560, 1600) << 0 << 4
        << "at scale 4 the game window (2420 x 2084) does not fit the screen's 2560 x 1600; "
           "shown as asked";
    QTest::newRow("2 on 1366 x 768") << QSize(1366, 768) << 0 << 2
                                     << "at scale 2 the game window (1210 x 1042) does not fit "
                                        "the screen's 1366 x 768; shown as asked";
    // A scale that fits yields an empty text, so there is nothing to tell.
    QTest::newRow("2 fits on 2560 x 1600") << QSize(2560, 1600) << 0 << 2 << QString();
}

void TestScale::a_scale_that_does_not_fit_names_the_screen()
{
    QFETCH(QSize, screen);
    QFETCH(int, panel);
    QFETCH(int, scale);
    QFETCH(QString, told);
    // As Qt gives the screen to a program made at `scale`: sizes in logical pixels, rounded.
    const auto logical = [scale](int n) { return int(std::lround(double(n) / scale)); };
    // Screen and available area are rounded separately, which brings in the same errors a real
    // desktop would: 800 rows at scale 3 become 267, or 801 when multiplied back.
    const QRect qt_screen(0, 0, logical(screen.width()), logical(screen.height()));
    const QRect qt_available(
        0, logical(panel), logical(screen.width()), logical(screen.height() - panel));
    // The device rectangle has to be recovered first, because the available area is worked out
    // relative to it.
    const QRect device
        = Scale_screen_device(qt_screen, scale, {{screen.width()}, {screen.height()}});
    const QRect available = Scale_available_device(device, qt_screen, qt_available, scale);
    // The message gives the content's size without the frame, 3 x 605 = 1815 by 3 x 521 = 1563,
    // although the frame is passed in for the check.
    QCOMPARE(Scale_misfit(Game_window, scale, available.size(), Scale_frame_guess), told);
}

// Provides main() and runs the slots. The class is declared in a source file, so its generated moc
// code has to be included below it.
QTEST_MAIN(TestScale)
#include "test_scale.moc"
