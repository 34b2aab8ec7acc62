// SPDX-License-Identifier: MIT
#include "comforts/ResumePoint.h"

#include "comforts/ReaderFlags.h"
#include "state/Module1.h"

#include <QDateTime>

#include <limits>

// Turns a resume point into the single settings value stored under this key, and back again.
// Writing goes through Resume_text, reading through Resume_parse, which rejects the whole value if
// one field is bad, so callers get a complete point or none. Forgetting a place stores an empty
// string, which Resume_read takes as no place and does not report.
const QString Resume_key = QStringLiteral("Resume");

namespace {

const QString Wanted
    = QStringLiteral("a chapter, a line, a replay flag, a size, a time and a name");

// The limit of 18 digits keeps toLongLong from overflowing, since a qint64 holds every 18-digit
// number. "0" passes, while "007", "+7" and "" are refused before any range is looked at.
std::optional<qint64> number(QStringView text, qint64 low, qint64 high)
{
    // Only plain decimal digits: the program never writes a sign, a space or a leading zero.
    if (text.isEmpty() || text.size() > 18 || (text.size() > 1 && text[0] == u'0'))
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

QString Resume_text(const ResumePoint& point)
{
    // The last arg call fills %5 and %6 in one pass, so a name that itself contains something like
    // "%1" is stored as it is and not substituted.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(point.chapter)
        .arg(point.line)
        .arg(point.replay)
        .arg(point.stamp.size)
        .arg(point.stamp.time.toUTC().toString(Qt::ISODateWithMs), point.name);
}

std::optional<ResumePoint> Resume_parse(const QString& text)
{
    // The name comes last and may hold commas of its own.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 6)
        return std::nullopt;
    const auto chapter = number(fields[0], 0, Epilogue);
    const auto line = number(fields[1], 1, std::numeric_limits<int>::max());
    const auto replay = number(fields[2], 0, 1);
    const auto size = number(fields[3], 0, std::numeric_limits<qint64>::max());
    const QDateTime time = QDateTime::fromString(fields[4], Qt::ISODateWithMs);
    // A name "A,B" makes seven fields; joining those from the sixth on gives "A,B" back.
    const QString name = fields.mid(5).join(QLatin1Char(','));
    // The closing Z is required because a time without it would be read as local time, and the
    // stamp would then shift with the time zone.
    if (!chapter || !line || !replay || !size || !time.isValid() || !fields[4].endsWith(u'Z')
        || name.isEmpty())
        return std::nullopt;
    ResumePoint point;
    point.chapter = std::int16_t(*chapter);
    point.line = int(*line);
    point.replay = std::int16_t(*replay);
    point.stamp = {*size, time.toUTC()};
    point.name = name;
    return point;
}

std::optional<ResumePoint> Resume_read()
{
    // Empty is no place, not a damaged one.
    const std::optional<QString> stored = Reader_settings.text(Resume_key);
    if (!stored || stored->isEmpty())
        return std::nullopt;
    std::optional<ResumePoint> point = Resume_parse(*stored);
    if (!point)
        Reader_settings.report_once(
            Resume_key, Reader_settings.damaged(Resume_key, *stored, Wanted));
    return point;
}

void Resume_damaged(const ResumePoint& point, const QString& wanted)
{
    Reader_settings.report_once(
        Resume_key, Reader_settings.damaged(Resume_key, Resume_text(point), wanted));
}

bool Resume_write(const ResumePoint& point)
{
    return Reader_settings.write(Resume_key, Resume_text(point));
}

void Resume_clear()
{
    const std::optional<QString> stored = Reader_settings.text(Resume_key);
    if (stored && !stored->isEmpty())
        Reader_settings.write(Resume_key, QString());
}
