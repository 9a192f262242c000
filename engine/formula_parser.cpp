// SPDX-License-Identifier: MIT
#include "engine/formula_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/formula_error.h"
#include "engine/formula_ops.h"
#include "engine/functions.h"
#include "runtime/conversions.h"

namespace engine {

// Turns a formula's text into nodes of an Expression in three passes. Decode yields code points,
// Tokenizer yields a token list ending in End or Error, and Parser walks that list by recursive
// descent, from Sum through Product, Signed and Power to Primary, adding operands before the node
// that joins them. An Error token becomes an exception only when Peek reaches it, so a grammar
// mistake further left is reported first. Positions count code points, not bytes, so they match
// what the user sees typed.
FormulaError::FormulaError(int position, const std::string& reason)
    : runtime::Exception("Ошибка в формуле (символ " + std::to_string(position) + "): " + reason),
      position_(position),
      reason_(reason) {}

namespace {

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;  // a byte that does not begin a UTF-8 character

// The code points of text, at most limit + 1 of them.
std::vector<char32_t> Decode(std::string_view text, size_t limit) {
  std::vector<char32_t> out;
  size_t i = 0;
  // Stopping at limit + 1 characters is enough for ParseFormula to see that the text is too long,
  // without decoding the rest.
  while (i < text.size() && out.size() <= limit) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    // The high bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
    // four. A stray continuation byte, or 0xF8 and above, gives 0.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < length; ++k) {
      // The size test comes first because byte() does not check its index.
      if (i + k >= text.size() || (byte(i + k) >> 6) != 2) {
        length = 0;
        break;
      }
      // Each continuation byte adds six bits: 0xC3 0x97 starts as 3, then (3 << 6) | 0x17 gives
      // 0xD7, the sign ×.
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The shortest form only: an overlong sequence (0xC0 0xAF for '/') is not UTF-8.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (length == 0 || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(kInvalid);
      // Skips one byte only, so a good character right after a broken sequence is still decoded.
      ++i;
    } else {
      out.push_back(code);
      i += length;
    }
  }
  return out;
}

// The reverse of Decode for a real character. kInvalid must not come here; Refusal answers it
// before encoding.
std::string Encode(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string Quoted(const std::string& s) { return "«" + s + "»"; }

// Comma and Semicolon stay apart because the role of a comma depends on the decimal separator,
// which only the parser weighs.
enum class Tok {
  Number,
  Name,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
  LParen,
  RParen,
  Semicolon,
  Comma,
  Equals,
  End,
  Error,  // what the text holds from here is unreadable: text is the reason
};

// Positions never decrease along the list but may repeat: ² gives two tokens at one place.
struct Token {
  Tok kind;
  int position;      // 1-based
  std::string text;  // as typed; for Name in lower case; for Error the reason
  long double value = 0.0L;
};

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// 0xA0 is the no-break space, accepted like an ordinary one.
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// Characters that show as nothing or as a mark on their neighbour: controls, spaces other than
// the blank, joiners, direction marks, the byte order mark and combining marks.
bool IsInvisible(char32_t c) {
  const auto in = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
  return c < 0x20 || in(0x7F, 0x9F) || c == 0xAD || in(0x300, 0x36F) || c == 0x61C || c == 0x1680 ||
         in(0x180B, 0x180F) || in(0x1AB0, 0x1AFF) || in(0x1DC0, 0x1DFF) || in(0x2000, 0x200F) ||
         in(0x2028, 0x202F) || in(0x205F, 0x206F) || in(0x20D0, 0x20FF) || c == 0x3000 ||
         in(0xFE00, 0xFE0F) || in(0xFE20, 0xFE2F) || c == 0xFEFF || in(0xFFF9, 0xFFFB) ||
         in(0xE0000, 0xE0FFF);
}

// A number's text in a message: a long one by its first and last digits.
std::string Excerpt(const std::string& text) {
  constexpr size_t kHead = 20;
  constexpr size_t kTail = 8;
  // Up to 32 characters stay whole; a text of 33 keeps its first 20 and last 8. Cutting by bytes
  // is fine because Number builds the text from ASCII.
  if (text.size() <= kHead + kTail + 4) return text;
  return text.substr(0, kHead) + "…" + text.substr(text.size() - kTail);
}

// The tokens of a text up to the first unreadable character, which ends the list as an Error
// token (so that an error earlier in the text is reported first), else with End.
class Tokenizer {
 public:
  Tokenizer(const std::vector<char32_t>& cps, char separator) : cps_(cps), separator_(separator) {}

  // Call once: a second call would append another closing token to the same list.
  std::vector<Token> Tokens() {
    while (i_ < cps_.size()) {
      const char32_t c = cps_[i_];
      if (IsBlank(c)) {
        ++i_;
      } else if (IsDigit(c) || (c == Separator() && IsDigit(At(i_ + 1)) && !AfterOperand())) {
        // Also reached by a leading separator, so .5 is 0.5. With '.' as the separator, x1.5
        // becomes x1 and .5, and Power then reports the missing operator.
        if (!Number()) return tokens_;
      } else if (IsLetter(c)) {
        Name();
      } else if (!Symbol(c)) {
        // The reason travels inside the token; Peek throws it when the parser gets this far.
        tokens_.push_back({Tok::Error, static_cast<int>(i_ + 1), Refusal(c)});
        return tokens_;
      }
    }
    tokens_.push_back({Tok::End, static_cast<int>(cps_.size() + 1), ""});
    return tokens_;
  }

 private:
  // Past the end this gives 0, which is neither a digit nor a letter, so the scanning loops stop
  // there without bounds checks of their own.
  char32_t At(size_t k) const { return k < cps_.size() ? cps_[k] : char32_t{0}; }
  char32_t Separator() const { return static_cast<char32_t>(separator_); }

  // A decimal comma right after an operand is a comma, never the start of a number: x1,5 is
  // not x1 and 0,5.
  bool AfterOperand() const {
    // After an operator the comma may still begin a number: x1+,5 is x1+0,5.
    if (separator_ != ',' || tokens_.empty()) return false;
    const Tok last = tokens_.back().kind;
    return last == Tok::Number || last == Tok::Name || last == Tok::RParen;
  }

  // k is an index from 0, while a token's position counts from 1.
  void Error(size_t k, const std::string& reason) {
    tokens_.push_back({Tok::Error, static_cast<int>(k + 1), reason});
  }

  // A number whose negative exponent is too long for the number reader, and so far below the
  // extended range that its digits cannot bring it back: zero, as every other underflow.
  static bool BelowTheRange(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 1 >= text.size() || text[e + 1] != '-') return false;
    const size_t whole = std::min(text.find_first_not_of("0123456789"), e);
    long long exponent = 0;
    // The cap keeps a very long exponent from overflowing. A million is already far beyond the
    // limit below, since a formula has at most MaxFormulaLength digits.
    for (size_t k = e + 2; k < text.size() && exponent < 1000000; ++k)
      exponent = exponent * 10 + (text[k] - '0');
    // Digits before the separator can raise the number, so they raise the limit: for 12e-4954 the
    // limit is 4954 and the answer is false, for 12e-4955 it is true.
    return exponent > 4952 + static_cast<long long>(whole);
  }

  // False where the number is refused (its Error token ends the list).
  bool Number() {
    // j scans ahead while i_ stays on the first character, which the token and the range error
    // both need.
    size_t j = i_;
    while (IsDigit(At(j))) ++j;
    if (At(j) == Separator()) {
      if (IsDigit(At(j + 1))) {
        ++j;
        while (IsDigit(At(j))) ++j;
      } else if (separator_ == '.') {
        // Only a dot is refused here. A comma without a digit after it ends the number and becomes
        // a Comma token, which the parser explains from its context.
        Error(j + 1, "после «.» ожидается цифра.");
        return false;
      }
    }
    const char32_t e = At(j);
    // The letter e belongs to the number only if digits follow. In 2e+x1 the number is 2, and e is
    // left to be read as a name.
    if ((e == 'e' || e == 'E') &&
        (IsDigit(At(j + 1)) || ((At(j + 1) == '+' || At(j + 1) == '-') && IsDigit(At(j + 2))))) {
      // Passes the e and the sign or first digit after it; the loop takes the remaining digits.
      j += 2;
      while (IsDigit(At(j))) ++j;
    }
    std::string text;
    for (size_t k = i_; k < j; ++k) text += static_cast<char>(cps_[k]);
    long double value = 0.0L;
    try {
      value = runtime::StrToFloat(text, separator_);
    } catch (const runtime::EConvertError&) {
      // A number far below the range falls through with value still 0.0L, so it is read as zero.
      if (!BelowTheRange(text)) {
        Error(i_, "число " + Quoted(Excerpt(text)) + " вне допустимого диапазона.");
        return false;
      }
    }
    tokens_.push_back({Tok::Number, static_cast<int>(i_ + 1), text, value});
    i_ = j;
    return true;
  }

  // Digits are part of a name, so x1 is one token and x12 is not x1 followed by 2. Lower-casing
  // lets X1 and SIN match the tables, which must hold lower-case names.
  void Name() {
    size_t j = i_;
    std::string text;
    while (IsLetter(At(j)) || IsDigit(At(j))) {
      const char32_t l = At(j++);
      text += static_cast<char>(l >= 'A' && l <= 'Z' ? l - 'A' + 'a' : l);
    }
    tokens_.push_back({Tok::Name, static_cast<int>(i_ + 1), text});
    i_ = j;
  }

  // An operator, a parenthesis or a separator, as typed or as the signs students bring; false
  // where c is none.
  bool Symbol(char32_t c) {
    struct Sign {
      char32_t c;
      Tok kind;
    };
    // Typographic signs get the same kinds as the ASCII ones, so the parser treats them alike;
    // Encode keeps the typed sign for messages.
    static constexpr Sign kSigns[] = {
        {'+', Tok::Plus},      {'-', Tok::Minus},   {0x2212, Tok::Minus},  // the minus sign
        {0x2013, Tok::Minus},                                              // the en dash
        {'*', Tok::Star},      {0xD7, Tok::Star},   {0xB7, Tok::Star},     // × ·
        {0x22C5, Tok::Star},   {0x2219, Tok::Star},                        // ⋅ ∙
        {'/', Tok::Slash},     {0xF7, Tok::Slash},                         // ÷
        {'^', Tok::Caret},     {'(', Tok::LParen},  {')', Tok::RParen},
        {';', Tok::Semicolon}, {',', Tok::Comma},   {'=', Tok::Equals},
    };
    const int position = static_cast<int>(i_ + 1);
    // x1² yields the same kinds and value as x1^2, and x1²³ reads as x1^2^3.
    if (c == 0xB2 || c == 0xB3) {  // ² ³: ^2, ^3
      tokens_.push_back({Tok::Caret, position, Encode(c)});
      tokens_.push_back({Tok::Number, position, Encode(c), c == 0xB2 ? 2.0L : 3.0L});
      ++i_;
      return true;
    }
    for (const Sign& sign : kSigns) {
      if (sign.c == c) {
        tokens_.push_back({sign.kind, position, Encode(c)});
        ++i_;
        return true;
      }
    }
    return false;
  }

  // Why c cannot stand in a formula.
  std::string Refusal(char32_t c) const {
    // With '.' as the separator, a dot arrives here only when no digit follows it; otherwise
    // Number takes it.
    if (c == '.') {
      return separator_ == ',' ? "десятичный разделитель — «,»: пишите, например, 0,5."
                               : "после «.» ожидается цифра.";
    }
    if (c >= 0x400 && c <= 0x4FF) {
      return Quoted(Encode(c)) + " — русская буква: имена в формуле пишутся латиницей (x1, x2).";
    }
    // Must be tested before the last return, since kInvalid has no UTF-8 form to quote.
    if (c == kInvalid) return "недопустимый символ (текст не в UTF-8).";
    // Quoting such a character would show nothing readable, so its code is given instead.
    if (IsInvisible(c)) {
      // The longest code here is U+E0FFF, eight bytes with the terminator.
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return "недопустимый символ " + std::string(code) + ".";
    }
    return "недопустимый символ " + Quoted(Encode(c)) + ".";
  }

  const std::vector<char32_t>& cps_;
  char separator_;
  size_t i_ = 0;
  std::vector<Token> tokens_;
};

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kE = std::numbers::e_v<long double>;

struct FunctionName {
  const char* name;
  Op op;
};

constexpr FunctionName kFunctions[] = {
    {"sin", Op::Sin},   {"cos", Op::Cos},   {"tan", Op::Tan},   {"atan", Op::Atan},
    {"asin", Op::Asin}, {"acos", Op::Acos}, {"sinh", Op::Sinh}, {"cosh", Op::Cosh},
    {"tanh", Op::Tanh}, {"exp", Op::Exp},   {"ln", Op::Ln},     {"lg", Op::Lg},
    {"sqrt", Op::Sqrt}, {"abs", Op::Abs},   {"min", Op::Min},   {"max", Op::Max},
};

// Names students bring from school or other programs, and the name this language has for them.
struct Hint {
  const char* name;
  const char* reason;
};

// Named searches this list only after the real names, so an entry equal to a real name would never
// be used.
constexpr Hint kHints[] = {
    {"tg", "тангенс пишется tan."},
    {"arctg", "арктангенс пишется atan."},
    {"arctan", "арктангенс пишется atan."},
    {"arcsin", "арксинус пишется asin."},
    {"arccos", "арккосинус пишется acos."},
    {"log", "натуральный логарифм пишется ln, десятичный — lg."},
    {"sqr", "квадрат пишется ^2, корень — sqrt."},
    {"y", "переменные — x1 и x2."},
};

// The methods from Sum to Primary share a contract: each starts with k_ on the first token of its
// construct, leaves it on the first token after, and returns the index of a node in e_.
class Parser {
 public:
  Parser(std::vector<Token> tokens, char separator, Expression& expression)
      : tokens_(std::move(tokens)), separator_(separator), e_(expression) {}

  ParsedFormula Formula() {
    // Drops a leading "U=" or "u=". tokens_[0] exists even for an empty text, because the list has
    // a closing token.
    if (tokens_[0].kind == Tok::Name && tokens_[0].text == "u" && tokens_.size() > 1 &&
        tokens_[1].kind == Tok::Equals) {
      k_ = 2;
    }
    if (Peek().kind == Tok::End) {
      throw FormulaError(Peek().position, "пустая формула: введите выражение от x1 и x2.");
    }
    const int root = Sum();
    const Token& t = Peek();
    switch (t.kind) {
      case Tok::End:
        break;
      case Tok::RParen:
        throw FormulaError(t.position, "лишняя «)»: к ней нет «(».");
      default:
        Unexpected(t);
    }
    // Tested after the whole text is read, so a syntax error takes precedence. No single token is
    // at fault, hence position 1.
    if (!usesX1_ && !usesX2_) {
      throw FormulaError(1, "в формуле нет переменной: нужна x1 или x2.");
    }
    // A formula of x2 alone also gives 2.
    return {root, usesX2_ ? 2 : 1};
  }

 private:
  // Enters one level of nesting: a parenthesis, an argument list, a sign or an exponent, whose
  // token (just taken) the error names.
  class Level {
   public:
    // Bounds the recursion, which a long run of "(" or "-" would otherwise drive as deep as the
    // text is long. The counter rises before the test, so level 200 passes and 201 is refused.
    // Create it only after stepping over the token, since the error names tokens_[k_ - 1].
    explicit Level(Parser& p) : p_(p) {
      if (++p_.depth_ > MaxNesting) {
        throw FormulaError(p_.tokens_[p_.k_ - 1].position,
                           "вложенность глубже " + std::to_string(MaxNesting) + " уровней.");
      }
    }
    ~Level() { --p_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Parser& p_;
  };

  // The reference stays valid after k_ moves, because tokens_ does not change during parsing. No
  // rule steps over End, so k_ stays inside the list.
  const Token& Peek() const {
    const Token& t = tokens_[k_];
    if (t.kind == Tok::Error) throw FormulaError(t.position, t.text);
    return t;
  }
  const Token& Take() {
    const Token& t = Peek();
    ++k_;
    return t;
  }
  bool IsArgumentSeparator(const Token& t) const {
    return t.kind == Tok::Semicolon || (t.kind == Tok::Comma && separator_ == '.');
  }
  std::string SeparatorNames() const { return separator_ == '.' ? "«;» или «,»" : "«;»"; }

  // A token that cannot follow a complete operand here.
  [[noreturn]] void Unexpected(const Token& t) const {
    switch (t.kind) {
      case Tok::Comma:
        if (separator_ == '.') {
          throw FormulaError(t.position,
                             "«,» здесь не к месту: десятичный разделитель — «.», например 0.5.");
        }
        // After a number, as in 1,+x1, the digit is what is missing; after anything else, as in
        // x1,5, the comma itself is misplaced.
        if (k_ > 0 && tokens_[k_ - 1].kind != Tok::Number) {
          throw FormulaError(t.position,
                             "«,» — десятичная запятая: она стоит только в числе, например 0,5.");
        }
        throw FormulaError(t.position, "после «,» ожидается цифра.");
      case Tok::Semicolon:
        throw FormulaError(t.position, "«;» разделяет только аргументы min и max.");
      case Tok::Equals:
        throw FormulaError(t.position, "«=» допустимо только в начале формулы: «U=…».");
      default:
        throw FormulaError(t.position, "ожидается знак операции.");
    }
  }

  // open is the matching "(", named when the text ends before it is closed.
  void CloseParenthesis(const Token& open) {
    const Token& t = Peek();
    if (t.kind == Tok::RParen) {
      ++k_;
      return;
    }
    if (t.kind == Tok::End) {
      throw FormulaError(t.position,
                         "не хватает «)» к «(» в символе " + std::to_string(open.position) + ".");
    }
    Unexpected(t);
  }

  // A loop rather than recursion: it groups to the left, so x1-2-3 is (x1-2)-3, and a long sum
  // uses no nesting levels.
  int Sum() {
    int left = Product();
    for (;;) {
      const Tok kind = Peek().kind;
      if (kind != Tok::Plus && kind != Tok::Minus) return left;
      ++k_;
      const int right = Product();
      left = e_.Node(kind == Tok::Plus ? Op::Add : Op::Sub, left, right);
    }
  }

  int Product() {
    int left = Signed();
    for (;;) {
      const Tok kind = Peek().kind;
      if (kind != Tok::Star && kind != Tok::Slash) return left;
      ++k_;
      // Blanks leave no tokens, so "x1* *2" is caught here as well.
      if (kind == Tok::Star && Peek().kind == Tok::Star) {
        throw FormulaError(Peek().position,
                           "«**» — не степень: степень пишется «^», например x1^2.");
      }
      const int right = Signed();
      left = e_.Node(kind == Tok::Star ? Op::Mul : Op::Div, left, right);
    }
  }

  int Signed() {
    const Tok kind = Peek().kind;
    if (kind != Tok::Plus && kind != Tok::Minus) return Power();
    ++k_;
    // Signs recurse, so each one in a run such as --x1 costs a level.
    const Level level(*this);
    const int operand = Signed();
    if (kind == Tok::Plus) return operand;
    // A negative literal is a constant: the negation is exact.
    if (e_.IsConst(operand)) return e_.Const(-e_[operand].value);
    return e_.Node(Op::Neg, operand);
  }

  int Power() {
    const int base = Primary();
    const Token& next = Peek();
    // Multiplication is never implied: 2x1 and (x1)(x2) are refused with both neighbours quoted.
    if (next.kind == Tok::Number || next.kind == Tok::Name || next.kind == Tok::LParen) {
      throw FormulaError(next.position, "пропущен знак операции между " +
                                            Quoted(tokens_[k_ - 1].text) + " и " +
                                            Quoted(next.text) + " (например, «*»).");
    }
    if (next.kind != Tok::Caret) return base;
    ++k_;
    const Level level(*this);
    // Calling Signed admits x1^-2, and its return into Power groups to the right: x1^x2^2 is
    // x1^(x2^2).
    const int exponent = Signed();
    if (e_.IsConst(exponent)) {
      const long double n = e_[exponent].value;
      // The size test also guards the cast to int below. x1^3.0 and x1^-2 become PowInt; x1^0.5
      // and x1^65 stay Pow.
      if (n == std::trunc(n) && std::fabs(n) <= formula_ops::MaxRepeatedPower) {
        return e_.Node(Op::PowInt, base, -1, static_cast<int>(n));
      }
    }
    return e_.Node(Op::Pow, base, exponent);
  }

  int Primary() {
    const Token& t = Peek();
    switch (t.kind) {
      case Tok::Number:
        ++k_;
        return e_.Const(t.value);
      case Tok::Name:
        ++k_;
        return Named(t);
      case Tok::LParen: {
        ++k_;
        const Level level(*this);
        const int inner = Sum();
        CloseParenthesis(t);
        return inner;
      }
      case Tok::Star:
        if (k_ > 0 && tokens_[k_ - 1].kind == Tok::Star) {
          throw FormulaError(t.position, "«**» — не степень: степень пишется «^», например x1^2.");
        }
        break;
      case Tok::Equals:
        Unexpected(t);
      default:
        break;
    }
    throw FormulaError(t.position, "ожидается число, переменная или «(».");
  }

  int Named(const Token& t) {
    const std::string& name = t.text;
    if (name == "x1" || name == "x2") {
      (name == "x1" ? usesX1_ : usesX2_) = true;
      return e_.Var(name == "x1" ? 0 : 1);
    }
    // A bare x is caught too, as nothing after it fails the digit test; a name such as xmax passes
    // on.
    if (name[0] == 'x' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
      throw FormulaError(t.position, "переменной " + Quoted(name) + " нет: переменные — x1 и x2.");
    }
    // Each letter is its distance from 'a' in the table: c gives index 2, the value 3. The letter
    // e is not among them and is matched below.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'd') {
      return e_.Const(CubicCoefficients[name[0] - 'a']);
    }
    if (name == "pi") return e_.Const(kPi);
    if (name == "e") return e_.Const(kE);
    for (const FunctionName& f : kFunctions) {
      if (name == f.name) return Call(t, f.op);
    }
    // k_ is already past the name, so Peek shows what follows it. Without "=" after it, u ends as
    // an unknown name.
    if (name == "u" && Peek().kind == Tok::Equals) {
      throw FormulaError(t.position, "«U=» допустимо только в начале формулы.");
    }
    for (const Hint& hint : kHints) {
      if (name == hint.name) {
        throw FormulaError(t.position, "имени " + Quoted(name) + " нет: " + hint.reason);
      }
    }
    throw FormulaError(t.position, "неизвестное имя " + Quoted(name) + ".");
  }

  int Call(const Token& name, Op op) {
    const Token& open = Peek();
    if (open.kind != Tok::LParen) {
      throw FormulaError(open.position, "после " + Quoted(name.text) + " ожидается «(».");
    }
    ++k_;
    const Level level(*this);
    const bool pair = op == Op::Min || op == Op::Max;
    // Built before the arguments are read, since both a missing second argument and a surplus one
    // report it.
    const std::string arity =
        Quoted(name.text) + (pair ? " принимает два аргумента через " + SeparatorNames() + "."
                                  : " принимает один аргумент.");
    const int first = Sum();
    int second = -1;
    if (pair) {
      const Token& t = Peek();
      if (IsArgumentSeparator(t)) {
        ++k_;
      } else if (t.kind == Tok::Comma) {
        throw FormulaError(t.position,
                           "«,» — десятичная запятая: аргументы min и max разделяйте «;».");
      } else if (t.kind == Tok::RParen) {
        throw FormulaError(t.position, arity);
      } else {
        // Always throws here, because ")" was ruled out above; it picks the message for a missing
        // parenthesis or an unexpected token.
        CloseParenthesis(open);
      }
      second = Sum();
    }
    // A separator at this point means one argument too many, as in sin(x1;2) or min(x1;x2;3).
    if (IsArgumentSeparator(Peek())) {
      std::string reason = arity;
      // Here '.' is the decimal separator, so sin(0,5) may be a mistyped number. The final full
      // stop is removed to append the hint.
      if (Peek().kind == Tok::Comma) {
        reason.pop_back();
        reason += "; десятичный разделитель — «.».";
      }
      throw FormulaError(Peek().position, reason);
    }
    CloseParenthesis(open);
    return pair ? e_.Node(op, first, second) : e_.Node(op, first);
  }

  std::vector<Token> tokens_;
  char separator_;
  Expression& e_;
  // Index of the next token to read.
  size_t k_ = 0;
  int depth_ = 0;
  bool usesX1_ = false;
  bool usesX2_ = false;
};

}  // namespace

ParsedFormula ParseFormula(std::string_view text, char decimalSeparator, Expression& expression) {
  const std::vector<char32_t> cps = Decode(text, MaxFormulaLength);
  // Decode returns at most one entry more than the limit, which also keeps positions well within
  // int.
  if (cps.size() > static_cast<size_t>(MaxFormulaLength)) {
    throw FormulaError(MaxFormulaLength + 1,
                       "формула длиннее " + std::to_string(MaxFormulaLength) + " символов.");
  }
  // Tokens() returns its list by value, so the parser does not depend on the temporary Tokenizer.
  Parser parser(Tokenizer(cps, decimalSeparator).Tokens(), decimalSeparator, expression);
  return parser.Formula();
}

}  // namespace engine
