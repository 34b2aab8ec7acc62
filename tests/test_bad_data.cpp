// SPDX-License-Identifier: MIT
// Bad data and bad timing, played through a whole chapter in a game window on the manual
// clock: what is reported, what the reader sees, what the store holds, and never a crash.

#include "GameWindow.h"
#include "Picture_bytes.h"

#include "player/Form1.h"
#include "player/Form2.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Store.h"
#include "toolkit/Surface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);

struct Game;
// Checks run after the chapter was played.
using Check = std::function<void(Game&)>;

// Bytes of a literal that holds NULs.
template <std::size_t N> QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

QByteArray lines(std::initializer_list<const char*> list)
{
    QByteArray bytes;
    for (const char* line : list)
        bytes += Cp932(QString::fromUtf8(line)) + "\r\n";
    return bytes;
}

// A bitmap header that claims `w` x `h` pixels of `bits` and holds no pixel data.
QByteArray Bmp_header(qint32 w, qint32 h, quint16 bits)
{
    QByteArray b(54, '\0');
    const auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    b[26] = 1;
    b[28] = char(bits & 0xFF);
    b[29] = char(bits >> 8);
    return b;
}

// A small JPEG whose frame header is rewritten to claim `w` x `h`.
QByteArray Jpeg_claiming(int w, int h)
{
    QByteArray b = Encoded(Image_filled(8, 8, qRgb(90, 90, 90)), "jpeg");
    const qsizetype sof = b.indexOf(QByteArrayView("\xFF\xC0", 2));
    if (sof >= 0) {
        b[sof + 5] = char(h >> 8);
        b[sof + 6] = char(h & 0xFF);
        b[sof + 7] = char(w >> 8);
        b[sof + 8] = char(w & 0xFF);
    }
    return b;
}

// A small GIF whose screen, and its frame too when `frame`, claim `w` x `h`.
QByteArray Gif_claiming(int w, int h, bool frame)
{
    QByteArray b = Gif_bytes({Image_filled(2, 2, qRgb(20, 40, 60))});
    const auto put16 = [&b](int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put16(6, w);
    put16(8, h);
    if (frame) {
        put16(Gif_descriptor_at + 5, w);
        put16(Gif_descriptor_at + 7, h);
    }
    return b;
}

// A game window that reads as a reader who wants to see it all: Enter at every waiting message,
// otherwise time moves on to the next timer.
struct Game : GameWindow {
    using GameWindow::GameWindow;

    enum End { Panel, Closed, Stuck };

    // Ends at the end panel, when the window closes, or when nothing more can happen.
    End play(int limit = 1000000)
    {
        for (int i = 0; i < limit; ++i) {
            if (form.closed())
                return Closed;
            if (!form.pic_end->isHidden())
                return Panel;
            if (waiting()) {
                seen << name();
                QTest::keyClick(&form, Qt::Key_Return);
                continue;
            }
            if (!box.clock.run_next_timer())
                return Stuck;
        }
        return Stuck;
    }

    QStringList seen; // the names of the messages waited at, in order
};

// Each expected part must be in one report, in order, and there are no others.
void compare_reports(const QStringList& reports, const QStringList& expected)
{
    QVERIFY2(reports.size() == expected.size(),
        qPrintable(QStringLiteral("reports:\n  ") + reports.join(QStringLiteral("\n  "))));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(reports[i].contains(expected[i]),
            qPrintable(QStringLiteral("report %1 is \"%2\", expected \"%3\" in it")
                           .arg(i)
                           .arg(reports[i], expected[i])));
}

QString Long_text(qsizetype n)
{
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        text += QChar(u'あ' + int(i % 80));
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Check)

class TestBadData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void script_data();
    void script();
    void files_data();
    void files();
    void store_data();
    void store();
    void store_write_is_on_disk_when_it_returns();
    void closing_data();
    void closing();
    void queued_input_data();
    void queued_input();
    void stage_click_while_the_preview_types();
};

// Every script case runs as the epilogue, whose end shows the end panel and reads nothing more.
void TestBadData::script_data()
{
    QTest::addColumn<QByteArray>("chapter");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<Check>("check");

    const Check none = [](Game&) {};
    const Check last_name_b
        = [](Game& g) { QCOMPARE(g.seen.value(g.seen.size() - 1), QStringLiteral("b")); };

    QTest::newRow("lines too short for their command")
        << lines({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "B", "8,", "9,1", "8,b"})
        << QStringList{"n05:1: wait needs 1 to 32 seconds: \"0\"",
               "n05:2: sound needs an argument after \"1,\"",
               "n05:3: sound needs an argument after \"2,\"",
               "n05:4: background needs a number from -32767 to 32767: \"3\"",
               "n05:5: event picture needs a number", "n05:6: character needs a number",
               "n05:7: character needs a number", "n05:8: character needs a number",
               "n05:9: message needs an argument after \"8,\": \"8\"",
               "n05:10: message needs an argument after \"9,\": \"9\"",
               "n05:11: character list needs an argument after \"B,\": \"B\"",
               "n05:12: message needs a column digit first: \"8,\"",
               "n05:13: message needs a name after the column: \"9,1\"",
               "n05:14: message needs a column digit first: \"8,b\""}
        << none;
    QTest::newRow("argument empty after the separator")
        << lines({"1,", "2,", "B,", "8,1,", "9,1,a,"})
        << QStringList{"n05:1: snd/: no file name given: \"1,\"",
               "n05:2: snd/: no file name given: \"2,\"",
               "n05:4: message needs a name after the column: \"8,1,\""}
        << Check([](Game&) { QCOMPARE(Game_state.Chara_cnt, std::int16_t(-1)); });
    QTest::newRow("numbers that do not parse")
        << lines({"3,abc", "4,1.5", "5,１", "6,0x10", "7,", "0,3s", "3,+", "3,- 1", "B,1,x,3"})
        << QStringList{"n05:1: background needs a number", "n05:2: event picture needs a number",
               "n05:3: character needs a number", "n05:4: character needs a number",
               "n05:5: character needs a number", "n05:6: wait needs 1 to 32 seconds",
               "n05:7: background needs a number", "n05:8: background needs a number",
               "n05:9: character list needs ids from -32767 to 32767"}
        << none;
    QTest::newRow("numbers out of range")
        << lines({"3,32768", "3,-32768", "4,70000", "5,-99999", "B,32768", "B,-32768", "0,0",
               "0,33", "0,-1", "0,65", "0,32767"})
        << QStringList{"n05:1: background needs a number from -32767 to 32767: \"3,32768\"",
               "n05:2: background needs a number", "n05:3: event picture needs a number",
               "n05:4: character needs a number", "n05:5: character list needs ids",
               "n05:6: character list needs ids", "n05:7: wait needs 1 to 32 seconds: \"0,0\"",
               "n05:8: wait needs 1 to 32 seconds: \"0,33\"",
               "n05:9: wait needs 1 to 32 seconds: \"0,-1\"", "n05:10: wait needs",
               "n05:11: wait needs"}
        << Check([](Game& g) { QVERIFY(g.seen.isEmpty()); });
    QTest::newRow("waits at the limits")
        << lines({"0,1", "0,32", "0, 2 ", "8,1,b,x"}) << QStringList{} << Check([](Game& g) {
               QCOMPARE(g.seen, QStringList{"b"});
               QCOMPARE(g.form.tm_Wait.interval(), 2000);
               QCOMPARE(g.box.clock.now(), 100 + 1000 + 32000 + 2000);
           });
    QTest::newRow("unknown codes are skipped silently")
        << lines({"Z,x", "a,3", "F", "#note", "", " 8,1,a,b", "\t", "ｱ,1", "8,1,b,x"})
        << QStringList{} << last_name_b;
    QTest::newRow("100,000-character lines")
        << Cp932(QStringLiteral("8,1,") + Long_text(100000) + QStringLiteral(",x\r\n")) + "3,"
            + QByteArray(100000, '7') + "\r\n" + "2," + QByteArray(100000, 'w') + "\r\n"
            + QByteArray(100000, 'Z') + "\r\n" + "B," + QByteArray("1,").repeated(50000) + "1\r\n"
            + "8,1,b," + QByteArray(100000, ',') + "\r\n"
        << QStringList{"n05:2: background needs a number", "n05:3: snd/www",
               "n05:5: character list holds 50001 ids; only the first 21 are loaded"}
        << Check([](Game& g) {
               QCOMPARE(g.seen.size(), 2);
               QCOMPARE(g.seen[1], QStringLiteral("b"));
               QCOMPARE(Game_state.Chara_cnt, std::int16_t(20));
           });
    QTest::newRow("bytes that are not code page 932")
        << QByteArray("9,1,\x81\r\n8,1,\xff\xfe,x\r\n9,1,a,\x82\x20\r\n8,1,b,\x85\x40\r\n")
        << QStringList{"n05:1: bytes that are not code page 932 (shown as \xEF\xBF\xBD): "
                       "\"9,1,\xEF\xBF\xBD\""}
        << Check([](Game& g) {
               // Reported once per file; the lines still run. 0xFF and 0xFE are single
               // bytes that Windows decodes.
               QCOMPARE(g.seen, (QStringList{QStringLiteral("\uF8F3\uF8F2"), "b"}));
           });
    QTest::newRow("no line end after the last line")
        << QByteArray("9,1,a,x\r\n8,1,b,y") << QStringList{} << last_name_b;
    // An LF in a file that has CRs is a character of its line, drawn as the player draws it.
    QTest::newRow("lone CR and LF") << QByteArray("9,1,a,x\r8,1,b,y\n\r") << QStringList{}
                                    << Check([](Game& g) { QCOMPARE(g.seen, QStringList{"b"}); });
    QTest::newRow("a stray LF in a CR LF chapter")
        << QByteArray("8,1,a,x\r\n8,1,b,y\nz\r\n8,1,c,w\r\n") << QStringList{}
        << Check([](Game& g) {
               QCOMPARE(g.seen, (QStringList{"a", "b", "c"}));
           });
    // Read as one long message, as the original did, but said once.
    QTest::newRow("LF line ends")
        << QByteArray("8,1,a,x\n8,1,b,y\n3,99\n")
        << QStringList{"dat/n05: lines end in LF only; the player reads CR LF or CR: "
                       "\"8,1,a,x\\x0a8,1,b,y\\x0a3,99\\x0a\""}
        << Check([](Game& g) { QCOMPARE(g.seen, QStringList{"a"}); });
    QTest::newRow("NUL bytes")
        << raw("\0\0\0\r\n8,1,a\0b,x\0y\r\n3,1\0\r\n\0\r\n8,1,b,z\r\n")
        << QStringList{"n05:3: background needs a number from -32767 to 32767: \"3,1\\0\""}
        << Check([](Game& g) {
               QCOMPARE(g.seen, (QStringList{QString::fromUtf16(u"a\0b", 3), "b"}));
           });
    QTest::newRow("a list of 22 and more fields")
        << lines({"B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22",
               "B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30",
               "5,21", "6,22", "7,30"})
        << QStringList{"n05:1: character list holds 22 ids; only the first 21 are loaded",
               "n05:2: character list holds 30 ids"}
        << Check([](Game& g) {
               QCOMPARE(Game_state.Chara_cnt, std::int16_t(20));
               QCOMPARE(Game_state.Chara_tbl[20], std::int16_t(21));
               QCOMPARE(g.form.stage.Chara_slot(30), 21); // past the list: an empty holder
           });
    QTest::newRow("message in column 0")
        << lines({"8,0,a,x"}) << QStringList{} << Check([](Game& g) {
               QCOMPARE(g.form.message.huki->x() - g.form.stage.main->border(), -190);
           });
    QTest::newRow("message in column 9")
        << lines({"8,9,a,x"}) << QStringList{} << Check([](Game& g) {
               QCOMPARE(g.form.message.huki->x() - g.form.stage.main->border(), 1610);
           });
    QTest::newRow("message lines over 35 characters and over 4 lines are clipped") << lines(
        {"8,1,a,あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ",
            "8,2,b,1,2,3,4,5,6,7,8,9"}) << QStringList{} << last_name_b;
}

void TestBadData::script()
{
    QFETCH(QByteArray, chapter);
    QFETCH(QStringList, reports);
    QFETCH(Check, check);
    Sandbox box;
    box.write_file(QStringLiteral("dat/n05"), chapter);
    const QByteArray small = Encoded(Image_filled(2, 4, qRgb(30, 60, 90)), "bmp");
    for (int id = 1; id <= 30; ++id)
        box.write_file(QStringLiteral("img/ed%1").arg(id, 2, 10, QLatin1Char('0')), small);
    Game_state.Chapter_no = 5;
    Game_state.Message_speed = 3;
    Game game(box);
    QCOMPARE(game.play(), Game::Panel);
    compare_reports(box.reports, reports);
    if (QTest::currentTestFailed())
        return;
    check(game);
    // The epilogue's end writes its progress and nothing else, and keeps it as the highest.
    QCOMPARE(box.store_text().trimmed(),
        QStringLiteral("[reader]\nChapter_highest=5\n\n[setting]\nChapter_no=5"));
}

void TestBadData::files_data()
{
    QTest::addColumn<QByteArray>("chapter");
    QTest::addColumn<QString>("file"); // written into the game folder ...
    // ... "|" a named pipe, "->target" a link, "sparse N" a sound grown to N bytes
    QTest::addColumn<QByteArray>("bytes"); // ... with these bytes; "/" makes it a folder
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("stage_black"); // the stage shows the empty picture's black

    const QByteArray back = lines({"3,2", "3,1", "8,1,a,b"});
    const QByteArray event = lines({"3,2", "4,1", "8,1,a,b"});
    const QByteArray overlay = lines({"3,2", "4,-1", "8,1,a,b"});
    const QByteArray chara = lines({"3,2", "B,1", "5,1", "8,1,a,b"});

    const QImage picture = Image_filled(600, 400, qRgb(200, 30, 30));
    const QByteArray bmp = Encoded(picture, "bmp");
    const QByteArray gif = Gif_bytes({Image_filled(60, 40, qRgb(200, 30, 30))});
    const QByteArray jpeg = Encoded(picture, "jpeg", 90);
    const QByteArray ico = Encoded(Image_filled(32, 32, qRgb(200, 30, 30)), "ico");

    QTest::newRow("background missing") << back << QString() << QByteArray()
                                        << QStringList{"n05:2: img/back01: file not found"} << true;
    QTest::newRow("background zero length") << back << "img/back01" << QByteArray()
                                            << QStringList{"img/back01: the file is empty"} << true;
    QTest::newRow("background a folder")
        << back << "img/back01" << QByteArray("/")
        << QStringList{"img/back01: a folder stands where a file should be"} << true;
    QTest::newRow("bmp cut short") << back << "img/back01" << bmp.left(bmp.size() / 2)
                                   << QStringList{"img/back01: the file is cut short"} << true;
    QTest::newRow("bmp header only") << back << "img/back01" << bmp.left(30)
                                     << QStringList{"img/back01: the file is cut short"} << true;
    QTest::newRow("gif cut short") << back << "img/back01" << Gif_cut(gif)
                                   << QStringList{"img/back01: the file is cut short"} << true;
    QTest::newRow("jpeg cut short") << back << "img/back01" << jpeg.left(jpeg.size() * 9 / 10)
                                    << QStringList{"img/back01: the file is cut short"} << true;
    QTest::newRow("ico cut short") << back << "img/back01" << ico.left(ico.size() / 2)
                                   << QStringList{"img/back01: cannot decode"} << true;
    QTest::newRow("not a picture") << back << "img/back01" << QByteArray("3,1\r\n")
                                   << QStringList{"img/back01: not a picture"} << true;
    QTest::newRow("bmp of 1 x 1") << back << "img/back01"
                                  << Encoded(Image_filled(1, 1, White), "bmp") << QStringList{}
                                  << true;
    QTest::newRow("gif of 1 x 1") << back << "img/back01" << Gif_bytes({Image_filled(1, 1, White)})
                                  << QStringList{} << true;
    QTest::newRow("jpeg of 1 x 1")
        << back << "img/back01" << Encoded(Image_filled(1, 1, White), "jpeg") << QStringList{}
        << true;
    // An icon is drawn over the buffer by its alpha: a 1 x 1 icon leaves the black around it.
    QTest::newRow("ico of 1 x 1") << back << "img/back01"
                                  << Encoded(Image_filled(1, 1, White), "ico") << QStringList{}
                                  << true;
    QTest::newRow("bmp claiming 10000 x 10000")
        << back << "img/back01" << Bmp_header(10000, 10000, 24)
        << QStringList{"img/back01: the picture is too large: 10000 × 10000 pixels"} << true;
    QTest::newRow("gif claiming 10000 x 10000")
        << back << "img/back01" << Gif_claiming(10000, 10000, true)
        << QStringList{"img/back01: the picture is too large: 10000 × 10000 pixels"} << true;
    // The decoder's size is the first frame's; the screen's is refused when it is decoded.
    QTest::newRow("gif screen claiming 10000 x 10000")
        << back << "img/back01" << Gif_claiming(10000, 10000, false)
        << QStringList{"img/back01: cannot decode the picture"} << true;
    QTest::newRow("jpeg claiming 10000 x 10000")
        << back << "img/back01" << Jpeg_claiming(10000, 10000)
        << QStringList{"img/back01: the picture is too large: 10000 × 10000 pixels"} << true;
    // Found by fuzzing: the size check of a bitmap's data overflowed on such a header.
    QTest::newRow("bmp header whose data size overflows")
        << back << "img/back01" << Bmp_header(0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF)
        << QStringList{"img/back01: "} << true;
    QTest::newRow("event missing")
        << event << QString() << QByteArray()
        << QStringList{"n05:2: img/nibent01: file not found: \"4,1\""} << false;
    QTest::newRow("event cut short") << event << "img/nibent01" << gif.left(20)
                                     << QStringList{"img/nibent01: the file is cut short"} << false;
    QTest::newRow("overlay event missing")
        << overlay << QString() << QByteArray()
        << QStringList{"n05:2: img/nibent01: file not found: \"4,-1\""} << false;
    QTest::newRow("overlay event a folder")
        << overlay << "img/nibent01" << QByteArray("/")
        << QStringList{"img/nibent01: a folder stands where a file should be"} << false;
    QTest::newRow("character missing")
        << chara << QString() << QByteArray()
        << QStringList{"n05:2: img/ed01: file not found: \"B,1\""} << false;
    QTest::newRow("character cut short")
        << chara << "img/ed01" << jpeg.left(200)
        << QStringList{"n05:2: img/ed01: the file is cut short"} << false;
    QTest::newRow("sound missing")
        << lines({"1,gone.wav", "2,gone.wav", "8,1,a,b"}) << QString() << QByteArray()
        << QStringList{"n05:1: snd/gone.wav: file not found: \"1,gone.wav\"",
               "n05:2: snd/gone.wav: file not found: \"2,gone.wav\""}
        << false;
    QTest::newRow("sound a folder")
        << lines({"1,door.wav", "8,1,a,b"}) << "snd/door.wav" << QByteArray("/")
        << QStringList{"n05:1: snd/door.wav: a folder stands where a file should be"} << false;
    QTest::newRow("sound corrupt") << lines({"1,door.wav", "2,door.wav", "8,1,a,b"})
                                   << "snd/door.wav" << raw("RIFF\x10\0\0\0WAVEfmt garbage")
                                   << QStringList{"n05:1: snd/door.wav: not a sound file",
                                          "n05:2: snd/door.wav: not a sound file"}
                                   << false;
    QTest::newRow("sound that plays") << lines({"1,door.wav", "2,DOOR.WAV", "8,1,a,b"})
                                      << "snd/door.wav" << Wav_bytes(20) << QStringList{} << false;
    // As Windows resolves them: trailing spaces and dots go, repeated separators are one.
    QTest::newRow("sound names that Windows resolves")
        << lines({"1,door.wav ", "1,door.wav.", "1,\\door.wav", "8,1,a,b"}) << "snd/door.wav"
        << Wav_bytes(20) << QStringList{} << false;
    QTest::newRow("sound zero length")
        << lines({"1,door.wav", "8,1,a,b"}) << "snd/door.wav" << QByteArray()
        << QStringList{"n05:1: snd/door.wav: not a sound file"} << false;
    // Resolved within the name, as Windows resolves a name joined to "snd\\": a name that
    // climbs above its folder is refused, one that comes back into it is not.
    QTest::newRow("sound names that leave their folder")
        << lines({"1,..\\..\\etc\\passwd", "2,../../etc/passwd", "1,/../etc/passwd",
               "2,C:\\boot.ini", "1,sub\\..\\..\\x.wav", "2,\\..\\door.wav",
               "1,sub\\...\\..\\door.wav", "8,1,a,b"})
        << "snd/door.wav" << Wav_bytes(20)
        << QStringList{"n05:1: snd/../../etc/passwd: refused: the name leaves its folder",
               "n05:2: snd/../../etc/passwd: refused", "n05:3: snd//../etc/passwd: refused",
               "n05:4: snd/C:/boot.ini: refused", "n05:5: snd/sub/../../x.wav: refused",
               "n05:6: snd//../door.wav: refused", "n05:7: snd/sub/.../../door.wav: refused"}
        << false;
    // A leading separator joins the name to its folder all the same, "/" as "\\".
    QTest::newRow("sound names that stay inside their folder")
        << lines({"1,/door.wav", "2,\\door.wav", "1,sub\\..\\door.wav", "2,sub/../DOOR.WAV",
               "1,a\\b\\..\\..\\door.wav", "2,.\\sub\\.\\..\\door.wav", "1,//sub\\\\..\\door.wav",
               "2,sub\\.. \\door.wav", "8,1,a,b"})
        << "snd/door.wav" << Wav_bytes(20) << QStringList{} << false;
    // Nothing waits on what never ends: a pipe, a device.
    const QByteArray sound = lines({"1,door.wav", "8,1,a,b"});
    QTest::newRow("chapter a named pipe")
        << QByteArray() << "dat/n05" << QByteArray("|")
        << QStringList{"dat/n05: cannot open the chapter: not a regular file"} << false;
    QTest::newRow("chapter a link to a device")
        << QByteArray() << "dat/n05" << QByteArray("->/dev/zero")
        << QStringList{"dat/n05: cannot open the chapter: not a regular file"} << false;
    QTest::newRow("background a named pipe")
        << back << "img/back01" << QByteArray("|")
        << QStringList{"n05:2: img/back01: not a regular file: \"3,1\""} << true;
    QTest::newRow("background a link to a device")
        << back << "img/back01" << QByteArray("->/dev/zero")
        << QStringList{"n05:2: img/back01: not a regular file"} << true;
    QTest::newRow("sound a named pipe")
        << sound << "snd/door.wav" << QByteArray("|")
        << QStringList{"n05:1: snd/door.wav: not a regular file"} << false;
    QTest::newRow("sound a dangling link")
        << sound << "snd/door.wav" << QByteArray("->gone.wav")
        << QStringList{"n05:1: snd/door.wav: file not found: \"1,door.wav\""} << false;
    QTest::newRow("sound too large") << sound << "snd/door.wav" << QByteArray("sparse 17000000")
                                     << QStringList{"n05:1: snd/door.wav: file too large"} << false;
    // A link to a regular file is followed, as to a shared folder of pictures.
    QTest::newRow("background a link to a picture")
        << back << "img/back01" << QByteArray("->back02") << QStringList{} << false;
    QTest::newRow("chapter missing")
        << QByteArray() << QString() << QByteArray()
        << QStringList{"dat/n05: cannot open the chapter: file not found"} << false;
    QTest::newRow("chapter a folder")
        << QByteArray() << "dat/n05" << QByteArray("/")
        << QStringList{"dat/n05: cannot open the chapter: a folder stands where a file should be"}
        << false;
}

void TestBadData::files()
{
    QFETCH(QByteArray, chapter);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, reports);
    QFETCH(bool, stage_black);
    Sandbox box;
    // The sound cases need a player that reads the file: SDL's silent driver.
    MixerSound mixer;
    Services services{box.clock, mixer};
    box.write_file(QStringLiteral("img/back02"), Encoded(Image_filled(600, 400, White), "bmp"));
    if (!chapter.isEmpty())
        box.write_file(QStringLiteral("dat/n05"), chapter);
    const QByteArray path = QFile::encodeName(box.folder() + QLatin1Char('/') + file);
    if (bytes == "/") {
        QDir(box.folder()).mkpath(file);
    } else if (bytes == "|") {
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    } else if (bytes.startsWith("->")) {
        QVERIFY(::symlink(bytes.constData() + 2, path.constData()) == 0);
    } else if (bytes.startsWith("sparse ")) {
        box.write_file(file, Wav_bytes(10));
        QVERIFY(::truncate(path.constData(), bytes.mid(7).toLongLong()) == 0);
    } else if (!file.isEmpty()) {
        box.write_file(file, bytes);
    }
    Game_state.Chapter_no = 5;
    Game_state.Message_speed = 3;
    Progress_write(3);
    Game game(box, services);

    const bool opens = !reports.value(0).startsWith(QStringLiteral("dat/n05: cannot open"));
    QCOMPARE(game.play(), opens ? Game::Panel : Game::Closed);
    compare_reports(box.reports, reports);
    if (opens) {
        QCOMPARE(game.seen, QStringList{"a"});
        QCOMPARE(Progress_read(), std::int16_t(5));
    } else {
        QCOMPARE(Progress_read(), std::int16_t(3)); // a chapter that cannot open keeps it
    }
    if (stage_black) {
        // As if an empty picture had been loaded: the buffer's black, or a 1 x 1 corner on it.
        QCOMPARE(game.form.stage.back.image.pixel(300, 200), Black);
        QCOMPARE(game.form.stage.main->image().pixel(300, 200), Black);
    }
}

void TestBadData::store_data()
{
    QTest::addColumn<QByteArray>("ini"); // the store file as found; "/" a folder instead
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("replay_closes"); // the replayed chapter is earlier than the progress
    QTest::addColumn<QString>("after"); // "Chapter_no" in the store afterwards
    QTest::addColumn<int>("speed"); // Message_speed as read

    QTest::newRow("no store") << QByteArray() << QStringList{} << false << "5" << 1;
    QTest::newRow("garbage values")
        << QByteArray("[setting]\nChapter_no=abc\nMessage_speed=fast\nMessage_type=x\n"
                      "Message_timer=three\nSound_use=1.0\nChara_nm=\n")
        << QStringList{} << false << "5" << 1;
    QTest::newRow("values out of range")
        << QByteArray("[setting]\nChapter_no=-3\nMessage_speed=4\nMessage_type=2\n"
                      "Message_timer=0\nSound_use=70000\n")
        << QStringList{} << false << "5" << 1;
    QTest::newRow("progress past the epilogue")
        << QByteArray("[setting]\nChapter_no=99\nMessage_timer=11\n") << QStringList{} << true
        << "99" << 1;
    QTest::newRow("values of another type")
        << QByteArray("[setting]\nChapter_no=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint)\n"
                      "Message_speed=\"2\nChara_nm=a,b\n")
        << QStringList{} << false << "5" << 1;
    // Found here: saving over such a file worked, yet said it could not. It is said once, and
    // kept aside as it was (test_store).
    QTest::newRow("not a settings file")
        << raw("\x00\x01\xff\xfe garbage\n")
        << QStringList{"the settings are damaged (not text); the defaults are used, and the next "
                       "save keeps the file as pk_nemr.ini.bad"}
        << false << "5" << 1;
    // What can be read of a damaged store is kept, the same at every read, and the next save
    // writes it over.
    QTest::newRow("a section without its bracket")
        << QByteArray("[setting\nChapter_no===\n[setting]\nMessage_speed=2\n")
        << QStringList{"the settings are damaged; what cannot be read takes its default"} << false
        << "5" << 2;
    // A store that can be neither read nor written: each said once, not once per key.
    QTest::newRow("a folder where the store should be")
        << QByteArray("/")
        << QStringList{"cannot read the settings; using the defaults",
               "cannot save the settings (not a regular file); progress and options will not be "
               "kept"}
        << false << QString() << 1;
}

void TestBadData::store()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, reports);
    QFETCH(bool, replay_closes);
    QFETCH(QString, after);
    QFETCH(int, speed);
    Sandbox box;
    box.write_chapter(4, {"8,1,a,b"});
    box.write_chapter(5, {"8,1,c,d"});
    QDir().mkpath(QFileInfo(Store_path()).absolutePath());
    if (ini == "/") {
        QDir().mkpath(Store_path());
    } else if (!ini.isEmpty()) {
        QFile f(Store_path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    // The chapter select's way in: the options from the store, then a replay of chapter 4.
    Setting_load();
    QCOMPARE(int(Game_state.Message_speed), speed);
    QCOMPARE(Game_state.Message_type, std::int16_t(0));
    QCOMPARE(Game_state.Message_timer, std::int16_t(3));
    QCOMPARE(Game_state.Sound_use, std::int16_t(1));
    QVERIFY(!Game_state.Chara_nm.isEmpty());
    Game_state.Chapter_no = 4;
    Game_state.Replay_flag = 1;
    Game game(box);
    QCOMPARE(game.play(), replay_closes ? Game::Closed : Game::Panel);
    compare_reports(box.reports, reports);

    QSettings settings(Store_path(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("setting/Chapter_no")).toString(), after);
    if (!replay_closes && !after.isEmpty()) {
        // The chapter end saved the options it played with: the defaults.
        QCOMPARE(settings.value(QStringLiteral("setting/Message_speed")).toInt(), speed);
        QCOMPARE(settings.value(QStringLiteral("setting/Message_timer")).toString(), "3");
        QCOMPARE(settings.value(QStringLiteral("setting/Sound_use")).toString(), "1");
    }
}

// A kill right after a chapter end must find the progress on disk. Killing a child process is
// the real-window test's to do; here the store's half of it: the value is in the file when the
// write returns, and no temporary file is left beside it.
void TestBadData::store_write_is_on_disk_when_it_returns()
{
    Sandbox box;
    const QString path = Store_path();
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const std::int16_t chapter : {1, 2, 5, 0}) {
        Progress_write(chapter);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().contains("Chapter_no=" + QByteArray::number(chapter)),
            "the progress is in the file");
        QCOMPARE(
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"pk_nemr.ini"});
    }
    Game_state.Message_timer = 7;
    Setting_save();
    Name_write(QStringLiteral("ミナ"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(QStringLiteral("Message_timer=7")));
    QVERIFY(text.contains(QStringLiteral("Chapter_no=0")));
    QCOMPARE(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"pk_nemr.ini"});
}

void TestBadData::closing_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("when");

    QTest::newRow("while typing") << 0 << QStringList{"8,1,a,あいうえおかきくけこ", "D"}
                                  << "pause 4";
    QTest::newRow("while a message without wait types")
        << 0 << QStringList{"9,1,a,あいうえお", "D"} << "pause 3";
    QTest::newRow("during a timed wait") << 0 << QStringList{"0,5", "D"} << "waiting";
    QTest::newRow("during a synchronous sound") << 0 << QStringList{"1,long.wav", "D"} << "sound";
    QTest::newRow("in the options of a stage click at a message")
        << 0 << QStringList{"8,1,a,b", "D"} << "stage click";
    QTest::newRow("in the options of a stage click during typing")
        << 0 << QStringList{"8,1,a,あいうえおかきくけこ", "D"} << "stage click at pause 3";
    QTest::newRow("in the options of a stage click during a timed wait")
        << 0 << QStringList{"0,5", "D"} << "stage click";
    QTest::newRow("in the options at the end of the prologue")
        << 0 << QStringList{"8,1,a,b"} << "Form2";
    // The options' speed preview types in pauses of its own, inside the game window's.
    QTest::newRow("in the preview of the options of a stage click during typing")
        << 0 << QStringList{"8,1,a,あいうえおかきくけこ", "D"}
        << "preview of stage click at pause 3";
    QTest::newRow("in the preview of the options at the end of the prologue")
        << 0 << QStringList{"8,1,a,b"} << "preview of Form2";
    QTest::newRow("in the name entry") << 3 << QStringList{"C", "D"} << "Form3";
    QTest::newRow("in the name entry after a sound")
        << 3 << QStringList{"2,long.wav", "C", "D"} << "Form3";
}

void TestBadData::closing()
{
    QFETCH(int, chapter);
    QFETCH(QStringList, lines);
    QFETCH(QString, when);
    Sandbox box;
    box.write_file(QStringLiteral("snd/long.wav"), "RIFF");
    box.sound.lengths["long.wav"] = 60000;
    box.write_chapter(chapter, lines);
    box.write_chapter(chapter + 1, {"D"});
    Game_state.Chapter_no = std::int16_t(chapter);
    auto game = std::make_unique<Game>(box);
    Form1& form = game->form;

    int pauses = 0, closed_at = -1;
    const auto close = [&] {
        form.close();
        closed_at = pauses;
    };
    // The dialogs close the game window first, then themselves, as if the window system had
    // closed the game window behind them. A preview closes it at its second typed character.
    const QString preview_of = QStringLiteral("preview of ");
    const bool preview = when.startsWith(preview_of);
    const QString dialog_when = preview ? when.mid(preview_of.size()) : when;
    int preview_from = -1;
    ModalHandler modal([&](QDialog* d) {
        if (preview) {
            preview_from = pauses;
            auto* options = qobject_cast<Form2*>(d);
            QVERIFY(options);
            QTest::mouseClick(options->Option1[2], Qt::LeftButton);
            QVERIFY(!options->Preview_busy); // the closing stopped it
        } else if (dialog_when.startsWith(QStringLiteral("stage click"))
            || dialog_when == QLatin1String(d->metaObject()->className())) {
            close();
        }
    });
    const bool stage_click = dialog_when.startsWith(QStringLiteral("stage click"));
    const int at_pause = dialog_when.contains(QStringLiteral("pause"))
        ? dialog_when.section(QLatin1Char(' '), -1).toInt()
        : 0;
    box.clock.on_pause = [&](PauseInput input) {
        ++pauses;
        if (when == QLatin1String("sound") && input == PauseInput::Defer)
            close();
        else if (preview_from >= 0 && pauses == preview_from + 2)
            close();
        else if (pauses == at_pause && stage_click)
            QTest::mouseClick(form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
        else if (pauses == at_pause)
            close();
    };
    box.clock.advance(100);
    if (when == QLatin1String("waiting")) {
        QVERIFY(form.tm_Wait.enabled());
        close();
    } else if (stage_click && at_pause == 0) {
        QTest::mouseClick(form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
    } else if (dialog_when == QLatin1String("Form2")) {
        QTest::keyClick(&form, Qt::Key_Return);
    }
    box.clock.on_pause = nullptr;

    QVERIFY(closed_at >= 0);
    QCOMPARE(pauses, closed_at); // nothing typed or waited once the window closed
    QVERIFY(form.closed());
    QVERIFY(form.isHidden());
    QVERIFY(!box.clock.any_timer_armed());
    // Whatever still arrives reads nothing more and draws nothing.
    box.clock.run_timers(120000);
    QTest::keyClick(&form, Qt::Key_Return);
    form.Advance();
    form.Chapter_open(chapter);
    QVERIFY(form.lbl_Chapter->isHidden()); // the line after the interruption never ran
    QVERIFY(box.reports.isEmpty());
    // No progress, no options, no name: only where it was closed, in a group of its own.
    QVERIFY(!box.store_text().contains(QStringLiteral("[setting]")));
    game.reset(); // and the window goes away cleanly with its dialogs gone
}

void TestBadData::queued_input_data()
{
    QTest::addColumn<int>("enters");
    QTest::addColumn<int>("clicks");
    QTest::newRow("50 Enter presses at once") << 50 << 0;
    QTest::newRow("30 stage clicks at once") << 0 << 30;
    QTest::newRow("Enter presses and stage clicks mixed") << 40 << 20;
}

void TestBadData::queued_input()
{
    QFETCH(int, enters);
    QFETCH(int, clicks);
    Sandbox box;
    QStringList script;
    for (int i = 0; i < 20; ++i)
        script << QStringLiteral("8,1,m%1,text").arg(i) << QStringLiteral("9,2,n%1,more").arg(i);
    box.write_chapter(5, script);
    Game_state.Chapter_no = 5;
    Game_state.Message_speed = 0;
    int dialogs = 0;
    ModalHandler modal([&](QDialog*) { ++dialogs; });
    Game game(box);
    box.clock.advance(100);
    QCOMPARE(game.name(), QStringLiteral("m0"));

    // Typing processes events between characters, so input queued now arrives in the middle of
    // the next messages too.
    const QPoint at(300, 200);
    for (int i = 0; i < std::max(enters, clicks); ++i) {
        if (i < enters)
            QCoreApplication::postEvent(
                &game.form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        if (i < clicks) {
            const QPointF global = game.form.stage.main->mapToGlobal(QPointF(at));
            QCoreApplication::postEvent(game.form.stage.main,
                new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(game.form.stage.main,
                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier));
        }
    }
    QCoreApplication::processEvents();
    QVERIFY(!game.form.closed());
    // Each Enter that arrived while a message waited moved on by one message at most.
    const int reached = game.name().mid(1).toInt();
    QVERIFY2(reached <= enters, qPrintable(game.name()));
    if (clicks > 0)
        QVERIFY(dialogs >= 1);
    QCOMPARE(game.play(), Game::Panel);
    QVERIFY(box.reports.isEmpty());
    QCOMPARE(Progress_read(), std::int16_t(5));
}

void TestBadData::stage_click_while_the_preview_types()
{
    Sandbox box;
    box.write_chapter(5, {"8,1,a,b", "8,1,c,d"});
    Game_state.Chapter_no = 5;
    Game game(box);
    box.clock.advance(100);
    QCOMPARE(game.name(), QStringLiteral("a"));

    int dialogs = 0;
    QString preview;
    ModalHandler modal([&](QDialog* d) {
        ++dialogs;
        auto* options = qobject_cast<Form2*>(d);
        if (!options || dialogs > 1)
            return;
        int pauses = 0;
        box.clock.on_pause = [&](PauseInput) {
            if (++pauses == 5) {
                // The game window is behind a modal dialog: its stage takes no click, whether it
                // comes from the window system or is posted to it.
                QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
                const QPointF p(300, 200);
                QCoreApplication::postEvent(game.form.stage.main,
                    new QMouseEvent(QEvent::MouseButtonPress, p,
                        game.form.stage.main->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier));
                QCoreApplication::postEvent(game.form.stage.main,
                    new QMouseEvent(QEvent::MouseButtonRelease, p,
                        game.form.stage.main->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier));
            }
        };
        QTest::mouseClick(options->Option1[2], Qt::LeftButton); // the slow preview
        box.clock.on_pause = nullptr;
        preview = options->Label4->text();
        QVERIFY(!options->Preview_busy);
    });
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(preview, QStringLiteral("メッセージはこのように表示されます"));
    QVERIFY(dialogs >= 1);
    QVERIFY(!game.form.closed());
    QCOMPARE(game.name(), QStringLiteral("a")); // still waiting at the same message
    QCOMPARE(game.play(), Game::Panel);
    QCOMPARE(game.seen, (QStringList{"a", "c"}));
    QVERIFY(box.reports.isEmpty());
}

QTEST_MAIN(TestBadData)
#include "test_bad_data.moc"
