"""The demo's store against a plain model of its tables: random DDL and DML over several sessions,
every table (and view) compared with the model after each step.

A short budget of seeds runs by default; VEL_FULL_SWEEPS=1 runs the long one, and VEL_MODEL_SEEDS=a-b
or VEL_MODEL_SEEDS=n names the seeds (VEL_MODEL_STEPS the steps of each)."""
import datetime
import os
import random
import shutil
import tempfile
import unittest
from decimal import ROUND_HALF_UP, Decimal, localcontext

from peerlib import images as im
from peerlib import livedict
from peerlib.store import SqliteSession, SqliteStore, StoreError

SESSIONS = 3


class ModelError(Exception):
    """The statement fails in the model, with one of these SQLSTATEs."""

    def __init__(self, *aStates):
        super().__init__(aStates)
        self.mStates = set(aStates)


# ------------------------------------------------------------ column types

class Kind:
    """A column type: how it is declared, what a value becomes in it, and how values are written."""

    def __init__(self, aDecl, aKeep, aLiteral, aParam, aRead):
        self.mDecl = aDecl
        self.keep = aKeep          # model value -> kept value, or ModelError
        self.literal = aLiteral    # model value -> SQL literal text
        self.param = aParam        # model value -> the parameter's Python form, as the decoder gives it
        self.read = aRead          # the store's value -> model value


def _decimal(aText):
    return Decimal(aText)


def _roundScale(aValue, aScale):
    with localcontext() as c:
        c.prec = 200
        return aValue.quantize(Decimal(1).scaleb(-aScale), rounding=ROUND_HALF_UP)


def numberKind(aPrecision=None, aScale=None):
    def keep(v):
        if aPrecision is None:
            if v == 0:
                return Decimal(0)
            with localcontext() as c:
                c.prec = 200
                return v.quantize(Decimal(1).scaleb(v.adjusted() - 37), rounding=ROUND_HALF_UP).normalize(c)
        sKept = _roundScale(v, aScale)
        if sKept != 0 and sKept.adjusted() + 1 > aPrecision - aScale:
            raise ModelError('22003')
        return sKept.normalize() if sKept != 0 else Decimal(0)
    sDecl = 'NUMBER' if aPrecision is None else 'NUMBER(%d,%d)' % (aPrecision, aScale)
    return Kind(sDecl, keep, lambda v: format(v, 'f'), lambda v: v, lambda v: v.normalize() if v != 0 else Decimal(0))


def integerKind(aDecl):
    def keep(v):
        sKept = int(_roundScale(v, 0))
        if not -2 ** 31 <= sKept < 2 ** 31:
            raise ModelError('22003')
        return Decimal(sKept)
    return Kind(aDecl, keep, lambda v: format(v, 'f'), lambda v: v, lambda v: Decimal(v))


def varcharKind(aLength):
    def keep(v):
        if len(v) > aLength:
            raise ModelError('22001')
        return v or None
    return Kind('VARCHAR(%d)' % aLength, keep, lambda v: "'%s'" % v.replace("'", "''"), lambda v: v, lambda v: v)


_EPOCH = datetime.datetime(1, 1, 1)


def timestampKind(aPrecision):
    def keep(v):
        sScale = 10 ** (6 - aPrecision)
        sMicros = (v.microsecond + sScale // 2) // sScale * sScale
        return v.replace(microsecond=0) + datetime.timedelta(microseconds=sMicros)
    return Kind('TIMESTAMP(%d)' % aPrecision, keep,
                lambda v: "TIMESTAMP '%s'" % v.strftime('%Y-%m-%d %H:%M:%S.%f'),
                lambda v: im.formatTimestamp(im.parseTimestamp(v.strftime('%Y-%m-%d %H:%M:%S.%f'), False)[0]),
                lambda v: datetime.datetime.fromisoformat(v if '.' in v or ':' in v else v + ' 00:00:00'))


def timeKind(aPrecision):
    """TIME(p), the model's value microseconds of the day."""
    def keep(v):
        sScale = 10 ** (6 - aPrecision)
        return (v + sScale // 2) // sScale * sScale % im.USEC_PER_DAY
    return Kind('TIME(%d)' % aPrecision, keep,
                lambda v: "TIME '%s'" % im.formatTimeOfDay(v, True), lambda v: im.formatTimeOfDay(v),
                lambda v: im.parseTime(v, False)[0])


def dateKind():
    return Kind('DATE', lambda v: v, lambda v: "DATE '%s'" % v.isoformat(),
                lambda v: im.formatTimestamp(im.parseTimestamp(v.isoformat() + ' 00:00:00', False)[0], True),
                lambda v: datetime.date.fromisoformat(v[:10]))


def zonedKind(aPrecision):
    """TIMESTAMP(p) WITH TIME ZONE, the model's value (microseconds of the local time, offset seconds)."""
    def keep(v):
        sScale = 10 ** (6 - aPrecision)
        return ((v[0] + sScale // 2) // sScale * sScale, v[1])

    return Kind('TIMESTAMP(%d) WITH TIME ZONE' % aPrecision, keep,
                lambda v: "TIMESTAMP '%s %s'" % (im.formatTimestamp(v[0]), im.formatZone(v[1])),
                lambda v: im.formatTimestamp(v[0]) + im.formatZone(v[1]),      # as the decoder gives it
                lambda v: im.parseTimestamp(v, True))


def daySecondKind(aFraction):
    """INTERVAL DAY(2) TO SECOND(p), the model's value signed microseconds."""
    def keep(v):
        sScale = 10 ** (6 - aFraction)
        sKept = (abs(v) + sScale // 2) // sScale * sScale
        if sKept // im.USEC_PER_DAY >= 100:
            raise ModelError('22015')
        return -sKept if v < 0 else sKept

    def text(v):
        sDays, sMicros = divmod(abs(v), im.USEC_PER_DAY)
        return im.formatDaySecond(-sDays, -sMicros) if v < 0 else im.formatDaySecond(sDays, sMicros)

    def read(v):
        sDays, sMicros = im.parseDaySecond(v)
        return sDays * im.USEC_PER_DAY + sMicros
    return Kind('INTERVAL DAY(2) TO SECOND(%d)' % aFraction, keep,
                lambda v: "INTERVAL '%s' DAY(2) TO SECOND(6)" % text(v), text, read)


def yearMonthKind():
    """INTERVAL YEAR(2) TO MONTH, the model's value signed months."""
    def keep(v):
        if abs(v) // 12 >= 100:
            raise ModelError('22015')
        return v
    return Kind('INTERVAL YEAR(2) TO MONTH', keep, lambda v: "INTERVAL '%s' YEAR(3) TO MONTH" % im.formatYearMonth(v),
                im.formatYearMonth, im.parseYearMonth)


def doubleKind():
    return Kind('DOUBLE', lambda v: v, lambda v: repr(v) if v != int(v) or abs(v) >= 1e16 else '%r' % v,
                lambda v: v, float)


def booleanKind():
    return Kind('BOOLEAN', lambda v: v, lambda v: 'TRUE' if v else 'FALSE', lambda v: v, bool)


def secondsKind(aFraction):
    """INTERVAL SECOND(2,p), the model's value a Decimal number of seconds."""
    def keep(v):
        sKept = _roundScale(v, aFraction)
        if abs(sKept) >= 100:
            raise ModelError('22015', '22018', '22003')
        return sKept.normalize() if sKept != 0 else Decimal(0)

    def param(v):
        sMicros = int(abs(v) * 1000000)
        return im.formatDaySecond(0, -sMicros if v < 0 else sMicros)

    def read(v):
        sDays, sMicros = im.parseDaySecond(v)
        sValue = Decimal(sDays * im.USEC_PER_DAY + sMicros).scaleb(-6)
        return sValue.normalize() if sValue != 0 else Decimal(0)
    return Kind('INTERVAL SECOND(2,%d)' % aFraction, keep,
                lambda v: "INTERVAL '%s' SECOND(2,6)" % format(v, 'f'), param, read)


# ------------------------------------------------------------ random values

def randomNumber(aRandom, aDigits=None):
    """A number of 1 to 38 significant digits, either sign, its point anywhere near them."""
    sDigits = aDigits or aRandom.choice([1, 2, 3, 5, 9, 15, 16, 17, 18, 19, 20, 28, 29, 37, 38])
    sText = str(aRandom.randint(1, 9)) + ''.join(aRandom.choice('0123456789') for _ in range(sDigits - 1))
    sValue = Decimal(sText).scaleb(-aRandom.randint(0, sDigits + 2))
    return -sValue if aRandom.random() < 0.3 else sValue


def randomValue(aRandom, aKind):
    if aKind.mDecl.endswith('WITH TIME ZONE'):
        sMicros = im.parseTimestamp('%04d-%02d-%02d 00:00:00' % (aRandom.randint(1990, 2030), aRandom.randint(1, 12),
                                                                 aRandom.randint(1, 28)))[0]
        return (sMicros + aRandom.choice([im.USEC_PER_DAY - 1, aRandom.randint(0, im.USEC_PER_DAY - 1)]),
                aRandom.randint(-48, 56) * 900)
    if aKind.mDecl.startswith('VARCHAR'):
        sLength = int(aKind.mDecl[8:-1])
        return ''.join(aRandom.choice('abcxyz ') for _ in range(aRandom.randint(1, sLength + 2)))
    if aKind.mDecl.startswith('TIMESTAMP'):
        return datetime.datetime(aRandom.randint(1990, 2030), aRandom.randint(1, 12), aRandom.randint(1, 28),
                                 aRandom.randint(0, 23), aRandom.randint(0, 59), aRandom.randint(0, 59),
                                 aRandom.choice([0, 999999, 500000, aRandom.randint(0, 999999)]))
    if aKind.mDecl.startswith('TIME('):
        return aRandom.choice([im.USEC_PER_DAY - 1, 0, aRandom.randint(0, im.USEC_PER_DAY - 1)])
    if aKind.mDecl == 'DATE':
        return datetime.date(aRandom.randint(1, 9999), aRandom.randint(1, 12), aRandom.randint(1, 28))
    if aKind.mDecl.startswith('INTERVAL DAY'):
        sValue = aRandom.choice([aRandom.randint(0, 100 * im.USEC_PER_DAY), aRandom.randint(0, 10 ** 8),
                                 100 * im.USEC_PER_DAY - 1])
        return -sValue if aRandom.random() < 0.3 else sValue
    if aKind.mDecl.startswith('INTERVAL YEAR'):
        return aRandom.randint(-1300, 1300)
    if aKind.mDecl == 'DOUBLE':
        return aRandom.choice([0.1, -2.5e-300, 1e300, float(aRandom.randint(-10 ** 6, 10 ** 6)),
                               aRandom.uniform(-1e6, 1e6), aRandom.random()])
    if aKind.mDecl == 'BOOLEAN':
        return aRandom.random() < 0.5
    if aKind.mDecl.startswith('INTERVAL'):
        sValue = Decimal(aRandom.randint(0, 99999999)).scaleb(-6)
        return -sValue if aRandom.random() < 0.3 else sValue
    if aKind.mDecl.startswith('NUMBER(') or aKind.mDecl in ('INT', 'INTEGER'):
        return randomNumber(aRandom, aRandom.choice([1, 2, 3, 4, 6, 8, 16]))
    return randomNumber(aRandom)


# ------------------------------------------------------------ the model

class Table:
    def __init__(self, aName, aKey, aColumns):
        self.mName = aName
        self.mKey = aKey                # (name, kind)
        self.mColumns = aColumns        # [(name, kind)] after the key
        self.mRows = {}                 # key value -> {column: value}
        self.mParent = None             # (parent table, ON DELETE action) of column P

    def names(self):
        return [self.mKey[0]] + [n for n, _ in self.mColumns]

    def kind(self, aName):
        return dict([self.mKey] + self.mColumns)[aName]


class View:
    """SELECT SUM(col * 3) S, COUNT(*) C, MAX(col) M FROM table."""

    def __init__(self, aName, aTable, aColumn):
        self.mName = aName
        self.mTable = aTable
        self.mColumn = aColumn


class Model:
    def __init__(self):
        self.mTables = {}
        self.mViews = {}
        self.mIndexes = {}              # name -> (table, column)

    def copy(self):
        sCopy = Model()
        for sName, t in self.mTables.items():
            sTable = Table(t.mName, t.mKey, list(t.mColumns))
            sTable.mRows = {k: dict(r) for k, r in t.mRows.items()}
            sTable.mParent = t.mParent
            sCopy.mTables[sName] = sTable
        sCopy.mViews = {n: View(v.mName, v.mTable, v.mColumn) for n, v in self.mViews.items()}
        sCopy.mIndexes = dict(self.mIndexes)
        return sCopy

    def rename(self, aTable, aName):
        """The table under a new name: the keys and views that name it follow."""
        t = self.mTables.pop(aTable)
        t.mName = aName
        self.mTables[aName] = t
        for u in self.mTables.values():
            if u.mParent and u.mParent[0] == aTable:
                u.mParent = (aName, u.mParent[1])
        for v in self.mViews.values():
            if v.mTable == aTable:
                v.mTable = aName
        self.mIndexes = {n: (aName if i[0] == aTable else i[0], i[1]) for n, i in self.mIndexes.items()}

    def dropColumn(self, aTable, aColumn):
        if any(i == (aTable, aColumn) for i in self.mIndexes.values()) or \
                any(v.mTable == aTable and v.mColumn == aColumn for v in self.mViews.values()):
            raise ModelError('42000')
        t = self.mTables[aTable]
        t.mColumns = [(n, k) for n, k in t.mColumns if n != aColumn]
        for sRow in t.mRows.values():
            sRow.pop(aColumn, None)

    def children(self, aTable):
        return [t for t in self.mTables.values() if t.mParent and t.mParent[0] == aTable and t.mName != aTable]

    def insert(self, aTable, aRows):
        """Rows of (column -> value) into a table, all or none."""
        t = self.mTables[aTable]
        sNew, sStates = {}, set()
        for sRow in aRows:
            sKept = {}
            for sName in t.names():
                v = sRow.get(sName)
                try:
                    sKept[sName] = None if v is None else t.kind(sName).keep(v)
                except ModelError as sErr:
                    sStates |= sErr.mStates
            sKey = sKept.get(t.mKey[0])
            if sKey is None or sKey in t.mRows or sKey in sNew:
                # SQLite meets a taken key before the values are checked: either error is the answer
                sStates.add('23000')
            sNew[sKey] = sKept
        for sKept in sNew.values():
            if t.mParent and sKept.get('P') is not None and sKept['P'] not in self.mTables[t.mParent[0]].mRows:
                sStates.add('23000')
        if sStates:
            raise ModelError(*sStates)
        t.mRows.update(sNew)

    def update(self, aTable, aKeys, aColumn, aValue):
        t = self.mTables[aTable]
        if not aKeys:
            return                      # no row, no value to convert
        sKept = None if aValue is None else t.kind(aColumn).keep(aValue)
        for k in aKeys:
            t.mRows[k][aColumn] = sKept

    def delete(self, aTable, aKeys):
        t = self.mTables[aTable]
        sGone = set(aKeys)
        for sChild in self.children(aTable):
            sReferring = [k for k, r in sChild.mRows.items() if r.get('P') in sGone]
            if not sReferring:
                continue
            if sChild.mParent[1] == 'CASCADE':
                self.delete(sChild.mName, sReferring)
            elif sChild.mParent[1] == 'SET NULL':
                for k in sReferring:
                    sChild.mRows[k]['P'] = None
            else:
                raise ModelError('23000')
        # a row of the table itself referring to a deleted one (self-reference is not made here)
        for k in aKeys:
            t.mRows.pop(k, None)

    def viewRow(self, aView):
        sValues = [r[aView.mColumn] for r in self.mTables[aView.mTable].mRows.values()]
        sSeen = [v for v in sValues if v is not None]
        sSum = sum((v * 3 for v in sSeen), Decimal(0)) if sSeen else None
        return (_number(sSum), Decimal(len(sValues)), _number(max(sSeen)) if sSeen else None)


# ------------------------------------------------------------ the run

class Run:
    def __init__(self, aSeed, aSteps, aTest, aValueRules=True, aLeftOut=()):
        self.mRandom = random.Random(aSeed)
        self.mLeftOut = frozenset(aLeftOut)         # the names of the kinds of column not made
        self.mSeed = aSeed
        # whether the store compares and sums by the server's rules: the SQLite store compares as SQLite
        # does, so there a stored value is looked up only by a parameter of itself and a view's sum,
        # which SQLite adds in floats, is not compared
        self.mValueRules = aValueRules
        self.mSteps = aSteps
        self.mTest = aTest
        self.mModel = Model()
        self.mCounter = 0
        self.mLog = []

    def fresh(self, aPrefix):
        self.mCounter += 1
        return '%s%d' % (aPrefix, self.mCounter)

    # --- running a statement on the store and on the model

    def run(self, aSession, aSql, aParams, aModelChange, aSessions=()):
        """Runs the statement on the store and the change on a copy of the model; both must agree on
        whether it fails (and with which SQLSTATE); the session commits or rolls back at random.
        Whether the change was made and committed."""
        sModel = self.mModel.copy()
        sWant = None
        try:
            aModelChange(sModel)
        except ModelError as sErr:
            sWant = sErr.mStates
        self.mLog.append((aSql, aParams))
        try:
            aSession.execute(aSql, aParams)
            sGot = None
        except StoreError as sErr:
            sGot = sErr.mRecords[0].mSqlState
            sMessage = str(sErr)
        if sWant is None and sGot is not None:
            self.fail('the store refused what the model takes: %s %s' % (sGot, sMessage))
        if sWant is not None and sGot is None:
            self.fail('the store took what the model refuses (%s)' % sorted(sWant))
        if sWant is not None and sGot not in sWant:
            self.fail('the store refused with %s (%s), the model with %s' % (sGot, sMessage, sorted(sWant)))
        # another session sees none of it before the commit
        sOthers = [o for o in aSessions if o is not aSession]
        if sOthers and aSession.inTransaction() and self.mRandom.random() < 0.2:
            self.compare(self.mRandom.choice(sOthers), 'before the commit: ')
        if self.mRandom.random() < 0.1:
            aSession.rollback()
            return False
        aSession.commit()
        if sWant is None:
            self.mModel = sModel
        return sWant is None

    def fail(self, aWhat):
        sTail = '\n'.join('  %s %s' % (s, p if p else '') for s, p in self.mLog[-8:])
        self.mTest.fail('seed %d, step %d: %s\nlast statements:\n%s' % (self.mSeed, len(self.mLog), aWhat, sTail))

    # --- comparing

    def compare(self, aSession, aWhen=''):
        for t in self.mModel.mTables.values():
            sReply = aSession.execute('SELECT %s FROM %s' % (', '.join(t.names()), t.mName), [])
            sGot = sorted((tuple(None if v is None else t.kind(n).read(v) for n, v in zip(t.names(), r.mValues))
                           for r in sReply.mRows), key=_rowKey)
            sWant = sorted((tuple(r[n] for n in t.names()) for r in t.mRows.values()), key=_rowKey)
            if sGot != sWant:
                self.fail('%stable %s differs:\n  store %s\n  model %s' % (aWhen, t.mName, _diff(sGot, sWant),
                                                                          _diff(sWant, sGot)))
        for v in self.mModel.mViews.values() if self.mValueRules else ():
            sReply = aSession.execute('SELECT S, C, M FROM %s' % v.mName, [])
            sGot = tuple(_number(x) for x in sReply.mRows[0].mValues)
            sWant = self.mModel.viewRow(v)
            if sGot != sWant:
                self.fail('view %s differs:\n  store %s\n  model %s' % (v.mName, sGot, sWant))
            if sGot[0] is not None and sReply.mColumns[0].mType != im.NUMBER:
                self.fail('view %s: its sum is not a NUMBER column' % v.mName)
            # compared as numbers
            sBound = self.mRandom.choice([Decimal(0), Decimal(1000), Decimal('-0.5'), Decimal('12.34')])
            sAbove = len(aSession.execute('SELECT C FROM %s WHERE S > %s' % (v.mName, format(sBound, 'f')), []).mRows)
            sWantAbove = 1 if sWant[0] is not None and sWant[0] > sBound else 0
            if sAbove != sWantAbove:
                self.fail('view %s: S > %s finds %d rows, the model %d' % (v.mName, sBound, sAbove, sWantAbove))

    def probe(self, aSession):
        """A stored value is found by a literal and by a parameter of itself."""
        sTables = [t for t in self.mModel.mTables.values() if t.mRows]
        if not sTables:
            return
        t = self.mRandom.choice(sTables)
        sRow = self.mRandom.choice(list(t.mRows.values()))
        sName, sKind = self.mRandom.choice([t.mKey] + t.mColumns)
        v = sRow[sName]
        if v is None:
            return
        sWant = sum(1 for r in t.mRows.values() if r[sName] == v)
        sForms = [('%s' % sKind.literal(v), []), ('?', [[sKind.param(v)]])]
        if sKind.mDecl == 'DOUBLE' and len(Decimal(repr(v)).normalize().as_tuple().digits) > 15 or \
                not self.mValueRules:
            del sForms[0]       # a literal of more digits is a NUMBER compared as text (the README says so)
        for sText, sParams in sForms:
            sSql = 'SELECT COUNT(*) FROM %s WHERE %s = %s' % (t.mName, sName, sText)
            sGot = aSession.execute(sSql, sParams).mRows[0].mValues[0]
            if sGot != sWant:
                self.fail('%s %s finds %s rows, the model %d' % (sSql, sParams, sGot, sWant))

    # --- the steps

    def kinds(self):
        r = self.mRandom
        sKinds = [
            ('number', lambda: numberKind(r.randint(1, 38), 0) if r.random() < 0.2 else
             numberKind(*sorted((r.randint(1, 38), r.randint(0, 10)), reverse=True))),
            ('number', lambda: numberKind()),
            ('varchar', lambda: varcharKind(r.randint(1, 12))),
            ('timestamp', lambda: timestampKind(r.randint(0, 6))),
            ('time', lambda: timeKind(r.randint(0, 6))),
            ('date', lambda: dateKind()),
            ('double', lambda: doubleKind()),
            ('zoned', lambda: zonedKind(r.randint(0, 6))),
            ('day to second', lambda: daySecondKind(r.randint(0, 6))),
            ('year to month', lambda: yearMonthKind()),
            ('boolean', lambda: booleanKind()),
            ('seconds', lambda: secondsKind(r.randint(0, 6))),
            ('integer', lambda: integerKind('INTEGER')),
        ]
        return r.choice([k for n, k in sKinds if n not in self.mLeftOut])()

    def createTable(self, s):
        r = self.mRandom
        sName = self.fresh('MT')
        sKeyDecl = r.choice(['INT', 'INTEGER', 'NUMBER'])
        sKey = ('K', integerKind(sKeyDecl) if sKeyDecl != 'NUMBER' else numberKind())
        sColumns = [('C%d' % i, self.kinds()) for i in range(r.randint(1, 4))]
        sDefs = ['K %s PRIMARY KEY' % sKeyDecl] + ['%s %s' % (n, k.mDecl) for n, k in sColumns]
        sParents = [t for t in self.mModel.mTables.values()]
        sParent = None
        if sParents and r.random() < 0.5:
            sParent = (r.choice(sParents).mName, r.choice(['CASCADE', 'SET NULL', 'NO ACTION']))
            sParentKind = self.mModel.mTables[sParent[0]].mKey[1]
            sColumns.append(('P', sParentKind))
            sDefs.append('P %s REFERENCES %s (K)%s' % (sParentKind.mDecl, sParent[0],
                '' if sParent[1] == 'NO ACTION' else ' ON DELETE ' + sParent[1]))

        def change(m):
            t = Table(sName, sKey, sColumns)
            t.mParent = sParent
            m.mTables[sName] = t
        self.run(s, 'CREATE TABLE %s (%s)' % (sName, ', '.join(sDefs)), [], change)

    def pickTable(self):
        return self.mRandom.choice(list(self.mModel.mTables.values())) if self.mModel.mTables else None

    def newKey(self, t):
        r = self.mRandom
        sKeys = sorted(t.mRows)
        sChoices = [Decimal(r.randint(-5, 5)), Decimal(r.randint(1, 10 ** 6))]
        if sKeys:
            sChoices += [sKeys[0] - 1, sKeys[-1] + 1, r.choice(sKeys), (sKeys[0] + sKeys[-1]) // 2]
        return r.choice(sChoices)

    def rowValues(self, t):
        r = self.mRandom
        sRow = {'K': self.newKey(t)}
        for sName, sKind in t.mColumns:
            if sName == 'P':
                sParent = self.mModel.mTables[t.mParent[0]]
                sRow['P'] = r.choice(list(sParent.mRows) + [None, Decimal(424242)]) if sParent.mRows else \
                    r.choice([None, Decimal(424242)])
            elif r.random() < 0.85:
                sRow[sName] = randomValue(r, sKind)
        return sRow

    def insert(self, s):
        t = self.pickTable()
        if t is None:
            return
        r = self.mRandom
        sNames = t.names()
        r.shuffle(sNames)
        sRows = [self.rowValues(t) for _ in range(r.choice([1, 1, 1, 2, 5]))]
        sParams = len(sRows) > 1 or r.random() < 0.5
        if sParams:
            sSql = 'INSERT INTO %s (%s) VALUES (%s)' % (t.mName, ', '.join(sNames), ', '.join('?' * len(sNames)))
            sValues = [[None if sRow.get(n) is None else t.kind(n).param(sRow[n]) for n in sNames] for sRow in sRows]
        else:
            sSql = 'INSERT INTO %s (%s) VALUES (%s)' % (t.mName, ', '.join(sNames), ', '.join(
                'NULL' if sRows[0].get(n) is None else t.kind(n).literal(sRows[0][n]) for n in sNames))
            sValues = []
            if r.random() < 0.25:
                sSql = 'BEGIN %s; END;' % sSql          # a PSM block's change
        self.run(s, sSql, sValues, lambda m: m.insert(t.mName, sRows), self.mSessions)

    def insertSelect(self, s):
        """Rows of a table copied into a table of the same columns, or into itself under new keys."""
        t = self.pickTable()
        if t is None or len(t.mRows) > 40:
            return
        # the same names too: the statement names the source's columns in the target
        sTargets = [u for u in self.mModel.mTables.values() if [(n, k.mDecl) for n, k in u.mColumns] ==
                    [(n, k.mDecl) for n, k in t.mColumns] and u.mParent == t.mParent]
        u = self.mRandom.choice(sTargets)
        sShift = Decimal(self.mRandom.choice([0, 1, -1000, 500]))
        sNames = t.names()
        sSql = 'INSERT INTO %s (%s) SELECT K + %s, %s FROM %s' % (
            u.mName, ', '.join(sNames), sShift, ', '.join(sNames[1:]), t.mName)
        sRows = [dict(r, K=r['K'] + sShift) for r in t.mRows.values()]
        self.run(s, sSql, [], lambda m: m.insert(u.mName, sRows), self.mSessions)

    def update(self, s):
        t = self.pickTable()
        if t is None or not t.mColumns:
            return
        r = self.mRandom
        sName, sKind = r.choice(t.mColumns)
        if sName == 'P':
            return
        v = randomValue(r, sKind) if r.random() < 0.9 else None
        if t.mRows and r.random() < 0.7:
            sKey = r.choice(list(t.mRows))
            sWhere, sKeys = 'K = %s' % sKey, [sKey]
        else:
            sWhere, sKeys = 'K >= 0', [k for k in t.mRows if k >= 0]
        if r.random() < 0.5 or v is None:
            sSql, sParams = 'UPDATE %s SET %s = ? WHERE %s' % (t.mName, sName, sWhere), [[None if v is None else sKind.param(v)]]
        else:
            sSql, sParams = 'UPDATE %s SET %s = %s WHERE %s' % (t.mName, sName, sKind.literal(v), sWhere), []
            if r.random() < 0.25:
                sSql = 'BEGIN %s; END;' % sSql
        self.run(s, sSql, sParams, lambda m: m.update(t.mName, sKeys, sName, v), self.mSessions)

    def delete(self, s):
        t = self.pickTable()
        if t is None:
            return
        if t.mRows and self.mRandom.random() < 0.7:
            sKey = self.mRandom.choice(list(t.mRows))
            self.run(s, 'DELETE FROM %s WHERE K = ?' % t.mName, [[sKey]], lambda m: m.delete(t.mName, [sKey]),
                     self.mSessions)
        else:
            self.run(s, 'DELETE FROM %s WHERE K < 0' % t.mName, [],
                     lambda m: m.delete(t.mName, [k for k in t.mRows if k < 0]), self.mSessions)

    def dropTable(self, s):
        t = self.pickTable()
        if t is None:
            return

        def change(m):
            if m.children(t.mName) or any(v.mTable == t.mName for v in m.mViews.values()):
                raise ModelError('42000')
            del m.mTables[t.mName]
            m.mIndexes = {n: i for n, i in m.mIndexes.items() if i[0] != t.mName}
        if any(v.mTable == t.mName for v in self.mModel.mViews.values()):
            return                  # a view naming the table is left as it is: not the model's business
        self.run(s, 'DROP TABLE %s' % t.mName, [], change)

    def addColumn(self, s):
        t = self.pickTable()
        if t is None:
            return
        sName, sKind = 'A%d' % self.mCounter, self.kinds()
        self.mCounter += 1

        def change(m):
            m.mTables[t.mName].mColumns.append((sName, sKind))
            for sRow in m.mTables[t.mName].mRows.values():
                sRow[sName] = None
        self.run(s, 'ALTER TABLE %s ADD COLUMN %s %s' % (t.mName, sName, sKind.mDecl), [], change)

    def index(self, s):
        t = self.pickTable()
        if t is None or not t.mColumns:
            return
        sName = self.fresh('MI')
        sColumn = self.mRandom.choice(t.mColumns)[0]
        sMade = self.run(s, 'CREATE INDEX %s ON %s (%s)' % (sName, t.mName, sColumn), [],
                         lambda m: m.mIndexes.__setitem__(sName, (t.mName, sColumn)))
        if sMade and self.mRandom.random() < 0.5:
            self.run(s, 'DROP INDEX %s' % sName, [], lambda m: m.mIndexes.pop(sName))

    def renameTable(self, s):
        t = self.pickTable()
        if t is None:
            return
        sName = self.fresh('MR')
        self.run(s, 'ALTER TABLE %s RENAME TO %s' % (t.mName, sName), [], lambda m: m.rename(t.mName, sName))

    def dropColumn(self, s):
        t = self.pickTable()
        sColumns = [n for n, _ in t.mColumns if n != 'P'] if t is not None else []
        if len(sColumns) < 2:
            return
        sColumn = self.mRandom.choice(sColumns)
        self.run(s, 'ALTER TABLE %s DROP COLUMN %s' % (t.mName, sColumn), [], lambda m: m.dropColumn(t.mName, sColumn))

    def comment(self, s):
        t = self.pickTable()
        if t is not None:
            self.run(s, "COMMENT ON TABLE %s IS 'kept in %s'" % (t.mName, t.mName), [], lambda m: None)

    def createView(self, s):
        # columns of at most 20 digits: their sums stay exact in the server's arithmetic
        sTables = [(t, n) for t in self.mModel.mTables.values() for n, k in t.mColumns
                   if k.mDecl.startswith('NUMBER(') and int(k.mDecl[7:].split(',')[0]) <= 20 and n != 'P']
        if not sTables:
            return
        t, sColumn = self.mRandom.choice(sTables)
        sName = self.fresh('MV')

        def change(m):
            m.mViews[sName] = View(sName, t.mName, sColumn)
        self.run(s, 'CREATE VIEW %s AS SELECT SUM(%s * 3) S, COUNT(*) C, MAX(%s) M FROM %s'
                 % (sName, sColumn, sColumn, t.mName), [], change)

    def dropView(self, s):
        if not self.mModel.mViews:
            return
        sName = self.mRandom.choice(list(self.mModel.mViews))
        self.run(s, 'DROP VIEW %s' % sName, [], lambda m: m.mViews.pop(sName))

    def steps(self, aSessions):
        self.mSessions = aSessions
        sActions = [(self.createTable, 4), (self.insert, 14), (self.insertSelect, 2), (self.update, 6),
                    (self.delete, 4), (self.dropTable, 1), (self.addColumn, 1), (self.index, 1),
                    (self.createView, 1), (self.dropView, 1), (self.renameTable, 1), (self.dropColumn, 1),
                    (self.comment, 1)]
        sWeights = [w for _, w in sActions]
        for _ in range(self.mSteps):
            sAction = self.mRandom.choices([a for a, _ in sActions], sWeights)[0]
            if sAction != self.createTable and len(self.mModel.mTables) < 2:
                sAction = self.createTable
            sAction(self.mRandom.choice(aSessions))
            self.compare(self.mRandom.choice(aSessions))
            self.probe(self.mRandom.choice(aSessions))


def _rowKey(aRow):
    return [(v is None, str(v)) for v in aRow]


def _number(aValue):
    if aValue is None:
        return None
    sValue = Decimal(str(aValue))
    return sValue.normalize() if sValue != 0 else Decimal(0)


def _diff(aLeft, aRight):
    return [r for r in aLeft if r not in aRight][:4]


def _seeds():
    sNamed = os.environ.get('VEL_MODEL_SEEDS')
    if sNamed:
        sLow, _, sHigh = sNamed.partition('-')
        return range(int(sLow), int(sHigh or sLow) + 1)
    return range(1, 41) if os.environ.get('VEL_FULL_SWEEPS') else range(1, 4)


def sweep(aCase, aOpenStore, aOpenSession, **aRunArgs):
    """Every seed's run over SESSIONS sessions (aOpenSession's) of a fresh store (aOpenStore's)."""
    sSteps = int(os.environ.get('VEL_MODEL_STEPS', '400' if os.environ.get('VEL_FULL_SWEEPS') else '60'))
    for sSeed in _seeds():
        with aCase.subTest(seed=sSeed):
            sStore = aOpenStore()
            sSessions = [aOpenSession(sStore) for _ in range(SESSIONS)]
            try:
                Run(sSeed, sSteps, aCase, **aRunArgs).steps(sSessions)
            finally:
                for sSession in sSessions:
                    sSession.close()
                sStore.close()


class StoreModelTest(unittest.TestCase):
    def test_the_store_keeps_what_the_model_keeps(self):
        def openStore():
            sDir = tempfile.mkdtemp(prefix='velstoremodel-')
            self.addCleanup(shutil.rmtree, sDir, True)
            return SqliteStore(os.path.join(sDir, 'store.db'), livedict.LiveDictionary(), aLockWait=0.5)
        sweep(self, openStore, lambda aStore: SqliteSession(aStore, 'U1'), aValueRules=False)


if __name__ == '__main__':
    unittest.main()
