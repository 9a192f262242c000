// SPDX-License-Identifier: MIT
#include "plot/gif.h"

#include <gif_lib.h>

#include <QRect>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "plot/picturefile.h"

namespace plot {

namespace {

// Turns pictures of one size into the bytes of a single looping GIF. EncodeGif converts them to
// RGB32, counts their colours through ForChanges, has Fit choose at most 255 and writes the frames
// line by line, with Quantiser turning each colour into a palette index. Changed limits a later
// frame to the rectangle that differs, and unchanged pixels inside it take index 255, so the
// picture before shows through. giflib appends its output to a string through Write, so that
// string must outlive the encoder handle. FitPalette offers the same counting and choosing without
// encoding.
constexpr int kTransparent = 255;  // the palette's last entry, in frames after the first

// A distance between colours that weighs green most, as the eye does.
int Distance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  // The weights add up to 9, so a difference of 24 in every channel gives 9 * 24 * 24 = 5184, the
  // distance Fit starts with.
  return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

using Histogram = std::unordered_map<QRgb, long>;

// The colours of the first picture and those that each later one changes.
template <class Visit>
void ForChanges(const std::vector<QImage>& images, Visit visit) {
  // The pictures must share one size and hold 32-bit pixels, since the row before is read with the
  // width and height of the current picture.
  for (size_t f = 0; f < images.size(); ++f) {
    const QImage& image = images[f];
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      const QRgb* before =
          f == 0 ? nullptr : reinterpret_cast<const QRgb*>(images[f - 1].constScanLine(y));
      // Equal rows are passed over in one comparison, which pays off where little changes between
      // pictures.
      if (before && std::memcmp(row, before, sizeof(QRgb) * image.width()) == 0) continue;
      for (int x = 0; x < image.width(); ++x) {
        if (!before || row[x] != before[x]) visit(row[x]);
      }
    }
  }
}

std::vector<QRgb> Fit(const Histogram& histogram, int size) {
  std::vector<std::pair<QRgb, long>> colours(histogram.begin(), histogram.end());
  // Ties are settled by the colour itself: the order of an unordered map is not fixed, and the
  // same pictures should give the same palette.
  std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<QRgb> palette;
  std::vector<bool> taken(colours.size(), false);
  // Frequent colours far from the chosen ones first; then, nearer and nearer, the shades
  // between them, until the palette is full or every colour has its own entry.
  for (int apart = 9 * 24 * 24; static_cast<int>(palette.size()) < size; apart /= 2) {
    for (size_t k = 0; k < colours.size() && static_cast<int>(palette.size()) < size; ++k) {
      if (taken[k]) continue;
      const QRgb c = colours[k].first;
      // True for an empty palette, so the most frequent colour is always the first entry.
      const bool far = std::all_of(palette.begin(), palette.end(),
                                   [&](QRgb p) { return Distance(p, c) >= apart; });
      if (far || apart == 0) {
        palette.push_back(c);
        taken[k] = true;
      }
    }
    if (apart == 0) break;
  }
  return palette;
}

std::vector<QImage> Normalised(const std::vector<GifFrame>& frames) {
  std::vector<QImage> images;
  for (const GifFrame& frame : frames) {
    if (frame.image.size() != frames.front().image.size()) {
      throw PictureError("the frames of the animation differ in size");
    }
    images.push_back(frame.image.convertToFormat(QImage::Format_RGB32));
  }
  return images;
}

int Write(GifFileType* gif, const GifByteType* bytes, int length) {
  // UserData is the string pointer handed to EGifOpen; returning the full length tells giflib that
  // the write succeeded.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    // Reached only when EncodeGif leaves by an exception after opening, so the result is dropped;
    // the normal path releases the handle and checks the close itself.
    EGifCloseFile(gif, &error);
  }
};

void Check(int result, const char* what) {
  if (result != GIF_OK) throw PictureError(std::string("the GIF could not be encoded: ") + what);
}

class Quantiser {
 public:
  explicit Quantiser(std::vector<QRgb> palette) : palette_(std::move(palette)) {}
  GifByteType operator()(QRgb c) {
    // With the alpha byte fixed, one colour has one cache key and matches the keys of the
    // histogram.
    c |= 0xff000000u;
    if (const auto found = cache_.find(c); found != cache_.end()) return found->second;
    // Needs a palette with at least one entry. The search stops at an exact match, and of two
    // equally near entries the earlier one wins.
    int best = 0, bestDistance = Distance(palette_[0], c);
    for (size_t k = 1; k < palette_.size() && bestDistance > 0; ++k) {
      const int d = Distance(palette_[k], c);
      if (d < bestDistance) {
        best = static_cast<int>(k);
        bestDistance = d;
      }
    }
    return cache_[c] = static_cast<GifByteType>(best);
  }

 private:
  std::vector<QRgb> palette_;
  std::unordered_map<QRgb, GifByteType> cache_;
};

// The rectangle in which `image` differs from `before`; empty when they are alike.
QRect Changed(const QImage& image, const QImage& before) {
  int top = -1, bottom = -1, left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* old = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    if (std::memcmp(row, old, sizeof(QRgb) * image.width()) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // The row is known to differ somewhere, so both scans stop at a differing pixel before they
    // leave it.
    int x = 0;
    while (row[x] == old[x]) ++x;
    left = std::min(left, x);
    x = image.width() - 1;
    while (row[x] == old[x]) --x;
    right = std::max(right, x);
  }
  if (top < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

std::vector<QRgb> FitPalette(const std::vector<QImage>& images, int size) {
  Histogram histogram;
  std::vector<QImage> rgb;
  for (const QImage& image : images) rgb.push_back(image.convertToFormat(QImage::Format_RGB32));
  ForChanges(rgb, [&](QRgb c) { ++histogram[c | 0xff000000u]; });
  return Fit(histogram, size);
}

std::string EncodeGif(const std::vector<GifFrame>& frames) {
  if (frames.empty()) throw PictureError("the animation has no frame");
  const std::vector<QImage> images = Normalised(frames);
  Histogram histogram;
  ForChanges(images, [&](QRgb c) { ++histogram[c | 0xff000000u]; });
  // Asking for 255 colours keeps index 255 free for transparency.
  std::vector<QRgb> palette = Fit(histogram, kTransparent);
  // The quantiser copies the palette before it is filled up with white, so with 10 colours it
  // returns only indices 0 to 9 and never the filler or the transparent entry.
  Quantiser quantise(palette);
  palette.resize(kTransparent + 1, qRgb(255, 255, 255));

  std::string bytes;
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, Write, &error));
  if (!gif) throw PictureError("the GIF could not be encoded");
  // Extension blocks belong to GIF89, so the version is set before the first byte of the screen is
  // written.
  EGifSetGifVersion(gif.get(), true);
  // giflib takes colour maps whose size is a power of two, hence all 256 entries even for few
  // colours.
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
      GifMakeMapObject(kTransparent + 1, nullptr), GifFreeMapObject);
  if (!map) throw PictureError("the GIF could not be encoded");
  for (int k = 0; k <= kTransparent; ++k) {
    map->Colors[k] = {static_cast<GifByteType>(qRed(palette[k])),
                      static_cast<GifByteType>(qGreen(palette[k])),
                      static_cast<GifByteType>(qBlue(palette[k]))};
  }
  const int width = images.front().width(), height = images.front().height();
  Check(EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()), "screen");
  // NETSCAPE2.0: loop for ever.
  Check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE), "loop");
  Check(EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0"), "loop");
  // The sub-block's id 1, then the loop count in two bytes, low byte first; 0 means endless.
  const GifByteType loop[3] = {1, 0, 0};
  Check(EGifPutExtensionBlock(gif.get(), 3, loop), "loop");
  Check(EGifPutExtensionTrailer(gif.get()), "loop");

  std::vector<GifByteType> line(width);
  for (size_t f = 0; f < images.size(); ++f) {
    const QImage& image = images[f];
    QRect rect = f == 0 ? image.rect() : Changed(image, images[f - 1]);
    // The frame is still written, because it carries its own delay.
    if (rect.isEmpty()) rect = QRect(0, 0, 1, 1);  // nothing changed: one transparent pixel
    GraphicsControlBlock control{};
    // The old picture must stay on the screen, since the transparent pixels of the next frame rely
    // on it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::max(2, frames[f].delayCs);
    control.TransparentColor = f == 0 ? NO_TRANSPARENT_COLOR : kTransparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
          "delay");
    Check(EGifPutImageDesc(gif.get(), rect.left(), rect.top(), rect.width(), rect.height(), false,
                           nullptr),
          "frame");
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      const QRgb* old =
          f == 0 ? nullptr : reinterpret_cast<const QRgb*>(images[f - 1].constScanLine(y));
      for (int x = rect.left(); x <= rect.right(); ++x) {
        // The source pixels are compared, not the indices; equal colours get equal indices, so
        // what shows through is what would have been written.
        line[x - rect.left()] =
            old && row[x] == old[x] ? GifByteType(kTransparent) : quantise(row[x]);
      }
      Check(EGifPutLine(gif.get(), line.data(), rect.width()), "frame");
    }
  }
  // Released first, so that the deleter does not close the handle a second time. Closing writes
  // the end of the file, so its result is checked before the bytes are returned.
  GifFileType* done = gif.release();
  if (EGifCloseFile(done, &error) != GIF_OK) throw PictureError("the GIF could not be encoded");
  return bytes;
}

}  // namespace plot
