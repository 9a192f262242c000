// SPDX-License-Identifier: MIT
#include "runtime/picturename.h"

#include <algorithm>

namespace runtime {

namespace {

// Only `text` is folded, so `lower` must already be in lower case. Given both ends of both ranges,
// std::equal also rejects different lengths.
bool SameNoCase(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

std::string_view ExtensionOf(std::string_view path) {
  // Cutting at the last slash first keeps dots of directory names out: "a.b/c" has no extension.
  const size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = last.rfind('.');
  // A name ending in a dot also gives an empty view, so PictureKindOf answers NoExtension for "a."
  // as for "a".
  return dot == std::string_view::npos ? std::string_view{} : last.substr(dot + 1);
}

PictureKind PictureKindOf(std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  if (SameNoCase(extension, "png")) return PictureKind::Png;
  if (SameNoCase(extension, "svg")) return PictureKind::Svg;
  return extension.empty() ? PictureKind::NoExtension : PictureKind::Other;
}

bool IsGifName(std::string_view path) { return SameNoCase(ExtensionOf(path), "gif"); }

std::string NotAPictureText(std::string_view path) {
  std::string text = "'";
  text.append(path);
  text.append("' is neither a .png nor an .svg file");
  return text;
}

}  // namespace runtime
