#!/usr/bin/env python3
"""The demo's store as a session meets it, through ./velsql-demo and through the driver on the demo's peer:
values reach PostgreSQL apart from the statement (a `%` in a name, a string or a comment means nothing, a
value closing a quoted name runs nothing), DUAL keeps its one row, and COMMIT AND CHAIN is refused before it
commits anything.

    demo_session.py VELSQL DRIVER [unittest's arguments]

Exit code 77 when pyodbc or PostgreSQL's programs are missing."""
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import demo_rules  # noqa: E402
from demo_rules import DEMO, WAIT, demoEnv  # noqa: E402

PROMPT = 'SESSION-4c1> '
ESCAPE = 'x"; create table vleak (a integer); select (1)::text as "y'
REFUSED = 'refused'

# (statement, what velsql shows of it: a regular expression, or REFUSED for an ERR- line)
THROUGH_VELSQL = [
    ('create table "100%" (a integer, "b%S" varchar(80))', r'created'),
    ("insert into \"100%\" values (1, 'a %s b %% c')", r'1 row'),
    ("select a, \"b%S\", '%(x)s' from \"100%\" /* %s */ where \"b%S\" like '%\\%s%' escape '\\'", r"a %s b %% c +%\(x\)s"),
    ('\\var hv varchar(80)', r''),
    ("\\exec :hv := '%s'" % ESCAPE.replace("'", "''"), r''),
    ('select 1 as "%S" from dual where decode(1, null, :hv, null, :hv) is null', r''),
    ('insert into "100%" values (2, :hv)', r'1 row'),
    ('select count(*) from "100%" where "b%S" = :hv', r'(?m)^ *1$'),
    ('select count(*) from vleak', REFUSED),
    ("insert into dual values ('Z')", REFUSED),
    ('delete from dual', REFUSED),
    ('commit', r''),
    ('select count(*) from dual', r'(?m)^ *1$'),
    ('commit and chain', REFUSED),
    ('insert into "100%" values (3, null)', r'1 row'),
    ('commit work and no chain', REFUSED),
    ('rollback', r''),
    ('select count(*) from "100%"', r'(?m)^ *2$'),
]


def runLines(aData, aLines):
    """Each line's output as velsql shows it, through one run of the demo (statements end with ';')."""
    sScript = ''.join(l + ('\n' if l.startswith('\\') else ';\n') for l in aLines) + '\\quit\n'
    sProc = subprocess.run([DEMO, '--prompt', PROMPT], input=sScript, capture_output=True, text=True,
                           env=demoEnv(aData), cwd=os.path.dirname(aData), timeout=WAIT * 3)
    sParts = sProc.stdout.split(PROMPT)
    if len(sParts) < len(aLines) + 1:
        raise AssertionError('the demo gave %d outputs for %d lines:\n%s\n%s' % (
            len(sParts) - 1, len(aLines), sProc.stdout[-3000:], sProc.stderr[-3000:]))
    return sParts[1:len(aLines) + 1]


class ThroughVelsql(unittest.TestCase):
    def test_values_apart_dual_and_commit_and_chain(self):
        sTmp = demo_rules.scratch(self, 'velsql-session-')
        sOutputs = runLines(os.path.join(sTmp, 'keep'), [l for l, _ in THROUGH_VELSQL])
        sFailed = []
        for (sLine, sWant), sGot in zip(THROUGH_VELSQL, sOutputs):
            sRefused = 'ERR-' in sGot
            if sWant == REFUSED and not sRefused or sWant != REFUSED and (sRefused and 'decode' not in sLine or
                                                                         not re.search(sWant, sGot)):
                sFailed.append('%s\n    gave %s' % (sLine, sGot.strip().replace('\n', '\n    ')))
        self.assertEqual(sFailed, [])



# values made text through velsql: (a statement making one value text, the layer's type and text of the value, the
# character type it becomes); the expected text is the data-type layer's cast (VEL_PEER_NUMERIC_ORACLE)
MADE_TEXT = [
    ("select cast(cast(2.5 as number(10,2)) as varchar(20)) as T from dual", ('NUMBER', 10, 2), '2.5',
     ('VARCHAR', 20)),
    ("select cast(-0.5 as number(10,2)) || '' as T from dual", ('NUMBER', 10, 2), '-0.5', ('VARCHAR', 4000)),
    ("select cast(0.30000000000000004 as double) || '' as T from dual", ('DOUBLE',), '0.30000000000000004',
     ('VARCHAR', 4000)),
    ("select cast(1e20 as varchar(30)) as T from dual", ('DOUBLE',), '1e20', ('VARCHAR', 30)),
    ("select cast(cast(16777217 as real) as varchar(30)) as T from dual", ('REAL',), '16777217', ('VARCHAR', 30)),
    ("select (1 = 1) || '' as T from dual", ('BOOLEAN',), 'TRUE', ('VARCHAR', 4000)),
    ("select cast(cast(123.456789 as float(10)) as varchar(30)) as T from dual", ('FLOAT', 10), '123.456789',
     ('VARCHAR', 30)),
]


class MadeTextThroughVelsql(unittest.TestCase):
    def test_values_made_text(self):
        sys.path.insert(0, os.path.join(demo_rules.REPO, 'test', 'peer'))
        import valueoracle
        sOracle = valueoracle.Oracle.fromEnvironment()
        if sOracle is None:
            self.skipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')
        self.addCleanup(sOracle.close)
        sTmp = demo_rules.scratch(self, 'velsql-session-text-')
        sOutputs = runLines(os.path.join(sTmp, 'keep'), [l for l, _, _, _ in MADE_TEXT])
        for (sLine, sType, sText, sTarget), sGot in zip(MADE_TEXT, sOutputs):
            sStatus, sWant = sOracle.cast(sType, sText, sTarget)
            self.assertEqual(sStatus, 'OK', sLine)
            sLines = [l.strip() for l in sGot.splitlines()]
            self.assertIn(sWant.strip(), sLines, '%s\n    gave %s' % (sLine, sGot))

# (statement, its parameters, the rows it gives, the row count it gives, or REFUSED; None: anything)
THROUGH_THE_DRIVER = [
    ('create table "50%" (a integer, "b%S" varchar(80))', (), None),
    ('select 1 as "%S" from dual where decode(1, null, ?, null, ?) is null', (ESCAPE, 'z'), None),
    ('select 1 as "%S", ? from dual', (ESCAPE,), [(1, ESCAPE)]),
    ('insert into "50%" values (?, ?)', (1, ESCAPE), 1),
    ("select a, \"b%S\", '%s %%' from \"50%\" where a = ? /* %s */", (1,), [(1, ESCAPE, '%s %%')]),
    ("select count(*) from \"50%\" where \"b%S\" = ? -- it's %(x)s", (ESCAPE,), [(1,)]),
    ('select count(*) from vleak', (), REFUSED),
    ("insert into dual values ('Z')", (), REFUSED),
    ('lock table dual in exclusive mode', (), REFUSED),
    ('select count(*) from dual', (), [(1,)]),
    ('commit and chain', (), REFUSED),
    ('drop table "50%"', (), None),
]


def throughTheDriver(aDriver, aPort):
    """The worker under an interpreter with pyodbc: each statement's outcome held to the table."""
    import pyodbc
    sConn = pyodbc.connect('DRIVER=%s;HOST=127.0.0.1;PORT=%s;UID=%s;PWD=%s' % (
        aDriver, aPort, demo_rules.USER, demo_rules.PASSWORD), autocommit=True)
    sConn.setencoding(encoding='utf-8')     # texts go as the driver's character type
    sCursor = sConn.cursor()
    sFailed = []
    for sSql, sParams, sWant in THROUGH_THE_DRIVER:
        try:
            sCursor.execute(sSql, *sParams)
            sGot = [tuple(r) for r in sCursor.fetchall()] if sCursor.description else sCursor.rowcount
        except pyodbc.Error as sErr:
            sGot = REFUSED
            sWhy = str(sErr)
        if sWant is not None and sGot != sWant:
            sFailed.append('%s %r\n    gave %r, want %r%s' % (sSql, sParams, sGot, sWant,
                                                         ': ' + sWhy if sGot == REFUSED else ''))
    print('\n'.join(sFailed))
    return 1 if sFailed else 0


class ThroughTheDriver(unittest.TestCase):
    def test_values_apart_and_dual(self):
        sWorker = demo_rules.runDriverWorker(self, __file__, '--worker', 'velsql-session-driver-')
        self.assertEqual(sWorker.returncode, 0, sWorker.stdout + sWorker.stderr)


if __name__ == '__main__':
    demo_rules.mainWithWorker(throughTheDriver)
