// SPDX-License-Identifier: MIT
// Shared libraries opened as the program runs (the speech module). The dynamic loader maps the
// file as its headers describe it and dies with SIGBUS on a page that is not there, so a file
// cut short must be refused before it is handed to the loader.
#pragma once

#include <QByteArrayView>
#include <QString>

// Why `bytes` cannot be mapped as a shared library of this machine: no ELF header, another
// kind of machine, not a shared library, or cut short (the ELF header, a table of headers, a
// segment or a section ends past the end of the bytes). Empty when every byte the headers name
// is there. Pure: no file, no loader.
QString Library_problem(QByteArrayView bytes);

enum class LibraryFailure {
    None,
    Missing, // nothing at the path
    Damaged, // not a regular file, unreadable, too large, or refused by Library_problem
    Unloadable, // the loader refused it (a library it needs is missing, say)
    No_symbol, // a library, but not the one wanted: it lacks the symbol
};

struct LibrarySymbol {
    void* address = nullptr; // set when `failure` is None
    LibraryFailure failure = LibraryFailure::None;
    QString problem; // why, without the path; empty when `failure` is None
};

// Finds `symbol` in the shared library at `path`, a regular file (a link is followed), opened
// without waiting (a pipe in its place is refused at once) and checked by Library_problem
// before it is loaded; the loader maps the bytes checked, not the path again. Each call that
// succeeds loads a copy of its own, which stays loaded: threads it started may outlive whatever
// it made.
LibrarySymbol Library_symbol(const QString& path, const char* symbol);
