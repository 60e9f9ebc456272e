"""The peer's reading of SQL text: the one scanner of literals, quoted names and comments,
its tokens, and the one table of type spellings that every module reads types through."""
import os
import random
import re
import sys
import tempfile
import threading
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import peer  # noqa: E402
from miniclient import Commands, MiniClient, readExecDirect, readSimple, sid  # noqa: E402
from peerlib import dictionary, images as im, livedict, params, psm, sqltext, sqltypes  # noqa: E402
from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE  # noqa: E402
from peerlib.faults import Faults  # noqa: E402
from peerlib.session import CommandLog, PeerConfig, ServerState  # noqa: E402
from peerlib.store import Rules, SqliteSession, SqliteStore, columnFromDecl, scanSql  # noqa: E402

# SQL texts and the parameters each holds, which the driver's reader and velsql's classifier are held to too
COUNTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'sqltext', 'parameter_counts.txt')


def _unescape(aField):
    """A text of the table with its escapes undone: \\n, \\t, \\\\ and \\xHH (a byte)."""
    sBytes, i = bytearray(), 0
    while i < len(aField):
        if aField[i] != '\\':
            sBytes += aField[i].encode('ascii')
            i += 1
        elif aField[i + 1] == 'x':
            sBytes.append(int(aField[i + 2:i + 4], 16))
            i += 4
        else:
            sBytes += {'n': b'\n', 't': b'\t', '\\': b'\\'}[aField[i + 1]]
            i += 2
    return sBytes.decode('utf-8')


def readCounts(aPath=COUNTS):
    """(line, count, whether velsql must accept it, text) of each case of the table; its head says the
    format."""
    sCases = []
    with open(aPath, encoding='ascii') as sFile:
        for sNumber, sLine in enumerate(sFile.read().split('\n'), 1):
            if not sLine or sLine.startswith('#'):
                continue
            sCount, sTool, sText = sLine.split('\t', 2)
            if sTool not in ('velsql', '-'):
                raise ValueError('line %d: %r is neither "velsql" nor "-"' % (sNumber, sTool))
            sCases.append((sNumber, int(sCount), sTool == 'velsql', _unescape(sText)))
    return sCases


class ScannerTest(unittest.TestCase):
    PIECES = [
        # a literal doubles its quote; a quoted name has none, so "Q""n" is two names
        ("SELECT 'a''b', \"Q\"\"n\" -- c\nFROM t /* d */",
         [('code', 'SELECT '), ('string', "'a''b'"), ('code', ', '), ('name', '"Q"'), ('name', '"n"'),
          ('code', ' '), ('comment', '-- c'), ('code', '\nFROM t '), ('comment', '/* d */')]),
        ("SELECT 1 // it's\n, 2", [('code', 'SELECT 1 '), ('comment', "// it's"), ('code', '\n, 2')]),
        # a quote that opens nothing complete, and an unclosed "/*", are code: what follows is read
        ("SELECT 'open ? :x", [('code', "SELECT 'open ? :x")]),
        ("SELECT 'a, 'b' -- c", [('code', 'SELECT '), ('string', "'a, '"), ('code', "b' "),
                                 ('comment', '-- c')]),
        ('SELECT 1 /* open ?', [('code', 'SELECT 1 /* open ?')]),
        ("SELECT 1 /* open 'a' ?", [('code', 'SELECT 1 /* open '), ('string', "'a'"), ('code', ' ?')]),
        # a hint is read as tokens up to the "*/" that ends it, and is a comment to the rest of the peer
        ("SELECT /*+ I(T '*/') -- */\n */* FROM T", [('code', 'SELECT '), ('comment', "/*+ I(T '*/') -- */\n */"),
                                                    ('code', '* FROM T')]),
        ('SELECT /*+ FULL(T) * FROM T', [('code', 'SELECT '), ('comment', '/*+ FULL(T) * FROM T')]),
        # "*/" is a token outside a hint too: the "/" after it opens no comment
        ('SELECT 2*//* c */ ?', [('code', 'SELECT 2*/'), ('comment', '/* c */'), ('code', ' ?')]),
        # a literal that ends in a doubled quote with no quote after it closes at the pair's first
        ("SELECT 'a'' ? ''", [('code', 'SELECT '), ('string', "'a'' ? '"), ('code', "'")]),
        ("SELECT x'0A'", [('code', 'SELECT x'), ('string', "'0A'")]),
        ('', []),
    ]

    def test_pieces_tell_code_from_literals_names_and_comments(self):
        for sSql, sWant in self.PIECES:
            with self.subTest(sql=sSql):
                self.assertEqual(sqltext.pieces(sSql), sWant)
                self.assertEqual(''.join(t for _, t in sqltext.pieces(sSql)), sSql)

    def test_the_quick_road_reads_the_tokens_the_rule_table_gives(self):
        sRandom = random.Random(20261216)
        sPieces = ["'", '"', '/*', '*/', '/*+', '--', '//', '/', '*', '\n', ' ', '\t', 'a', 'x', 'X', "x'0A'", "x' 0",
                   '?', ':', ':=', '??(', '(', ')', ',', '1', '1.', '..', 'e5', '#', '$', '_', '꽃', "''", '+', '-',
                   '.', '~', '\x01', 'é', 'SELECT', '\r', '// c\r', '\r\n', '\x1c', '٣', 'ı', '\xa0']
        for _ in range(3000):
            sText = ''.join(sRandom.choice(sPieces) for _ in range(sRandom.randint(0, 24)))
            with self.subTest(text=sText):
                sSlow, sPos, sScanner = [], 0, sqltext._Scanner(sText)
                while sPos < len(sText):
                    sKind, sEnd = sScanner.byRules(sPos)
                    sSlow.append((sKind, sPos, sEnd))
                    sPos = sEnd
                self.assertEqual(sqltext.Reading(sText).mTokens, sSlow)

    def test_parentheses_and_commas_of_the_code_only(self):
        sText = "f(a, ')', \"(\" /* ) */, g(b, c)), d"
        self.assertEqual(sqltext.matchParen(sText, 1), len(sText) - 4)
        self.assertEqual(sqltext.firstParen("x ')(' -- (\n (y)", 0), 13)
        self.assertEqual(sqltext.splitTopLevel(sText), ["f(a, ')', \"(\" /* ) */, g(b, c))", ' d'])
        self.assertEqual(sqltext.splitTopLevel("a /* , */, 'b,c'"), ['a /* , */', " 'b,c'"])

    def test_the_statement_proper_follows_a_with_clause(self):
        for sSql, sWant in (
                ('WITH c AS (SELECT 5 AS A) INSERT INTO T SELECT A FROM c', 'INSERT INTO T SELECT A FROM c'),
                ("with recursive r(n) as (select ')' from t), \"s x\" as (select 2) select * from r",
                 'select * from r'),
                ('/* lead */ WITH c AS (SELECT 1) -- x\nDELETE FROM T', 'DELETE FROM T'),
                ('SELECT 1 FROM DUAL', 'SELECT 1 FROM DUAL'),
                ('WITH c AS (SELECT 1', 'WITH c AS (SELECT 1')):
            with self.subTest(sql=sSql):
                self.assertEqual(sqltext.statementProper(sSql).strip(), sWant)

    def test_host_variables_and_markers_outside_literals_and_comments(self):
        for sSql, sMarked, sNames in (
                ("SELECT :a, ':b', ? /* :c ? */ FROM t WHERE x = :d INDICATOR :e -- :f",
                 "SELECT ?, ':b', ? /* :c ? */ FROM t WHERE x = ? -- :f", ['A', None, 'D']),
                ('BEGIN :n := 1; END;', 'BEGIN ? := 1; END;', ['N']),
                ('BEGIN :n:=:m; END;', 'BEGIN ?:=?; END;', ['N', 'M']),
                # white space and comments may stand between ":" and the name
                ('INSERT INTO TH VALUES (: v, :w)', 'INSERT INTO TH VALUES (?, ?)', ['V', 'W']),
                ('SELECT A INTO : w FROM TH WHERE A = :v', 'SELECT A INTO ? FROM TH WHERE A = ?', ['W', 'V']),
                ('SELECT A INTO :\n\tw FROM T WHERE A = : /* c */ v', 'SELECT A INTO ? FROM T WHERE A = ?',
                 ['W', 'V']),
                ('SELECT A FROM T WHERE A = : -- c\n v', 'SELECT A FROM T WHERE A = ?', ['V']),
                # a quoted name keeps its case; a keyword and a number are names too
                ('VALUES (:"my Var", :SELECT, :1)', 'VALUES (?, ?, ?)', ['my Var', 'SELECT', '1']),
                # an indicator, with or without INDICATOR, is one parameter with its variable
                ('SELECT A INTO :v :i FROM T', 'SELECT A INTO ? FROM T', ['V']),
                ('SELECT A INTO : v indicator : i, :w FROM T', 'SELECT A INTO ?, ? FROM T', ['V', 'W']),
                # a "//" comment is spelled for SQLite, and hides nothing after its line
                ("INSERT INTO T VALUES (?, // don't\n ?)", "INSERT INTO T VALUES (?, -- don't\n ?)", [None, None]),
                # after a "-" it is blanks: "-//" is a minus and a comment, never "---"
                ('SELECT 3 -// c\n-1 FROM T', 'SELECT 3 -    \n-1 FROM T', []),
                ('SELECT 3 - // c\n-1 FROM T', 'SELECT 3 - -- c\n-1 FROM T', []),
                ("SELECT 'open ? :x", "SELECT 'open ? ?", [None, 'X']),
                ('SELECT : ? FROM DUAL', 'SELECT : ? FROM DUAL', [None]),
                ("SELECT '12:30' FROM DUAL WHERE C := 1", "SELECT '12:30' FROM DUAL WHERE C := 1", [])):
            with self.subTest(sql=sSql):
                self.assertEqual(params.hostMarkers(sSql), sMarked)
                self.assertEqual(params.markerNames(sSql), sNames)
                self.assertEqual(len(sqltext.references(sSql)), len(sNames))

    def test_every_text_of_the_shared_table_holds_its_count(self):
        sCases = readCounts()
        self.assertTrue(sCases)
        for sLine, sCount, sValid, sSql in sCases:
            with self.subTest(line=sLine, sql=sSql):
                self.assertEqual(len(sqltext.references(sSql)), sCount)
                self.assertEqual(len(params.markerNames(sSql)), sCount)
                self.assertNotIn('/*+', params.hostMarkers(sSql))
                if sValid:
                    # what SQLite is given for a statement holds one '?' for each
                    self.assertEqual(len(scanSql(sSql)), sCount)

    def test_a_hint_keeps_its_literals_names_and_comments_and_holds_no_parameter(self):
        for sSql, sNames in (
                ('SELECT /*+ INDEX(T "I:h") */ A FROM T WHERE A = :v', ['V']),
                ("SELECT /*+ INDEX(T ':h */') */ A FROM T WHERE A = :v", ['V']),
                ('SELECT /*+ INDEX(T) /* :h */ */ A FROM T WHERE A = :v', ['V']),
                ('SELECT /*+ INDEX(T) -- :h */\n */ A FROM T WHERE A = :v', ['V']),
                ('SELECT /*+ INDEX(T :h) */ A FROM T WHERE A = ? AND B = :w', [None, 'W']),
                ('SELECT /*+ FULL(T) A FROM T WHERE A = :v', [])):
            with self.subTest(sql=sSql):
                self.assertEqual(params.markerNames(sSql), sNames)

    def test_a_hint_reaches_sqlite_as_blanks_and_each_value_its_marker(self):
        sStore = SqliteStore(':memory:')
        sSession = SqliteSession(sStore)
        try:
            sSession.execute('CREATE TABLE HT (A INTEGER, B VARCHAR(8))', [])
            for i in (1, 2, 3, 4):
                sSession.execute('INSERT INTO HT VALUES (?, ?)', [[i, 'r%d' % i]])
            for sSql, sParams, sRows in (
                    ("SELECT /*+ INDEX(HT 'a*/:b') -- */ :x\n */ B FROM HT WHERE A = :v", [[3]], [['r3']]),
                    ('SELECT /*+ INDEX(HT :h) */ B FROM HT WHERE A = :v', [[1]], [['r1']]),
                    ('SELECT /*+ FULL(HT) */* FROM HT WHERE A = ? /* c */ AND B = ?', [[2, 'r2']], [[2, 'r2']])):
                with self.subTest(sql=sSql):
                    self.assertEqual([r.mValues for r in sSession.execute(sSql, sParams).mRows], sRows)
            sReply = sSession.execute('DELETE /*+ X *//* why */ FROM HT WHERE A = :v', [[2]])
            self.assertEqual(sReply.mRowCount, 1)
            self.assertEqual([r.mValues for r in sSession.execute('SELECT A FROM HT ORDER BY A', []).mRows],
                             [[1], [3], [4]])
        finally:
            sSession.close()
            sStore.close()

    def test_a_minus_before_a_line_comment_stays_a_minus(self):
        sStore = SqliteStore(':memory:')
        sSession = SqliteSession(sStore)
        try:
            sSession.execute('CREATE TABLE MT (A INTEGER)', [])
            for i in (1, 2, 3, 4, 5):
                sSession.execute('INSERT INTO MT VALUES (?)', [[i]])
            # the statement, the rows it leaves (3 - -1 is 4, where 3 -- -1 would be 3)
            for sSql, sLeft in (
                    ('DELETE FROM MT WHERE A = 3 -// c\n-1', [1, 2, 3, 5]),
                    ('DELETE FROM MT WHERE A = 3-//\n-2', [1, 2, 3]),
                    ('DELETE FROM MT WHERE A = 2 * 1 -//x\n - :v', [1, 2])):
                with self.subTest(sql=sSql):
                    sSession.execute(sSql, [[1]] if ':v' in sSql else [])
                    self.assertEqual([r.mValues[0] for r in sSession.execute('SELECT A FROM MT ORDER BY A', []).mRows],
                                     sLeft)
        finally:
            sSession.close()
            sStore.close()

    def test_tokens(self):
        sTokens = sqltext.tokenize("SELECT x'0A', \"Q\", 1.5e3, 1..2, 꽃병, :=, ? -- ?\n, ? // ?")
        self.assertEqual([(t.mKind, t.mText) for t in sTokens],
                         [('word', 'SELECT'), ('str', "x'0A'"), ('op', ','), ('qname', '"Q"'), ('op', ','),
                          ('num', '1.5e3'), ('op', ','), ('num', '1'), ('op', '..'), ('num', '2'), ('op', ','),
                          ('word', '꽃병'), ('op', ','), ('op', ':='), ('op', ','), ('mark', '?'), ('op', ','),
                          ('mark', '?')])
        self.assertEqual([t.mMark for t in sTokens if t.mKind == 'mark'], [1, 2])
        self.assertEqual(sTokens[-1].mLine, 2)
        for sText, sWhat in (("'open", 'quote'), ('/* open', 'comment'), ('a \\ b', 'character')):
            with self.subTest(text=sText):
                with self.assertRaises(sqltext.ScanError) as sRaised:
                    sqltext.tokenize(sText)
                self.assertEqual(sRaised.exception.mWhat, sWhat)


class TypeTableTest(unittest.TestCase):
    SPELLINGS = [
        # (declaration, its text in the dictionary, the type its values travel in)
        ('INTERVAL DAY( 2 ) TO SECOND( 6 )', 'INTERVAL DAY(2) TO SECOND(6)', im.INTERVAL_DS),
        ('interval  day(2)  to  second(6)', 'INTERVAL DAY(2) TO SECOND(6)', im.INTERVAL_DS),
        ('INTERVAL SECOND( 3 , 1 )', 'INTERVAL SECOND(3,1)', im.INTERVAL_DS),
        ('INTERVAL YEAR TO MONTH', 'INTERVAL YEAR TO MONTH', im.INTERVAL_YM),
        ('Timestamp ( 3 ) With Time Zone', 'TIMESTAMP(3) WITH TIME ZONE', im.TIMESTAMP_TZ),
        ('TIME WITHOUT TIME ZONE', 'TIME', im.TIME),
        ('char varying ( 10 characters )', 'VARCHAR(10 CHARACTERS)', im.VARCHAR),
        ('CHARACTER VARYING(10 OCTETS)', 'VARCHAR(10 OCTETS)', im.VARCHAR),
        ('VARCHAR2(9 BYTE)', 'VARCHAR(9 OCTETS)', im.VARCHAR),
        ('number( 38 , 10 )', 'NUMBER(38,10)', im.NUMBER), ('NUMERIC', 'NUMBER', im.NUMBER),
        ('DOUBLE   PRECISION', 'NATIVE_DOUBLE', im.NATIVE_DOUBLE), ('bigint', 'NATIVE_BIGINT', im.NATIVE_BIGINT),
        # the types without an image: the dictionary names them, their values travel as their kin
        ('DECIMAL(5,2)', 'DECIMAL(5,2)', im.NUMBER), ('DEC', 'DECIMAL', im.NUMBER),
        ('CLOB', 'CLOB', im.LONGVARCHAR), ('CHARACTER LARGE OBJECT', 'CLOB', im.LONGVARCHAR),
        ('BINARY LARGE OBJECT', 'BLOB', im.LONGVARBINARY),
        (sqltext.EXACT_MARK + ' NUMBER(10,2)', 'NUMBER(10,2)', im.NUMBER),
    ]

    def test_declarations_in_any_spacing_and_case(self):
        for sDecl, sText, sWire in self.SPELLINGS:
            with self.subTest(decl=sDecl):
                sType = sqltext.declaredType(sDecl)
                self.assertEqual((sType.text(), sType.mWire), (sText, sWire))
                self.assertEqual(sqltext.declaredType(sType.text()).text(), sText)

    def test_what_is_no_type_of_the_servers(self):
        for sDecl in ('', 'WIDGET', 'DOUBLE WIDE', 'INTERVAL', 'INTERVAL DAY TO YEAR', 'NUMBER(5', 'VARCHAR(x)',
                      'NUMBER(5 OCTETS)', 'TIMESTAMP WITH ZONE', 'INTERVAL DAY(2,3) TO HOUR'):
            with self.subTest(decl=sDecl):
                self.assertIsNone(sqltext.declaredType(sDecl))

    def test_every_module_reads_every_spelling_alike(self):
        # the store's columns, the live dictionary, the fixture's description and PSM variables
        for sSpelling, (sName, sWire) in sorted(sqltext.TYPES.items()):
            sDecl = sSpelling + (' DAY TO SECOND' if sName == 'INTERVAL' else '')
            with self.subTest(spelling=sSpelling):
                sType = sqltext.declaredType(sDecl)
                self.assertEqual(columnFromDecl('C', sDecl).mType, sType.mWire)
                self.assertEqual(sqltext.declaredType(livedict.declaredType(sDecl)).text(),
                                 livedict.declaredType(sType.text()))
                self.assertEqual(dictionary.describeType(sDecl), dictionary.describeType(sType.text()))
                self.assertEqual(im.typeId(sSpelling) if sName != 'INTERVAL' else sType.mWire,
                                 im.typeId(sName) if sName != 'INTERVAL' else im.INTERVAL_DS)
                psm.Parser('DECLARE v %s; BEGIN NULL; END;' % sDecl).parseBlockText()

    def test_the_dictionary_and_the_wire_differ_only_where_the_table_says(self):
        sDiffer = sorted(s for s, (n, w) in sqltext.TYPES.items() if n != 'INTERVAL' and im.typeId(n) != w)
        self.assertEqual(sDiffer, ['BINARY LARGE OBJECT', 'BLOB', 'CHARACTER LARGE OBJECT', 'CLOB', 'DEC', 'DECIMAL'])
        for sSpelling in sDiffer:
            with self.subTest(spelling=sSpelling):
                self.assertEqual(sqltext.wireType(im.typeId(sSpelling)), sqltext.TYPES[sSpelling][1])

    def test_character_spellings_with_a_unit_are_quoted_for_sqlite(self):
        for sSpelling in (s for s, (n, _) in sqltext.TYPES.items() if n in ('CHAR', 'VARCHAR', 'LONG VARCHAR', 'CLOB')):
            with self.subTest(spelling=sSpelling):
                self.assertEqual(sqltypes.rewrite('CREATE TABLE T (C %s(4 OCTETS))' % sSpelling.lower()),
                                 'CREATE TABLE T (C "%s(4 OCTETS)")' % sSpelling.lower())


if __name__ == '__main__':
    unittest.main()


class ReadOnceTest(unittest.TestCase):
    """A statement's text is read once, however many of the peer's rules ask about it (the protocol's
    checks, its proper text and first words, its pieces, the rewrites for SQLite), and each text once:
    the cost of a statement grows with its text, whatever the text holds. Through the protocol, with the
    store and live dictionary the demo serves, the peer in this process so that its reads can be counted."""

    def setUp(self):
        sDir = tempfile.mkdtemp(prefix='velpeer')
        self.mViolations = os.path.join(sDir, 'violations.log')
        sStop = threading.Event()
        sLog = CommandLog(None, False, self.mViolations)
        sConfig = PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, SqliteStore(':memory:', livedict.LiveDictionary()), Rules(),
                             Faults(), sLog, ServerState(peer.buildUsers(Rules(), ['U1=secret'])), sStop)
        sListener = peer.openListener(0)
        sThread = threading.Thread(target=peer.acceptLoop, args=(sListener, sConfig), daemon=True)
        sThread.start()

        def stop():
            sStop.set()
            sThread.join()
            sListener.close()
            sLog.mViolations.close()
            with open(self.mViolations) as sFile:
                self.assertEqual(sFile.read(), '')
        self.addCleanup(stop)
        self.mClient = MiniClient(sListener.getsockname()[1])
        self.addCleanup(self.mClient.close)
        self.mClient.handshake()
        self.mClient.login('U1', peer.passwordDigest('secret'))
        self.c = Commands(self.mClient)
        # the texts the reader makes its one pass over
        self.mRead = []
        sScan = sqltext._scan
        sPatch = mock.patch.object(sqltext, '_scan', side_effect=lambda t: self.mRead.append(t) or sScan(t))
        sPatch.start()
        self.addCleanup(sPatch.stop)

    def run_statement(self, aSql, aValues=()):
        sCommands = []
        if aValues:
            sCommands.append(self.c.bindData(sid(-1), [(2, [v.to_bytes(4, 'little')]) for v in aValues]))
        sCommands.append(self.c.execDirect(sid(-1), aSql))
        self.mClient.send(sCommands)
        if aValues:
            self.assertIsNone(readSimple(self.mClient))
        return readExecDirect(self.mClient)

    def test_a_statement_is_read_once_whatever_its_text_holds(self):
        self.run_statement('CREATE TABLE RO (A INTEGER, B VARCHAR(40))')
        for sSql, sValues, sPlain in (
                # (text, its values, whether no rewrite for SQLite changes it: then it is the one text read)
                ("INSERT INTO RO VALUES (?, 'plain text of sixty bytes or so')", (1,), True),
                ('SELECT A, B FROM RO WHERE A = ? AND B IS NOT NULL', (1,), False),
                ('INSERT INTO RO VALUES (:a, :b)', (2, 3), False),
                ("UPDATE RO SET B = 'x' // a comment\nWHERE A = ?", (1,), False),
                ('SELECT /*+ ' + 'W' * 8000 + ' */ A, B FROM RO WHERE A = ?', (1,), False),
                ('DELETE /*+ ' + 'W' * 8000 + ' */ FROM RO WHERE A = ?', (2,), False),
                ('SELECT A FROM RO WHERE ' + ' OR '.join(['A = 1'] * 500), (), False)):
            with self.subTest(sql=sSql[:40]):
                del self.mRead[:]
                sTokens = sqltext.STATS['tokens']
                sAnswer = self.run_statement(sSql, sValues)
                self.assertIsInstance(sAnswer, dict, getattr(sAnswer, 'mRecords', None))
                if sPlain:
                    self.assertEqual(self.mRead, [sSql])
                self.assertEqual(self.mRead.count(sSql), 1)
                # each text it becomes is read once too, and no read of a text goes over it again
                self.assertEqual(len(self.mRead), len(set(self.mRead)))
                self.assertLessEqual(sqltext.STATS['tokens'] - sTokens, 4 * len(sqltext.scan(sSql)) + 50)
