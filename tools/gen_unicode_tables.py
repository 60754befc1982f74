#!/usr/bin/env python3
"""Writes src/search/unicode_tables.cpp from the Unicode Character Database.

The program needs a handful of character properties and the full case mappings, and
ships no Unicode library, so this script turns Debian's unicode-data files into
compact C++ tables: sorted code point ranges for the boolean properties, runs of
equal offset for the simple case mappings, and a short list of the unconditional
multi-character mappings of SpecialCasing.txt. The generated file is committed so the
build needs no Python; `--check` compares it with a fresh generation (a test runs that
whenever the data files and python3 are present).

Usage:
  gen_unicode_tables.py [--data-dir /usr/share/unicode] [--output FILE] [--check]
"""

import argparse
import os
import re
import sys

MAX_CODE_POINT = 0x10FFFF


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def parse_range(text):
    if ".." in text:
        first, last = text.split("..")
        return int(first, 16), int(last, 16)
    code = int(text, 16)
    return code, code


def read_version(path):
    with open(path, encoding="utf-8") as f:
        match = re.search(r"-(\d+\.\d+\.\d+)\.txt", f.readline())
    return match.group(1) if match else "unknown"


def read_property_file(path, wanted):
    found = {name: set() for name in wanted}
    for fields in data_lines(path):
        name = fields[1]
        if name in found:
            first, last = parse_range(fields[0])
            found[name].update(range(first, last + 1))
    return found


def read_unicode_data(path):
    """General categories and simple case mappings; expands the <..., First>/<..., Last> ranges."""
    category = {}
    lower = {}
    upper = {}
    range_start = None
    for fields in data_lines(path):
        code = int(fields[0], 16)
        name = fields[1]
        if name.endswith(", First>"):
            range_start = code
            continue
        if name.endswith(", Last>"):
            for c in range(range_start, code + 1):
                category[c] = fields[2]
            range_start = None
            continue
        category[code] = fields[2]
        if fields[12]:
            upper[code] = int(fields[12], 16)
        if fields[13]:
            lower[code] = int(fields[13], 16)
    return category, lower, upper


def read_special_casing(path):
    """Unconditional full mappings only; the conditional ones are locale rules we do not
    apply, except Final_Sigma, which the C++ side implements by hand."""
    lower = {}
    upper = {}
    for fields in data_lines(path):
        if len(fields) > 4 and fields[4]:
            continue  # a condition list: language-specific or Final_Sigma
        code = int(fields[0], 16)
        lower[code] = [int(c, 16) for c in fields[1].split()]
        upper[code] = [int(c, 16) for c in fields[3].split()]
    return lower, upper


def to_ranges(codes):
    ranges = []
    for code in sorted(codes):
        if ranges and ranges[-1][1] == code - 1:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return ranges


def to_case_runs(mapping):
    """Groups code points that map with the same offset and stand 1 or 2 apart, as
    A-Z (+32, step 1) or the alternating upper/lower pairs of Latin Extended-A (step 2)."""
    runs = []  # [first, last, delta, stride]
    for code in sorted(mapping):
        delta = mapping[code] - code
        if runs:
            run = runs[-1]
            step = code - run[1]
            if run[2] == delta and step in (1, 2):
                if run[0] == run[1]:
                    run[3] = step
                    run[1] = code
                    continue
                if step == run[3]:
                    run[1] = code
                    continue
        runs.append([code, code, delta, 1])
    return runs


def build(data_dir):
    category, simple_lower, simple_upper = read_unicode_data(os.path.join(data_dir, "UnicodeData.txt"))
    derived = read_property_file(
        os.path.join(data_dir, "DerivedCoreProperties.txt"),
        ["Alphabetic", "Lowercase", "Uppercase", "Cased", "Case_Ignorable"])
    props = read_property_file(os.path.join(data_dir, "PropList.txt"), ["White_Space"])
    special_lower, special_upper = read_special_casing(os.path.join(data_dir, "SpecialCasing.txt"))
    version = read_version(os.path.join(data_dir, "DerivedCoreProperties.txt"))

    numeric = {c for c, gc in category.items() if gc in ("Nd", "Nl", "No")}
    # What shows nothing, or nothing reliable, when printed: controls, format characters,
    # separators but the blank, private use, surrogates, and every code point without a
    # character (unassigned ones and the noncharacters).
    unprintable = {c for c in range(MAX_CODE_POINT + 1)
                   if category.get(c, "Cn") in ("Cc", "Cf", "Zl", "Zp", "Co", "Cs", "Cn")
                   or (category.get(c) == "Zs" and c != 0x20)}

    def special_entries(special, simple):
        # Keep only the mappings that differ from the simple one (a one-character mapping
        # to the character itself or to its simple mapping adds nothing).
        entries = []
        for code in sorted(special):
            full = special[code]
            if full == [simple.get(code, code)]:
                continue
            entries.append((code, full))
        return entries

    sets = [
        ("alphabetic", derived["Alphabetic"]),
        ("numeric", numeric),
        ("lowercase", derived["Lowercase"]),
        ("uppercase", derived["Uppercase"]),
        ("white_space", props["White_Space"]),
        ("cased", derived["Cased"]),
        ("case_ignorable", derived["Case_Ignorable"]),
        ("unprintable", unprintable),
    ]
    return {
        "version": version,
        "sets": [(name, to_ranges(codes)) for name, codes in sets],
        "lower_runs": to_case_runs(simple_lower),
        "upper_runs": to_case_runs(simple_upper),
        "lower_special": special_entries(special_lower, simple_lower),
        "upper_special": special_entries(special_upper, simple_upper),
    }


def hex_cp(code):
    return "0x%04X" % code


def emit(tables):
    out = []
    w = out.append
    w("// Generated by tools/gen_unicode_tables.py from the Unicode Character Database %s." % tables["version"])
    w("// Do not edit: change the script and run it again.")
    w('#include "search/unicode_tables.h"')
    w("")
    w("namespace tovima::search::tables {")
    w("")
    w('const char* const unicode_version = "%s";' % tables["version"])
    for name, ranges in tables["sets"]:
        w("")
        w("static constexpr CodeRange %s_data[] = {" % name)
        for i in range(0, len(ranges), 4):
            chunk = ranges[i:i + 4]
            w("    " + " ".join("{%s, %s}," % (hex_cp(a), hex_cp(b)) for a, b in chunk))
        w("};")
        w("const std::span<const CodeRange> %s{%s_data};" % (name, name))
    for name in ("lower_runs", "upper_runs"):
        w("")
        w("static constexpr CaseRun %s_data[] = {" % name)
        for first, last, delta, stride in tables[name]:
            w("    {%s, %s, %d, %d}," % (hex_cp(first), hex_cp(last), delta, stride))
        w("};")
        w("const std::span<const CaseRun> %s{%s_data};" % (name, name))
    for name in ("lower_special", "upper_special"):
        w("")
        w("static constexpr SpecialCase %s_data[] = {" % name)
        for code, full in tables[name]:
            chars = ", ".join(hex_cp(c) for c in full)
            w("    {%s, {%s}, %d}," % (hex_cp(code), chars, len(full)))
        w("};")
        w("const std::span<const SpecialCase> %s{%s_data};" % (name, name))
    w("")
    w("}  // namespace tovima::search::tables")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", default="/usr/share/unicode")
    parser.add_argument("--output", default=os.path.join(here, "..", "src", "search", "unicode_tables.cpp"))
    parser.add_argument("--check", action="store_true",
                        help="compare the output file with a fresh generation instead of writing it")
    args = parser.parse_args()

    text = emit(build(args.data_dir))
    if args.check:
        try:
            with open(args.output, encoding="utf-8") as f:
                current = f.read()
        except OSError as error:
            print("cannot read %s: %s" % (args.output, error), file=sys.stderr)
            return 1
        if current != text:
            print("%s is out of date: run tools/gen_unicode_tables.py" % args.output, file=sys.stderr)
            return 1
        print("unicode tables are current")
        return 0
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
