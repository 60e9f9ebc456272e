#!/usr/bin/env python3
"""The demo's values as velsql shows them on ./velsql-demo, held to the data-type library (the peer's oracle
program, VEL_PEER_NUMERIC_ORACLE): TIME WITH TIME ZONE compared and grouped by the instant alone; a TIMESTAMP WITH TIME
ZONE shown with its offset, ordered and grouped by the instant; a value rounded into a TIMESTAMP or TIME of fewer
fractional digits alike by VALUES, INSERT ... SELECT and a DEFAULT; a value made text (CAST, ||, CONCAT, INSERT ...
SELECT into a VARCHAR) as the library renders it; a value written by UPDATE or a DEFAULT as INSERT writes it.

    demo_values.py VELSQL [unittest's arguments]

Exit code 77 when PostgreSQL's programs are missing."""
import functools
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'test', 'peer'))
import demo_rules  # noqa: E402
import valueoracle  # noqa: E402
from demo_rules import outcome, runDemo  # noqa: E402

SKIP = 77
OPS = valueoracle.OPERATORS
MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}
_gOracle = None


def setUpModule():
    global _gOracle
    _gOracle = valueoracle.Oracle.fromEnvironment()
    if _gOracle is None:
        raise unittest.SkipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')


def tearDownModule():
    if _gOracle is not None:
        _gOracle.close()


def trimmed(aText):
    """A datetime's text without its sign's blank and the fraction's trailing zeros."""
    aText = str(aText).strip()
    return aText.rstrip('0').rstrip('.') if '.' in aText else aText


class _Demo(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='velsql-values-')
        self.addCleanup(shutil.rmtree, self.tmp, True)
        os.chmod(self.tmp, 0o755)

    def run_demo(self, aStatements):
        return runDemo(os.path.join(self.tmp, 'keep'), aStatements)

    def comparisons(self, aSetup, aTable, aLeft, aRight, aCases, aLeftType, aRightType):
        """For rows (id, left, right): the ids each operator finds, both operand orders, held to the layer."""
        sQueries = []
        for sOp in OPS:
            sQueries.append('select ID from %s where %s %s %s order by ID' % (aTable, aLeft, sOp, aRight))
            sQueries.append('select ID from %s where %s %s %s order by ID' % (aTable, aRight, MIRROR[sOp], aLeft))
        sOut = self.run_demo(aSetup + sQueries)
        for sText in sOut[:len(aSetup)]:
            self.assertNotIn('ERR-', sText)
        sAnswers = [outcome(t) for t in sOut[len(aSetup):]]
        sTruth = {i: _gOracle.compare(aLeftType, l, aRightType, r) for i, l, r in aCases}
        for sIndex, sOp in enumerate(OPS):
            sExpected = [(i,) for i, _, _ in aCases if sTruth[i][sOp]]
            for sAnswer in sAnswers[2 * sIndex:2 * sIndex + 2]:
                self.assertEqual([tuple(int(v) for v in r) for r in sAnswer], sExpected,
                                 '%s %s %s over %r' % (aLeft, sOp, aRight, aCases))


class TimeWithTimeZone(_Demo):
    CASES = [('10:00:00.000000 +01:00', '09:00:00.000000 +00:00'), ('04:30:00.000000 -04:30', '09:00:00.000000 +00:00'),
             ('01:00:00.000000 +09:00', '16:00:00.000000 +00:00'), ('09:00:00.000001 +00:00', '10:00:00.000000 +01:00'),
             ('00:00:00.000000 +14:00', '10:00:00.000000 -14:00'), ('08:00:00.000000 -01:00', '10:00:00.000000 +01:00')]

    def test_compared_by_the_instant(self):
        sSetup = ['create table ZONED (ID integer, L time(6) with time zone, R time(6) with time zone)'] + [
            "insert into ZONED values (%d, time with time zone '%s', time with time zone '%s')" % (i, l, r)
            for i, (l, r) in enumerate(self.CASES)] + ['commit']
        self.comparisons(sSetup, 'ZONED', 'L', 'R', [(i, l, r) for i, (l, r) in enumerate(self.CASES)],
                         ('TIMETZ', 6), ('TIMETZ', 6))

    def test_grouped_by_the_instant(self):
        # GROUP BY, DISTINCT and UNION make one of the values the layer finds equal
        sValues = [v for sPair in self.CASES for v in sPair]
        sHalf = len(sValues) // 2
        sStatements = ['create table ZONEDSET (ID integer, T time(6) with time zone)'] + [
            "insert into ZONEDSET values (%d, time with time zone '%s')" % (i, v) for i, v in enumerate(sValues)] + [
            'commit', 'select min(ID), count(*) from ZONEDSET group by T order by 1',
            'select count(distinct T) from ZONEDSET',
            'select T from ZONEDSET where ID < %d union select T from ZONEDSET where ID >= %d' % (sHalf, sHalf)]
        sOut = self.run_demo(sStatements)
        for sStatement, sText in zip(sStatements, sOut):
            self.assertNotIn('ERR-', sText, sStatement)
        sFirst = [next(j for j in range(i + 1) if _gOracle.compare(('TIMETZ', 6), v, ('TIMETZ', 6), sValues[j])['='])
                  for i, v in enumerate(sValues)]
        sGroups = sorted((f, sFirst.count(f)) for f in set(sFirst))
        self.assertEqual([(int(a), int(b)) for a, b in outcome(sOut[-3])], sGroups)
        self.assertEqual([int(r[0]) for r in outcome(sOut[-2])], [len(sGroups)])
        self.assertEqual(len(outcome(sOut[-1])), len(sGroups))


class ZonedTimestamp(_Demo):
    """A TIMESTAMP WITH TIME ZONE shown with the offset it was written with, by a literal and a copy, its local
    hour extracted; ordered, grouped and made one by UNION by the instant alone."""
    TSTZ = ('TIMESTAMPTZ', 6)
    # the first three one instant
    CASES = ['2024-01-01 10:00:00.250000 +09:00', '2024-01-01 01:00:00.250000 +00:00',
             '2023-12-31 20:00:00.250000 -05:00', '2024-02-29 23:30:00.000000 -04:30',
             '2024-03-01 00:15:00.500000 +05:45']

    def test_shown_with_its_offset(self):
        sStatements = ['create table ZONEDAT (ID integer, T timestamp(6) with time zone)'] + [
            "insert into ZONEDAT values (%d, timestamp '%s')" % (i, v) for i, v in enumerate(self.CASES)] + [
            'insert into ZONEDAT select ID + 10, T from ZONEDAT', 'commit',
            'select ID, T, extract(hour from T) from ZONEDAT order by ID',
            'select ID from ZONEDAT where ID < 10 order by T, ID',
            'select count(*) from ZONEDAT where ID < 10 group by T order by 1',
            'select T from ZONEDAT where ID < 3 union select T from ZONEDAT where ID = 13']
        sOut = self.run_demo(sStatements)
        for sStatement, sText in zip(sStatements[:-4], sOut):
            self.assertNotIn('ERR-', sText, sStatement)
        sShown, sOrdered, sGroups, sUnion = [outcome(t) for t in sOut[-4:]]
        sWant = []
        for o in (0, 10):
            for i, v in enumerate(self.CASES):
                sStatus, sText = _gOracle.value(self.TSTZ, v)
                sStamp = _gOracle.cast(self.TSTZ, v, ('TIMESTAMP', 6))[1]
                self.assertEqual(sStatus, 'OK', v)
                sWant.append((o + i, trimmed(sText), int(sStamp[-15:-13])))
        self.assertEqual([(int(r[0]), trimmed(r[1]), int(r[2])) for r in sShown], sWant)

        def order(a, b):
            sTruth = _gOracle.compare(self.TSTZ, self.CASES[a], self.TSTZ, self.CASES[b])
            return -1 if sTruth['<'] else 1 if sTruth['>'] else (a > b) - (a < b)
        sOrder = sorted(range(len(self.CASES)), key=functools.cmp_to_key(order))
        self.assertEqual([int(r[0]) for r in sOrdered], sOrder)
        sClasses = {min(j for j in range(len(self.CASES)) if _gOracle.compare(self.TSTZ, v, self.TSTZ,
                                                                              self.CASES[j])['='])
                    for v in self.CASES}
        sSizes = sorted(sum(1 for v in self.CASES if _gOracle.compare(self.TSTZ, v, self.TSTZ, self.CASES[c])['='])
                        for c in sClasses)
        self.assertEqual([int(r[0]) for r in sGroups], sSizes)
        # rows 0 to 2 and 3 are two instants
        self.assertEqual(len(sUnion), len({min(j for j in range(4) if _gOracle.compare(
            self.TSTZ, self.CASES[i], self.TSTZ, self.CASES[j])['=']) for i in range(4)}))


class RoundedRoads(_Demo):
    """A value rounded into its column alike by VALUES, INSERT ... SELECT (from a column, from a literal, through
    UNION ALL) and a DEFAULT."""
    CASES = [('timestamp(0)', ('TIMESTAMP', 0), '1999-12-31 23:59:59.5'),
             ('timestamp(2)', ('TIMESTAMP', 2), '1899-03-04 05:06:07.125'),
             ('timestamp(3)', ('TIMESTAMP', 3), '1000-01-01 00:00:00.0005'),
             ('time(3)', ('TIME', 3), '23:59:59.9996')]

    def test_every_road(self):
        sStatements, sAt = [], []
        for i, (sColumn, sType, sText) in enumerate(self.CASES):
            sFrom = 'time' if sType[0] == 'TIME' else 'timestamp'
            sLiteral = "%s '%s'" % (sFrom, sText)
            sStatements += [
                'create table SOURCE%d (V %s(6))' % (i, sFrom), 'insert into SOURCE%d values (%s)' % (i, sLiteral),
                'create table ROUNDED%d (ID integer, V %s default %s)' % (i, sColumn, sLiteral),
                'insert into ROUNDED%d values (1, %s)' % (i, sLiteral),
                'insert into ROUNDED%d select 2, V from SOURCE%d' % (i, i),
                'insert into ROUNDED%d (V, ID) select %s, 3 from dual' % (i, sLiteral),
                'insert into ROUNDED%d (ID) values (4)' % i,
                'insert into ROUNDED%d (ID, V) select 5, V from SOURCE%d union all select 6, V from SOURCE%d' % (i, i, i),
                'commit']
            sAt.append(len(sStatements))
            sStatements.append('select ID, V from ROUNDED%d order by ID' % i)
        sOut = self.run_demo(sStatements)
        for sStatement, sText in zip(sStatements, sOut):
            self.assertNotIn('ERR-', sText, sStatement)
        for (sColumn, sType, sText), j in zip(self.CASES, sAt):
            sStatus, sWant = _gOracle.cast(('TIME', 6) if sType[0] == 'TIME' else ('TIMESTAMP', 6), sText, sType)
            self.assertEqual(sStatus, 'OK')
            sRows = outcome(sOut[j])
            with self.subTest(column=sColumn, value=sText):
                self.assertEqual([int(r[0]) for r in sRows], [1, 2, 3, 4, 5, 6])
                for sId, sValue in sRows:
                    self.assertEqual(trimmed(sValue), trimmed(sWant), 'road %s' % sId)


class MadeText(_Demo):
    """A value made text by CAST, ||, CONCAT and INSERT ... SELECT (of *, of a UNION) into a VARCHAR column is
    the library's cast of it to VARCHAR, an interval of the leading precision its column declares (2)."""
    # (column type, the library's type, a literal of the value, the value for the library)
    CASES = [('interval year to month', ('IYM', 2, None, 'YEAR TO MONTH'), "interval '12-3' year to month", '12-3'),
             ('interval year to month', ('IYM', 2, None, 'YEAR TO MONTH'), "interval '-0-7' year to month", '-0-7'),
             ('interval day to second', ('IDS', 2, 6, 'DAY TO SECOND'), "interval '2 10:20:30.4567' day to second",
              '2 10:20:30.4567'),
             ('interval day to second', ('IDS', 2, 6, 'DAY TO SECOND'), "interval '-5 01:02:03' day to second",
              '-5 01:02:03'),
             ('date', ('DATE',), "date '2021-11-30'", '2021-11-30 00:00:00'),
             ('number(8,3)', ('NUMBER', 8, 3), '-0.250', '-0.25'),
             ('boolean', ('BOOLEAN',), 'FALSE', 'FALSE')]

    def test_every_road(self):
        sStatements, sAsked = ['create table SPOKEN (ID integer, V varchar(40))'], []
        for i, (sColumn, sType, sLiteral, sValue) in enumerate(self.CASES):
            sStatements += ['create table HELD%d (ID integer, X %s)' % (i, sColumn),
                            'insert into HELD%d values (%d, %s)' % (i, i, sLiteral),
                            'insert into SPOKEN select * from HELD%d' % i,
                            'insert into SPOKEN select ID + 50, X from HELD%d union select ID + 50, X from HELD%d'
                            % (i, i), 'commit']
            # each shown between brackets, as a text velsql neither trims nor reads as a number
            for sWhat, sSql in (('CAST', "select '[' || cast(X as varchar(40)) || ']' from HELD%d" % i),
                                ('||', "select '[' || X || ']' from HELD%d" % i),
                                ('CONCAT', "select concat('[', concat(X, ']')) from HELD%d" % i),
                                ('insert ... select *', "select '[' || V || ']' from SPOKEN where ID = %d" % i),
                                ('insert ... select ... union',
                                 "select '[' || V || ']' from SPOKEN where ID = %d" % (i + 50))):
                sAsked.append((len(sStatements), sWhat, sType, sValue))
                sStatements.append(sSql)
        sOut = self.run_demo(sStatements)
        for sStatement, sText in zip(sStatements, sOut):
            self.assertNotIn('ERR-', sText, sStatement)
        for sAt, sWhat, sType, sValue in sAsked:
            sStatus, sWant = _gOracle.cast(sType, sValue, ('VARCHAR', 40))
            self.assertEqual(sStatus, 'OK', (sType, sValue))
            with self.subTest(sWhat, type=sType, value=sValue):
                self.assertEqual(outcome(sOut[sAt]), [('[%s]' % sWant,)])

class Assigned(_Demo):
    """A value written by UPDATE ... SET or a DEFAULT takes its column's type as INSERT ... VALUES gives it (the
    layer's cast), a value it cannot read refused alike; a CAST's column is shown as wide as a column of its
    type."""
    # (column type, the layer's type, the literal written, the literal's layer type and value)
    CASES = [('number(5,2)', ('NUMBER', 5, 2), "'2.555'", ('VARCHAR', 40), '2.555'),
             ('number', ('NUMBER', 38), "'2.5'", ('VARCHAR', 40), '2.5'),
             ('float(10)', ('FLOAT', 10), '123.456789', ('NUMBER', 38), '123.456789'),
             ('char(6)', ('CHAR', 6), "'ab'", ('VARCHAR', 40), 'ab'),
             ('integer', ('INTEGER',), "'7.5'", ('VARCHAR', 40), '7.5'),
             ('number(5,2)', ('NUMBER', 5, 2), "'x'", ('VARCHAR', 40), 'x')]

    def test_update_and_default(self):
        sStatements, sAt = [], []
        for i, (sColumn, _, sLiteral, _, _) in enumerate(self.CASES):
            sAt.append(len(sStatements))
            sStatements += ['create table SET%d (ID integer, X %s)' % (i, sColumn),
                            'insert into SET%d values (1, %s)' % (i, sLiteral),
                            'insert into SET%d (ID) values (2)' % i,
                            'update SET%d set X = %s where ID = 2' % (i, sLiteral),
                            'create table DEF%d (ID integer, X %s default %s)' % (i, sColumn, sLiteral),
                            'insert into DEF%d (ID) values (3)' % i,
                            'insert into SET%d select * from DEF%d' % (i, i), 'commit',
                            'select ID, cast(X as varchar(60)) || \'|\' from SET%d where X is not null order by ID' % i]
        sOut = self.run_demo(sStatements)
        for (sColumn, sType, sLiteral, sFrom, sValue), j in zip(self.CASES, sAt):
            sStatus, sKept = _gOracle.cast(sFrom, sValue, sType)
            with self.subTest(column=sColumn, literal=sLiteral):
                if sStatus == 'ERR':
                    # the VALUES, the UPDATE and the DEFAULT (declared or used) each refused
                    self.assertIn('ERR-%s' % valueoracle.sqlstate(sKept), sOut[j + 1])
                    self.assertIn('ERR-%s' % valueoracle.sqlstate(sKept), sOut[j + 3])
                    self.assertIn('ERR-%s' % valueoracle.sqlstate(sKept), sOut[j + 4] + sOut[j + 5])
                    continue
                sWant = _gOracle.cast(sType, sKept, ('VARCHAR', 60))
                self.assertEqual(sWant[0], 'OK')
                self.assertEqual(outcome(sOut[j + 8]), [(i, sWant[1] + '|') for i in (1, 2, 3)])

    def test_cast_shown_as_wide_as_its_type(self):
        sTypes = ['char(6)', 'char(1)', 'varchar(7)', 'binary(4)']
        sOut = self.run_demo(['create table WIDE (%s)' % ', '.join('C%d %s' % (i, t) for i, t in enumerate(sTypes)),
                              'insert into WIDE values (%s)' % ', '.join(['null'] * len(sTypes)), 'commit'] + [
            'select C%d A, cast(C%d as %s) B from WIDE' % (i, i, t) for i, t in enumerate(sTypes)])
        for sType, sText in zip(sTypes, sOut[3:]):
            sDashes = next(l for l in sText.split('\n') if re.fullmatch(r'-+( -+)*', l.strip()))
            sWidths = [len(m.group(0)) for m in re.finditer('-+', sDashes)]
            self.assertEqual(len(sWidths), 2, sText)
            self.assertEqual(sWidths[1], sWidths[0], sType)


if __name__ == '__main__':
    if shutil.which('initdb') is None and not os.path.isdir('/usr/lib/postgresql'):
        print('skipped: PostgreSQL is not installed')
        sys.exit(SKIP)
    demo_rules.VELSQL = os.path.abspath(sys.argv.pop(1))
    sys.exit(0 if unittest.main(verbosity=2, exit=False).result.wasSuccessful() else 1)
