// SPDX-License-Identifier: MIT
#include "toolkit/Library.h"

#include "toolkit/Files.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The loader maps only libraries of its own word size, byte order and machine.
#if UINTPTR_MAX > 0xffffffffu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr unsigned char Host_class = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr unsigned char Host_class = ELFCLASS32;
#endif
constexpr unsigned char Host_data = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

#if defined(__x86_64__)
constexpr int Host_machine = EM_X86_64;
#elif defined(__i386__)
constexpr int Host_machine = EM_386;
#elif defined(__aarch64__)
constexpr int Host_machine = EM_AARCH64;
#elif defined(__arm__)
constexpr int Host_machine = EM_ARM;
#elif defined(__riscv)
constexpr int Host_machine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr int Host_machine = EM_PPC64;
#elif defined(__powerpc__)
constexpr int Host_machine = EM_PPC;
#elif defined(__s390__)
constexpr int Host_machine = EM_S390;
#elif defined(__loongarch__)
constexpr int Host_machine = 258; // EM_LOONGARCH, missing from older headers
#else
constexpr int Host_machine = 0; // not known here: the loader alone judges the machine
#endif

// A speech module is a few hundred kilobytes; this leaves room for a build with sanitizers.
constexpr qint64 Size_limit = qint64(64) << 20;

template <class T> T at(QByteArrayView bytes, quint64 offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// [offset, offset + size) lies within `total` bytes, with no sum that can wrap.
bool inside(quint64 offset, quint64 size, quint64 total)
{
    return offset <= total && size <= total - offset;
}

QString past_end(const char* what, quint64 end, quint64 total)
{
    return QStringLiteral("cut short (%1 ends at byte %2 of %3)")
        .arg(QLatin1String(what))
        .arg(end)
        .arg(total);
}

// The checked bytes as a file of their own in memory, named as the loader can open it
// ("/proc/self/fd/N"; the caller closes N unless it loaded): the loader maps these bytes, not
// the path again, so a file replaced or cut short after the check cannot slip past it. None
// where the system offers no such file; the path is loaded then.
std::optional<QByteArray> checked_copy(QByteArrayView bytes)
{
    const int fd = ::memfd_create("nemori-library", MFD_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    if (written != bytes.size() || ::access(name.constData(), R_OK) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return name;
}

} // namespace

QString Library_problem(QByteArrayView bytes)
{
    const auto total = quint64(bytes.size());
    if (total == 0)
        return QStringLiteral("empty");
    if (std::memcmp(bytes.data(), ELFMAG, std::min<std::size_t>(total, SELFMAG)) != 0)
        return QStringLiteral("not a library (no ELF header)");
    if (total < EI_NIDENT)
        return past_end("its ELF header", EI_NIDENT, total);
    if (bytes[EI_CLASS] != Host_class || bytes[EI_DATA] != Host_data)
        return QStringLiteral("built for another kind of machine");
    if (total < sizeof(Ehdr))
        return past_end("its ELF header", sizeof(Ehdr), total);
    const auto header = at<Ehdr>(bytes, 0);
    if (bytes[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return QStringLiteral("not a library (ELF version %1)").arg(header.e_version);
    if (Host_machine != 0 && header.e_machine != Host_machine)
        return QStringLiteral("built for another kind of machine");
    if (header.e_type != ET_DYN)
        return QStringLiteral("not a shared library");

    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Phdr))
        return QStringLiteral("damaged (no program headers the loader can read)");
    const quint64 programs = quint64(header.e_phnum) * sizeof(Phdr);
    if (!inside(header.e_phoff, programs, total))
        return past_end("its table of program headers", quint64(header.e_phoff) + programs, total);
    bool loads = false;
    for (quint64 i = 0; i < header.e_phnum; ++i) {
        const auto segment = at<Phdr>(bytes, header.e_phoff + i * sizeof(Phdr));
        if (segment.p_type == PT_LOAD) {
            loads = true;
            if (segment.p_filesz > segment.p_memsz)
                return QStringLiteral("damaged (a segment larger in the file than in memory)");
        }
        // The loader maps or reads every segment's bytes from the file: a page past its end
        // is a SIGBUS.
        if (segment.p_filesz > 0 && !inside(segment.p_offset, segment.p_filesz, total))
            return past_end(segment.p_type == PT_LOAD ? "a loadable segment" : "a segment",
                quint64(segment.p_offset) + segment.p_filesz, total);
    }
    if (!loads)
        return QStringLiteral("damaged (no segment to load)");

    // The loader reads no section, but a file whose sections run past its end was cut short
    // somewhere, and its segments may not say so.
    if (header.e_shoff == 0)
        return {};
    if (header.e_shentsize != sizeof(Shdr))
        return QStringLiteral("damaged (no section headers the loader can read)");
    quint64 sections = header.e_shnum;
    if (sections == 0) {
        // More than SHN_LORESERVE sections: the first section header holds their number.
        if (!inside(header.e_shoff, sizeof(Shdr), total))
            return past_end(
                "its table of section headers", quint64(header.e_shoff) + sizeof(Shdr), total);
        sections = at<Shdr>(bytes, header.e_shoff).sh_size;
    }
    if (sections > total / sizeof(Shdr))
        return QStringLiteral("damaged (more sections than the file can hold)");
    if (!inside(header.e_shoff, sections * sizeof(Shdr), total))
        return past_end("its table of section headers",
            quint64(header.e_shoff) + sections * sizeof(Shdr), total);
    for (quint64 i = 0; i < sections; ++i) {
        const auto section = at<Shdr>(bytes, header.e_shoff + i * sizeof(Shdr));
        if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL
            && !inside(section.sh_offset, section.sh_size, total))
            return past_end("a section", quint64(section.sh_offset) + section.sh_size, total);
    }
    return {};
}

LibrarySymbol Library_symbol(const QString& path, const char* symbol)
{
    LibrarySymbol result;
    const auto fail = [&result](LibraryFailure failure, QString why) {
        result.failure = failure;
        result.problem = std::move(why);
        return result;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 && errno == ENOENT)
        return fail(LibraryFailure::Missing, QStringLiteral("file not found"));
    QString why;
    const std::optional<QByteArray> bytes = File_read(native, &why, Size_limit);
    if (!bytes)
        return fail(LibraryFailure::Damaged, why);
    why = Library_problem(*bytes);
    if (!why.isEmpty())
        return fail(LibraryFailure::Damaged, why);

    // Never unloaded: threads it started may outlive whatever it made.
    const std::optional<QByteArray> loaded_from = checked_copy(*bytes);
    const QByteArray& name = loaded_from ? *loaded_from : native;
    void* handle = ::dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    // The loader knows a library by its name first: the file stays open with what it loaded,
    // so that no later copy gets its number and is taken for it.
    if (loaded_from && !handle)
        ::close(loaded_from->sliced(loaded_from->lastIndexOf('/') + 1).toInt());
    if (!handle) {
        const char* said = ::dlerror();
        QString why = said ? QString::fromLocal8Bit(said) : QStringLiteral("the loader refused it");
        return fail(LibraryFailure::Unloadable, why.replace(QString::fromLocal8Bit(name), path));
    }
    result.address = ::dlsym(handle, symbol);
    if (!result.address)
        return fail(LibraryFailure::No_symbol,
            QStringLiteral("it has no %1").arg(QString::fromLatin1(symbol)));
    return result;
}
