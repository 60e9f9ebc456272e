"""Dictionary mode: the rewrites SQLite needs and the fixture's rows and types."""
import unittest

from peerlib import dictionary, images as im
from peerlib.store import SqliteSession, SqliteStore


class RewriteTest(unittest.TestCase):
    CASES = [
        ('SELECT A FROM INFORMATION_SCHEMA.TABLES@LOCAL', 'SELECT A FROM INFORMATION_SCHEMA.TABLES'),
        ('SELECT A FROM X.T@GLOBAL[IGNORE_INACTIVE_MEMBER] WHERE 1 = 1', 'SELECT A FROM X.T WHERE 1 = 1'),
        ('CAST( A AS VARCHAR(128 OCTETS) )', 'CAST( A AS VARCHAR(128) )'),
        ('CAST( A AS CHAR( 1 CHARACTERS ) )', 'CAST( A AS CHAR(1) )'),
        ('WHERE GRANTEE = CURRENT_USER', 'WHERE GRANTEE = VELPEER_CURRENT_USER()'),
        # literals and quoted names are the user's: never rewritten
        ("WHERE TABLE_NAME = 'T@LOCAL' AND C = 'CURRENT_USER'", "WHERE TABLE_NAME = 'T@LOCAL' AND C = 'CURRENT_USER'"),
        ("WHERE N = 'it''s (1 OCTETS)'", "WHERE N = 'it''s (1 OCTETS)'"),
        ('SELECT "A@LOCAL" FROM T@LOCAL', 'SELECT "A@LOCAL" FROM T'),
    ]

    def test_rewrites_outside_literals_only(self):
        for sSql, sExpected in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(dictionary.rewrite(sSql), sExpected)


class SelectListTypeTest(unittest.TestCase):
    CASES = [
        ('SELECT CAST( A AS VARCHAR(128 OCTETS) ) AS X, B, NULL FROM T',
         ['VARCHAR(128 OCTETS)', '', '']),
        ('SELECT DISTINCT CAST( CASE WHEN A = 1 THEN 2 ELSE NULL END AS NATIVE_SMALLINT ) AS "S", '
         "CAST( 'a,b' AS CHAR(1 OCTETS) ) C FROM T", ['NATIVE_SMALLINT', 'CHAR(1 OCTETS)']),
        ('SELECT /*+ INDEX( T, I ) */ CAST( F(A, B) AS NATIVE_INTEGER ) FROM T', ['NATIVE_INTEGER']),
        ('SELECT CAST( A AS NATIVE_INTEGER ) + 1 FROM T', ['']),
        ('SELECT FROM_DATE FROM T', ['']),
        ('INSERT INTO T VALUES (1)', []),
    ]

    def test_outermost_cast_gives_the_type(self):
        for sSql, sExpected in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(dictionary.selectListTypes(sSql), sExpected)


class DescribeTypeTest(unittest.TestCase):
    CASES = [
        ('VARCHAR(10)', dict(DATA_TYPE='CHARACTER VARYING', CHARACTER_MAXIMUM_LENGTH=10, CHARACTER_OCTET_LENGTH=10)),
        ('CHAR', dict(DATA_TYPE='CHARACTER', CHARACTER_MAXIMUM_LENGTH=1)),
        ('NUMBER(7,2)', dict(DATA_TYPE='NUMBER', NUMERIC_PRECISION=7, NUMERIC_SCALE=2, NUMERIC_PRECISION_RADIX=10)),
        ('TIME(3)', dict(DATA_TYPE='TIME WITHOUT TIME ZONE', DATETIME_PRECISION=3)),
        ('TIMESTAMP WITH TIME ZONE', dict(DATA_TYPE='TIMESTAMP WITH TIME ZONE', DATETIME_PRECISION=6)),
        ('INTERVAL DAY(2) TO SECOND(0)', dict(DATA_TYPE='INTERVAL DAY TO SECOND', INTERVAL_PRECISION=2,
                                              DATETIME_PRECISION=0)),
        ('INTERVAL YEAR(4)', dict(DATA_TYPE='INTERVAL YEAR', INTERVAL_PRECISION=4, DATETIME_PRECISION=None)),
        ('NATIVE_INTEGER', dict(DATA_TYPE='NATIVE_INTEGER', NUMERIC_PRECISION=32, NUMERIC_SCALE=0)),
    ]

    def test_type_fields(self):
        for sDecl, sExpected in self.CASES:
            with self.subTest(decl=sDecl):
                sFields = dictionary.describeType(sDecl)
                self.assertEqual({k: sFields[k] for k in sExpected}, sExpected)

    def test_unknown_type_is_refused(self):
        with self.assertRaises(ValueError):
            dictionary.describeType('GEOMETRY')


class FixtureQueryTest(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:', dictionary.Dictionary(
            {'tables': [{'schema': 'S2', 'name': 'WIDE', 'columns': [['C%d' % i, 'NATIVE_INTEGER'] for i in
                                                                    range(1, 4)]}]}))
        self.mSession = SqliteSession(self.mStore, 'U1')

    def tearDown(self):
        self.mSession.close()
        self.mStore.close()
        self.mStore.mDictionary.close()

    def test_views_functions_and_cast_types(self):
        sReply = self.mSession.execute(
            'SELECT CAST( CURRENT_CATALOG() AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, '
            'CAST( TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, '
            'CAST( CASE WHEN IS_NULLABLE = \'TRUE\' THEN 1 ELSE 0 END AS NATIVE_SMALLINT ) AS NULLABLE, '
            'CURRENT_USER AS WHO FROM INFORMATION_SCHEMA.COLUMNS@LOCAL '
            "WHERE TABLE_NAME LIKE 'WI%' ORDER BY ORDINAL_POSITION", [])
        self.assertEqual([c.mType for c in sReply.mColumns[:3]], [im.VARCHAR, im.VARCHAR, im.NATIVE_SMALLINT])
        self.assertEqual([c.mPrecision for c in sReply.mColumns[:2]], [128, 128])
        self.assertEqual([r.mValues for r in sReply.mRows],
                         [[dictionary.CATALOG, 'WIDE', 1, 'U1']] * 3)

    def test_like_is_case_sensitive(self):
        sCases = [("'EMP'", ['EMP']), ("'emp'", ['emp']), ("'EM%'", ['EMP', 'EMP_V']), ("'E_P'", ['EMP'])]
        for sPattern, sExpected in sCases:
            with self.subTest(pattern=sPattern):
                sReply = self.mSession.execute(
                    'SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE TABLE_NAME LIKE %s '
                    'ORDER BY TABLE_NAME' % sPattern, [])
                self.assertEqual([r.mValues[0] for r in sReply.mRows], sExpected)


if __name__ == '__main__':
    unittest.main()
