// SPDX-License-Identifier: MIT
// Which picture a file name asks for, one rule for the command line and the window: the
// extension of the name's last part (after its last '.'), in any case, ".png" for PNG and
// ".svg" for SVG. Names are bytes (UTF-8 from the window); only ASCII is compared.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

enum class PictureKind { Png, Svg, NoExtension, Other };

PictureKind PictureKindOf(std::string_view path);

// The extension as written ("JPG" of "a/b.JPG"); empty when the last part has none.
std::string_view ExtensionOf(std::string_view path);

// Whether a name asks for an animation: the extension ".gif", in any case.
bool IsGifName(std::string_view path);

// Why a name that is neither is refused: "'x.jpg' is neither a .png nor an .svg file".
std::string NotAPictureText(std::string_view path);

}  // namespace runtime
