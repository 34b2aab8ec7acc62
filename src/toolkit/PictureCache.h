// SPDX-License-Identifier: MIT
// The decoded pictures kept by path: a story shows the same pictures again and again.
#pragma once

#include "toolkit/Picture.h"

#include <QByteArray>

#include <functional>

// A picture is used again only while its file keeps its size, modification and change times
// and inode, so a file changed on disk is read afresh; a file modified less than two seconds
// before it was read is not kept, since a second change in the same tick of the file system's
// clock would go unseen. Past the limit, the pictures used longest ago go first. For the main
// thread only.
constexpr qint64 Picture_cache_default_limit = qint64(64) << 20;
// In bytes of decoded pixels; 0 keeps nothing.
void Picture_cache_limit_set(qint64 bytes);
qint64 Picture_cache_bytes();
// A picture the stage still holds costs nothing more to keep; one that nothing else holds is
// memory of the cache's own. Of those, it keeps the ones used last up to this limit (a
// background's worth), so that a background shown again after another is not decoded again,
// while a long story does not pile up its pictures.
constexpr qint64 Picture_cache_default_unshown_limit = qint64(1) << 20;
void Picture_cache_unshown_limit_set(qint64 bytes);
// Lets go at once of what passes the limits, as the next use would: for a holder that has just
// let pictures go, so that they do not wait for the next picture shown.
void Picture_cache_trim();
void Picture_cache_clear();

// The picture kept for the file at `path` (native bytes) while the file is unchanged; otherwise
// what `load` gives, kept when it is not empty.
Picture Picture_cached(const QByteArray& path, const std::function<Picture()>& load);
