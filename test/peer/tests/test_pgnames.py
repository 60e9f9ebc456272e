"""The system's names as PostgreSQL keeps them (peerlib/pgnames.py)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

from peerlib import pgnames  # noqa: E402


class PgNamesTest(unittest.TestCase):
    # (system name, PostgreSQL's name, as written in PostgreSQL's SQL)
    CASES = (
        ('NOTE', 'note', '"note"'),
        ('note', 'NOTE', '"NOTE"'),
        ('Mixed', 'mIXED', '"mIXED"'),
        ('T_1$X', 't_1$x', '"t_1$x"'),
        ('a"b', 'A"B', '"A""B"'),
        ('ÉTÉ x', 'ÉtÉ X', '"ÉtÉ X"'),          # only ASCII letters change case
        ('ǅı', 'ǅı', '"ǅı"'),                      # titlecase and dotless i are no ASCII letters
        ('', '', '""'),
    )

    def test_mapping(self):
        for sSystem, sPg, sQuoted in self.CASES:
            with self.subTest(sSystem):
                self.assertEqual(pgnames.pgName(sSystem), sPg)
                self.assertEqual(pgnames.systemName(sPg), sSystem)
                self.assertEqual(pgnames.pgQuoted(sSystem), sQuoted)

    def test_names_the_system_tells_apart_stay_apart(self):
        sNames = ['NOTE', 'note', 'Note', 'nOTE', 'NOTe']
        self.assertEqual(len({pgnames.pgName(n) for n in sNames}), len(sNames))
        # and PostgreSQL's folding of an unquoted name (to lower case) gives the system's folding (capitals)
        self.assertEqual(pgnames.systemName('note'), 'NOTE')


if __name__ == '__main__':
    unittest.main()
