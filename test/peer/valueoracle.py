"""The data-type layer as the oracle of the demo's values: velPeerNumericOracle run once, asked line by line.

    sOracle = Oracle(path)                       # or Oracle.fromEnvironment(); None when it is not built
    sOracle.value(('NUMBER', 10, 2), '2.5')      # ('OK', '2.5') or ('ERR', 12019)
    sOracle.compare(('INTEGER',), '16777217', ('REAL',), '16777216')   # {'=': True, '<>': False, ...}
    sOracle.cast(('NUMBER', 10, 2), '2.5', ('VARCHAR', 100))          # ('OK', '2.5')
    sOracle.compareResolved(('NUMBER',), '5', ('VARCHAR', 10), '5.0')  # the text read as a NUMBER

A type is (name, precision, scale, interval qualifier), the tail optional; names are the layer's (INTEGER,
DOUBLE, NUMBER, CHAR, IDS for INTERVAL DAY TO SECOND, IYM ...), a qualifier the system's words ('DAY TO
SECOND'). A REAL or DOUBLE value may be a Python float, which goes to the program exactly."""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peerlib import images as im  # noqa: E402
from peerlib.sqltypes import DATA_ERRORS  # noqa: E402

OPERATORS = ('=', '<>', '<', '<=', '>', '>=')


LENGTH_UNITS = {'CHARACTERS': 1, 'OCTETS': 2}


def typeText(aType):
    """A type (name, precision, scale, interval qualifier, length unit), the tail optional, as the program's KIND."""
    sName, sPrecision, sScale, sQualifier, sUnit = (tuple(aType) + (None, None, None, None))[:5]
    sIndicator = im.INTERVAL_INDICATORS[sQualifier] if sQualifier else 0
    return '%s:%s:%s:%d%s' % (sName, 'NA' if sPrecision is None else sPrecision, 'NA' if sScale is None else sScale,
                              sIndicator, ':%d' % LENGTH_UNITS[sUnit] if sUnit else '')


def text(aType, aValue):
    if isinstance(aValue, float):
        if aType[0] == 'REAL':
            return '0x%08X' % struct.unpack('<I', struct.pack('<f', aValue))[0]
        return '0x%016X' % struct.unpack('<Q', struct.pack('<d', aValue))[0]
    sText = str(aValue)
    if '\t' in sText or '\n' in sText:
        raise ValueError('the oracle takes no tab or line end in a value: %r' % sText)
    return sText


def sqlstate(aCode):
    """The SQLSTATE of a data-type error code."""
    return DATA_ERRORS[aCode][0]


class Oracle:
    def __init__(self, aPath):
        self.mProcess = subprocess.Popen([aPath], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                         encoding='utf-8')

    @classmethod
    def fromEnvironment(cls):
        sPath = os.environ.get('VEL_PEER_NUMERIC_ORACLE')
        return cls(sPath) if sPath and os.access(sPath, os.X_OK) else None

    def close(self):
        self.mProcess.stdin.close()
        self.mProcess.wait()
        self.mProcess.stdout.close()

    def ask(self, *aFields):
        self.mProcess.stdin.write('\t'.join(aFields) + '\n')
        self.mProcess.stdin.flush()
        sLine = self.mProcess.stdout.readline()
        if not sLine:
            raise RuntimeError('the oracle program stopped')
        return sLine.rstrip('\n')

    @staticmethod
    def _answer(aLine):
        if aLine.startswith('ERR'):
            return ('ERR', int(aLine[3:]))
        if aLine.startswith('OK\t'):
            return ('OK', aLine[3:])
        raise ValueError('the oracle could not read the question: %s' % aLine)

    def sqlstate(self, aCode):
        """The SQLSTATE of any of the layer's codes, as the layer makes it."""
        return self.ask('state %d' % aCode)

    def value(self, aType, aValue):
        """The value as the type's setter reads it, rendered by the type."""
        return self._answer(self.ask('set', typeText(aType), text(aType, aValue)))

    def cast(self, aType, aValue, aTarget):
        return self._answer(self.ask('cast', typeText(aType), text(aType, aValue), typeText(aTarget)))

    def combine(self, aLeftType, aRightType):
        """(name, precision, scale) of the type the result-type combination makes of two types (a CASE's or a
        UNION's results), None for one not applicable, and (None, unit) after them for a type of a length unit
        (typeText's form); ('ERR', code) for a pair it refuses."""
        sLine = self.ask('comb', typeText(aLeftType), typeText(aRightType))
        if sLine.startswith('ERR'):
            return ('ERR', int(sLine[3:]))
        sName, sPrecision, sScale, _, *sUnit = sLine.split(':')
        sType = (sName, None if sPrecision == 'NA' else int(sPrecision), None if sScale == 'NA' else int(sScale))
        if sUnit:
            sType += (None, next(u for u, n in LENGTH_UNITS.items() if n == int(sUnit[0])))
        return sType

    def compare(self, aLeftType, aLeft, aRightType, aRight):
        """{operator: truth} of left op right; ('ERR', code) when a value is refused; None when the
        comparison table has no such pair."""
        sLine = self.ask('cmp', typeText(aLeftType), text(aLeftType, aLeft), typeText(aRightType), text(aRightType, aRight))
        if sLine == 'NONE':
            return None
        if sLine.startswith('ERR'):
            return ('ERR', int(sLine[3:]))
        if len(sLine) != 6 or set(sLine) - {'0', '1'}:
            raise ValueError('the oracle could not read the question: %s' % sLine)
        return {o: d == '1' for o, d in zip(OPERATORS, sLine)}

    def compareResolved(self, aLeftType, aLeft, aRightType, aRight):
        """{operator: truth} of left op right with both values first converted to the types the comparison
        resolution names for two typed operands (a NUMBER and a text: both NUMBER); ('ERR', code) when a value
        or the pair is refused."""
        sLine = self.ask('cmpr', typeText(aLeftType), text(aLeftType, aLeft), typeText(aRightType),
                         text(aRightType, aRight))
        if sLine.startswith('ERR'):
            return ('ERR', int(sLine[3:]))
        if len(sLine) != 6 or set(sLine) - {'0', '1'}:
            raise ValueError('the oracle could not read the question: %s' % sLine)
        return {o: d == '1' for o, d in zip(OPERATORS, sLine)}
