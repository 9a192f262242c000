// SPDX-License-Identifier: MIT
// The pictures' fonts and colours, shared by every layer so that a window's map and the
// printed one look alike.
#pragma once

#include <QColor>
#include <QFont>

namespace plot {

QFont PictureFont(int pixelSize, bool bold = false);  // Liberation Sans at a pixel size

inline const QColor kInk{0x22, 0x22, 0x22};        // text, frames
inline const QColor kSecondary{0x55, 0x55, 0x55};  // notes, captions
inline const QColor kPath{0xd6, 0x27, 0x28};       // the descent's path and dots
inline const QColor kStart{0x2e, 0x9d, 0x4f};      // the start's circle
inline const QColor kLast{0x1f, 0x3f, 0x9a};       // the last point's star
inline const QColor kOutside{0xe0, 0x6c, 0x00};    // the candidate that left the interval
inline const QColor kRejected{0x80, 0x80, 0x80};   // the first rejected trial
inline const QColor kInterval{0x44, 0x44, 0x44};   // the search interval

}  // namespace plot
