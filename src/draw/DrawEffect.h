// SPDX-License-Identifier: MIT
// Color-key drawing: a picture onto an image with every pixel of the key color left out.
#pragma once

#include <QColor>
#include <QImage>

struct Picture;

// The key: pixels of a bitmap that have exactly this color are not drawn. The title window
// sets it when it loads.
extern QColor Mask_color;

// Draws `picture` onto `dest` at (x, y), clipped to `dest`.
// A bitmap is stretched (nearest neighbour) to w x h when both are positive; otherwise it keeps
// its natural box W x H, into which a negative w draws it mirrored left to right and |w| columns
// wide against the box's right edge (w = -W mirrors it in place); with w > 0 and h <= 0 only its
// first column lands, at the box's right edge. Its key-colored pixels, and what the box does not
// cover, leave `dest` unchanged; every other pixel replaces the pixel of `dest`.
// An icon is blended by its own alpha, resized when w > 0 and h > 0; the key plays no part.
// Other pictures draw nothing. A `dest` in a format other than 32-bit RGB becomes RGB32.
void Draw_transparent(QImage& dest, int x, int y, int w, int h, const Picture& picture);

// The row kernels Draw_transparent runs: the best the processor has, unless a test or a
// benchmark asks for a plainer one. Every kernel gives the same pixels.
enum class DrawKernel { Best, Sse2, Plain };
void Draw_kernel_set(DrawKernel kernel);
