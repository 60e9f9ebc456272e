"""Live dictionary: the store's own objects in the dictionary schemas, beside the fixture."""
import unittest

from peerlib import dictionary, images as im, livedict
from peerlib.store import SqliteSession, SqliteStore, StoreError
from tests.test_dictionary import assertNoRelation


class DeclaredTypeTest(unittest.TestCase):
    CASES = [
        # the server's types keep their lengths, units, precisions and fields
        ('NUMBER(10,2)', 'NUMBER(10,2)'), ('number( 10 , 2 )', 'NUMBER(10,2)'), ('NUMBER', 'NUMBER'),
        ('VARCHAR(40)', 'VARCHAR(40)'), ('VARCHAR(40 CHAR)', 'VARCHAR(40 CHARACTERS)'),
        ('CHARACTER VARYING( 20 OCTETS )', 'VARCHAR(20 OCTETS)'), ('VARCHAR2(9 BYTE)', 'VARCHAR(9 OCTETS)'),
        ('CHAR(3)', 'CHAR(3)'), ('CHARACTER( 1 CHARACTERS )', 'CHAR(1 CHARACTERS)'), ('VARCHAR', 'VARCHAR(4000)'),
        ('TIMESTAMP', 'TIMESTAMP'), ('TIMESTAMP( 3 ) WITHOUT TIME ZONE', 'TIMESTAMP(3)'),
        ('TIMESTAMP WITH TIME ZONE', 'TIMESTAMP WITH TIME ZONE'), ('TIME(2) WITH TIME ZONE', 'TIME(2) WITH TIME ZONE'),
        ('INTERVAL DAY TO SECOND', 'INTERVAL DAY TO SECOND'),
        ('INTERVAL DAY( 2 ) TO SECOND( 6 )', 'INTERVAL DAY(2) TO SECOND(6)'),
        ('INTERVAL YEAR(4) TO MONTH', 'INTERVAL YEAR(4) TO MONTH'), ('INTERVAL SECOND(2,6)', 'INTERVAL SECOND(2,6)'),
        ('DATE', 'DATE'), ('BOOLEAN', 'BOOLEAN'), ('FLOAT(53)', 'FLOAT(53)'), ('VARBINARY(16)', 'VARBINARY(16)'),
        ('NATIVE_BIGINT', 'NATIVE_BIGINT'), ('LONG VARCHAR', 'LONG VARCHAR'),
        # synonyms take their type's name; the types without an image keep theirs, as the server's dictionary
        ('INTEGER', 'NATIVE_INTEGER'), ('int', 'NATIVE_INTEGER'), ('BIGINT', 'NATIVE_BIGINT'),
        ('DOUBLE PRECISION', 'NATIVE_DOUBLE'), ('DECIMAL(5,2)', 'DECIMAL(5,2)'), ('NUMERIC(8)', 'NUMBER(8)'),
        ('DEC(4)', 'DECIMAL(4)'), ('CHAR VARYING(7)', 'VARCHAR(7)'),
        ('TEXT', 'LONG VARCHAR'), ('CLOB', 'CLOB'), ('character large object', 'CLOB'), ('BLOB', 'BLOB'),
        # what the server does not know is the type the values travel in
        ('', 'VARCHAR(4000)'), ('MEDIUMINT', 'NUMBER(38)'), ('NVARCHAR(7)', 'VARCHAR(4000)'),
        ('WIDGET', 'NUMBER'), ('DOUBLE WIDE', 'NATIVE_DOUBLE'), ('INTERVAL', 'NUMBER(38)'),
    ]

    def test_declared_types_as_the_dictionary_describes_them(self):
        for sDecl, sExpected in self.CASES:
            with self.subTest(decl=sDecl):
                self.assertEqual(livedict.declaredType(sDecl), sExpected)
                dictionary.describeType(sExpected)


class TextTest(unittest.TestCase):
    STRIP_CASES = [
        ('SELECT * FROM ROAMER.CRATE', 'SELECT * FROM CRATE'),
        ('SELECT * FROM "ROAMER"."CRATE"', 'SELECT * FROM "CRATE"'),
        ('SELECT roamer . CRATE.ID FROM roamer.CRATE', 'SELECT CRATE.ID FROM CRATE'),
        # another schema, a quoted name of other case, a column qualifier and literals stay
        ('SELECT * FROM PUBLIC.CRATE', 'SELECT * FROM PUBLIC.CRATE'),
        ('SELECT * FROM "roamer".CRATE', 'SELECT * FROM "roamer".CRATE'),
        ('SELECT CRATE.ROAMER.X FROM T', 'SELECT CRATE.ROAMER.X FROM T'),
        ("SELECT 'ROAMER.CRATE' FROM XROAMER.T", "SELECT 'ROAMER.CRATE' FROM XROAMER.T"),
        ('SELECT 1 -- ROAMER.CRATE\nFROM DUAL', 'SELECT 1 -- ROAMER.CRATE\nFROM DUAL'),
    ]

    def test_the_users_schema_is_stripped_from_names(self):
        for sSql, sExpected in self.STRIP_CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(livedict.stripSchema(sSql, 'ROAMER'), sExpected)

    CREATE_CASES = [
        ('CREATE TABLE T (A NUMBER(10,2) NOT NULL, B VARCHAR(4))',
         'CREATE TABLE T (A VELPEER_BLOB NUMBER(10,2) NOT NULL, B VARCHAR(4))'),
        ('CREATE TABLE T (A INTERVAL DAY TO SECOND, B TIMESTAMP(3) WITHOUT TIME ZONE DEFAULT NULL)',
         'CREATE TABLE T (A "INTERVAL DAY TO SECOND" , B "TIMESTAMP(3) WITHOUT TIME ZONE" '
         'DEFAULT NULL)'),
        ('CREATE TABLE "T" \n    ( \n        "A" CHARACTER VARYING( 40 CHARACTERS )\n            DEFAULT \'a, b\' \n'
         '    ) \n    PCTFREE  10 \n    STORAGE \n    ( \n        INITIAL 1 \n    ) \n    TABLESPACE "X" ',
         'CREATE TABLE "T" \n    ( \n        "A" "CHARACTER VARYING( 40 CHARACTERS )" DEFAULT \'a, b\' \n    )'),
        ('CREATE TABLE T (A "INTERVAL DAY TO SECOND", CONSTRAINT K PRIMARY KEY (A))',
         'CREATE TABLE T (A "INTERVAL DAY TO SECOND", CONSTRAINT K PRIMARY KEY (A))'),
        ('CREATE TABLE T AS SELECT 1 AS A FROM DUAL', 'CREATE TABLE T AS SELECT 1 AS A FROM DUAL'),
        ('CREATE UNIQUE INDEX "I" ON "T" ( "A" DESC NULLS FIRST, "B" ASC NULLS LAST ) PCTFREE 10 LOGGING',
         'CREATE UNIQUE INDEX "I" ON "T" ( "A" DESC , "B" ASC  )'),
        ('CREATE INDEX I ON T (A) WHERE A > 0', 'CREATE INDEX I ON T (A) WHERE A > 0'),
    ]

    def test_create_statements_as_sqlite_takes_them(self):
        for sSql, sExpected in self.CREATE_CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(livedict.acceptCreate(sSql), sExpected)


class _LiveCase(unittest.TestCase):
    USER = 'U1'

    def setUp(self):
        # a case table calls setUp again for a fresh store per case
        self.mStore = SqliteStore(':memory:', livedict.LiveDictionary())
        self.addCleanup(self.mStore.mDictionary.close)
        self.addCleanup(self.mStore.close)
        self.mSession = self.session(self.USER)

    def session(self, aUser):
        sSession = SqliteSession(self.mStore, aUser)
        self.addCleanup(sSession.close)
        return sSession

    def run_(self, aSql, aSession=None):
        sReply = (aSession or self.mSession).execute(aSql, [])
        return [r.mValues for r in sReply.mRows]

    def commit(self, aSql, aSession=None):
        self.run_(aSql, aSession)
        (aSession or self.mSession).commit()


class LiveRowsTest(_LiveCase):
    def setUp(self):
        super().setUp()
        self.commit("CREATE TABLE CRATE (ID NUMBER(10,2) NOT NULL PRIMARY KEY, LABEL VARCHAR(40) DEFAULT 'none', "
                    'KEPT TIMESTAMP, CODE CHAR(3) NOT NULL, CONSTRAINT CRATE_CODE_UK UNIQUE (CODE))')
        self.commit('CREATE INDEX CRATE_LABEL_IDX ON CRATE (LABEL DESC, KEPT)')
        self.commit('CREATE VIEW CRATE_V AS SELECT ID, LABEL FROM CRATE')
        self.commit("COMMENT ON TABLE CRATE IS 'it''s a crate'")
        self.commit("COMMENT ON COLUMN SALES.CRATE.LABEL IS 'lid'")

    def test_tables_and_columns_of_the_definition_schema(self):
        self.assertEqual(self.run_(
            'SELECT S.SCHEMA_NAME, A.AUTHORIZATION_NAME, T.TABLE_NAME, T.TABLE_TYPE, P.TABLESPACE_NAME, T.COMMENTS '
            'FROM DEFINITION_SCHEMA.TABLES@LOCAL T JOIN DEFINITION_SCHEMA.SCHEMATA S ON S.SCHEMA_ID = T.SCHEMA_ID '
            'JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A ON A.AUTH_ID = T.OWNER_ID JOIN DEFINITION_SCHEMA.TABLESPACES P '
            "ON P.TABLESPACE_ID = T.TABLESPACE_ID WHERE T.TABLE_NAME LIKE 'CRATE%' ORDER BY T.TABLE_ID"),
            [['SALES', 'U1', 'CRATE', 'BASE TABLE', 'USER_TBS', "it's a crate"],
             ['SALES', 'U1', 'CRATE_V', 'VIEW', 'USER_TBS', None]])
        self.assertEqual([[c if not isinstance(c, float) else int(c) for c in r] for r in self.run_(
            'SELECT C.COLUMN_NAME, D.DATA_TYPE_ID, D.CHARACTER_MAXIMUM_LENGTH, D.NUMERIC_PRECISION, D.NUMERIC_SCALE, '
            'C.IS_NULLABLE, C.COLUMN_DEFAULT, C.COMMENTS FROM DEFINITION_SCHEMA.COLUMNS C '
            'JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR D ON D.DTD_IDENTIFIER = C.DTD_IDENTIFIER '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY C.PHYSICAL_ORDINAL_POSITION')],
            [['ID', im.NUMBER, None, 10, 2, False, None, None],
             ['LABEL', im.VARCHAR, 40, None, None, True, "DEFAULT 'none'", 'lid'],
             ['KEPT', im.TIMESTAMP, None, None, None, True, None, None],
             ['CODE', im.CHARACTER, 3, None, None, False, None, None]])

    def test_constraints_and_indexes(self):
        self.assertEqual(self.run_(
            'SELECT C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE, I.INDEX_NAME FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C '
            'LEFT JOIN DEFINITION_SCHEMA.INDEXES I ON I.INDEX_ID = C.ASSOCIATED_INDEX_ID '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY C.CONSTRAINT_ID'),
            [['CRATE_ID_NOT_NULL', 'NOT NULL', None], ['CRATE_CODE_NOT_NULL', 'NOT NULL', None],
             ['CRATE_PK', 'PRIMARY KEY', 'CRATE_PK'], ['CRATE_CODE_UK', 'UNIQUE', 'CRATE_CODE_UK']])
        self.assertEqual(self.run_(
            'SELECT I.INDEX_NAME, I.IS_UNIQUE, I.BY_CONSTRAINT, C.COLUMN_NAME, K.IS_ASCENDING_ORDER '
            'FROM DEFINITION_SCHEMA.INDEXES I JOIN DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE K ON K.INDEX_ID = I.INDEX_ID '
            'JOIN DEFINITION_SCHEMA.COLUMNS C ON C.COLUMN_ID = K.COLUMN_ID JOIN DEFINITION_SCHEMA.TABLES T '
            "ON T.TABLE_ID = I.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' ORDER BY I.INDEX_ID, K.ORDINAL_POSITION"),
            [['CRATE_PK', True, True, 'ID', True], ['CRATE_CODE_UK', True, True, 'CODE', True],
             ['CRATE_LABEL_IDX', False, False, 'LABEL', False], ['CRATE_LABEL_IDX', False, False, 'KEPT', True]])

    def test_foreign_keys_and_checks_are_in_the_dictionary(self):
        # a foreign key refers to a primary or unique key of its table
        self.commit('ALTER TABLE CRATE ADD CONSTRAINT CRATE_CODE_ID_UK UNIQUE (CODE, ID)')
        self.commit('CREATE TABLE BIN (SLOT NUMBER(3) CONSTRAINT BIN_SLOT_CK CHECK (SLOT > 0) '
                    'REFERENCES CRATE (ID) ON DELETE CASCADE, CODE CHAR(3), "Lid" VARCHAR(4) CHECK ("Lid" <> \'x\'), '
                    'CONSTRAINT BIN_CODE_FK FOREIGN KEY (CODE, SLOT) REFERENCES SALES.CRATE (CODE, ID), '
                    'CHECK (SLOT < 100 AND CODE IS NOT NULL))')
        self.assertEqual(self.run_(
            'SELECT C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE, L.COLUMN_NAME FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C '
            'JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID '
            'LEFT JOIN (SELECT CONSTRAINT_ID, COLUMN_ID FROM DEFINITION_SCHEMA.KEY_COLUMN_USAGE UNION ALL '
            'SELECT CONSTRAINT_ID, COLUMN_ID FROM DEFINITION_SCHEMA.CHECK_COLUMN_USAGE) U '
            'ON U.CONSTRAINT_ID = C.CONSTRAINT_ID LEFT JOIN DEFINITION_SCHEMA.COLUMNS L ON L.COLUMN_ID = U.COLUMN_ID '
            "WHERE T.TABLE_NAME = 'BIN' ORDER BY C.CONSTRAINT_ID, L.COLUMN_ID"),
            [['BIN_FK_1', 'FOREIGN KEY', 'SLOT'], ['BIN_CODE_FK', 'FOREIGN KEY', 'SLOT'],
             ['BIN_CODE_FK', 'FOREIGN KEY', 'CODE'], ['BIN_SLOT_CK', 'CHECK', 'SLOT'], ['BIN_CK_2', 'CHECK', 'Lid'],
             ['BIN_CK_3', 'CHECK', 'SLOT'], ['BIN_CK_3', 'CHECK', 'CODE']])
        self.assertEqual(self.run_(
            'SELECT CONSTRAINT_NAME, CONSTRAINT_COLUMN_NAME, UNIQUE_CONSTRAINT_NAME, UNIQUE_CONSTRAINT_TABLE_NAME, '
            'UNIQUE_CONSTRAINT_COLUMN_NAME, DELETE_RULE FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS '
            "WHERE CONSTRAINT_TABLE_NAME = 'BIN' ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION"),
            [['BIN_CODE_FK', 'CODE', 'CRATE_PK', 'CRATE', 'CODE', 'NO ACTION'],
             ['BIN_CODE_FK', 'SLOT', 'CRATE_PK', 'CRATE', 'ID', 'NO ACTION'],
             ['BIN_FK_1', 'SLOT', 'CRATE_PK', 'CRATE', 'ID', 'CASCADE']])

    def test_information_schema_rows(self):
        self.assertEqual(self.run_(
            "SELECT TABLE_SCHEMA, TABLE_TYPE, COMMENTS FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'CRATE'"),
            [['SALES', 'BASE TABLE', "it's a crate"]])
        self.assertEqual(self.run_(
            'SELECT COLUMN_NAME, DATA_TYPE, IS_NULLABLE, COLUMN_DEFAULT, COMMENTS FROM INFORMATION_SCHEMA.COLUMNS '
            "WHERE TABLE_NAME = 'CRATE' ORDER BY ORDINAL_POSITION"),
            [['ID', 'NUMBER', 'FALSE', None, None], ['LABEL', 'CHARACTER VARYING', 'TRUE', "'none'", 'lid'],
             ['KEPT', 'TIMESTAMP WITHOUT TIME ZONE', 'TRUE', None, None], ['CODE', 'CHARACTER', 'FALSE', None, None]])
        self.assertEqual(self.run_(
            'SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME, IS_ASCENDING_ORDER FROM INFORMATION_SCHEMA.STATISTICS '
            "WHERE TABLE_NAME = 'CRATE' ORDER BY INDEX_NAME, ORDINAL_POSITION"),
            [['CRATE_CODE_UK', False, 'CODE', True], ['CRATE_LABEL_IDX', True, 'LABEL', False],
             ['CRATE_LABEL_IDX', True, 'KEPT', True], ['CRATE_PK', False, 'ID', True]])

    def test_ids_never_collide_with_the_fixtures(self):
        for sView, sColumn in [('TABLES', 'TABLE_ID'), ('COLUMNS', 'COLUMN_ID'), ('INDEXES', 'INDEX_ID'),
                               ('TABLE_CONSTRAINTS', 'CONSTRAINT_ID'), ('TABLES', 'PHYSICAL_ID'),
                               ('DATA_TYPE_DESCRIPTOR', 'DTD_IDENTIFIER')]:
            with self.subTest(view=sView, column=sColumn):
                self.assertEqual(self.run_('SELECT COUNT(*) - COUNT(DISTINCT %s) FROM DEFINITION_SCHEMA.%s'
                                           % (sColumn, sView)), [[0]])
        # the fixture's own tables are all still there
        self.assertEqual(self.run_("SELECT COUNT(*) FROM DEFINITION_SCHEMA.TABLES WHERE TABLE_NAME IN ('DESK', 'ENVOY')"),
                         [[2]])

    def test_select_star_probe_describes_the_table_and_an_unknown_one_is_the_servers_error(self):
        for sSql in ('SELECT * FROM "CRATE"@LOCAL WHERE 1 = 0', 'SELECT * FROM "SALES"."CRATE"@LOCAL WHERE 1 = 0'):
            with self.subTest(sql=sSql):
                sColumns = self.mSession.prepare(sSql).mColumns
                self.assertEqual([(c.mName, c.mType, c.describe()['schema'], c.describe()['nullable'])
                                  for c in sColumns],
                                 [('ID', im.NUMBER, 'SALES', 0), ('LABEL', im.VARCHAR, 'SALES', 1),
                                  ('KEPT', im.TIMESTAMP, 'SALES', 1), ('CODE', im.CHARACTER, 'SALES', 0)])
        assertNoRelation(self, self.mSession, ['SELECT * FROM "NOPE"@LOCAL WHERE 1 = 0',
                                               'SELECT * FROM "SALES"."NOPE"@LOCAL WHERE 1 = 0',
                                               'SELECT * FROM "ELSEWHERE"."CRATE"@LOCAL WHERE 1 = 0'])

    def test_a_probe_names_the_table_exactly_as_the_server_does(self):
        self.commit('CREATE TABLE "lower" (X NUMBER(1))')
        for sSql, sName in [('SELECT * FROM "lower"@LOCAL WHERE 1 = 0', 'X'),
                            ('SELECT * FROM "DUAL"@LOCAL WHERE 1 = 0', 'DUMMY')]:
            with self.subTest(sql=sSql):
                self.assertEqual([c.mName for c in self.mSession.prepare(sSql).mColumns], [sName])
        # SQLite would find "lower" by this name; the server does not
        assertNoRelation(self, self.mSession, ['SELECT * FROM "LOWER"@LOCAL WHERE 1 = 0'])

    def test_dropping_takes_the_rows_and_the_comments(self):
        self.commit('DROP VIEW CRATE_V')
        self.commit('DROP TABLE CRATE')
        self.assertEqual(self.run_("SELECT COUNT(*) FROM DEFINITION_SCHEMA.TABLES WHERE TABLE_NAME LIKE 'CRATE%'"),
                         [[0]])
        self.commit('CREATE TABLE CRATE (ID NUMBER(3))')
        self.assertEqual(self.run_("SELECT COMMENTS FROM DEFINITION_SCHEMA.TABLES WHERE TABLE_NAME = 'CRATE'"), [[None]])


class LiveSessionTest(_LiveCase):
    def tables(self, aSession=None):
        return [r[0] for r in self.run_(
            "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = 'SALES' AND TABLE_NAME LIKE 'CASK%' "
            'ORDER BY TABLE_NAME',
            aSession)]

    def test_a_session_sees_its_own_uncommitted_table_and_a_rollback_takes_it_back(self):
        sOther = self.session('U1')
        self.assertEqual(self.tables(), [])
        self.run_('CREATE TABLE CASK (N NUMBER(2))')
        self.assertEqual(self.tables(), ['CASK'])
        self.mSession.rollback()
        self.assertEqual(self.tables(), [])
        self.commit('CREATE TABLE CASK (N NUMBER(2))')
        self.assertEqual(self.tables(sOther), ['CASK'])

    def test_a_user_the_fixture_does_not_know_gets_a_schema_of_its_own(self):
        sRoamer = self.session('ROAMER')
        self.commit('create table shelf (slot int, "Mixed" varchar(5))', sRoamer)
        self.assertEqual(self.run_(
            "SELECT T.TABLE_SCHEMA, T.TABLE_NAME, C.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLES T "
            "JOIN INFORMATION_SCHEMA.COLUMNS C ON C.TABLE_NAME = T.TABLE_NAME WHERE T.TABLE_NAME = 'SHELF' "
            'ORDER BY C.ORDINAL_POSITION', sRoamer), [['ROAMER', 'SHELF', 'SLOT'], ['ROAMER', 'SHELF', 'Mixed']])
        self.assertEqual(self.run_('SELECT SLOT FROM ROAMER.SHELF', sRoamer), [])
        self.assertEqual(self.run_(
            "SELECT P.TABLESPACE_NAME, A.AUTHORIZATION_TYPE FROM DEFINITION_SCHEMA.TABLES T JOIN "
            'DEFINITION_SCHEMA.TABLESPACES P ON P.TABLESPACE_ID = T.TABLESPACE_ID JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A '
            "ON A.AUTH_ID = T.OWNER_ID WHERE T.TABLE_NAME = 'SHELF'", sRoamer), [['RAM_DATA_VOL', 'USER']])


class ServerDdlTest(_LiveCase):
    """The statements velsql's DDL commands print are carried out on the store."""

    def setUp(self):
        super().setUp()
        self.commit("CREATE TABLE CASK (N NUMBER(2), NAME VARCHAR(8), AGED INTERVAL DAY TO SECOND)")
        self.commit('CREATE INDEX CASK_NAME_IDX ON CASK (NAME)')
        self.commit("INSERT INTO CASK VALUES (1, 'oak', NULL)")
        self.commit('CREATE TABLE KEG (ID INTEGER PRIMARY KEY)')
        self.commit('INSERT INTO KEG VALUES (1)')

    def constraints(self):
        return self.run_("SELECT C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C "
                         "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'CASK' "
                         'ORDER BY C.CONSTRAINT_ID')

    CASES = [
        ('SET SESSION AUTHORIZATION "U1"', []),
        ('ALTER TABLE "SALES"."CASK" \n    ALTER COLUMN "N" \n    SET CONSTRAINT "SALES"."CASK_N_NOT_NULL" NOT NULL '
         '\n    NOT DEFERRABLE \n    INITIALLY IMMEDIATE ', [['CASK_N_NOT_NULL', 'NOT NULL']]),
        ('ALTER TABLE CASK ALTER COLUMN N SET NOT NULL', [['CASK_N_NOT_NULL', 'NOT NULL']]),
        ('ALTER TABLE "SALES"."CASK" \n    ADD CONSTRAINT "SALES"."CASK_KEY" \n    PRIMARY KEY \n    ( \n        '
         '"N" DESC NULLS LAST\n    ) \n    INDEX "CASK_KEY" \n    PCTFREE  10 \n    STORAGE \n    ( \n        '
         'INITIAL 1 \n    ) \n    LOGGING \n    TABLESPACE "USER_TBS" \n    NOT DEFERRABLE \n    INITIALLY IMMEDIATE ',
         [['CASK_N_NOT_NULL', 'NOT NULL'], ['CASK_KEY', 'PRIMARY KEY']]),
        ('ALTER TABLE CASK ADD CONSTRAINT CASK_NAME_UK UNIQUE (NAME)', [['CASK_NAME_UK', 'UNIQUE']]),
        ('ALTER TABLE CASK ADD UNIQUE (NAME, N)', [['CASK_UK_1', 'UNIQUE']]),
        ('ALTER TABLE CASK ADD CONSTRAINT CASK_N_CK CHECK (N > 0)', [['CASK_N_CK', 'CHECK']]),
        ('ALTER TABLE CASK ADD CONSTRAINT "Cask keg" FOREIGN KEY (N) REFERENCES KEG (ID);', [['Cask keg', 'FOREIGN KEY']]),
    ]

    def test_statements_change_the_table_and_keep_its_rows_and_indexes(self):
        for sSql, sConstraints in self.CASES:
            with self.subTest(sql=sSql):
                self.setUp()
                self.commit(sSql)
                self.assertEqual(self.constraints(), sConstraints)
                self.assertEqual(self.run_('SELECT N, NAME FROM CASK'), [[1, 'oak']])
                self.assertEqual(self.run_("SELECT INDEX_NAME FROM DEFINITION_SCHEMA.INDEXES WHERE INDEX_NAME = "
                                           "'CASK_NAME_IDX'"), [['CASK_NAME_IDX']])
                self.assertEqual(self.run_("SELECT D.INTERVAL_TYPE_ID FROM DEFINITION_SCHEMA.COLUMNS C JOIN "
                                           'DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR D ON D.DTD_IDENTIFIER = '
                                           "C.DTD_IDENTIFIER WHERE C.COLUMN_NAME = 'AGED'"),
                                 [[im.INTERVAL_INDICATORS['DAY TO SECOND']]])

    FAILURES = [
        # a NULL in the column, a second key, no such table or column: the table stays as it was
        ('INSERT INTO CASK VALUES (NULL, NULL, NULL)', 'ALTER TABLE CASK ALTER COLUMN N SET NOT NULL', '23000'),
        ('ALTER TABLE CASK ADD PRIMARY KEY (N)', 'ALTER TABLE CASK ADD PRIMARY KEY (NAME)', '42000'),
        ("INSERT INTO CASK VALUES (1, 'elm', NULL)", 'ALTER TABLE CASK ADD UNIQUE (N)', '23000'),
        ("INSERT INTO CASK VALUES (-1, 'elm', NULL)", 'ALTER TABLE CASK ADD CHECK (N > 0)', '23000'),
        ("INSERT INTO CASK VALUES (7, 'elm', NULL)", 'ALTER TABLE CASK ADD FOREIGN KEY (N) REFERENCES KEG (ID)', '23000'),
        ('SELECT 1 FROM DUAL', 'ALTER TABLE CASK ADD FOREIGN KEY (NAME) REFERENCES CASK (NAME)', '42000'),
        ('SELECT 1 FROM DUAL', 'ALTER TABLE BARREL ALTER COLUMN N SET NOT NULL', '42S02'),
        ('SELECT 1 FROM DUAL', 'ALTER TABLE CASK ALTER COLUMN NOPE SET NOT NULL', '42000'),
        ('SELECT 1 FROM DUAL', "COMMENT ON TABLE BARREL IS 'x'", '42S02'),
        ('SELECT 1 FROM DUAL', "COMMENT ON COLUMN CASK.NOPE IS 'x'", '42000'),
    ]

    def test_a_failing_statement_leaves_the_table_as_it_was(self):
        for sBefore, sSql, sState in self.FAILURES:
            with self.subTest(sql=sSql):
                self.setUp()
                self.commit(sBefore)
                sConstraints = self.constraints()
                sRows = self.run_('SELECT * FROM CASK ORDER BY NAME')
                with self.assertRaises(StoreError) as sCaught:
                    self.run_(sSql)
                self.assertEqual(sCaught.exception.mRecords[0].mSqlState, sState)
                self.mSession.commit()
                self.assertEqual(self.constraints(), sConstraints)
                self.assertEqual(self.run_('SELECT * FROM CASK ORDER BY NAME'), sRows)

    def test_comments_and_views_are_replaced(self):
        self.commit("COMMENT ON TABLE CASK IS 'first'")
        self.commit("COMMENT ON TABLE \"SALES\".\"CASK\" IS 'second'")
        self.commit("COMMENT ON INDEX CASK_NAME_IDX IS 'by name'")
        self.commit('CREATE OR REPLACE FORCE VIEW "SALES"."CASK_V" \n    ( "N" ) \n    AS SELECT N FROM CASK')
        self.commit('CREATE OR REPLACE FORCE VIEW "SALES"."CASK_V" \n    ( "NAME" ) \n    AS SELECT NAME FROM CASK')
        self.commit('ALTER VIEW "SALES"."CASK_V" COMPILE')
        self.assertEqual(self.run_("SELECT TABLE_NAME, COMMENTS FROM DEFINITION_SCHEMA.TABLES WHERE TABLE_NAME LIKE 'CASK%' "
                                   'ORDER BY TABLE_ID'), [['CASK', 'second'], ['CASK_V', None]])
        self.assertEqual(self.run_("SELECT COMMENTS FROM DEFINITION_SCHEMA.INDEXES WHERE INDEX_NAME = 'CASK_NAME_IDX'"),
                         [['by name']])
        self.assertEqual(self.run_('SELECT * FROM CASK_V'), [['oak']])
        self.commit("COMMENT ON TABLE CASK IS NULL")
        self.assertEqual(self.run_("SELECT COMMENTS FROM DEFINITION_SCHEMA.TABLES WHERE TABLE_NAME = 'CASK'"), [[None]])


class ForeignKeyTest(_LiveCase):
    """Every form of FOREIGN KEY a table takes refuses a row whose key the other table does not have."""

    def setUp(self):
        super().setUp()
        self.commit("CREATE TABLE PAR (ID INTEGER PRIMARY KEY, CODE CHAR(2) UNIQUE)")
        self.commit("INSERT INTO PAR VALUES (1, 'aa')")

    # (statements that make KID, whose column P refers to PAR; the constraint's name; a key PAR has; one it has not)
    FORMS = [
        (['CREATE TABLE KID (P INTEGER REFERENCES PAR (ID))'], 'KID_FK_1', 1, 2),
        (['CREATE TABLE KID (P INTEGER REFERENCES PAR)'], 'KID_FK_1', 1, 2),
        (['CREATE TABLE KID (P NUMBER(10) CONSTRAINT KID_P_FK REFERENCES PAR (ID))'], 'KID_P_FK', 1, 2),
        (["CREATE TABLE KID (P CHAR(2) REFERENCES PAR (CODE) ON DELETE CASCADE)"], 'KID_FK_1', 'aa', 'bb'),
        (['CREATE TABLE KID (Q INTEGER, P INTEGER, FOREIGN KEY (P) REFERENCES PAR (ID))'], 'KID_FK_1', 1, 2),
        (['CREATE TABLE KID (P INTEGER, CONSTRAINT "Kid fk" FOREIGN KEY (P) REFERENCES "PAR" ("ID"))'], 'Kid fk', 1, 2),
        (['CREATE TABLE KID (P INTEGER)',
          'ALTER TABLE KID ADD CONSTRAINT KID_P_FK FOREIGN KEY (P) REFERENCES PAR (ID)'], 'KID_P_FK', 1, 2),
        (['CREATE TABLE KID (P INTEGER)',
          'ALTER TABLE "SALES"."KID" ADD FOREIGN KEY (P) REFERENCES SALES.PAR (ID)'], 'KID_FK_1', 1, 2),
    ]

    def error(self, aSql, aParams=None):
        with self.assertRaises(StoreError) as sCaught:
            self.mSession.execute(aSql, aParams or [])
        return sCaught.exception.mRecords[0].mSqlState

    def test_every_form_refuses_an_orphan(self):
        for sMake, sName, sKey, sOrphan in self.FORMS:
            with self.subTest(sql=sMake[-1]):
                self.setUp()
                for sSql in sMake:
                    self.commit(sSql)
                self.mSession.execute('INSERT INTO KID (P) VALUES (?)', [[sKey]])
                self.mSession.execute('INSERT INTO KID (P) VALUES (NULL)', [])
                self.assertEqual(self.error('INSERT INTO KID (P) VALUES (?)', [[sOrphan]]), '23000')
                self.assertEqual(self.error('UPDATE KID SET P = ? WHERE P IS NULL', [[sOrphan]]), '23000')
                self.mSession.commit()
                self.assertEqual(self.run_('SELECT P FROM KID ORDER BY P'), [[None], [sKey]])
                self.assertEqual(self.run_(
                    "SELECT C.CONSTRAINT_NAME FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C JOIN DEFINITION_SCHEMA.TABLES T "
                    "ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'KID' AND C.CONSTRAINT_TYPE = 'FOREIGN KEY'"),
                    [[sName]])

    def test_a_referred_row_stays_unless_its_key_says_cascade(self):
        self.commit('CREATE TABLE KID (P INTEGER REFERENCES PAR (ID), C CHAR(2) REFERENCES PAR (CODE) ON DELETE CASCADE)')
        self.commit("INSERT INTO KID VALUES (1, NULL), (NULL, 'aa')")
        self.assertEqual(self.error('DELETE FROM PAR'), '23000')
        self.commit('DELETE FROM KID WHERE P = 1')
        self.commit('DELETE FROM PAR')
        self.assertEqual(self.run_('SELECT COUNT(*) FROM KID'), [[0]])

    def test_a_value_that_does_not_fit_is_the_error_before_the_key(self):
        self.commit('CREATE TABLE KID (P INTEGER REFERENCES PAR (ID))')
        with self.assertRaises(StoreError) as sCaught:
            self.mSession.execute("INSERT INTO KID VALUES ('abc')", [])
        self.assertEqual((sCaught.exception.mRecords[0].mSqlState, sCaught.exception.mRecords[0].mCode),
                         ('22018', 12006))
        self.assertEqual(self.run_('SELECT COUNT(*) FROM KID'), [[0]])

    def test_a_key_without_its_table_or_a_key_of_it_is_refused_when_made(self):
        for sSql in ('CREATE TABLE KID (P INTEGER REFERENCES NOPE (ID))', 'CREATE TABLE KID (P INTEGER REFERENCES NOPE)',
                     "CREATE TABLE KID (P CHAR(2) REFERENCES PAR (NAME))",
                     'CREATE TABLE KID (P INTEGER, Q INTEGER, FOREIGN KEY (P, Q) REFERENCES PAR (ID, CODE))',
                     'CREATE TABLE KID (P INTEGER, FOREIGN KEY (P) REFERENCES PAR (ID, CODE))'):
            with self.subTest(sql=sSql):
                self.assertEqual(self.error(sSql), '42000')
                # nothing of it stays
                self.commit('CREATE TABLE KID (P INTEGER)')
                self.commit('DROP TABLE KID')

    def test_a_table_other_rows_refer_to_is_altered_with_them(self):
        self.commit('CREATE TABLE KID (P INTEGER REFERENCES PAR (ID))')
        self.commit('INSERT INTO KID VALUES (1)')
        self.commit('ALTER TABLE PAR ALTER COLUMN CODE SET NOT NULL')
        self.assertEqual(self.run_('SELECT ID, CODE FROM PAR'), [[1, 'aa']])
        self.assertEqual(self.run_('SELECT P FROM KID'), [[1]])
        self.assertEqual(self.error('DELETE FROM PAR'), '23000')
        self.assertEqual(self.error('INSERT INTO KID VALUES (2)'), '23000')
        # the rows of a key that cascades would go with the table's: the statement is refused
        self.commit('CREATE TABLE PET (C CHAR(2) REFERENCES PAR (CODE) ON DELETE CASCADE)')
        self.commit("INSERT INTO PET VALUES ('aa')")
        self.assertEqual(self.error('ALTER TABLE PAR ADD CHECK (ID > 0)'), '42000')
        self.mSession.commit()
        self.assertEqual(self.run_('SELECT C FROM PET'), [['aa']])
        self.assertEqual(self.run_('SELECT P FROM KID'), [[1]])


if __name__ == '__main__':
    unittest.main()
