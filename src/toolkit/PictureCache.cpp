// SPDX-License-Identifier: MIT
// Decoded pictures by path and file version, most recently used first, within a byte limit.
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <ctime>
#include <list>
#include <optional>
#include <sys/stat.h>

namespace {

// A file changed this shortly before it is read may change again unseen: file times move in
// ticks of the kernel's coarse clock, and a second write of the same size in the same tick
// leaves every time as it was.
constexpr qint64 Settled_ns = qint64(2) * 1000000000;

class PictureCache {
public:
    // What tells one version of a file from another without reading it.
    struct Stamp {
        qint64 size = 0;
        qint64 modified_ns = 0;
        qint64 changed_ns = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    static std::optional<Stamp> stamp_of(const QByteArray& path)
    {
        struct stat st;
        if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
        return Stamp{qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim), quint64(st.st_dev),
            quint64(st.st_ino)};
    }

    std::optional<Picture> get(const QByteArray& path, const Stamp& stamp)
    {
        const auto it = find(path);
        if (it == entries_.end())
            return std::nullopt;
        if (it->stamp != stamp) {
            bytes_ -= it->bytes;
            entries_.erase(it);
            return std::nullopt;
        }
        entries_.splice(entries_.begin(), entries_, it);
        Picture kept = entries_.front().picture; // held now, so the trim leaves it
        trim();
        return kept;
    }

    void put(const QByteArray& path, const Stamp& stamp, const Picture& picture)
    {
        const qint64 size = picture.image.sizeInBytes();
        if (size > limit_ || !settled(stamp))
            return;
        if (const auto it = find(path); it != entries_.end()) {
            bytes_ -= it->bytes;
            entries_.erase(it);
        }
        entries_.push_front(Cached{path, stamp, picture, size});
        bytes_ += size;
        trim();
    }

    void limit_set(qint64 bytes)
    {
        limit_ = std::max<qint64>(0, bytes);
        trim();
    }

    void unshown_limit_set(qint64 bytes)
    {
        unshown_limit_ = std::max<qint64>(0, bytes);
        trim();
    }

    qint64 bytes() const { return bytes_; }

    // Pictures come out as others let them go, so the unshown are counted here, at each use.
    void trim()
    {
        while (bytes_ > limit_ && !entries_.empty()) {
            bytes_ -= entries_.back().bytes;
            entries_.pop_back();
        }
        qint64 unshown_bytes = 0;
        for (const Cached& c : entries_) {
            if (unshown(c))
                unshown_bytes += c.bytes;
        }
        for (auto it = entries_.end(); unshown_bytes > unshown_limit_ && it != entries_.begin();) {
            --it;
            if (!unshown(*it))
                continue;
            unshown_bytes -= it->bytes;
            bytes_ -= it->bytes;
            it = entries_.erase(it);
        }
    }

    void clear()
    {
        entries_.clear();
        bytes_ = 0;
    }

private:
    struct Cached {
        QByteArray path;
        Stamp stamp;
        Picture picture;
        qint64 bytes = 0;
    };

    static bool settled(const Stamp& stamp)
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const qint64 now_ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        return now_ns - stamp.modified_ns >= Settled_ns;
    }

    std::list<Cached>::iterator find(const QByteArray& path)
    {
        return std::find_if(
            entries_.begin(), entries_.end(), [&](const Cached& c) { return c.path == path; });
    }

    // Nothing but the cache holds its pixels.
    static bool unshown(const Cached& c) { return c.picture.image.isDetached(); }

    std::list<Cached> entries_; // most recently used first
    qint64 bytes_ = 0;
    qint64 limit_ = Picture_cache_default_limit;
    qint64 unshown_limit_ = Picture_cache_default_unshown_limit;
};

PictureCache& cache()
{
    static PictureCache c;
    return c;
}

} // namespace

void Picture_cache_limit_set(qint64 bytes)
{
    cache().limit_set(bytes);
}

void Picture_cache_unshown_limit_set(qint64 bytes)
{
    cache().unshown_limit_set(bytes);
}

void Picture_cache_trim()
{
    cache().trim();
}

qint64 Picture_cache_bytes()
{
    return cache().bytes();
}

void Picture_cache_clear()
{
    cache().clear();
}

Picture Picture_cached(const QByteArray& path, const std::function<Picture()>& load)
{
    // Stamped before reading: a file that changes meanwhile is read again next time.
    const std::optional<PictureCache::Stamp> stamp = PictureCache::stamp_of(path);
    if (stamp) {
        if (std::optional<Picture> kept = cache().get(path, *stamp))
            return *kept;
    }
    // Room first: what nothing shows now goes before a picture is decoded, not after it.
    cache().trim();
    Picture picture = load();
    if (stamp && !picture.empty())
        cache().put(path, *stamp, picture);
    return picture;
}
