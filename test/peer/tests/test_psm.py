"""PSM blocks run by the store: their effects are in the tables, their host
variables come back, and what the runner cannot do is refused whole."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import params, psm                                 # noqa: E402
from peerlib.store import SqliteSession, SqliteStore, StoreError  # noqa: E402

TABLE = 'CREATE TABLE LEDGER (ID INTEGER, NOTE VARCHAR(20))'


class PsmTest(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:')
        self.addCleanup(self.mStore.close)
        self.mSession = self.session()
        self.mSession.execute(TABLE, [])
        self.mSession.commit()

    def session(self):
        sSession = SqliteSession(self.mStore)
        self.addCleanup(sSession.close)
        return sSession

    def rows(self, aSession=None):
        sReply = (aSession or self.mSession).execute('SELECT ID, NOTE FROM LEDGER ORDER BY ID', [])
        return [tuple(r.mValues) for r in sReply.mRows]

    def outs(self, aReply):
        return {i: v[1].mValue for i, v in aReply.mOutValues.items()}


class BlocksRun(PsmTest):
    def test_blocks_change_the_tables_and_return_their_host_variables(self):
        # (block, input values, output values by parameter, rows of LEDGER afterwards)
        for sBlock, sIn, sOut, sRows in (
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'first'); END;", [], {}, [(1, 'first')]),
                ("BEGIN\n  INSERT INTO LEDGER VALUES (:id, :note);\n  :n := SQL%ROWCOUNT;\nEND;",
                 [4, 'four', None], {3: 1}, [(4, 'four')]),
                ("DECLARE\n  k INTEGER := 0;\nBEGIN\n  FOR i IN 1..3 LOOP\n"
                 "    INSERT INTO LEDGER VALUES (i, 'n' || i);\n    k := k + SQL%ROWCOUNT;\n  END LOOP;\n"
                 "  UPDATE LEDGER SET NOTE = NOTE || '+' WHERE ID >= 2;\n  :upd := SQL%ROWCOUNT;\n  :k := k;\nEND;",
                 [None, None], {1: 2, 2: 3}, [(1, 'n1'), (2, 'n2+'), (3, 'n3+')]),
                ("BEGIN FOR i IN REVERSE 1..3 LOOP INSERT INTO LEDGER VALUES (i * 10, NULL); "
                 "EXIT WHEN i = 2; END LOOP; END;", [], {}, [(20, None), (30, None)]),
                ("DECLARE n INTEGER := 0; BEGIN WHILE n < 3 LOOP n := n + 1; "
                 "CONTINUE WHEN n = 2; INSERT INTO LEDGER VALUES (n, 'w'); END LOOP; END;",
                 [], {}, [(1, 'w'), (3, 'w')]),
                ("DECLARE n INTEGER := 5; BEGIN LOOP n := n - 2; EXIT WHEN n < 0; END LOOP; :n := n; END;",
                 [None], {1: -1}, []),
                ("DECLARE s VARCHAR(10); BEGIN IF :a > 10 THEN s := 'big'; ELSIF :a > 5 THEN s := 'middle'; "
                 "ELSE s := 'small'; END IF; :s := s; END;", [7, 7, None], {3: 'middle'}, []),
                ("BEGIN INSERT INTO LEDGER VALUES (2, 'two'); SELECT NOTE, ID * 2 INTO :note, :twice "
                 "FROM LEDGER WHERE ID = 2; END;", [None, None], {1: 'two', 2: 4}, [(2, 'two')]),
                ("BEGIN DELETE FROM LEDGER WHERE ID = 99; IF SQL%NOTFOUND THEN :f := 'none'; END IF; "
                 "IF NOT SQL%FOUND THEN :g := 'still none'; END IF; END;",
                 [None, None], {1: 'none', 2: 'still none'}, []),
                ("DECLARE c CONSTANT INTEGER := 6; d NUMBER(6,2) DEFAULT 2.345; BEGIN "
                 "DECLARE c INTEGER := 1; BEGIN :inner := c; END; :outer := c + d; END;",
                 [None, None], {1: 1, 2: 8.35}, []),
                ("DECLARE i INTEGER; BEGIN i := 2.5; :i := i; i := -2.5; :j := i; END;",
                 [None, None], {1: 3, 2: -3}, []),
                # one host variable named twice is one variable: each marker of it returns the value
                ("BEGIN :x := :x * 3 + :y; :y := NULL; END;", [4, 4, 5, None], {1: 17, 2: 17, 3: None, 4: None}, []),
                ("BEGIN ? := ? * 3 + ?; END;", [None, 4, 5], {1: 17}, []),
                ("BEGIN :v := (SELECT DUMMY FROM DUAL); END;", [None], {1: 'X'}, []),
                ("BEGIN NULL; END;", [], {}, [])):
            with self.subTest(block=sBlock):
                sSession = self.session()
                sReply = sSession.execute(sBlock, [sIn])
                self.assertEqual(self.outs(sReply), sOut)
                self.assertEqual(self.rows(sSession), sRows)
                sSession.rollback()

    def test_prepare_describes_the_markers_without_running_the_block(self):
        # (block, parameter count, markers the block writes)
        for sBlock, sCount, sWritten in (
                ("BEGIN INSERT INTO LEDGER VALUES (:a, 'p'); :b := 1; END;", 2, [2]),
                ("BEGIN :x := 'a' || :y || :X; END;", 3, [1, 3]),
                ("BEGIN SELECT NOTE INTO :n FROM LEDGER WHERE ID = :k; END;", 2, [1]),
                ("BEGIN  DBMS_OUTPUT.GET_LINE(:Msg, :Status);END;", 2, [1, 2])):
            with self.subTest(block=sBlock):
                sReply = self.mSession.prepare(sBlock)
                self.assertEqual(sReply.mParamCount, sCount)
                self.assertEqual(sReply.mParamTypes, {i: params.PARAM_INPUT_OUTPUT for i in sWritten})
                self.assertEqual(self.rows(), [])

    def test_prepare_refuses_writes_to_names_not_declared_or_constant(self):
        # (block, words of the message)
        for sBlock, sWords in (
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); total := 1; END;", 'TOTAL is not declared'),
                ("DECLARE c CONSTANT INTEGER := 1; BEGIN c := 2; END;", 'C is a constant'),
                ("BEGIN FOR i IN 1..2 LOOP i := 5; END LOOP; END;", 'I is a constant'),
                ("DECLARE n INTEGER; BEGIN BEGIN SELECT 1 INTO m FROM DUAL; END; END;", 'M is not declared'),
                ("DECLARE n INTEGER; BEGIN DECLARE m INTEGER; BEGIN NULL; END; m := n; END;",
                 'M is not declared'),
                ("DECLARE n INTEGER; n INTEGER; BEGIN NULL; END;", 'N is declared twice')):
            with self.subTest(block=sBlock):
                with self.assertRaises(StoreError) as sCaught:
                    self.mSession.prepare(sBlock)
                sRecord = sCaught.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mCode), ('42000', 90031), sRecord.mMessage)
                self.assertIn(sWords, sRecord.mMessage)

    def test_a_block_opens_a_transaction_only_when_it_changed_a_table(self):
        for sBlock, sStarted in (("BEGIN :a := 1; END;", 0),
                                 ("BEGIN INSERT INTO LEDGER VALUES (8, 'x'); END;", 1)):
            with self.subTest(block=sBlock):
                sSession = self.session()
                sReply = sSession.execute(sBlock, [[None]] if ':a' in sBlock else [])
                self.assertEqual(sReply.mTxnStarted, sStarted)
                self.assertEqual(sSession.inTransaction(), bool(sStarted))
                sSession.rollback()

    def test_a_declaration_may_hold_the_word_cursor_in_a_literal_or_a_quoted_name(self):
        # a quoted variable name is exactly its text; unquoted names are in capitals
        self.mSession.execute("DECLARE s VARCHAR(9) := 'CURSOR'; \"CURSOR\" INTEGER := 2; \"c\" INTEGER := 5;\n"
                              "BEGIN \"CURSOR\" := cursor + 1; INSERT INTO LEDGER VALUES (\"CURSOR\", s);\n"
                              "SELECT COUNT(*) INTO \"c\" FROM LEDGER; INSERT INTO LEDGER VALUES (\"c\", 'c'); END;", [])
        self.assertEqual(self.rows(), [(1, 'c'), (3, 'CURSOR')])
        with self.assertRaises(StoreError):
            self.mSession.execute('DECLARE "c" INTEGER := 5; BEGIN INSERT INTO LEDGER VALUES (c, \'C\'); END;', [])

    def test_every_parameter_row_runs_the_block(self):
        self.mSession.execute("BEGIN INSERT INTO LEDGER VALUES (:i, :n); END;", [[1, 'one'], [2, 'two']])
        self.assertEqual(self.rows(), [(1, 'one'), (2, 'two')])


class BlocksRefused(PsmTest):
    def test_refused_blocks_name_the_reason_and_change_nothing(self):
        # (block, SQLSTATE, native code, words of the message)
        for sBlock, sState, sCode, sWords in (
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); RAISE; END;", '0A000', 90032, 'RAISE statements'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); EXCEPTION WHEN OTHERS THEN NULL; END;",
                 '0A000', 90032, 'EXCEPTION handlers'),
                ("DECLARE CURSOR c IS SELECT 1 FROM DUAL; BEGIN NULL; END;", '0A000', 90032, 'CURSOR declarations'),
                ("DECLARE v LEDGER.NOTE%TYPE; BEGIN NULL; END;", '0A000', 90032, '%TYPE'),
                ("DECLARE v GEOMETRY; BEGIN NULL; END;", '0A000', 90032, 'the type GEOMETRY'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); some_proc(1); END;", '0A000', 90032, 'procedure calls'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); COMMIT; END;", '0A000', 90032, 'COMMIT statements'),
                ("BEGIN DBMS_OUTPUT.NEW_LINE; END;", '0A000', 90032, 'DBMS_OUTPUT.NEW_LINE'),
                ("<<outer>> BEGIN NULL; END;", '0A000', 90032, 'labels'),
                ("BEGIN FOR r IN (SELECT ID FROM LEDGER) LOOP NULL; END LOOP; END;", '0A000', 90032,
                 'FOR loops over a query'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a') END;", '42000', 90031, 'END expected'),
                ("BEGIN IF 1 = 1 THEN NULL; END; END;", '42000', 90031, 'IF expected'),
                ("BEGIN EXIT; END;", '42000', 90031, 'EXIT outside a loop'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); SELECT ID FROM LEDGER; END;", '42000', 90031,
                 'needs INTO'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); undeclared := 1; END;", '42000', 90031,
                 'UNDECLARED is not declared'),
                ("DECLARE c CONSTANT INTEGER := 1; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); c := 2; END;",
                 '42000', 90031, 'C is a constant'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); INSERT INTO NO_SUCH_TABLE VALUES (1); END;",
                 '42000', 90001, 'no such table'),
                ("DECLARE n INTEGER; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); SELECT ID INTO n FROM LEDGER "
                 "WHERE ID = 5; END;", '21000', 90033, 'returned no row'),
                ("DECLARE n INTEGER; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); INSERT INTO LEDGER VALUES "
                 "(2, 'b'); SELECT ID INTO n FROM LEDGER; END;", '21000', 90033, 'more than one row'),
                ("DECLARE s VARCHAR(3); BEGIN INSERT INTO LEDGER VALUES (1, 'a'); s := 'longer'; END;",
                 '22001', 90035, 'value too long for S'),
                ("DECLARE n INTEGER NOT NULL := 1; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); n := NULL; END;",
                 '22004', 90034, 'NULL cannot be assigned to N'),
                ("DECLARE n INTEGER; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); n := 'abc'; END;",
                 '22018', 90010, 'invalid number'),
                ("DECLARE n INTEGER; BEGIN INSERT INTO LEDGER VALUES (1, 'a'); n := 1e999; END;",
                 '22018', 90010, 'invalid number'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); FOR i IN 1..NULL LOOP NULL; END LOOP; END;",
                 '22004', 90034, 'FOR loop bound is NULL'),
                # a block's writes are checked as the same statements at the top level
                ("BEGIN INSERT INTO LEDGER (ID) VALUES ('abc'); END;", '22018', 12006, 'not a numeric literal'),
                ("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); UPDATE LEDGER SET NOTE = 'twenty-one characters';"
                 " END;", '22001', 12003, 'character length')):
            with self.subTest(block=sBlock):
                sSession = self.session()
                with self.assertRaises(StoreError) as sCaught:
                    sSession.execute(sBlock, [])
                sRecord = sCaught.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mCode), (sState, sCode), sRecord.mMessage)
                self.assertIn(sWords, sRecord.mMessage)
                self.assertFalse(sSession.inTransaction())
                self.assertEqual(self.rows(sSession), [])

    def test_a_failing_block_inside_a_transaction_keeps_what_came_before(self):
        self.mSession.execute("INSERT INTO LEDGER VALUES (1, 'kept')", [])
        with self.assertRaises(StoreError):
            self.mSession.execute("BEGIN INSERT INTO LEDGER VALUES (2, 'undone'); RAISE; END;", [])
        with self.assertRaises(StoreError):
            self.mSession.execute("BEGIN INSERT INTO LEDGER VALUES (3, 'undone'); x := 1; END;", [])
        self.assertTrue(self.mSession.inTransaction())
        self.assertEqual(self.rows(), [(1, 'kept')])

    def test_a_loop_without_end_is_stopped(self):
        sLimit = psm.MAX_ITERATIONS
        psm.MAX_ITERATIONS = 50
        self.addCleanup(setattr, psm, 'MAX_ITERATIONS', sLimit)
        with self.assertRaises(StoreError) as sCaught:
            self.mSession.execute("BEGIN LOOP INSERT INTO LEDGER VALUES (1, 'l'); END LOOP; END;", [])
        self.assertEqual(sCaught.exception.mRecords[0].mCode, 90036)
        self.assertEqual(self.rows(), [])


class BlockRecognition(unittest.TestCase):
    def test_blocks_and_transaction_starts(self):
        for sText, sBlock in (('BEGIN', False), ('BEGIN;', False), ('begin transaction', False),
                              ('BEGIN WORK', False), ('BEGIN IMMEDIATE', False), ('BEGIN NULL; END;', True),
                              ('begin ? := 1; end;', True), ('-- note\nBEGIN :a := 1; END;', True),
                              ('DECLARE n INTEGER; BEGIN NULL; END;', True),
                              ('DECLARE c CURSOR FOR SELECT 1 FROM DUAL', False),
                              ('DECLARE CURSOR c IS SELECT 1;', True),
                              ('<<l>> BEGIN NULL; END;', True), ('SELECT 1 FROM DUAL', False), ('', False),
                              # the words of the code decide, however far in: literals and names are none
                              ("DECLARE s VARCHAR(9) := 'CURSOR'; BEGIN NULL; END;", True),
                              ('DECLARE s VARCHAR(9) := "CURSOR"; BEGIN NULL; END;', True),
                              ("DECLARE n INTEGER := %s1; BEGIN NULL; END;" % ('1 + ' * 1500), True),
                              ("DECLARE c CURSOR FOR SELECT ';' FROM DUAL", False),
                              ("DECLARE c /* ; */ CURSOR FOR SELECT 1 FROM DUAL", False),
                              ('b\u0131gin NULL; END;', False), ('DECLARE n INTEGER; BEG\u0131N NULL; END;', True)):
            with self.subTest(text=sText):
                self.assertEqual(psm.isBlock(sText), sBlock)


class ServerOutput(PsmTest):
    GET = 'BEGIN  DBMS_OUTPUT.GET_LINE(:Msg, :Status);END;'

    def lines(self):
        sOut = []
        while True:
            sValues = self.outs(self.mSession.execute(self.GET, [[None, None]]))
            if sValues[2] == 1:
                return sOut
            sOut.append(sValues[1])

    def test_lines_put_while_enabled_are_read_back_in_order(self):
        sPut = "DECLARE n INTEGER := 2; BEGIN DBMS_OUTPUT.PUT_LINE('n is ' || n); DBMS_OUTPUT.PUT_LINE(n * 2); END;"
        self.mSession.execute(sPut, [])
        self.assertEqual(self.lines(), [])                  # disabled: nothing kept
        self.mSession.execute('BEGIN  DBMS_OUTPUT.ENABLE(NULL);END;', [])
        self.mSession.execute(sPut, [])
        self.mSession.execute(sPut, [])
        self.assertEqual(self.lines(), ['n is 2\n', '4\n', 'n is 2\n', '4\n'])
        self.assertEqual(self.lines(), [])
        self.mSession.execute(sPut, [])
        self.mSession.execute('BEGIN  DBMS_OUTPUT.DISABLE;END;', [])
        self.assertEqual(self.lines(), [])


if __name__ == '__main__':
    unittest.main()
