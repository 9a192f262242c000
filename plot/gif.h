// SPDX-License-Identifier: MIT
// Animated GIF files from pictures of one size, encoded with giflib. One palette fitted to the
// pictures serves every frame: their most frequent colours (the flat colours a map is drawn
// in: white, the level ramp, the path's and the marks' colours, the greys of the text) first,
// then the anti-aliased shades between them, each pixel mapped to its nearest entry, never
// dithered, so that thin lines keep their edges. After the first, a frame is stored as the
// rectangle that changed, its unchanged pixels transparent; the file loops for ever.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace plot {

struct GifFrame {
  QImage image;     // every frame the same size
  int delayCs = 0;  // how long it stands, in hundredths of a second (at least 2)
};

// The whole file. Throws PictureError (picturefile.h) when there is no frame, the frames
// differ in size or giflib refuses.
std::string EncodeGif(const std::vector<GifFrame>& frames);

// The palette EncodeGif fits to `images`: at most `size` colours, the most frequent first.
std::vector<QRgb> FitPalette(const std::vector<QImage>& images, int size = 255);

}  // namespace plot
