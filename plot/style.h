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
inline const QColor kCurve{0x3a, 0x55, 0x9a};      // U(x1) of a run of one coordinate

// The replay of an iteration and what the main window chose.
inline const QColor kTrialRejected{0xd0, 0x10, 0x10};      // a trial the halving rejected
inline const QColor kTrialAccepted{0x10, 0x90, 0x20};      // the trial that was accepted
inline const QColor kCurrent{0x10, 0x10, 0x10};            // X and the direction -∇
inline const QColor kChosen{0xff, 0x00, 0xc0};             // the ring of a chosen point
inline const QColor kChosenRange{0xff, 0xc8, 0x00, 0xa0};  // the band of a plotted range

}  // namespace plot
