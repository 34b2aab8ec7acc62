// SPDX-License-Identifier: MIT
// The pages of mapped font files are let go where the reading waits: only those of read-only
// private mappings of font files, never what a mapping holds of its own, and the text drawn
// afterwards is drawn as before.

#include "Testing.h"

#include "toolkit/Fonts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t Mapped = 256 * 1024;

// The resident kilobytes of the mapping that starts at `at`, from /proc/self/smaps.
long resident_kb(const void* at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = QByteArray::number(quintptr(at), 16) + '-';
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (!line.isEmpty() && std::isxdigit(static_cast<unsigned char>(line[0]))
            && line.contains('-') && !line.contains(':'))
            inside = false;
        if (line.startsWith(start))
            inside = true;
        long kb = 0;
        if (inside && std::sscanf(line.constData(), "Rss: %ld kB", &kb) == 1)
            return kb;
    }
    return -1;
}

QImage drawn(const QString& text)
{
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(Font_make(Font_gothic, 12));
    p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void only_read_only_font_mappings_go_data();
    void only_read_only_font_mappings_go();
    void text_is_drawn_alike_after_its_pages_go();
};

void TestFonts::only_read_only_font_mappings_go_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writable"); // mapped for writing, and written to
    QTest::addColumn<bool>("released");
    QTest::newRow("a font file") << "face.ttf" << false << true;
    QTest::newRow("a font file named in capitals") << "FACE.OTF" << false << true;
    QTest::newRow("a collection") << "faces.ttc" << false << true;
    QTest::newRow("a font file written to in memory") << "face.ttf" << true << false;
    QTest::newRow("another file") << "chapter.dat" << false << false;
    QTest::newRow("a name only ending like a font's") << "facettf" << false << false;
}

void TestFonts::only_read_only_font_mappings_go()
{
    QFETCH(QString, name);
    QFETCH(bool, writable);
    QFETCH(bool, released);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(qsizetype(Mapped), 'a'));
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    void* map = ::mmap(
        nullptr, Mapped, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    QVERIFY(map != MAP_FAILED);
    auto* bytes = static_cast<char*>(map);
    long sum = 0;
    for (std::size_t i = 0; i < Mapped; i += 4096)
        sum += bytes[i];
    QCOMPARE(sum, long(Mapped / 4096) * 'a');
    if (writable)
        bytes[4096] = 'z'; // held by the mapping alone: letting it go would lose it
    QVERIFY(resident_kb(map) > 0);

    Fonts_pages_release();
    QCOMPARE(resident_kb(map) == 0, released);
    // What is read afterwards is what was there.
    QCOMPARE(bytes[0], 'a');
    QCOMPARE(bytes[4096], writable ? 'z' : 'a');
    QCOMPARE(bytes[Mapped - 1], 'a');
    ::munmap(map, Mapped);
}

void TestFonts::text_is_drawn_alike_after_its_pages_go()
{
    const QString text = QStringLiteral("今夜の宿はまだ見つからない");
    const QImage before = drawn(text);
    Fonts_pages_release();
    QCOMPARE(drawn(text), before);
    // Characters not drawn before come from the file again.
    const QString other = QStringLiteral("この本に書く話も増えていない");
    const QImage first = drawn(other);
    QVERIFY(first != drawn(QString()));
    Fonts_pages_release();
    QCOMPARE(drawn(other), first);
}

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
