// SPDX-License-Identifier: MIT
// Which picture a file name asks for: the one rule the command line and the window share.
#include "runtime/picturename.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using runtime::PictureKind;

// Each row gives a path with the picture kind and the extension expected from it, and one
// parameterised test checks both answers. A separate test checks the message for a refused name.
struct NameCase {
  const char* name;
  const char* path;
  PictureKind kind;
  // Without the dot and in the case of the path: "MAP.SVG" gives "SVG", though the kind ignores
  // case.
  const char* extension;
};

class PictureNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureNames, AreReadByTheLastPartsExtensionInAnyCase) {
  const NameCase& c = GetParam();
  EXPECT_EQ(runtime::PictureKindOf(c.path), c.kind);
  EXPECT_EQ(runtime::ExtensionOf(c.path), c.extension);
}

// Only a dot in the last path part counts, so "my.pictures/map" has no extension. A leading dot
// does count: "dir/.png" is a PNG, whereas std::filesystem would see no extension there. The whole
// extension must match, so "pngx" is Other.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureNames,
    ::testing::Values(NameCase{"png", "map.png", PictureKind::Png, "png"},
                      NameCase{"svg_upper_case", "dir/MAP.SVG", PictureKind::Svg, "SVG"},
                      NameCase{"mixed_case", "a.PnG", PictureKind::Png, "PnG"},
                      NameCase{"last_extension_counts", "map.svg.png", PictureKind::Png, "png"},
                      NameCase{"hidden_png", "dir/.png", PictureKind::Png, "png"},
                      NameCase{"none", "dir/map", PictureKind::NoExtension, ""},
                      NameCase{"dot_in_the_folder_only", "my.pictures/map",
                               PictureKind::NoExtension, ""},
                      NameCase{"trailing_dot", "map.", PictureKind::NoExtension, ""},
                      NameCase{"jpeg", "map.jpg", PictureKind::Other, "jpg"},
                      NameCase{"longer_than_png", "map.pngx", PictureKind::Other, "pngx"},
                      NameCase{"cyrillic", "карта.svg", PictureKind::Svg, "svg"},
                      NameCase{"empty", "", PictureKind::NoExtension, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test that takes no row from the table.
TEST(PictureNames, RefusalNamesTheFile) {
  EXPECT_EQ(runtime::NotAPictureText("x.jpg"), "'x.jpg' is neither a .png nor an .svg file");
}

}  // namespace
