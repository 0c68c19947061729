#!/usr/bin/env python3
"""Finds, in the sources of the browser build, what the browser's compiler cannot build.

The standard library of Debian's Emscripten (3.1.6, the libc++ of early 2022) lacks facilities
that GCC's library has, so code that builds on a desktop can break only the web build, which
CI does not make (its libraries take half an hour). This reads the sources as text and names
each use of a facility found missing there (measured with em++ 3.1.6):

  floating-point std::to_chars / std::from_chars   use sd::chars::toChars / fromChars
  std::bit_cast                                    std::memcpy into the other type
  <format>, std::format                            std::to_string, snprintf, sd::chars
  <source_location>                                __FILE__ / __LINE__
  std::jthread, <stop_token>                       std::thread, joined
  std::ranges:: and std::views:: algorithms        the <algorithm> iterator forms

A to_chars/from_chars call is taken as floating-point when its value is a floating literal, a
cast to float or double, or a name declared float or double in the same file; the wrapper in
engine/core/CharConv.cpp is the one place allowed to call the standard ones. A line may opt out
with the comment "web-ok: <why>". tools/web/check_portable.sh is the exact check (em++ parses
every file) where Emscripten is installed.

  check_sources.py [--root DIR] [FILE...]      (no FILE: the browser build's sources under DIR)

Exits 0 when nothing is found, 1 naming each place (file:line: what, and what to use instead).
"""
import argparse
import os
import re
import subprocess
import sys

ALLOWED = {"engine/core/CharConv.cpp", "engine/core/CharConv.h"}

RULES = [
    (re.compile(r"\bstd::bit_cast\b"), "std::bit_cast is missing: std::memcpy into the other type"),
    (re.compile(r"#\s*include\s*<format>|\bstd::v?format\s*\("), "<format> is missing: std::to_string, snprintf or sd::chars"),
    (re.compile(r"#\s*include\s*<source_location>|\bstd::source_location\b"), "<source_location> is missing: __FILE__ and __LINE__"),
    (re.compile(r"#\s*include\s*<stop_token>|\bstd::(jthread|stop_token|stop_source)\b"), "std::jthread and <stop_token> are missing: a joined std::thread"),
    (re.compile(r"\bstd::(ranges|views)::"), "the std::ranges algorithms and views are missing: the <algorithm> iterator forms"),
]
CHARS_CALL = re.compile(r"(?<![\w:])(?:std::)?(to_chars|from_chars)\s*\(")
FLOAT_LITERAL = re.compile(r"^[-+]?(\d+\.\d*|\.\d+|\d+)([eE][-+]?\d+)?[fFlL]?$")
FLOAT_CAST = re.compile(r"^(static_cast\s*<\s*(float|double|long double)\s*>|\(\s*(float|double)\s*\))")
COMMENT = re.compile(r"//.*$")


def web_sources(root):
    """What the web build compiles: the engine less its desktop back-ends, the game, the
    content and the game's executable (engine/CMakeLists.txt, app/CMakeLists.txt)."""
    out = subprocess.run(["git", "-C", root, "ls-files", "engine", "game", "content", "app/game"],
                         check=True, capture_output=True, text=True).stdout.split()
    keep = []
    for f in out:
        if not f.endswith((".cpp", ".h")):
            continue
        if f.endswith("Native.cpp") or f == "engine/platform/HttpClient.cpp":
            continue
        keep.append(f)
    return keep


def third_argument(text, start):
    """The third argument of the call whose "(" is at text[start - 1]."""
    depth, args, cur = 0, [], ""
    for ch in text[start:]:
        if ch in "([{<" and not (ch == "<" and depth == 0 and not cur.strip().endswith("cast")):
            depth += 1
        elif ch in ")]}>" and depth > 0 and ch != ">":
            depth -= 1
        elif ch == ">" and depth > 0:
            depth -= 1
        elif ch == ")" and depth == 0:
            args.append(cur.strip())
            break
        if ch == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
            continue
        cur += ch
    return args[2] if len(args) >= 3 else ""


def declared_floating(text, name, before):
    """Whether the last declaration of `name` before offset `before` gives it a floating type."""
    decl = re.compile(r"\b([A-Za-z_][\w:]*(?:\s*<[^<>;]*>)?)\s*[&*]?\s*\b" + re.escape(name) +
                      r"\s*(?=[;=,)\[{])")
    last = None
    for m in decl.finditer(text, 0, before):
        if m.group(1) not in ("return", "else", "case", "goto", "delete", "throw", "sizeof"):
            last = m.group(1)
    return last in ("float", "double", "long double")


def check_file(path, shown):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        return [f"{shown}: cannot read ({e})"]
    problems = []
    offset = 0
    for n, line in enumerate(text.splitlines(keepends=True), 1):
        at, offset = offset, offset + len(line)
        if "web-ok:" in line:
            continue
        code = COMMENT.sub("", line)
        for rule, what in RULES:
            if rule.search(code):
                problems.append(f"{shown}:{n}: {what}")
        if shown in ALLOWED:
            continue
        for m in CHARS_CALL.finditer(code):
            value = third_argument(code, m.end())
            name = re.sub(r"^[*&\s]+", "", value)
            literal = FLOAT_LITERAL.match(value) and not re.match(r"^[-+]?\d+$", value)
            if literal or FLOAT_CAST.match(value) or \
                    (re.match(r"^\w+$", name) and declared_floating(text, name, at + m.start())):
                problems.append(f"{shown}:{n}: floating-point std::{m.group(1)} is missing: "
                                f"sd::chars::{'toChars' if m.group(1) == 'to_chars' else 'fromChars'} "
                                "(engine/core/CharConv.h)")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("files", nargs="*")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    files = a.files or web_sources(root)
    problems = []
    for f in files:
        full = f if os.path.isabs(f) else os.path.join(root, f)
        problems += check_file(full, os.path.relpath(full, root))
    for p in problems:
        print(p)
    if problems:
        print(f"check_sources: {len(problems)} uses of what the browser's standard library "
              "(Debian's Emscripten 3.1.6) lacks; the web build would not compile", file=sys.stderr)
        return 1
    print(f"check_sources: {len(files)} files of the browser build read, nothing it lacks used")
    return 0


if __name__ == "__main__":
    sys.exit(main())
