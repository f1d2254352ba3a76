#!/usr/bin/env python3
"""Checks the size rules of the source tree: no file over 600 lines, no C++ function over 60.

A function's length is counted as clang-tidy's readability-function-size counts lines: from the
line of its opening brace to the line of its closing one. Functions are found by a small C++
scanner: comments, literals and preprocessor lines are blanked, braces are matched, and each
brace outside a function is told apart (namespace, class, initializer, function body) by the
tokens of the declaration before it. Lambdas and local classes count toward their function.

From the repository's root: scripts/check-sizes.py [FOLDER...] prints each fault (src when no
folder is named) and fails when there is one; --list FOLDER... prints every function's length.
"""
import os
import re
import sys

MOST_FILE_LINES = 600
MOST_FUNCTION_LINES = 60
CPP_SUFFIXES = (".cpp", ".hpp", ".h", ".inc")


def spaces(text):
    """The text as spaces, its line breaks kept."""
    return re.sub(r"[^\n]", " ", text)


LITERAL = re.compile(
    r"""(?P<comment>//[^\n]*|/\*.*?\*/)"""
    r"""|(?P<raw>\bR"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)")"""
    r"""|(?P<string>"(?:\\.|[^"\\\n])*")"""
    r"""|(?P<char>(?<![0-9A-Za-z_])'(?:\\.|[^'\\\n])+')"""
    r"""|(?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)""",
    re.DOTALL | re.MULTILINE,
)


def code_of(text):
    """The text with comments, literals and preprocessor lines blanked, lines kept in place."""

    def blank(m):
        if m.group("string") or m.group("raw"):
            return '""' + spaces(m.group()[2:])
        return spaces(m.group())

    return LITERAL.sub(blank, text)


TOKEN = re.compile(r"[A-Za-z_~][A-Za-z0-9_]*|::|->|\n|[^\sA-Za-z0-9_]")
QUALIFIERS = {")", "const", "noexcept", "override", "final", "mutable", "volatile", "&", "&&"}
TYPE_KEYS = {"class", "struct", "union", "enum"}


def outer_tokens(tokens):
    """The tokens outside parentheses and brackets, the outermost brackets themselves kept."""
    depth = 0
    for t in tokens:
        if t in "([":
            if depth == 0:
                yield t
            depth += 1
        elif t in ")]":
            depth -= 1
            if depth == 0:
                yield t
        elif depth == 0:
            yield t


def skip_balanced(tokens, opening, closing):
    """The tokens after a bracketed group that starts them."""
    depth = 0
    for i, t in enumerate(tokens):
        depth += (t == opening) - (t == closing)
        if depth == 0:
            return tokens[i + 1 :]
    return []


def after_template(tokens):
    """The declaration after `template <...>` and a requires clause, if there are any."""
    while tokens[:1] == ["template"] and tokens[1:2] == ["<"]:
        tokens = skip_balanced(tokens[1:], "<", ">")
        if tokens[:1] != ["requires"]:
            continue
        tokens = tokens[1:]
        if tokens[:1] == ["("]:
            tokens = skip_balanced(tokens, "(", ")")
            continue
        while tokens and (re.match(r"[A-Za-z_]", tokens[0]) or tokens[0] == "::"):
            tokens = tokens[1:]
        if tokens[:1] == ["<"]:
            tokens = skip_balanced(tokens, "<", ">")
    return tokens


def opens_lambda(head):
    """Whether a brace follows a lambda's introducer and parameters: [captures](params) {."""
    outer = list(outer_tokens(head))
    starts = [i for i, t in enumerate(outer) if t in ("=", ",")]
    tail = outer[starts[-1] + 1 :] if starts else outer
    return tail[:2] == ["[", "]"] and (len(tail) == 2 or tail[2] == "(" and tail[3:4] == [")"])


def kind_of(head):
    """What a brace outside any function opens, from the declaration's tokens before it."""
    words = [t for t in head if t not in ("inline", "export", "static", "constexpr")]
    if not words:
        return "block"
    if words[0] in ("namespace", "extern"):
        return "namespace"
    decl = after_template(words)
    outer = list(outer_tokens(decl))
    if not outer:
        return "block"
    if "=" in outer and "operator" not in decl:
        return "function" if opens_lambda(decl) else "init"
    if outer[0] in TYPE_KEYS or outer[:2] in (["typedef", "struct"], ["friend", "class"]):
        return "class"
    if "(" not in outer:
        return "init"
    after_params = outer[outer.index(")") + 1 :] if ")" in outer else []
    if ":" in after_params:
        # A constructor's initializer list: a brace right after a member's name initializes it.
        return "function" if outer[-1] in (")", "{}") else "init"
    if outer[-1] in QUALIFIERS or outer[-1] == "{}":
        return "function"
    if "->" in after_params or "requires" in after_params:
        return "function"
    return "init"


def name_of(head):
    decl = after_template(head)
    outer = list(outer_tokens(decl))
    before = outer[: outer.index("(")] if "(" in outer else outer
    name = []
    for t in reversed(before):
        word = re.match(r"[A-Za-z_~]", t) is not None
        if (word and (not name or name[-1] == "::")) or (t == "::" and name and name[-1] != "::"):
            name.append(t)
        elif name:
            break
    return "".join(reversed(name)) or "?"


def functions(text):
    """(line of the opening brace, line of the closing one, name) of each outermost function."""
    stack = []  # (kind, line, name, the head before it)
    head = []
    line = 1
    found = []
    in_function = 0
    for m in TOKEN.finditer(code_of(text)):
        t = m.group()
        if t == "\n":
            line += 1
        elif t == "{":
            if in_function:
                kind = "inner"
            elif stack and stack[-1][0] == "init":
                kind = "function" if opens_lambda(head) else "init"
            else:
                kind = kind_of(head)
            name = ("lambda" if opens_lambda(head) else name_of(head)) if kind == "function" else ""
            stack.append((kind, line, name, head))
            in_function += kind == "function"
            head = []
        elif t == "}":
            if not stack:
                continue
            kind, first, name, before = stack.pop()
            if kind == "function":
                in_function -= 1
                found.append((first, line, name))
            head = before + ["{}"] if kind == "init" else []
        elif t == ";":
            head = []
        elif t == ":" and head[-1:] in (["public"], ["private"], ["protected"]):
            head = []
        elif not in_function:
            head.append(t)
    return found


def sources(roots):
    for root in roots:
        for folder, subfolders, names in os.walk(root):
            subfolders.sort()
            for name in sorted(names):
                yield os.path.join(folder, name)


def faults_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lines = text.count("\n") + (1 if text and not text.endswith("\n") else 0)
    if lines > MOST_FILE_LINES:
        yield f"{path}: {lines} lines, more than {MOST_FILE_LINES}"
    if not path.endswith(CPP_SUFFIXES):
        return
    for first, last, name in functions(text):
        if last - first > MOST_FUNCTION_LINES:
            lines = last - first
            yield f"{path}:{first}: {name} takes {lines} lines, more than {MOST_FUNCTION_LINES}"


def main(argv):
    listing = argv[:1] == ["--list"]
    roots = argv[1:] if listing else argv
    faults = 0
    for path in sources(roots or ["src"]):
        if listing and path.endswith(CPP_SUFFIXES):
            with open(path, encoding="utf-8", errors="replace") as f:
                for first, last, name in functions(f.read()):
                    print(f"{path}:{first}: {name} {last - first}")
        if listing:
            continue
        for fault in faults_of(path):
            print(fault)
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
