// SPDX-License-Identifier: MIT
// The settings file read as text, laid out as Qt writes it: sections, keys and values with
// their quotes and escapes undone, but no value made into a Qt object. Qt makes "@Variant(…)"
// into the object it names, and some objects (a picture, an icon, a cursor) cannot be made
// before the application exists; read this way, such a value is only its text.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

struct IniValue {
    std::optional<QString> text; // nullopt when the key is not in the section
    bool well_formed = true; // false when a section's name lacks its "]", as Qt finds it
};

// The value under `key` in the section `section` of `file` (UTF-8 text): the last one when it
// is there more than once, and a list of values (unquoted commas) joined by commas.
IniValue Ini_value(QByteArrayView file, const QString& section, const QString& key);
