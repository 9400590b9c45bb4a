#!/usr/bin/env python3
"""Runs scripts/locale_keys.py over small trees built from fixtures/.

fixtures/clean is a whole tree that passes. Every other folder holds the few files that, laid over
the clean tree, trip one rule, and expect.txt: every line the script must print for it.
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
SCRIPT = HERE.parent.parent / "scripts" / "locale_keys.py"


def run_script(root, *options):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root), *options],
                          capture_output=True, text=True, encoding="utf-8")


class LocaleKeysTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)

    def tree(self, fixture=None):
        """The clean tree, with a fixture's files laid over it."""
        root = Path(self.scratch.name) / (fixture or "clean")
        shutil.copytree(FIXTURES / "clean", root)
        if fixture:
            shutil.copytree(FIXTURES / fixture, root, dirs_exist_ok=True)
            (root / "expect.txt").unlink()
        return root

    def test_clean_tree_passes(self):
        result = run_script(self.tree())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("10 texts in the key list, 2 language table(s) checked", result.stdout)

    def test_each_fixture_names_its_fault(self):
        fixtures = sorted(p for p in FIXTURES.iterdir() if (p / "expect.txt").exists())
        self.assertGreater(len(fixtures), 10)
        for fixture in fixtures:
            with self.subTest(fixture.name):
                result = run_script(self.tree(fixture.name))
                self.assertEqual(result.returncode, 1, result.stdout)
                printed = result.stderr.splitlines()
                expected = (fixture / "expect.txt").read_text(encoding="utf-8").splitlines()
                self.assertEqual(sorted(printed[:-1]), sorted(expected))
                self.assertEqual(printed[-1], f"{len(expected)} fault(s)")

    def test_new_key_fails_until_update(self):
        root = self.tree()
        (root / "assets" / "locale" / "en_US.json").unlink()  # a table would need the new key too
        with open(root / "src" / "app" / "screen.cpp", "a", encoding="utf-8") as source:
            source.write('QString added() { return AppLocale().getLang(QStringLiteral("Yeni"), '
                         'QStringLiteral("L7")); }\n')
        self.assertEqual(run_script(root).returncode, 1)
        self.assertEqual(run_script(root, "--update").returncode, 0)
        self.assertEqual(run_script(root).returncode, 0)
        listed = (root / "scripts" / "locale_keys.tsv").read_text(encoding="utf-8")
        self.assertIn("L7\tYeni\tsrc/app/screen.cpp\n", listed)
        self.assertLess(listed.index("L6\t"), listed.index("L7\t"))
        self.assertLess(listed.index("L7\t"), listed.index("L208\t"))

    def test_update_puts_table_keys_in_order(self):
        root = self.tree("table_order")
        self.assertEqual(run_script(root, "--update").returncode, 0)
        expected = (FIXTURES / "clean" / "assets" / "locale" / "en_US.json").read_text(encoding="utf-8")
        self.assertEqual((root / "assets" / "locale" / "en_US.json").read_text(encoding="utf-8"), expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
