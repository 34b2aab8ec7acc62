// SPDX-License-Identifier: MIT
// A long read: a generated prologue of 100,000 lines using every command, played to the end
// panel on the manual clock, with the memory it holds flat after warming up.

#include "Picture_bytes.h"
#include "Testing.h"

#include "player/Form1.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define NEMORI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEMORI_ASAN 1
#endif
#endif

namespace {

#if defined(NEMORI_ASAN)
// The sanitizer's quarantine holds freed memory for a while, so the resident size says nothing
// about leaks there (LeakSanitizer does); a shorter read keeps the run quick.
constexpr int Default_lines = 20000;
#else
constexpr int Default_lines = 100000;
#endif
constexpr int Warm_up_lines = 10000;
constexpr qint64 Growth_limit = qint64(4) << 20;

qint64 resident_bytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// One block of the chapter: every command, with the numbers, columns and names varied from
// block to block. Code 8 messages will carry their line number as the speaker's name ("L#"
// here), which is how the reader below knows how far it has come.
QStringList block(int index)
{
    const int k = index % 7;
    QStringList lines = {
        QStringLiteral("B,1,2,41,105,-200,301,400"),
        QStringLiteral("3,%1").arg(1 + k % 3),
        QStringLiteral("D"),
        QStringLiteral("5,%1").arg(k % 2 ? 1 : -105),
        QStringLiteral("6,%1").arg(k % 3 ? -41 : 200),
        QStringLiteral("7,%1").arg(k % 4 ? 301 : 999),
        QStringLiteral("9,%1,＠,%2行目,二行目").arg(1 + k % 3).arg(index),
        QStringLiteral("2,bell.wav"),
        QStringLiteral("E"),
        QStringLiteral("4,%1").arg(k % 2 ? 1 : -2),
        QStringLiteral("8,%1,L#,あいうえおかきくけこ,＠さん、おはよう,三,四,五").arg(k % 3),
        QStringLiteral("6,0"),
        QStringLiteral("4,0"),
        QStringLiteral("1,door.wav"),
        QStringLiteral("0,1"),
        QStringLiteral("3,%1").arg(k == 0 ? -1 : 0),
        QStringLiteral("7,400"),
        QStringLiteral("# a note the player skips"),
        QStringLiteral("A"),
    };
    if (index % 100 == 50)
        lines << QStringLiteral("C");
    lines << QStringLiteral("8,2,L#,") + QString(40, QChar(u'ん'));
    return lines;
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void long_chapter_plays_to_the_end_in_flat_memory();
};

void TestSoak::long_chapter_plays_to_the_end_in_flat_memory()
{
    const int wanted = qEnvironmentVariableIsSet("NEMORI_SOAK_LINES")
        ? qEnvironmentVariableIntValue("NEMORI_SOAK_LINES")
        : Default_lines;
    Sandbox box;
    // Tiny pictures of every kind the stage loads, and two sounds.
    const QByteArray bmp = Encoded(Image_filled(4, 4, qRgb(120, 80, 40)), "bmp");
    const QByteArray gif = Gif_bytes({Image_filled(3, 5, qRgb(255, 0, 128))});
    const QByteArray jpeg = Encoded(Image_filled(8, 8, qRgb(40, 80, 120)), "jpeg");
    const QByteArray ico = Encoded(Image_filled(16, 16, qRgb(200, 40, 40)), "ico");
    box.write_file(QStringLiteral("img/back01"), bmp);
    box.write_file(QStringLiteral("img/back02"), gif);
    box.write_file(QStringLiteral("img/back03"), jpeg);
    box.write_file(QStringLiteral("img/nibent01"), jpeg);
    box.write_file(QStringLiteral("img/nibent02"), gif);
    const char* characters[] = {"ed01", "ed02", "oa01", "bel05", "mu00", "ha01", "as00"};
    for (int i = 0; i < 7; ++i)
        box.write_file(QStringLiteral("img/") + QLatin1String(characters[i]),
            i == 5 ? ico : (i % 2 ? gif : bmp));
    box.write_file(QStringLiteral("snd/door.wav"), "RIFF");
    box.write_file(QStringLiteral("snd/bell.wav"), "RIFF");

    QStringList chapter;
    for (int index = 0; chapter.size() < wanted; ++index)
        chapter << block(index);
    for (qsizetype i = 0; i < chapter.size(); ++i)
        chapter[i].replace(QStringLiteral("L#"), QStringLiteral("L%1").arg(i + 1));
    box.write_chapter(0, chapter);
    for (int n = 1; n <= 4; ++n)
        box.write_chapter(n, {});
    box.write_chapter(5, {"8,1,end,x"});

    int names = 0, options = 0;
    ModalHandler modal([&](QDialog* d) {
        if (auto* entry = qobject_cast<Form3*>(d)) {
            entry->Text1->setText(QStringLiteral("ミナ"));
            entry->Command2_Click();
            ++names;
        } else if (auto* dialog = qobject_cast<Form2*>(d)) {
            dialog->Command1_Click();
            ++options;
        }
    });
    Game_reset();
    Game_state.Message_speed = 3;
    Form1 form(box.services);
    form.show();

    qint64 warm = -1, waits = 0;
    int last_line = 0;
    bool in_order = true;
    for (;;) {
        // Only the reader's own records would grow: they are emptied as it goes.
        box.sound.played.clear();
        modal.seen.clear();
        if (form.closed() || !form.pic_end->isHidden())
            break;
        if (!form.message.lbl_Next->isHidden()) {
            const QString name = form.message.msg0->text();
            if (name.startsWith(QLatin1Char('L'))) {
                const int line = name.mid(1).toInt();
                in_order = in_order && line > last_line;
                last_line = line;
                if (warm < 0 && line >= Warm_up_lines)
                    warm = resident_bytes();
            }
            if (++waits % 997 == 0)
                QTest::mouseClick(form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
            if (waits % 2)
                QTest::keyClick(&form, Qt::Key_Return);
            else
                form.Advance();
            continue;
        }
        if (!box.clock.run_next_timer())
            break;
    }
    const qint64 end = resident_bytes();

    QVERIFY(!form.closed());
    QVERIFY(!form.pic_end->isHidden()); // the prologue and the chapters after it ended
    QVERIFY(in_order);
    QCOMPARE(last_line, chapter.size()); // the last line of the prologue is a message
    QVERIFY(box.reports.isEmpty());
    QCOMPARE(Progress_read(), std::int16_t(5));
    QVERIFY(names >= wanted / 2100);
    QVERIFY(options >= 1);
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ミナ"));

    QVERIFY(warm > 0 && end > 0);
    const double growth_mb = double(end - warm) / (1 << 20);
    qInfo("%d lines, %lld waits: resident %.1f MB after %d lines, %.1f MB at the end (%+.2f MB)",
        int(chapter.size()), waits, double(warm) / (1 << 20), Warm_up_lines,
        double(end) / (1 << 20), growth_mb);
#if !defined(NEMORI_ASAN)
    QVERIFY2(end - warm < Growth_limit, qPrintable(QString::number(growth_mb, 'f', 2) + " MB"));
#endif
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
