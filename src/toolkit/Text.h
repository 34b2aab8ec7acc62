// SPDX-License-Identifier: MIT
// Code page 932 and the 16-bit numbers of the scripts and the settings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

struct Decoded {
    QString text;
    bool invalid = false; // some bytes were not code page 932; each became U+FFFD
};

// Microsoft's code page 932 (0x5C is "\", 0x8160 is U+FF5E), as Windows reads the scripts.
Decoded Cp932_decode(QByteArrayView bytes);

// The whole of `bytes` in one call, when none of them needs the care Cp932_decode takes (bytes
// that are not code page 932, the control bytes the converter gets wrong, a lead byte cut off at
// the end); nullopt otherwise. CR is a character of its own in code page 932, so the text of a
// clean chapter can be cut into lines after decoding.
std::optional<QString> Cp932_decode_clean(QByteArrayView bytes);

// Nullopt when some character has no code page 932 form.
std::optional<QByteArray> Cp932_encode(QStringView text);

// Whether one UTF-16 unit survives a trip through code page 932; the message window draws "?"
// for those that do not, as the original did.
bool Cp932_representable(QChar c);

// `text` as the original drew it through the ANSI code page: what has no code page 932 form
// shows as "?".
QString Cp932_drawn(const QString& text);

// Decimal text to a 16-bit signed integer: optional spaces, an optional sign, digits.
// Nullopt for anything else and for values outside -32768..32767.
std::optional<std::int16_t> Int16_parse(QStringView text);

// A script line as reports quote it: cut to 80 characters and "…", so a box stays readable.
QString Line_shown(const QString& line);

// `text` with its control characters made visible, as reports show them: "\0" for NUL, "\x1b"
// for the others (a NUL would end a line on stderr, an escape sequence would drive a terminal).
QString Controls_shown(const QString& text);

// NN(v): v in decimal with at least two digits (7 gives "07", 105 gives "105").
QString NN(int v);
