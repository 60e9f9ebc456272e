"""NUMBER values as the peer reads and keeps them: numeric text against the data-type
layer's reading (velPeerNumericOracle), and the SQLite forms of values. The server's
NUMBER arithmetic and comparisons are the PostgreSQL store's (test_pgstorerules)."""
import os
import subprocess
import unittest
from decimal import Decimal

from peerlib import images as im, numeric
from peerlib.codec import NOT_APPLICABLE
from peerlib.store import StoreError

ORACLE = os.environ.get('VEL_PEER_NUMERIC_ORACLE')


def image(aValue):
    """The hex image of an exact NUMBER (at most 20 base-100 digits: nothing is rounded)."""
    return im.numberEncode(aValue, NOT_APPLICABLE, 40).hex().upper()


def outcome(aCall, *aArgs):
    try:
        return image(aCall(*aArgs))
    except StoreError as sErr:
        return 'ERR%d' % sErr.mRecords[0].mCode


def oracle(aLines):
    sRun = subprocess.run([ORACLE], input='\n'.join(aLines) + '\n', capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS='detect_leaks=0'))
    assert sRun.returncode == 0, sRun.stderr
    return sRun.stdout.split('\n')[:len(aLines)]


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class TextOracleTest(unittest.TestCase):
    def test_numeric_text_is_read_as_the_data_type_layer_reads_it(self):
        sTexts = ['0', '-0', '+000', '0.000', '0E5', '.', 'E5', '.E1', '1E', '1E+', '--1', '1 2', '1.2.3',
                  '+12', '12', '.0E3', '1e3', '-0012.3400', '123456789012345678901234567890123456789.5',
                  '0.123456789012345678901234567890123456785', '9.9E125', '1E126', '1e-131', '5E-131',
                  '1_000', 'NaN', 'Infinity', '12a', '0x10', '1E65536']
        for sText, sWant in zip(sTexts, oracle(['text ' + t for t in sTexts])):
            with self.subTest(text=sText):
                self.assertEqual(outcome(lambda t: numeric.round38(numeric.parseText(t)), sText), sWant)


class SqliteFormTest(unittest.TestCase):
    CASES = [
        # (value, its SQLite form)
        ('2', 2), ('-9223372036854775808', -9223372036854775808), ('9223372036854775808', '9223372036854775808'),
        ('2.5', 2.5), ('0.1', 0.1), ('12345678901234567890123', '12345678901234567890123'),
        ('1234567890123456789012345678.0123456789', '1234567890123456789012345678.0123456789'),
        ('0.' + '3' * 40, '0.' + '3' * 40), ('1E+20', 1e20), ('-0.125', -0.125),
        # a float keeps 15 digits when SQLite makes text of it: one of more travels as text
        ('0.30000000000000004', '0.30000000000000004'), ('123456789012345.6', '123456789012345.6'),
    ]

    def test_numbers_take_the_sqlite_form_that_keeps_them(self):
        for sText, sForm in self.CASES:
            with self.subTest(value=sText):
                sGot = numeric.toSqlite(Decimal(sText))
                self.assertEqual((type(sGot), sGot), (type(sForm), sForm))
                self.assertEqual(numeric.fromSqlite(sGot), Decimal(sText))


if __name__ == '__main__':
    unittest.main()
