#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the seed corpus of the four fuzz targets into fuzz/corpus/: the numbers, values and
# problems that the ordinary tests check by hand, so that fuzzing starts from the rules' edges.
import pathlib
import struct
import sys

root = pathlib.Path(__file__).resolve().parent / "corpus"

texts = {
    "comma_fraction": "0,1", "negative": "-0,5", "blanks_around": " 1,5 ", "point": "1.5",
    "separator_alone": ",", "separator_then_digits": "-,5", "trailing_separator": "1,",
    "e_without_digits": "1e", "exponent_499": "1e499", "exponent_past_500": "1e5000",
    "beyond_double": "1e309", "largest_shown": "1,79769313486232E308",
    "smallest_denormal": "4,94065645841247E-324", "fifteen_digits": "123456789012345",
    "sixteen_digits": "1234567890123456", "small_fixed": "0,0001", "scientific": "2,5E-3",
    "leading_tab": "\t1", "double_sign": "--5", "empty": "", "letters": "abc",
    "cyrillic": "один", "extended_overflow": "9" * 30 + "e499", "plus_exponent": "+7E+2",
}

values = {
    "half": 0.5, "third": 1 / 3, "thousand": 1000.0, "negative": -2.5, "fixed_small": 0.0001,
    "scientific_small": 0.00001, "scientific_large": 1.5e20, "largest": sys.float_info.max,
    "smallest_normal": sys.float_info.min, "denormal": 5e-324, "negative_zero": -0.0,
    "fifteen_nines": 999999999999999.0, "ten_to_15": 1e15, "tie_rounds_up": 1000000000000005.0,
    "tenth": 0.1, "nines_carry": 0.99999999999999995,
}


def number(x):
    """A number of the descent input: kind 0 and its eight bytes."""
    return b"\0" + struct.pack("<d", x)


def problem(func, start=(-0.5, -0.5), low=(-1, -1), high=(1, 1), h=0.1, g=0.01, p=0.01,
            limit=None, check=True, var_count=2):
    data = bytes([func, var_count, 1 if check else 0])
    for k in range(2):
        data += number(start[k]) + number(low[k]) + number(high[k])
    data += number(h) + number(g) + number(p)
    data += b"\0" if limit is None else b"\1" + bytes([limit + 2])
    return data


problems = {}
for func, name in enumerate(["cubic", "mixed", "squares"]):
    problems[f"{name}_defaults"] = problem(func)
    problems[f"{name}_limit_1"] = problem(func, limit=1)
    problems[f"{name}_no_coordinates"] = problem(func, var_count=0, p=0)
problems.update({
    "squares_halving": problem(2, h=1.5),
    "mixed_compares_with_point_before": problem(1, start=(-1.5, 1), low=(-3, -3), high=(3, 3),
                                                h=0.7),
    "cubic_one_halving": problem(0, start=(-0.4, -0.8), low=(-3, -3), high=(3, 3), h=0.5),
    "cubic_stalled_halving": problem(0, start=(-0.5, 1), low=(-100, -100), high=(100, 100),
                                     h=1.5),
    "squares_store_full": problem(2, h=0.01),
    "squares_limit_99": problem(2, h=0.01, limit=99),
    "mixed_outside_at_once": problem(1, start=(0.5, 0.5), low=(0, 0), high=(1, 1), h=0.5),
    "cubic_outside_later": problem(0, high=(0.9, 1)),
    "cubic_no_range_check": problem(0, high=(0.9, 1), check=False),
    "squares_start_outside": problem(2, start=(2, 2)),
    "squares_h_zero": problem(2, h=0),
    "squares_negative_h": problem(2, h=-0.1),
    "squares_from_minimum": problem(2, start=(0, 0)),
    "squares_tiny_trial_step": problem(2, g=1e-20),
    "squares_zero_trial_step": problem(2, g=0),
    "cubic_overflow": problem(0, h=1e103),
})

# Formulas: the first byte picks the separator ('.' even, ',' odd).
formulas = {
    "cubic": ".2*x2^2 + x1^3 - 3*x1 - 4*x2", "cubic_selector": ".U=A*x1^3+B*x2^2-C*x1-D*x2",
    "rosenbrock": ".(1-x1)^2+100*(x2-x1^2)^2", "functions": ".sin(x1)*exp(x2)/ln(abs(x1)+1)",
    "min_max": ".min(x1; max(x2, 1))", "comma_decimal": ",0,5*x1^-1,5E-3",
    "unicode": ".x1\u2212x2\u00d7x1\u00b2", "implicit_product": ".2x1", "double_star": ".x1**2",
    "x3": ".x3", "unbalanced": ".((x1)", "deep": "." + "(" * 199 + "x1" + ")" * 199,
    "too_deep": "." + "-" * 300 + "x1", "powers": ".x1^x2^0.5^-2", "asin": ".asin(x1)+acos(x2)",
    "tan_tanh": ".tan(x1)*tanh(x2)+sinh(x1)-cosh(x2)+sqrt(x1)+lg(x2)", "no_variable": ".pi*e",
}

for target, cases in [("fuzz_formula", {k: v.encode() for k, v in formulas.items()}),("fuzz_strtofloat", {k: v.encode() for k, v in texts.items()}),
                      ("fuzz_floattostr", {k: struct.pack("<d", v) for k, v in values.items()}),
                      ("fuzz_descent", problems)]:
    directory = root / target
    directory.mkdir(parents=True, exist_ok=True)
    for name, data in cases.items():
        (directory / name).write_bytes(data)
