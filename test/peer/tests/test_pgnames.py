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

    def test_a_private_name_is_no_name_of_the_systems_and_fits(self):
        # (kind, stem): two stems that differ only beyond what PostgreSQL keeps stay two names
        sLong = 'x' * 70
        sNames = [pgnames.privateName(k, n) for k, n in (('r', 't'), ('w', 't'), ('r', 'T'), ('r', sLong),
                                                          ('r', sLong + 'y'), ('r', 'é' * 40))]
        self.assertEqual(len(set(sNames)), len(sNames))
        for sName in sNames:
            with self.subTest(sName):
                # a quote inside: a quoted name of the system ("a""b" is two names) never reads as one
                self.assertIn('""', sName)
                self.assertLessEqual(len(sName[1:-1].replace('""', '"').encode('utf-8')), 63)

    def test_messages_name_the_users_names(self):
        sKept = 'column "r" of relation "t" does not exist'
        for sMessage, sWant in (('table name "r"x" is twice', 'table name "x" is twice'),
                                ('column r"x.zz does not exist', 'column x.zz does not exist'),
                                ('Seq Scan on t "r""a b"', 'Seq Scan on t "a b"'), (sKept, sKept)):
            with self.subTest(sMessage):
                self.assertEqual(pgnames.withoutPrivate(sMessage, 'r'), sWant)


if __name__ == '__main__':
    unittest.main()
