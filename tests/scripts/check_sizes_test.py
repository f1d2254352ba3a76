#!/usr/bin/env python3
"""The size checker finds each function body and its length as clang-tidy counts it, and is not
misled by braces in literals, comments, initializers or constructors' member lists."""
import os
import runpy
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The checker's file name has a hyphen, so it is run for its definitions, not imported.
check_sizes = types.SimpleNamespace(
    **runpy.run_path(os.path.join(HERE, "..", "..", "scripts", "check-sizes.py")))


def body(lines):
    return "".join(f"    int v{i} = {i};\n" for i in range(lines))


# (what it shows, source, the (name, length) of each function found, in order)
CASES = [
    ("a plain function", "int F() {\n" + body(3) + "}\n", [("F", 4)]),
    ("a one-line function", "int F() { return 1; }\n", [("F", 0)]),
    ("braces in literals and comments",
     'void F() {\n    const char* a = "{{{";\n    char b = \'{\';\n    // }\n    /* } */\n'
     '    auto c = R"x(}})" )x";\n}\n',
     [("F", 6)]),
    ("a directive with a brace",
     "#define OPEN {\nvoid F() {\n#if 1\n    int x = 1; \\\n#endif\n}\n", [("F", 4)]),
    ("namespaces, classes and an enum hold functions, are not ones",
     "namespace a {\nnamespace {\nenum class K { A, B };\nstruct S : Base {\n  public:\n"
     "    int X() const { return 1; }\n    struct In {\n        void Y() {\n        }\n    };\n"
     "};\n}  // namespace\n}  // namespace a\n",
     [("X", 0), ("Y", 1)]),
    ("a constructor's members initialized with braces",
     "A::A(int x) : a_{x}, b_(x), c_{Make(x)} {\n    Go();\n}\n", [("A::A", 2)]),
    ("initializers are not functions, the lambdas they hold are",
     "const int kA[] = {1, 2};\nstd::vector<int> kB{3, 4};\nPoint kP = {.x = {1}, .y = 2};\n"
     "const Entry kC[] = {{\"a\", [](int x) {\n    return x;\n}}, {\"b\", [&] {\n}}};\n"
     "const auto kD = [](int x) -> int {\n    return x;\n};\nvoid F() {\n}\n",
     [("lambda", 2), ("lambda", 1), ("lambda", 2), ("F", 1)]),
    ("a lambda and a local class count toward their function",
     "void F() {\n    auto g = [](int x) {\n        return x;\n    };\n    struct L {\n"
     "        int M() { return 2; }\n    };\n}\n",
     [("F", 7)]),
    ("templates, requires clauses, trailing returns, qualifiers and operators",
     "template <class T>\n    requires std::integral<T>\nT G(T t) {\n    return t;\n}\n"
     "template <class T> requires(sizeof(T) > 1) void H() {\n}\n"
     "auto I() -> std::string {\n    return {};\n}\n"
     "int S::J() const noexcept(true) {\n    return 0;\n}\n"
     "bool operator==(A a, A b) {\n    return true;\n}\n",
     [("G", 2), ("H", 1), ("I", 2), ("S::J", 2), ("operator", 2)]),
    ("a signature over several lines is counted from its brace",
     "std::vector<float> K(const A& a,\n                     int b) {\n" + body(2) + "}\n",
     [("K", 3)]),
]


class FunctionsFound(unittest.TestCase):
    def test_each_case(self):
        for what, source, expected in CASES:
            with self.subTest(what):
                found = [(name, last - first) for first, last, name in
                         check_sizes.functions(source)]
                self.assertEqual(found, expected)


class Faults(unittest.TestCase):
    def faults(self, name, text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(text)
            return list(check_sizes.faults_of(path))

    def test_sixty_lines_pass_and_sixty_one_fail(self):
        at_most = "void F() {\n" + body(59) + "}\n"
        self.assertEqual(self.faults("a.cpp", at_most), [])
        over = self.faults("a.cpp", "void F() {\n" + body(60) + "}\n")
        self.assertEqual(len(over), 1)
        self.assertIn("F takes 61 lines", over[0])

    def test_six_hundred_lines_pass_and_more_fail_in_any_file(self):
        for name in ("a.hpp", "a.frag"):
            with self.subTest(name):
                self.assertEqual(self.faults(name, "x\n" * 600), [])
                self.assertEqual(len(self.faults(name, "x\n" * 601)), 1)


if __name__ == "__main__":
    unittest.main()
