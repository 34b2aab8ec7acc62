// SPDX-License-Identifier: MIT
// The speech module is checked before the dynamic loader maps it: a copy cut short, a pipe, a
// text file or a library that is not the module is refused with a report, and nemori goes on in
// silence instead of dying inside the loader or waiting on the pipe for ever.

#include "Testing.h"

#include "toolkit/Library.h"
#include "toolkit/Store.h"
#include "voice/Speech.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Shdr = ElfW(Shdr);

// A file that cannot be opened comes back as an empty array, the same as an empty file, so a test
// that relies on the contents has to check them first, as every_cut_copy_is_refused does.
QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unset, this gives an empty path. initTestCase fails on that, and Qt Test then runs none of the
// other tests, so they may take the library to be there.
QString foreign_path()
{
    return qEnvironmentVariable("NEMORI_FOREIGN_MODULE");
}

// The speech module as built, when it is; else the foreign library stands in for its bytes.
QString module_path()
{
    const QString built = qEnvironmentVariable("NEMORI_SPEECH_MODULE");
    // A variable that is set but empty counts as not built, here and in module_built, so the two
    // always agree.
    return built.isEmpty() ? foreign_path() : built;
}

// Looks only at the variable, not at the disk: a path naming a missing file still counts as built.
bool module_built()
{
    return !qEnvironmentVariable("NEMORI_SPEECH_MODULE").isEmpty();
}

// Copies the bytes out instead of casting the pointer, because a header may stand at an offset
// that is not aligned for T. Nothing checks the range: offset plus the size of T must lie inside
// bytes, and T must be trivially copyable.
template <class T> T get(const QByteArray& bytes, quint64 offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

template <class T> void put(QByteArray& bytes, quint64 offset, const T& value)
{
    // The non-const data() detaches a shared QByteArray first, so writing into a test's copy
    // leaves the array it was copied from as it was. The number of bytes written is the size of T,
    // so T must match the field's width.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Changes the ELF header.
void header_edit(QByteArray& bytes, const std::function<void(Ehdr&)>& edit)
{
    // The header is read out, edited as a struct and written back whole; the bytes must still hold
    // a full ELF header.
    auto header = get<Ehdr>(bytes, 0);
    edit(header);
    put(bytes, 0, header);
}

// Changes the last program header of `type`.
void program_edit(QByteArray& bytes, unsigned type, const std::function<void(Phdr&)>& edit)
{
    // Searches from the end because the first loadable segment commonly starts at offset 0: given
    // a size equal to the file's, it would end exactly at the end of the file and still fit. A
    // later one has an offset above 0 and so reaches past it. The header and its table must still
    // be intact when this is called.
    const auto header = get<Ehdr>(bytes, 0);
    for (int i = header.e_phnum - 1; i >= 0; --i) {
        const quint64 at = header.e_phoff + quint64(i) * sizeof(Phdr);
        auto program = get<Phdr>(bytes, at);
        if (program.p_type == type) {
            edit(program);
            put(bytes, at, program);
            return;
        }
    }
    // QFAIL returns from this helper only. The test is marked as failed, but its caller goes on
    // with the bytes unchanged.
    QFAIL("no such program header");
}

// Changes the first section header of `type`.
void section_edit(QByteArray& bytes, unsigned type, const std::function<void(Shdr&)>& edit)
{
    // Counts up from index 0, so asking for SHT_NULL finds the reserved entry at the head of the
    // table. It trusts e_shnum, and so must run before any edit that clears that count.
    const auto header = get<Ehdr>(bytes, 0);
    for (int i = 0; i < header.e_shnum; ++i) {
        const quint64 at = header.e_shoff + quint64(i) * sizeof(Shdr);
        auto section = get<Shdr>(bytes, at);
        if (section.sh_type == type) {
            edit(section);
            put(bytes, at, section);
            return;
        }
    }
    QFAIL("no such section header");
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write is as fatal as a failed open, since a fixture cut by accident would test
    // something else. qFatal is used because QFAIL contains a plain return, which does not compile
    // in a function that returns a value.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// The tests go from the inside out: Library_problem on bytes in memory, then Library_symbol on
// files on disk, then Speech and what it reports. A slot ending in _data fills the table of rows
// for the slot of the same name, which Qt Test runs once for each row.
class TestSpeechModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void the_check_names_what_is_wrong();
    void every_cut_copy_is_refused();
    void a_bad_file_is_never_handed_to_the_loader_data();
    void a_bad_file_is_never_handed_to_the_loader();
    void speech_reports_a_bad_module_once_and_stays_silent_data();
    void speech_reports_a_bad_module_once_and_stays_silent();
};

void TestSpeechModule::initTestCase()
{
    QVERIFY2(QFile::exists(foreign_path()), "NEMORI_FOREIGN_MODULE names no library");
    if (!module_built())
        qInfo("the speech module is not built: its cuts are made of the foreign library");
}

void TestSpeechModule::the_check_names_what_is_wrong()
{
    const QByteArray whole = file_bytes(foreign_path());
    // Makes the reads of the ELF header at offset 0 below stay within the bytes.
    QVERIFY(whole.size() > qsizetype(sizeof(Ehdr)));
    const auto size = quint64(whole.size());
    // Picks a machine that differs from the library's own: ARM normally, x86-64 when the library
    // is itself for ARM.
    const quint16 other_machine = get<Ehdr>(whole, 0).e_machine == EM_ARM ? EM_X86_64 : EM_ARM;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> edit;
        const char* said; // the problem begins so; empty: none
    };
    // Each edit breaks one thing and leaves the rest whole, so that the expected message can come
    // only from the check meant. The cut to 10 bytes, for instance, keeps the four magic bytes but
    // not the 16 of the identity, and is therefore called cut short rather than not a library.
    const Case cases[] = {
        {"whole", [](QByteArray&) {}, ""},
        {"a library without sections",
            [](QByteArray& b) {
                // Expected to pass: loading goes by the program headers, and a stripped library
                // may have no section table at all.
                header_edit(b, [](Ehdr& h) { h.e_shoff = 0, h.e_shnum = 0, h.e_shstrndx = 0; });
            },
            ""},
        {"empty", [](QByteArray& b) { b.clear(); }, "empty"},
        {"a text file", [](QByteArray& b) { b = "#!/bin/sh\necho hello\n"; },
            "not a library (no ELF header)"},
        {"three bytes of text", [](QByteArray& b) { b = "abc"; }, "not a library (no ELF header)"},
        {"cut in its identity", [](QByteArray& b) { b.truncate(10); },
            "cut short (its ELF header ends at byte 16 of 10)"},
        {"cut in its ELF header", [](QByteArray& b) { b.truncate(40); },
            "cut short (its ELF header ends at byte"},
        {"the other word size",
            [](QByteArray& b) {
                b[EI_CLASS] = b[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
            },
            "built for another kind of machine"},
        {"the other byte order",
            [](QByteArray& b) {
                b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
            },
            "built for another kind of machine"},
        {"another machine",
            [other_machine](QByteArray& b) {
                header_edit(b, [other_machine](Ehdr& h) { h.e_machine = other_machine; });
            },
            "built for another kind of machine"},
        {"another ELF version",
            [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_version = 2; }); },
            "not a library (ELF version 2)"},
        {"a program", [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_type = ET_EXEC; }); },
            "not a shared library"},
        {"an object file",
            [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_type = ET_REL; }); },
            "not a shared library"},
        {"no program headers",
            [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_phnum = 0; }); },
            "damaged (no program headers the loader can read)"},
        {"program headers of another size",
            [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_phentsize = 32; }); },
            "damaged (no program headers the loader can read)"},
        {"program headers past the end",
            [size](QByteArray& b) { header_edit(b, [size](Ehdr& h) { h.e_phoff = size - 8; }); },
            "cut short (its table of program headers ends at byte"},
        {"program headers where an offset wraps",
            [](QByteArray& b) {
                // With 64-bit offsets this is 2^64 - 8. Ten headers of 56 bytes would then end at
                // 560 - 8 = 552 after wrapping, well inside the file, so a check that simply adds
                // offset and size would let it through.
                header_edit(b, [](Ehdr& h) { h.e_phoff = ~decltype(h.e_phoff)(7); });
            },
            "cut short (its table of program headers"},
        {"a loadable segment past the end",
            [size](QByteArray& b) {
                // Both sizes are raised together; with p_filesz alone, the segment would also be
                // larger in the file than in memory, which is another case below.
                program_edit(b, PT_LOAD, [size](Phdr& p) { p.p_filesz = p.p_memsz = size; });
            },
            "cut short (a loadable segment ends at byte"},
        {"a loadable segment where an offset wraps",
            [](QByteArray& b) {
                // The same trap for a segment: from 2^64 - 4, a size of 4096 wraps round to an end
                // at byte 4092.
                program_edit(b, PT_LOAD, [](Phdr& p) { p.p_offset = ~decltype(p.p_offset)(3); });
            },
            "cut short (a loadable segment"},
        {"the dynamic segment past the end",
            [size](QByteArray& b) {
                program_edit(b, PT_DYNAMIC, [size](Phdr& p) { p.p_offset = size; });
            },
            "cut short (a segment ends at byte"},
        {"a segment larger in the file than in memory",
            [](QByteArray& b) {
                // Needs a segment with p_filesz above 0, since 0 - 1 would wrap to the largest
                // value and the segment would look valid.
                program_edit(b, PT_LOAD, [](Phdr& p) { p.p_memsz = p.p_filesz - 1; });
            },
            "damaged (a segment larger in the file than in memory)"},
        {"nothing to load",
            [](QByteArray& b) {
                const auto h = get<Ehdr>(b, 0);
                // Every loadable entry has to go, not just one, so the table is walked here
                // instead of through program_edit. Only the type is overwritten, with the one that
                // marks an unused entry; the count and place of the table stay valid.
                for (quint64 i = 0, at = h.e_phoff; i < h.e_phnum; ++i, at += sizeof(Phdr))
                    if (get<Phdr>(b, at).p_type == PT_LOAD)
                        put<quint32>(b, at + offsetof(Phdr, p_type), PT_NULL);
            },
            "damaged (no segment to load)"},
        {"section headers past the end",
            [size](QByteArray& b) { header_edit(b, [size](Ehdr& h) { h.e_shoff = size - 10; }); },
            "cut short (its table of section headers ends at byte"},
        {"section headers of another size",
            [](QByteArray& b) { header_edit(b, [](Ehdr& h) { h.e_shentsize = 10; }); },
            "damaged (no section headers the loader can read)"},
        {"more sections than the file holds",
            [](QByteArray& b) {
                // When e_shnum is 0, ELF keeps the real number of sections in sh_size of section
                // 0, here set to the largest value. The order matters: section_edit loops up to
                // e_shnum and would find nothing if the count were cleared first.
                section_edit(b, SHT_NULL, [](Shdr& s) { s.sh_size = ~decltype(s.sh_size)(0); });
                header_edit(b, [](Ehdr& h) { h.e_shnum = 0; });
            },
            "damaged (more sections than the file can hold)"},
        {"a section past the end",
            [size](QByteArray& b) {
                section_edit(b, SHT_PROGBITS, [size](Shdr& s) { s.sh_offset = size; });
            },
            "cut short (a section ends at byte"},
        {"an empty section past the end",
            [size](QByteArray& b) {
                // A SHT_NOBITS section, such as .bss, takes up no bytes in the file, so its offset
                // may point past the end without anything being missing.
                section_edit(b, SHT_NOBITS, [size](Shdr& s) { s.sh_offset = size + 4096; });
            },
            ""},
    };
    for (const Case& c : cases) {
        QByteArray bytes = whole;
        c.edit(bytes);
        const QString problem = Library_problem(bytes);
        // The empty text needs a branch of its own, because every string starts with an empty one
        // and the prefix test would accept any problem.
        if (*c.said == '\0')
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.name, problem)));
        else
            QVERIFY2(problem.startsWith(QLatin1String(c.said)),
                qPrintable(QStringLiteral("%1: %2").arg(c.name, problem)));
    }
}

void TestSpeechModule::every_cut_copy_is_refused()
{
    // When the module is not built, both paths name the same library and it is simply gone through
    // twice.
    for (const QString& path : {module_path(), foreign_path()}) {
        const QByteArray whole = file_bytes(path);
        QVERIFY(!whole.isEmpty());
        // The whole file has to pass first, or the refusals below would prove nothing about the
        // cuts.
        QVERIFY2(Library_problem(whole).isEmpty(), qPrintable(Library_problem(whole)));
        // Tries each length from 0 to one byte less than the whole. The view copies nothing, which
        // matters with one check for every byte of the file. Losing just the last byte must be
        // noticed too, so the library has to be one whose last byte the check accounts for.
        for (qsizetype length = 0; length < whole.size(); ++length)
            if (Library_problem(QByteArrayView(whole).first(length)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 of %3 bytes passes")
                                     .arg(path)
                                     .arg(length)
                                     .arg(whole.size())));
    }
}

void TestSpeechModule::a_bad_file_is_never_handed_to_the_loader_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<LibraryFailure>("failure");
    QTest::addColumn<QString>("said"); // the problem begins so
    const qsizetype size = file_bytes(module_path()).size();
    QTest::newRow("the module") << "module" << LibraryFailure::None << "";
    QTest::newRow("a link to the module") << "link" << LibraryFailure::None << "";
    // Lengths that are not below the file's size are left out, as they would give the whole file.
    // For a library of 20000 bytes, 24576 is dropped and 1000, 4096, 10000 and 19999 remain.
    for (const qsizetype cut :
        {qsizetype(1000), qsizetype(4096), qsizetype(24576), size / 2, size - 1})
        if (cut < size)
            QTest::addRow("cut at %lld", qlonglong(cut))
                << QStringLiteral("cut %1").arg(cut) << LibraryFailure::Damaged << "cut short (";
    QTest::newRow("a pipe") << "pipe" << LibraryFailure::Damaged << "not a regular file";
    QTest::newRow("a folder") << "folder" << LibraryFailure::Damaged
                              << "a folder stands where a file should be";
    QTest::newRow("a text file") << "text" << LibraryFailure::Damaged
                                 << "not a library (no ELF header)";
    // No branch of the test knows this fixture name, so nothing is written and the path stays
    // empty.
    QTest::newRow("nothing") << "missing" << LibraryFailure::Missing << "file not found";
    QTest::newRow("a link to nothing") << "dangling" << LibraryFailure::Missing << "file not found";
    QTest::newRow("another library")
        << "foreign" << LibraryFailure::No_symbol << "it has no nemori_speaker_make_2";
    // The wording here is left open; the test then asks only that some problem is given.
    QTest::newRow("a library the loader refuses") << "refused" << LibraryFailure::Unloadable << "";
}

void TestSpeechModule::a_bad_file_is_never_handed_to_the_loader()
{
    QFETCH(QString, fixture);
    QFETCH(LibraryFailure, failure);
    QFETCH(QString, said);
    // Only the rows that expect the symbol to be found need the real module. The cuts can be made
    // of the foreign library, as they are refused before any symbol matters.
    if ((fixture == QLatin1String("module") || fixture == QLatin1String("link")) && !module_built())
        QSKIP("the speech module is not built");
    // Each fixture a folder of its own: the loader knows a library it has loaded by its path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nemori-speech.so"));
    const QByteArray module = file_bytes(module_path());
    if (fixture == QLatin1String("module")) {
        write(dir, QStringLiteral("nemori-speech.so"), module);
    } else if (fixture == QLatin1String("link")) {
        QVERIFY(QFile::link(module_path(), path));
    } else if (fixture.startsWith(QLatin1String("cut "))) {
        // The length is carried in the fixture's name: "cut 4096" without its first four
        // characters gives 4096.
        write(dir, QStringLiteral("nemori-speech.so"), module.left(fixture.mid(4).toLongLong()));
    } else if (fixture == QLatin1String("pipe")) {
        // Opened as a file, a pipe nobody writes to would hold the reading for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (fixture == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (fixture == QLatin1String("text")) {
        write(dir, QStringLiteral("nemori-speech.so"), "not a library\n");
    } else if (fixture == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.so")), path));
    } else if (fixture == QLatin1String("foreign")) {
        write(dir, QStringLiteral("nemori-speech.so"), file_bytes(foreign_path()));
    } else if (fixture == QLatin1String("refused")) {
        // Whole, but marked for an operating system the loader does not serve.
        QByteArray bytes = file_bytes(foreign_path());
        bytes[EI_OSABI] = char(ELFOSABI_ARM);
        write(dir, QStringLiteral("nemori-speech.so"), bytes);
    }
    const LibrarySymbol found = Library_symbol(path, Speaker_make_symbol);
    QCOMPARE(found.failure, failure);
    QVERIFY2(said.isEmpty() || found.problem.startsWith(said), qPrintable(found.problem));
    // An address comes back exactly when there is no failure, and, in the next check, a problem
    // text exactly when there is one.
    QCOMPARE(found.address != nullptr, failure == LibraryFailure::None);
    QCOMPARE(found.problem.isEmpty(), failure == LibraryFailure::None);
}

void TestSpeechModule::speech_reports_a_bad_module_once_and_stays_silent_data()
{
    // The %1 in each row stands for the module's path, filled in by the test. Rows that end in a
    // bracket fix the whole reason; the cut one stops earlier, because byte counts follow that
    // depend on the library.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("said"); // after "speech is not available (" and before the rest
    QTest::newRow("cut short") << "cut"
                               << "the speech module is damaged: %1: cut short (";
    QTest::newRow("a pipe") << "pipe"
                            << "the speech module is damaged: %1: not a regular file)";
    QTest::newRow("another library")
        << "foreign"
        << "%1 is not nemori's speech module (it has no nemori_speaker_make_2))";
    QTest::newRow("nothing") << "missing"
                             << "no speech module: %1 is missing)";
}

void TestSpeechModule::speech_reports_a_bad_module_once_and_stays_silent()
{
    QFETCH(QString, fixture);
    QFETCH(QString, said);
    Sandbox box;
    // The module is looked for under this name in the sandbox's folder, and the reports checked
    // below must name this very path.
    const QString path = box.folder() + QStringLiteral("/nemori-speech.so");
    if (fixture == QLatin1String("cut"))
        box.write_file(QStringLiteral("nemori-speech.so"), file_bytes(module_path()).left(4096));
    else if (fixture == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (fixture == QLatin1String("foreign"))
        box.write_file(QStringLiteral("nemori-speech.so"), file_bytes(foreign_path()));
    // Turned on in an earlier run: the first text said tries the module.
    QVERIFY(Store_write(QStringLiteral("Enabled"), QStringLiteral("1"), Voice_group));
    Speech speech(box.clock, Speech_module_speaker);
    // The report is expected as soon as this returns: no timer of the manual clock is run in
    // between.
    speech.say(QStringLiteral("はじめから"));
    QCOMPARE(box.reports.size(), 1);
    const QString expected
        = QStringLiteral("speech is not available (") + said.arg(QDir::toNativeSeparators(path));
    QVERIFY2(box.reports[0].startsWith(expected), qPrintable(box.reports[0]));
    QVERIFY(box.reports[0].contains(QLatin1String("Reading goes on in silence.")));
    // Text that cannot be spoken must not leave speech looking busy.
    QVERIFY(!speech.busy());

    // Said again, turned off and on (V), it is tried again but not reported again.
    speech.say(QStringLiteral("つづきから"));
    // Off, then on again. Speech must still count as on afterwards, so a module that failed does
    // not switch off the reader's setting, and the count of reports must stay at one.
    speech.toggle();
    speech.toggle();
    QVERIFY(speech.on());
    QCOMPARE(box.reports.size(), 1);
    QVERIFY(!speech.busy());
}

// The test class is declared in this source file and not in a header, so the code moc makes for
// its Q_OBJECT has to be included after it.
QTEST_MAIN(TestSpeechModule)
#include "test_speech_module.moc"
