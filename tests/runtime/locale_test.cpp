// SPDX-License-Identifier: MIT
// The number rules under the C library's locale of the user: a Qt program takes LC_NUMERIC from
// the environment, and in some locales (Pashto, Persian) printf's decimal point is U+066B, two
// bytes in UTF-8. FloatToStr and StrToFloat must give the same texts and values as in "C".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/conversions.h"

namespace {

using runtime::FloatToStr;
using runtime::StrToDouble;

struct Case {
  const char* name;
  double value;
  const char* text;  // with a comma as the separator
  double read;       // what the text reads back as
};

class UnderTheUserLocale : public testing::TestWithParam<Case> {
 protected:
  // ps_AF.UTF-8, compiled from the C library's locale sources into a directory of our own.
  static void SetUpTestSuite() {
    directory_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("minimizer-locale-" + std::to_string(getpid())));
    std::filesystem::create_directories(*directory_);
    const std::string command = "localedef -i ps_AF -f UTF-8 '" +
                                (*directory_ / "ps_AF.UTF-8").string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    setenv("LOCPATH", directory_->c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(*directory_);
    delete directory_;
  }
  void SetUp() override {
    // Never skipped: scripts/deps installs the locale sources that localedef needs.
    ASSERT_NE(std::setlocale(LC_ALL, "ps_AF.UTF-8"), nullptr)
        << "localedef cannot make ps_AF.UTF-8: the locale sources (package locales) are missing";
    ASSERT_STREQ(std::localeconv()->decimal_point, "\xd9\xab");
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  static inline std::filesystem::path* directory_ = nullptr;
};

TEST_P(UnderTheUserLocale, WritesAndReadsAsInC) {
  const Case& c = GetParam();
  EXPECT_EQ(FloatToStr(c.value, ','), c.text);
  EXPECT_EQ(StrToDouble(c.text, ','), c.read) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, UnderTheUserLocale,
    testing::Values(Case{"half", 0.5, "0,5", 0.5},
                    Case{"third", 1.0 / 3, "0,333333333333333", 0.333333333333333},
                    Case{"negative", -2.5, "-2,5", -2.5}, Case{"thousand", 1000, "1000", 1000},
                    Case{"small_fixed", 0.0001, "0,0001", 0.0001},
                    Case{"small_scientific", 1e-5, "1E-5", 1e-5},
                    Case{"large_scientific", 1.5e20, "1,5E20", 1.5e20},
                    Case{"fifteen_nines", 999999999999999, "999999999999999", 999999999999999},
                    Case{"smallest_denormal", 5e-324, "4,94065645841247E-324", 5e-324}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
