"""Dictionary mode: the rewrites SQLite needs and the fixture's rows and types."""
import unittest

from peerlib import dictionary, images as im
from peerlib.store import SqliteSession, SqliteStore, StoreError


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
        ('SELECT * FROM "S"."T"@LOCAL WHERE 1 = 0', 'SELECT * FROM "S"."T" WHERE 1 = 0'),
        # a shared table read from every member is one copy per active member
        ('SELECT 1 FROM DEFINITION_SCHEMA.TABLES@GLOBAL[IGNORE_INACTIVE_MEMBER] GT WHERE 1 = 1',
         'SELECT 1 FROM (SELECT VELPEER_M.MEMBER_ID AS CLUSTER_MEMBER_ID, VELPEER_D.* FROM DEFINITION_SCHEMA."TABLES" '
         'VELPEER_D, FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" VELPEER_M WHERE VELPEER_M.IS_ACTIVE = 1) GT WHERE 1 = 1'),
        # a per-member fixed table keeps the active or the local member's rows, under its own name
        ('SELECT 1 FROM FIXED_TABLE_SCHEMA.X$SEGMENT@GLOBAL[IGNORE_INACTIVE_MEMBER] WHERE 1 = 1',
         'SELECT 1 FROM (SELECT * FROM FIXED_TABLE_SCHEMA."X$SEGMENT" WHERE CLUSTER_MEMBER_ID IN (SELECT MEMBER_ID '
         'FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" WHERE IS_ACTIVE = 1)) AS "X$SEGMENT" WHERE 1 = 1'),
        ('SELECT 1 FROM FIXED_TABLE_SCHEMA.X$SEGMENT@LOCAL XS',
         'SELECT 1 FROM (SELECT * FROM FIXED_TABLE_SCHEMA."X$SEGMENT" WHERE CLUSTER_MEMBER_ID IN (SELECT MEMBER_ID '
         'FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" WHERE IS_LOCAL = 1)) XS'),
        ('WHERE A = USER_ID()', 'WHERE A = (SELECT UID.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS UID '
                                'WHERE UID.AUTHORIZATION_NAME = VELPEER_CURRENT_USER())'),
    ]

    def test_rewrites_outside_literals_only(self):
        for sSql, sExpected in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(dictionary.rewrite(sSql), sExpected)


class MemberSuffixTest(unittest.TestCase):
    """A server of its own reads its own tables at either member suffix."""
    CASES = [
        ('SELECT A FROM KEGS@LOCAL WHERE B = 1', 'SELECT A FROM KEGS WHERE B = 1'),
        ('SELECT k.A FROM DEPOT.KEGS@GLOBAL[IGNORE_INACTIVE_MEMBER] k', 'SELECT k.A FROM DEPOT.KEGS k'),
        ('SELECT * FROM DEPOT.BINS @GLOBAL [ IGNORE_INACTIVE_MEMBER ]', 'SELECT * FROM DEPOT.BINS'),
        ('SELECT * FROM "Crate Yard"."Pallet"@local WHERE 1 = 0', 'SELECT * FROM "Crate Yard"."Pallet" WHERE 1 = 0'),
        ("INSERT INTO KEGS@LOCAL VALUES ('mail@LOCAL', 'x')", "INSERT INTO KEGS VALUES ('mail@LOCAL', 'x')"),
        ('SELECT "A@LOCAL" FROM T', 'SELECT "A@LOCAL" FROM T'),
        ('SELECT 1 FROM DUAL', 'SELECT 1 FROM DUAL'),
    ]

    def test_suffixes_go_outside_literals_only(self):
        for sSql, sExpected in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(dictionary.stripMemberSuffixes(sSql), sExpected)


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
        # spellings and spacing the table of types knows
        ('char varying ( 7 octets )', dict(DATA_TYPE='CHARACTER VARYING', CHARACTER_MAXIMUM_LENGTH=7)),
        ('DEC(4,1)', dict(DATA_TYPE='DECIMAL', NUMERIC_PRECISION=4, NUMERIC_SCALE=1)),
        ('NUMERIC(6)', dict(DATA_TYPE='NUMBER', NUMERIC_PRECISION=6, NUMERIC_SCALE=0)),
        ('CHARACTER LARGE OBJECT', dict(DATA_TYPE='CHARACTER LARGE OBJECT', CHARACTER_MAXIMUM_LENGTH=2147483647)),
        ('INTERVAL SECOND( 3 , 1 )', dict(DATA_TYPE='INTERVAL SECOND', INTERVAL_PRECISION=3, DATETIME_PRECISION=1)),
    ]

    def test_type_fields(self):
        for sDecl, sExpected in self.CASES:
            with self.subTest(decl=sDecl):
                sFields = dictionary.describeType(sDecl)
                self.assertEqual({k: sFields[k] for k in sExpected}, sExpected)

    def test_a_type_without_precision_takes_the_catalogues_defaults(self):
        # the type catalogue: fractional seconds 6 for the four datetime types with a time and for
        # intervals ending in SECOND, leading precision 2 for every interval
        for sDecl, sFraction, sLeading in (
                ('TIME', 6, None), ('TIME WITH TIME ZONE', 6, None), ('TIMESTAMP', 6, None),
                ('TIMESTAMP WITH TIME ZONE', 6, None), ('INTERVAL DAY TO SECOND', 6, 2), ('INTERVAL SECOND', 6, 2),
                ('INTERVAL MINUTE TO SECOND', 6, 2), ('INTERVAL YEAR TO MONTH', None, 2), ('INTERVAL DAY', None, 2)):
            with self.subTest(decl=sDecl):
                sFields = dictionary.describeType(sDecl)
                self.assertEqual((sFields['DATETIME_PRECISION'], sFields['INTERVAL_PRECISION']), (sFraction, sLeading))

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
        sCases = [("'ENVOY'", ['ENVOY']), ("'envoy'", ['envoy']), ("'EN%'", ['ENVOY', 'ENVOY_V']),
                  ("'EN_OY'", ['ENVOY'])]
        for sPattern, sExpected in sCases:
            with self.subTest(pattern=sPattern):
                sReply = self.mSession.execute(
                    'SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE TABLE_NAME LIKE %s '
                    'ORDER BY TABLE_NAME' % sPattern, [])
                self.assertEqual([r.mValues[0] for r in sReply.mRows], sExpected)


class _SessionCase(unittest.TestCase):
    """A session on a store with a dictionary fixture; setUp makes mStore and mSession."""

    def tearDown(self):
        self.mSession.close()
        self.mStore.close()
        self.mStore.mDictionary.close()

    def rows(self, aSql):
        return [r.mValues for r in self.mSession.execute(aSql, []).mRows]


class DefinitionFixtureTest(_SessionCase):
    """The definition schema's rows of a described table, read as the DDL and DESC readers read them."""

    def setUp(self):
        self.mStore = SqliteStore(':memory:', dictionary.Dictionary({'tables': [
            {'schema': 'SALES', 'name': 'W', 'physical': [{'pctfree': 5}, {'pctfree': 7}],
             'columns': [['ID', 'NATIVE_BIGINT', False, None, {'identity': {'restart': [41, 57]}}],
                         ['N', 'NUMBER'], ['V', 'VARCHAR(20 OCTETS)'], ['GONE', 'DATE', True, None, {'unused': True}]],
             'primary_key': ['ID']}]}))
        self.mSession = SqliteSession(self.mStore, 'U1')

    def test_member_values_take_the_largest_of_the_active_members(self):
        sSql = ('SELECT MAX( XTC.PCTFREE ), MAX( XSEQ.RESTART_VALUE ) '
                'FROM DEFINITION_SCHEMA.TABLES@GLOBAL[IGNORE_INACTIVE_MEMBER] GTAB '
                'JOIN FIXED_TABLE_SCHEMA.X$TABLE_CACHE@GLOBAL[IGNORE_INACTIVE_MEMBER] XTC '
                'ON XTC.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND XTC.PHYSICAL_ID = GTAB.PHYSICAL_ID '
                'JOIN DEFINITION_SCHEMA.COLUMNS@GLOBAL[IGNORE_INACTIVE_MEMBER] GCOL '
                'ON GCOL.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND GCOL.TABLE_ID = GTAB.TABLE_ID '
                'JOIN FIXED_TABLE_SCHEMA.X$SEQUENCE@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEQ '
                'ON XSEQ.CLUSTER_MEMBER_ID = GCOL.CLUSTER_MEMBER_ID AND XSEQ.PHYSICAL_ID = GCOL.IDENTITY_PHYSICAL_ID '
                "WHERE GTAB.TABLE_NAME = 'W'")
        self.assertEqual([[int(v) for v in r] for r in self.rows(sSql)], [[7, 57]])

    def test_type_descriptors(self):
        sSql = ('SELECT C.COLUMN_NAME, D.DATA_TYPE_ID, D.STRING_LENGTH_UNIT_ID, D.CHARACTER_MAXIMUM_LENGTH, '
                'D.NUMERIC_SCALE FROM DEFINITION_SCHEMA.COLUMNS@LOCAL C JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR@LOCAL D '
                "ON D.DTD_IDENTIFIER = C.DTD_IDENTIFIER JOIN DEFINITION_SCHEMA.TABLES@LOCAL T ON T.TABLE_ID = C.TABLE_ID "
                "WHERE T.TABLE_NAME = 'W' AND C.IS_UNUSED = FALSE ORDER BY C.PHYSICAL_ORDINAL_POSITION")
        self.assertEqual([[r[0]] + [None if v is None else int(v) for v in r[1:]] for r in self.rows(sSql)],
                         [['ID', im.NATIVE_BIGINT, 0, None, 0], ['N', im.NUMBER, 0, None, -2147483648],
                          ['V', im.VARCHAR, 2, 20, None]])

    def test_constraints_of_a_key_and_its_not_null_column(self):
        sSql = ("SELECT TC.CONSTRAINT_NAME, TC.CONSTRAINT_TYPE, I.BY_CONSTRAINT FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS TC "
                'LEFT JOIN DEFINITION_SCHEMA.INDEXES I ON I.INDEX_ID = TC.ASSOCIATED_INDEX_ID '
                "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = TC.TABLE_ID WHERE T.TABLE_NAME = 'W' "
                'ORDER BY TC.CONSTRAINT_ID')
        self.assertEqual(self.rows(sSql), [['W_ID_NOT_NULL', 'NOT NULL', None], ['W_PK', 'PRIMARY KEY', True]])

    def test_select_star_describes_the_table_along_the_schema_path(self):
        for sSql in ('SELECT * FROM "SALES"."W"@LOCAL WHERE 1 = 0', 'SELECT * FROM "W"@LOCAL WHERE 1 = 0'):
            with self.subTest(sql=sSql):
                sColumns = self.mSession.prepare(sSql).mColumns
                self.assertEqual([(c.mName, c.mType, c.describe()['schema'], c.describe()['nullable'])
                                  for c in sColumns],
                                 [('ID', im.NATIVE_BIGINT, 'SALES', 0), ('N', im.NUMBER, 'SALES', 1),
                                  ('V', im.VARCHAR, 'SALES', 1)])
        self.assertEqual(self.mSession.prepare('SELECT * FROM "SALES"."W"@LOCAL WHERE 1 = 0').mColumns[2].mUnit, 2)

    def test_select_star_of_a_table_nobody_has_is_the_servers_error(self):
        self.mSession.execute('CREATE TABLE HELD (X NUMBER(2))', [])
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "HELD"@LOCAL WHERE 1 = 0').mColumns],
                         ['X'])
        assertNoRelation(self, self.mSession, ['SELECT * FROM "NOPE"@LOCAL WHERE 1 = 0',
                                               'SELECT * FROM "SALES"."NOPE"@LOCAL WHERE 1 = 0',
                                               'SELECT * FROM "NOWHERE"."HELD"@LOCAL WHERE 1 = 0'])


def assertNoRelation(aTest, aSession, aProbes):
    """Each SELECT * probe fails with the server's error for a table that does not exist, not SQLite's."""
    for sSql in aProbes:
        with aTest.subTest(sql=sSql):
            with aTest.assertRaises(StoreError) as sCaught:
                aSession.prepare(sSql)
            sRecord = sCaught.exception.mRecords[0]
            aTest.assertEqual((sRecord.mSqlState, sRecord.mCode), ('42S02', 90020))
            aTest.assertTrue(sRecord.mMessage.startswith('table or view does not exist'), sRecord.mMessage)



class ObjectFixtureTest(_SessionCase):
    """Sequences, synonyms, routines and views of the definition schema, as the DDL readers read them."""

    def setUp(self):
        self.mStore = SqliteStore(':memory:', dictionary.Dictionary({
            'sequences': [{'schema': 'SALES', 'name': 'HELD', 'restart': [41, 57]},
                          {'schema': 'SALES', 'name': 'UNHELD', 'restart': None, 'owner': 'U2'}],
            'synonyms': [{'schema': 'SALES', 'name': 'SYN', 'object_schema': 'PUBLIC', 'object': 'ENVOY'}],
            'routines': [{'schema': 'SALES', 'name': 'P', 'type': 'PROCEDURE', 'definition': 'PROCEDURE P IS'}],
            'tables': [{'schema': 'SALES', 'name': 'V', 'type': 'VIEW', 'columns': [['A(1)', 'NATIVE_INTEGER']]}]}))
        self.mSession = SqliteSession(self.mStore, 'U1')

    def test_restart_value_is_the_largest_of_the_active_members_and_absent_when_no_member_holds_it(self):
        sSql = ('SELECT GSEQ.SEQUENCE_NAME, MAX( XSEQ.RESTART_VALUE ) '
                'FROM DEFINITION_SCHEMA.SEQUENCES@GLOBAL[IGNORE_INACTIVE_MEMBER] GSEQ '
                'LEFT JOIN FIXED_TABLE_SCHEMA.X$SEQUENCE@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEQ '
                'ON XSEQ.CLUSTER_MEMBER_ID = GSEQ.CLUSTER_MEMBER_ID AND XSEQ.PHYSICAL_ID = GSEQ.PHYSICAL_ID '
                'GROUP BY GSEQ.SEQUENCE_NAME ORDER BY GSEQ.SEQUENCE_NAME')
        self.assertEqual([[r[0], None if r[1] is None else int(r[1])] for r in self.rows(sSql)],
                         [['HELD', 57], ['UNHELD', None]])

    def test_owners_default_to_the_schema_owner(self):
        sCases = [('SEQUENCES', 'SEQUENCE_NAME', 'OWNER_ID', "'UNHELD'", 'U2'),
                  ('SEQUENCES', 'SEQUENCE_NAME', 'OWNER_ID', "'HELD'", 'U1'),
                  ('SYNONYMS', 'SYNONYM_NAME', 'OWNER_ID', "'SYN'", 'U1'),
                  ('ROUTINES', 'SPECIFIC_NAME', 'SPECIFIC_OWNER_ID', "'P'", 'U1')]
        for sTable, sName, sOwner, sValue, sExpected in sCases:
            with self.subTest(table=sTable, name=sValue):
                self.assertEqual(self.rows(
                    'SELECT A.AUTHORIZATION_NAME FROM DEFINITION_SCHEMA.%s@LOCAL O '
                    'JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL A ON A.AUTH_ID = O.%s WHERE O.%s = %s'
                    % (sTable, sOwner, sName, sValue)), [[sExpected]])

    def test_a_view_stores_its_quoted_column_list_and_a_definition(self):
        self.assertEqual(self.rows(
            'SELECT V.VIEW_COLUMNS, V.VIEW_DEFINITION FROM DEFINITION_SCHEMA.VIEWS@LOCAL V '
            "JOIN DEFINITION_SCHEMA.TABLES@LOCAL T ON T.TABLE_ID = V.TABLE_ID WHERE T.TABLE_NAME = 'V'"),
            [['( "A(1)" )', 'SELECT "A(1)" FROM DUAL']])


class GrantFixtureTest(_SessionCase):
    """Described grants keep their order and name their object; left-out sample rows are gone."""

    def setUp(self):
        self.mStore = SqliteStore(':memory:', dictionary.Dictionary({
            'grants': [{'on': 'TABLE', 'object': 'PUBLIC.DESK', 'privilege': 'SELECT', 'grantor': 'U2',
                        'grantee': 'U3'},
                       {'on': 'COLUMN', 'object': 'PUBLIC.DESK', 'column': 'SITE', 'privilege': 'UPDATE',
                        'grantor': 'SYS', 'grantee': 'U2', 'grantable': True},
                       {'on': 'DATABASE', 'privilege': 'CREATE SESSION', 'grantor': '_SYSTEM', 'grantee': 'U1',
                        'builtin': True}],
            'leave_out': {'tables': ['ENVOY_V']}}))
        self.mSession = SqliteSession(self.mStore, 'U1')

    def test_rows_name_grantor_grantee_and_object(self):
        sCases = [
            ("SELECT GTOR.AUTHORIZATION_NAME, GTEE.AUTHORIZATION_NAME, P.PRIVILEGE_TYPE, P.IS_GRANTABLE "
             "FROM DEFINITION_SCHEMA.TABLE_PRIVILEGES@LOCAL P "
             "JOIN DEFINITION_SCHEMA.TABLES@LOCAL T ON T.TABLE_ID = P.TABLE_ID "
             "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL GTOR ON GTOR.AUTH_ID = P.GRANTOR_ID "
             "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL GTEE ON GTEE.AUTH_ID = P.GRANTEE_ID "
             "WHERE T.TABLE_NAME = 'DESK' ORDER BY P.ROWID",
             [['_SYSTEM', 'SYS', 'SELECT', 1], ['U2', 'U3', 'SELECT', 0]]),
            ("SELECT C.COLUMN_NAME, P.PRIVILEGE_TYPE, P.IS_GRANTABLE FROM DEFINITION_SCHEMA.COLUMN_PRIVILEGES@LOCAL P "
             "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL C ON C.COLUMN_ID = P.COLUMN_ID", [['SITE', 'UPDATE', 1]]),
            ("SELECT P.PRIVILEGE_TYPE, P.IS_BUILTIN FROM DEFINITION_SCHEMA.DATABASE_PRIVILEGES@LOCAL P",
             [['CREATE SESSION', 1]]),
            ("SELECT COUNT(*) FROM DEFINITION_SCHEMA.TABLES@LOCAL T WHERE T.TABLE_NAME IN ( 'ENVOY', 'ENVOY_V' )",
             [[1]]),
        ]
        for sSql, sExpected in sCases:
            with self.subTest(sql=sSql):
                self.assertEqual([[int(v) if isinstance(v, (int, float)) or str(v).isdigit() else v for v in r]
                                  for r in self.rows(sSql)], sExpected)


if __name__ == '__main__':
    unittest.main()
