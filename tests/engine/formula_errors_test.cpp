// SPDX-License-Identifier: MIT
// Texts a formula refuses: the position the error box names (in characters) and its message,
// for what students really type; and the bounds of length and nesting.
#include <gtest/gtest.h>

#include <string>

#include "engine/formula.h"
#include "engine/formula_parser.h"

namespace {

using engine::Formula;
using engine::FormulaError;

// One row of the refusal table: a text, the separator to read it with, and the error it must
// produce. It is an aggregate, so the rows below fill its fields by order, and moving a field
// means changing them all.
struct BadCase {
  const char* name;
  // Held as std::string, not const char*, so that a row can carry a NUL: std::string("x1\0", 3)
  // keeps its third character, which a C string would drop.
  std::string text;
  // Counted from 1, in characters. An error at the end of the text lies one past its last
  // character: "x1+" has three characters and expects 4.
  int position;
  // The message without the common prefix and position, which the test puts in front when it
  // checks what().
  const char* reason;
  // Decimal separator handed to Formula. Rows that leave it out get '.', and those ending in ','
  // exercise the decimal comma, where the same text can fail for another reason: "min(x1,x2)" is
  // refused only because of it.
  char separator = '.';
};

// GoogleTest finds this overload through the namespace of BadCase, so it has to stay beside the
// struct. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadFormulas : public testing::TestWithParam<BadCase> {};

// Runs once for each row. Building the Formula must throw FormulaError; an exception of another
// type is not caught here, and GoogleTest reports it as a failure.
TEST_P(BadFormulas, AreRefusedWithThePositionAndWhatWasExpected) {
  const BadCase& c = GetParam();
  try {
    const Formula formula(c.text, c.separator);
    // Reached only when the constructor accepted the text. FAIL() ends the test, and the variable
    // count hints at how the text was understood.
    FAIL() << "read \"" << c.text << "\" as a formula of " << formula.varCount() << " variables";
  } catch (const FormulaError& e) {
    // EXPECT rather than ASSERT, so that a wrong position does not hide a wrong message: one run
    // shows both.
    EXPECT_EQ(e.position(), c.position);
    EXPECT_EQ(e.reason(), c.reason);
    // The full text is rebuilt from its parts, which ties what() to position() and reason(). For
    // "x1+" it must read "Ошибка в формуле (символ 4): " followed by the operand message.
    EXPECT_EQ(std::string(e.what()),
              "Ошибка в формуле (символ " + std::to_string(c.position) + "): " + c.reason);
  }
}

// Shared by the rows where an operand should stand but the text ends or something else comes. In
// "x1^^2" that is the second caret, character 4.
const char* const kOperand = "ожидается число, переменная или «(».";

// Row names become parts of test names, so they must be unique and use only ASCII letters, digits
// and underscores. Some literals are split before "2" because a hex escape takes in as many hex
// digits as follow: "\xaf2" would be one escape, not a byte and a digit.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadFormulas,
    testing::Values(
        BadCase{"operand_missing_at_end", "x1+", 4, kOperand},
        BadCase{"operator_first", "*x1", 1, kOperand},
        BadCase{"empty_parentheses", "()", 2, kOperand},
        BadCase{"doubled_caret", "x1^^2", 4, kOperand},
        BadCase{"number_then_variable", "2x1", 2,
                "пропущен знак операции между «2» и «x1» (например, «*»)."},
        BadCase{"variables_side_by_side", "x1 x2", 4,
                "пропущен знак операции между «x1» и «x2» (например, «*»)."},
        BadCase{"parentheses_side_by_side", "(x1)(x2)", 5,
                "пропущен знак операции между «)» и «(» (например, «*»)."},
        BadCase{"number_then_e", "2e*x1", 2,
                "пропущен знак операции между «2» и «e» (например, «*»)."},
        BadCase{"double_star", "x1**2", 4,
                "«**» — не степень: степень пишется «^», например x1^2."},
        BadCase{"x3", "x3+1", 1, "переменной «x3» нет: переменные — x1 и x2."},
        BadCase{"bare_x", "2*x", 3, "переменной «x» нет: переменные — x1 и x2."},
        BadCase{"x12_upper", "X12", 1, "переменной «x12» нет: переменные — x1 и x2."},
        BadCase{"y", "y+x1", 1, "имени «y» нет: переменные — x1 и x2."},
        BadCase{"school_tg", "tg(x1)", 1, "имени «tg» нет: тангенс пишется tan."},
        BadCase{"log", "log(x1)", 1,
                "имени «log» нет: натуральный логарифм пишется ln, десятичный — lg."},
        BadCase{"unknown_name", "foo(x1)", 1, "неизвестное имя «foo»."},
        BadCase{"function_without_parenthesis", "sin x1", 5, "после «sin» ожидается «(»."},
        BadCase{"unclosed_parenthesis", "(x1+1", 6, "не хватает «)» к «(» в символе 1."},
        BadCase{"unclosed_outer", "((x1)", 6, "не хватает «)» к «(» в символе 1."},
        BadCase{"unclosed_call", "sin(x1", 7, "не хватает «)» к «(» в символе 4."},
        BadCase{"extra_parenthesis", "x1+1)", 5, "лишняя «)»: к ней нет «(»."},
        BadCase{"empty", "", 1, "пустая формула: введите выражение от x1 и x2."},
        BadCase{"blanks_only", "   ", 4, "пустая формула: введите выражение от x1 и x2."},
        BadCase{"u_only", "U = ", 5, "пустая формула: введите выражение от x1 и x2."},
        BadCase{"no_variable", "5+pi", 1, "в формуле нет переменной: нужна x1 или x2."},
        BadCase{"equals_inside", "x1 = 2", 4, "«=» допустимо только в начале формулы: «U=…»."},
        BadCase{"u_twice", "U=U=x1", 3, "«U=» допустимо только в начале формулы."},
        BadCase{"semicolon_outside_min", "x1;x2", 3, "«;» разделяет только аргументы min и max."},
        BadCase{"min_one_argument", "min(x1)", 7,
                "«min» принимает два аргумента через «;» или «,»."},
        BadCase{"max_three_arguments", "max(x1;x2;1)", 10,
                "«max» принимает два аргумента через «;» или «,»."},
        BadCase{"sin_two_arguments", "sin(x1;x2)", 7, "«sin» принимает один аргумент."},
        BadCase{"unknown_character", "x1 # 2", 4, "недопустимый символ «#»."},
        BadCase{"control_character", std::string("x1\0", 3), 3, "недопустимый символ U+0000."},
        BadCase{"not_utf8", "x1+\xff", 4, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"number_beyond_range", "1e5000*x1", 1, "число «1e5000» вне допустимого диапазона."},
        BadCase{"long_number_beyond_range_quoted_short", std::string(9990, '9') + "*x1", 1,
                "число «99999999999999999999…99999999» вне допустимого диапазона."},
        // Ill-formed UTF-8 of every kind, overlong forms of ASCII signs included.
        BadCase{"overlong_slash",
                "x1\xc0\xaf"
                "2",
                3, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"overlong_star",
                "x1\xc0\xaa"
                "2",
                3, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"overlong_three_bytes",
                "x1\xe0\x80\xaf"
                "2",
                3, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"overlong_four_bytes",
                "x1\xf0\x80\x80\xaf"
                "2",
                3, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"surrogate", "x1\xed\xa0\x80", 3, "недопустимый символ (текст не в UTF-8)."},
        BadCase{"truncated_sequence", "x1+\xd1", 4, "недопустимый символ (текст не в UTF-8)."},
        // Invisible and combining characters by their codes.
        BadCase{"zero_width_space", "x1\u200B+x2", 3, "недопустимый символ U+200B."},
        BadCase{"right_to_left_mark", "x1+\u200Fx2", 4, "недопустимый символ U+200F."},
        BadCase{"right_to_left_override", "\u202Ex1+x2", 1, "недопустимый символ U+202E."},
        BadCase{"byte_order_mark", "\uFEFFx1", 1, "недопустимый символ U+FEFF."},
        BadCase{"em_space", "x1\u2003+x2", 3, "недопустимый символ U+2003."},
        BadCase{"combining_acute", "x1\u0301+x2", 3, "недопустимый символ U+0301."},
        BadCase{"soft_hyphen", "x1\u00AD+x2", 3, "недопустимый символ U+00AD."},
        BadCase{"delete", "x1\x7f", 3, "недопустимый символ U+007F."},
        BadCase{"point_without_digits", "2.*x1", 3, "после «.» ожидается цифра."},
        // A decimal comma where the separator is '.': never read as another number.
        BadCase{"comma_fraction_with_point", "0,5*x1", 2,
                "«,» здесь не к месту: десятичный разделитель — «.», например 0.5."},
        BadCase{"comma_fraction_in_sin_with_point", "sin(0,5)+x1", 6,
                "«sin» принимает один аргумент; десятичный разделитель — «.»."},
        // Where the decimal separator is ',', arguments are separated by ';' only.
        BadCase{"comma_separating_arguments", "min(x1,x2)", 7,
                "«,» — десятичная запятая: аргументы min и max разделяйте «;».", ','},
        BadCase{"comma_number_as_one_argument", "min(1,5)", 8,
                "«min» принимает два аргумента через «;».", ','},
        BadCase{"point_fraction_with_comma", "0.5*x1", 2,
                "десятичный разделитель — «,»: пишите, например, 0,5.", ','},
        BadCase{"comma_without_digits", "x1+2, 5", 5, "после «,» ожидается цифра.", ','},
        BadCase{"comma_after_an_argument", "min(x1,0.5)", 7,
                "«,» — десятичная запятая: аргументы min и max разделяйте «;».", ','},
        BadCase{"comma_after_a_variable", "x1,5", 3,
                "«,» — десятичная запятая: она стоит только в числе, например 0,5.", ','},
        BadCase{"comma_after_a_parenthesis", "sin(x1),5", 8,
                "«,» — десятичная запятая: она стоит только в числе, например 0,5.", ','},
        BadCase{"comma_fraction_as_a_third_argument", "min(x1;0,5)", 9,
                "«min» принимает два аргумента через «;» или «,»; десятичный разделитель — «.»."},
        // Positions count characters, not bytes.
        BadCase{"position_after_multibyte_signs", "x1×x2−ф", 7,
                "«ф» — русская буква: имена в формуле пишутся латиницей (x1, x2)."},
        BadCase{"cyrillic_x", "х1+1", 1,
                "«х» — русская буква: имена в формуле пишутся латиницей (x1, x2)."},
        BadCase{"superscript_then_variable", "x1²x2", 4,
                "пропущен знак операции между «²» и «x2» (например, «*»)."},
        // The bounds.
        BadCase{"longer_than_10000", std::string(9999, ' ') + "x1", 10001,
                "формула длиннее 10000 символов."},
        BadCase{"longer_than_10000_characters_of_two_bytes",
                [] {
                  std::string s;
                  // 10001 signs of two bytes each make 20002 bytes, and the expected position is
                  // the first character past the limit. The text is no valid formula either, so
                  // the row also shows that length is reported ahead of syntax.
                  for (int i = 0; i < 10001; ++i) s += "×";
                  return s;
                }(),
                10001, "формула длиннее 10000 символов."},
        // The depth error names the token that opens the 201st level.
        BadCase{"parentheses_201_deep", std::string(201, '(') + "x1" + std::string(201, ')'), 201,
                "вложенность глубже 200 уровней."},
        BadCase{"signs_201_deep", std::string(10000, '-'), 201, "вложенность глубже 200 уровней."},
        BadCase{"calls_201_deep",
                [] {
                  std::string s;
                  // Each "sin(" takes four characters, so the 201st call starts at 801 and its
                  // parenthesis is character 804, the position expected.
                  for (int i = 0; i < 201; ++i) s += "sin(";
                  return s + "x1" + std::string(201, ')');
                }(),
                804, "вложенность глубже 200 уровней."},
        BadCase{"exponents_201_deep",
                [] {
                  std::string s;
                  // Each "x1^" takes three characters, so the 201st caret is character 603. The
                  // closing "x1" completes the last power, leaving depth as the only thing to
                  // refuse.
                  for (int i = 0; i < 201; ++i) s += "x1^";
                  return s + "x1";
                }(),
                603, "вложенность глубже 200 уровней."}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepting side of the bounds: texts right at the length limit and at or near the nesting
// limit must be read, and must also evaluate and differentiate correctly.
TEST(FormulaBounds, TheLongestAndDeepestFormulasAreRead) {
  // Two blanks bring the length to exactly 10000: 2 + 3332 * 3 + 2. Blanks count towards the
  // limit.
  std::string longest = "  ";
  for (int i = 0; i < 3332; ++i) longest += "x1+";
  longest += "x1";
  // ASSERT, because the checks below prove nothing about the limit if the text has another length.
  // The text is ASCII, so bytes and characters agree.
  ASSERT_EQ(longest.size(), 10000u);
  const Formula sum(longest, '.');
  // 3332 repeated terms and the last one. A double holds 3333 exactly, so the sums of ones can be
  // compared with EXPECT_EQ.
  const double terms = 3333;
  EXPECT_EQ(sum.Value({1, 0, 0, 0, 0}), terms);
  // Element 0 is the derivative by x1: each of the 3333 terms adds 1.
  EXPECT_EQ((*sum.ExactGradient({1, 0, 0, 0, 0}))[0], terms);

  std::string product = longest;
  // Swapping one character for another keeps the length at 10000 and turns the sum into x1
  // multiplied by itself, 3333 factors in all.
  for (char& c : product) c = c == '+' ? '*' : c;
  const Formula power(product, '.');
  EXPECT_EQ(power.Value({1, 0, 0, 0, 0}), 1);
  // The derivative of x1^3333 is 3333 * x1^3332, which is 3333 at x1 = 1. At that point no partial
  // product can overflow or round.
  EXPECT_EQ((*power.ExactGradient({1, 0, 0, 0, 0}))[0], terms);
  // The derivative of a long product stays proportional to its length.
  EXPECT_LT(power.gradientProgramSize(), 8 * power.programSize());

  // Exactly 200 levels, one fewer than the parentheses row refused above.
  const Formula deepest(std::string(200, '(') + "x1" + std::string(200, ')'), '.');
  EXPECT_EQ(deepest.Value({3, 0, 0, 0, 0}), 3);
  std::string calls;
  for (int i = 0; i < 199; ++i) calls += "sin(";
  const Formula nested(calls + "x1" + std::string(199, ')'), '.');
  // Zero is a fixed point of sin, so the value stays exactly 0 through all 199 calls.
  EXPECT_EQ(nested.Value({0, 0, 0, 0, 0}), 0);
  // By the chain rule the derivative is a product of 199 factors cos(0) = 1, hence exactly 1 with
  // no tolerance needed.
  EXPECT_EQ((*nested.ExactGradient({0, 0, 0, 0, 0}))[0], 1);
}

}  // namespace
