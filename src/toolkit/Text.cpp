// SPDX-License-Identifier: MIT
#include "toolkit/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* Cp932_name = "windows-31j";

bool lead_byte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What the converter gets wrong: ICU's table swaps three control bytes (0x1A, 0x1C, 0x7F)
// that Windows maps to themselves, and a lead byte cut off by the end of the line vanishes
// without an error.
bool needs_careful_decoding(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1A || b == 0x1C || b == 0x7F)
            return true;
        i += lead_byte(b) ? 2 : 1;
    }
    return i > bytes.size();
}

}  // namespace

Decoded Cp932_decode(QByteArrayView bytes)
{
    QStringDecoder decoder(Cp932_name, QStringDecoder::Flag::Stateless);
    Decoded out;
    out.text = decoder(bytes);
    if (!decoder.hasError() && !needs_careful_decoding(bytes))
        return out;

    // The converter marks bad bytes with a substitute character that a valid file may also
    // hold, so redo the line one character at a time and mark exactly the bad ones.
    out.text.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.text += QChar(b);
            ++i;
            continue;
        }
        const qsizetype len = (lead_byte(b) && i + 1 < bytes.size()) ? 2 : 1;
        QStringDecoder one(Cp932_name, QStringDecoder::Flag::Stateless);
        const QString c = one(bytes.sliced(i, len));
        if (one.hasError() || c.isEmpty() || (lead_byte(b) && len == 1)) {
            out.text += QChar::ReplacementCharacter;
            out.invalid = true;
        } else {
            out.text += c;
        }
        i += len;
    }
    return out;
}

std::optional<QByteArray> Cp932_encode(QStringView text)
{
    QStringEncoder encoder(Cp932_name, QStringEncoder::Flag::Stateless);
    QByteArray out = encoder(text);
    if (encoder.hasError())
        return std::nullopt;
    return out;
}

bool Cp932_representable(QChar c)
{
    if (c.unicode() < 0x80)
        return true;
    if (c.isSurrogate())
        return false;
    return Cp932_encode(QStringView(&c, 1)).has_value();
}

std::optional<std::int16_t> Int16_parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

QString Line_shown(const QString& line)
{
    constexpr qsizetype Limit = 80;
    return line.size() <= Limit ? line : line.left(Limit) + QStringLiteral("…");
}

QString NN(int v)
{
    if (v < 0)
        return QStringLiteral("-") + NN(-v);  // Format(-5, "00") gives "-05"
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}
