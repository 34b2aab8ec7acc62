// SPDX-License-Identifier: MIT
#include "toolkit/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <bitset>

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

// Opening the converter costs more than decoding a line, so one serves every call. Qt's
// resetState() leaves the error count of a converter it runs through ICU as it was, so this one
// clears it too: else every call after the first bad byte would look bad.
class ReusedDecoder : public QStringDecoder {
public:
    ReusedDecoder()
        : QStringDecoder(Cp932_name, QStringDecoder::Flag::Stateless)
    {
    }
    void restart()
    {
        resetState();
        state.invalidChars = 0;
        state.remainingChars = 0;
    }
};

ReusedDecoder& shared_decoder()
{
    thread_local ReusedDecoder decoder;
    decoder.restart();
    return decoder;
}

// Single bytes that Windows decodes and the converter calls errors: 0x80 and 0xA0, 0xFD, 0xFE and
// 0xFF, the last four into the private use area.
constexpr struct {
    unsigned char byte;
    char16_t unit;
} Windows_singles[]
    = {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

// Every character the converter decodes, asked of it one by one: a large clean file then
// decodes by lookup, several times faster than the converter does it. None marks a byte or a
// pair the table does not decode (a lead byte alone, bytes that are not code page 932, and the
// control bytes above), which sends the file back to the converter.
class Cp932Table {
public:
    static constexpr char16_t None = 0xFFFF; // a noncharacter: no code page 932 byte maps to it

    Cp932Table()
    {
        ReusedDecoder& decoder = shared_decoder();
        const auto decode_one = [&decoder](QByteArrayView bytes) -> char16_t {
            decoder.restart();
            const QString c = decoder(bytes);
            return decoder.hasError() || c.size() != 1 ? None : c[0].unicode();
        };
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            single_[b] = lead_byte(b) || b == 0x1A || b == 0x1C || b == 0x7F
                ? None
                : decode_one(QByteArrayView(&byte, 1));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!lead_byte(lead))
                continue;
            for (int trail = Trail_first; trail <= Trail_last; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                pair_[lead_index(lead)][trail - Trail_first] = decode_one(QByteArrayView(pair, 2));
            }
        }
    }

    std::optional<QString> decode(QByteArrayView bytes) const
    {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        char16_t* const begin = out;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        while (in < end) {
            const unsigned char b = *in++;
            char16_t c = single_[b];
            if (c == None) {
                if (!lead_byte(b) || in == end || *in < Trail_first || *in > Trail_last)
                    return std::nullopt;
                c = pair_[lead_index(b)][*in++ - Trail_first];
                if (c == None)
                    return std::nullopt;
            }
            *out++ = c;
        }
        text.truncate(out - begin);
        return text;
    }

    // Decodes anything in one pass, as Windows does: control bytes are themselves, the single
    // bytes the converter refuses are Windows', and a lead byte with a byte that makes no pair,
    // or alone at the end, becomes one U+FFFD.
    Decoded decode_marking(QByteArrayView bytes) const
    {
        Decoded out;
        out.text.resize(bytes.size());
        char16_t* put = reinterpret_cast<char16_t*>(out.text.data());
        char16_t* const begin = put;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        while (in < end) {
            const unsigned char b = *in++;
            char16_t c = b < 0x80 ? char16_t(b) : single_[b];
            if (lead_byte(b)) {
                c = None;
                if (in < end) {
                    const unsigned char trail = *in++;
                    if (trail >= Trail_first && trail <= Trail_last)
                        c = pair_[lead_index(b)][trail - Trail_first];
                }
            } else if (c == None) {
                for (const auto& single : Windows_singles)
                    if (single.byte == b)
                        c = single.unit;
            }
            if (c == None) {
                c = QChar::ReplacementCharacter;
                out.invalid = true;
            }
            *put++ = c;
        }
        out.text.truncate(put - begin);
        return out;
    }

private:
    static constexpr int Trail_first = 0x40, Trail_last = 0xFC;
    static int lead_index(int lead) { return lead < 0xA0 ? lead - 0x81 : lead - 0xE0 + 31; }

    char16_t single_[256];
    char16_t pair_[60][Trail_last - Trail_first + 1];
};

const Cp932Table& table()
{
    static const Cp932Table made;
    return made;
}

} // namespace

std::optional<QString> Cp932_decode_clean(QByteArrayView bytes)
{
    // Making the table costs about as much as the converter takes for a megabyte. It declines
    // exactly what the checks below decline.
    constexpr qsizetype Table_worth = qsizetype(1) << 20;
    if (bytes.size() >= Table_worth)
        return table().decode(bytes);

    if (bytes.contains('\x1a') || bytes.contains('\x1c') || bytes.contains('\x7f'))
        return std::nullopt;
    // Only the end can cut a lead byte off; bytes below 0x40 are never part of a pair, so the
    // pairs are counted from the last of them.
    qsizetype from = bytes.size();
    while (from > 0 && static_cast<unsigned char>(bytes[from - 1]) >= 0x40)
        --from;
    if (needs_careful_decoding(bytes.sliced(from)))
        return std::nullopt;
    ReusedDecoder& decoder = shared_decoder();
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Decoded Cp932_decode(QByteArrayView bytes)
{
    ReusedDecoder& decoder = shared_decoder();
    Decoded out;
    out.text = decoder(bytes);
    if (!decoder.hasError() && !needs_careful_decoding(bytes))
        return out;

    // The converter marks bad bytes with a substitute character that a valid file may also
    // hold, so the line is decoded again by the table, which marks exactly the bad ones.
    return table().decode_marking(bytes);
}

std::optional<QByteArray> Cp932_encode(QStringView text)
{
    const auto windows_single = [](QChar c) -> int {
        for (const auto& single : Windows_singles)
            if (single.unit == c.unicode())
                return single.byte;
        return -1;
    };
    QByteArray out;
    qsizetype from = 0;
    const auto encode_run = [&](qsizetype to) {
        if (to == from)
            return true;
        QStringEncoder encoder(Cp932_name, QStringEncoder::Flag::Stateless);
        out += encoder(text.sliced(from, to - from));
        return !encoder.hasError();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = windows_single(text[i]);
        if (byte < 0)
            continue;
        if (!encode_run(i))
            return std::nullopt;
        out += char(byte);
        from = i + 1;
    }
    if (!encode_run(text.size()))
        return std::nullopt;
    return out;
}

bool Cp932_representable(QChar c)
{
    if (c.unicode() < 0x80)
        return true;
    if (c.isSurrogate())
        return false;
    // Asked for every character typed and checked: each answer is worked out once.
    static std::bitset<0x10000> known;
    static std::bitset<0x10000> representable;
    if (!known[c.unicode()]) {
        known[c.unicode()] = true;
        representable[c.unicode()] = Cp932_encode(QStringView(&c, 1)).has_value();
    }
    return representable[c.unicode()];
}

QString Cp932_drawn(const QString& text)
{
    QString drawn = text;
    for (QChar& c : drawn)
        if (!Cp932_representable(c))
            c = QLatin1Char('?');
    return drawn;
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

QString Controls_shown(const QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!control(c))
            shown += c;
        else if (c.unicode() == 0)
            shown += QStringLiteral("\\0");
        else
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

QString NN(int v)
{
    if (v < 0)
        return QStringLiteral("-") + NN(-v); // Format(-5, "00") gives "-05"
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}
