"""The demo's values on the PostgreSQL store held to the data-type layer over random values of every type the
store keeps: each value written, read back as text, compared with every other of its type and of the types it
meets, sorted, grouped and taken by MAX and MIN, through the product's driver on the peer; every expected answer
is the layer's (the oracle program) for the same typed values. A few seeds by default; VEL_FULL_SWEEPS=1 runs
many, VEL_ORACLE_SEEDS=a-b the ones named. Needs what test_pgvalues needs."""
import os
import random
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

from tests import test_pgvalues as pv  # noqa: E402

OPS = pv.OPS
READ_ROOM = ('VARCHAR', 100, None, None, 'CHARACTERS')


def setUpModule():
    pv.setUpModule()


def tearDownModule():
    pv.tearDownModule()


def _single(aValue):
    return struct.unpack('f', struct.pack('f', aValue))[0]


def _digits(aRandom, aCount):
    return ''.join(aRandom.choice('0123456789') for _ in range(aCount))


def _number(aRandom, aPrecision, aScale):
    sWhole = _digits(aRandom, aRandom.randint(0, aPrecision - aScale)).lstrip('0') or '0'
    sFraction = _digits(aRandom, aRandom.randint(0, aScale + 2))
    return '%s%s%s' % (aRandom.choice(('', '-')), sWhole, '.' + sFraction if sFraction else '')


def _double(aRandom):
    return aRandom.choice((-1, 1)) * aRandom.random() * 10.0 ** aRandom.randint(-30, 30)


def _stamp(aRandom, aDate=True, aTime=True, aFraction=6):
    sOut = []
    if aDate:
        sOut.append('%04d-%02d-%02d' % (aRandom.randint(1, 9999), aRandom.randint(1, 12), aRandom.randint(1, 28)))
    if aTime:
        sText = '%02d:%02d:%02d' % (aRandom.randint(0, 23), aRandom.randint(0, 59), aRandom.randint(0, 59))
        if aFraction:
            sText += '.' + _digits(aRandom, aRandom.randint(1, aFraction))
        sOut.append(sText)
    return ' '.join(sOut)


def _zone(aRandom):
    sMinutes = aRandom.randint(-12 * 60, 14 * 60)
    return ' %s%02d:%02d' % ('-' if sMinutes < 0 else '+', abs(sMinutes) // 60, abs(sMinutes) % 60)


def _text(aRandom, aLongest):
    # no empty text: the system keeps it as NULL
    return ''.join(aRandom.choice('ab Z0é') for _ in range(aRandom.randint(1, aLongest)))


# (the column's declaration, the layer's type, a random value's text (or float for the native types))
TYPES = [
    ('NUMBER(12,3)', ('NUMBER', 12, 3), lambda r: _number(r, 12, 3)),
    ('FLOAT(20)', ('FLOAT', 20), lambda r: _number(r, 9, 4)),
    ('DOUBLE', ('DOUBLE',), _double),
    ('REAL', ('REAL',), lambda r: _single(r.choice((-1, 1)) * r.random() * 10.0 ** r.randint(-20, 20))),
    ('CHAR(6)', ('CHAR', 6, None, None, 'CHARACTERS'), lambda r: _text(r, 6)),
    ('VARCHAR(8)', ('VARCHAR', 8, None, None, 'CHARACTERS'), lambda r: _text(r, 8)),
    ('DATE', ('DATE',), lambda r: _stamp(r, aTime=r.randrange(2) == 0, aFraction=0)),
    ('TIME(2)', ('TIME', 2), lambda r: _stamp(r, aDate=False)),
    ('TIMESTAMP(3)', ('TIMESTAMP', 3), lambda r: _stamp(r)),
    ('TIMESTAMP(6) WITH TIME ZONE', ('TIMESTAMPTZ', 6), lambda r: _stamp(r) + _zone(r)),
    ('TIME(0) WITH TIME ZONE', ('TIMETZ', 0), lambda r: _stamp(r, aDate=False, aFraction=0) + _zone(r)),
    ('INTERVAL YEAR(4) TO MONTH', ('IYM', 4, None, 'YEAR TO MONTH'),
     lambda r: '%s%d-%d' % (r.choice(('', '-')), r.randint(0, 9999), r.randint(0, 11))),
    ('INTERVAL DAY(3) TO SECOND(4)', ('IDS', 3, 4, 'DAY TO SECOND'),
     lambda r: '%s%d %s' % (r.choice(('', '-')), r.randint(0, 999), _stamp(r, aDate=False))),
]
# pairs of the types above that meet in comparisons: (index of one, index of the other)
MEETING = [(0, 1), (0, 2), (2, 3), (1, 3), (4, 5), (6, 8), (8, 9), (7, 10), (11, 12)]


class LibraryDifferentialTest(pv._Values):
    COUNT = 8

    def seeds(self):
        sNamed = os.environ.get('VEL_ORACLE_SEEDS')
        if sNamed:
            sFrom, sTo = sNamed.split('-')
            return range(int(sFrom), int(sTo) + 1)
        return range(1, 101) if os.environ.get('VEL_FULL_SWEEPS') else range(1, 4)

    def values(self, aRandom, aMake):
        """COUNT values of a type (its text, or a float for the native types), some repeated: equal values
        group and meet."""
        sOut = []
        for _ in range(self.COUNT):
            if sOut and aRandom.randrange(4) == 0:
                sOut.append(aRandom.choice(sOut))
                continue
            sOut.append(aMake(aRandom))
        return sOut

    def written(self, aType, aValue):
        """The stored value as the layer has it, written from the value's text (or bound, a float): ('OK', the
        value's text as the type renders it) or ('ERR', code)."""
        if isinstance(aValue, float):
            return 'OK', aValue
        sStatus, sValue = pv._gOracle.cast(('VARCHAR', 4000, None, None, 'CHARACTERS'), aValue, aType)
        return sStatus, sValue

    def test_values_held_to_the_layer(self):
        sFigures = {'statements': 0, 'values': 0, 'comparisons': 0}
        for sSeed in self.seeds():
            sRandom = random.Random(sSeed)
            sTables = []
            sStatements = []
            sAsked = []               # (statement index, what, check)
            for k, (sDecl, sType, sMake) in enumerate(TYPES):
                sTable = 'ORC%d' % k
                sStatements += ['drop table %s' % sTable, 'create table %s (ID integer, X %s)' % (sTable, sDecl)]
                sKept = []            # (id, the stored value for the layer)
                for i, sValue in enumerate(self.values(sRandom, sMake)):
                    sStatus, sStored = self.written(sType, sValue)
                    if isinstance(sValue, float):
                        sStatement = ('insert into %s values (?, ?)' % sTable, [i, sValue])
                    else:
                        sStatement = ("insert into %s values (%d, '%s')" % (sTable, i, sValue.replace("'", "''")), [])
                    sAsked.append((len(sStatements), 'write %s %r' % (sDecl, sValue),
                                   ('ERR', sStored) if sStatus == 'ERR' else 'ok'))
                    sStatements.append(sStatement)
                    if sStatus == 'OK':
                        sKept.append((i, sStored))
                sTables.append((sTable, sType, sKept))
                sWant = []
                for i, v in sKept:
                    sStatus, sText = pv._gOracle.cast(sType, v, READ_ROOM)
                    self.assertEqual(sStatus, 'OK', (sDecl, v))
                    sWant.append([i, sText])
                sAsked.append((len(sStatements), 'read %s' % sDecl, ('rows', sWant)))
                sStatements.append('select ID, cast(X as varchar(%d)) from %s order by ID' % (READ_ROOM[1], sTable))
            # every pair of a type with itself and with the types it meets
            for a, b in [(k, k) for k in range(len(TYPES))] + MEETING:
                sLeft, sLeftType, sLeftRows = sTables[a]
                sRight, sRightType, sRightRows = sTables[b]
                sTruth = {}
                for i, l in sLeftRows:
                    for j, r in sRightRows:
                        sTruth[i, j] = pv._gOracle.compare(sLeftType, l, sRightType, r)
                        if sTruth[i, j] is None:
                            # a pair the comparison table has not: both converted as the resolution names
                            sTruth[i, j] = pv._gOracle.compareResolved(sLeftType, l, sRightType, r)
                        self.assertIsNotNone(sTruth[i, j], (sLeftType, l, sRightType, r))
                # a pair the layer refuses to compare refuses the statement
                sRefused = [t for t in sTruth.values() if isinstance(t, tuple)]
                for sOp in OPS:
                    sWant = ('ERR', sRefused[0][1]) if sRefused else \
                        ('rows', sorted([i, j] for (i, j), t in sTruth.items() if t[sOp]))
                    sAsked.append((len(sStatements), '%s %s %s' % (TYPES[a][0], sOp, TYPES[b][0]), sWant))
                    sStatements.append('select A.ID, B.ID from %s A, %s B where A.X %s B.X order by 1, 2'
                                       % (sLeft, sRight, sOp))
                    sFigures['comparisons'] += len(sTruth)
            # order, groups, MAX and MIN of each type, by the layer's comparison
            for k, (sTable, sType, sKept) in enumerate(sTables):
                if not sKept:
                    continue
                sAsked.append((len(sStatements), 'order by %s' % TYPES[k][0], ('order', sType, dict(sKept))))
                sStatements.append('select ID from %s order by X, ID' % sTable)
                sClasses = []
                for i, v in sKept:
                    for sClass in sClasses:
                        if pv._gOracle.compare(sType, v, sType, sKept[[x for x, _ in sKept].index(sClass[0])][1])['=']:
                            sClass.append(i)
                            break
                    else:
                        sClasses.append([i])
                sAsked.append((len(sStatements), 'group by %s' % TYPES[k][0],
                               ('rows', sorted([len(c), min(c)] for c in sClasses))))
                sStatements.append('select count(*), min(ID) from %s group by X order by 1, 2' % sTable)
                sAsked.append((len(sStatements), 'distinct %s' % TYPES[k][0], ('rows', [[len(sClasses)]])))
                sStatements.append('select count(*) from (select distinct X from %s) D' % sTable)
                for sAggregate in ('max', 'min'):
                    sAsked.append((len(sStatements), '%s %s' % (sAggregate, TYPES[k][0]),
                                   ('extreme', sAggregate, sType, dict(sKept))))
                    sStatements.append('select ID from %s where X = (select %s(X) from %s) order by ID'
                                       % (sTable, sAggregate, sTable))
            sOut = pv.driver(sStatements)
            sFigures['statements'] += len(sStatements)
            sFigures['values'] += sum(len(t[2]) for t in sTables)
            for sAt, sWhat, sCheck in sAsked:
                with self.subTest(seed=sSeed, what=sWhat):
                    self.check(sOut[sAt], sCheck)
        sys.stderr.write('\nvalues held to the layer: seeds %d-%d, %d statements, %d values, %d comparisons\n' % (
            self.seeds()[0], self.seeds()[-1], sFigures['statements'], sFigures['values'], sFigures['comparisons']))

    def check(self, aAnswer, aCheck):
        if aCheck == 'ok':
            self.assertNotIn('error', aAnswer)
        elif aCheck[0] == 'ERR':
            self.assertEqual(aAnswer, {'error': pv._gOracle.sqlstate(aCheck[1])})
        elif aCheck[0] == 'rows':
            self.assertEqual(aAnswer, {'rows': aCheck[1]})
        elif aCheck[0] == 'order':
            _, sType, sValues = aCheck
            sIds = [r[0] for r in aAnswer['rows']]
            self.assertEqual(sorted(sIds), sorted(sValues))
            for a, b in zip(sIds, sIds[1:]):
                self.assertTrue(pv._gOracle.compare(sType, sValues[a], sType, sValues[b])['<='], (sValues[a], sValues[b]))
        else:
            _, sAggregate, sType, sValues = aCheck
            sOp = '>=' if sAggregate == 'max' else '<='
            sWant = [[i] for i, v in sorted(sValues.items())
                     if all(pv._gOracle.compare(sType, v, sType, w)[sOp] for w in sValues.values())]
            self.assertEqual(aAnswer, {'rows': sWant})


if __name__ == '__main__':
    unittest.main()
