"""Parameter statements the SQLite store answers on the server's behalf.

SELECT cols INTO ?, ... FROM ... runs as the SELECT without INTO; the
first row's values are the statement's output parameters 1..n (the INTO
markers), the markers after FROM are its input parameters. No row gives
row count 0 and NULL outputs.

Host variables (:name, with an optional [INDICATOR] :name after it) are
parameter markers like '?'; the indicator belongs to its variable.
PSM blocks are psm.py's.
"""
import re

from . import sqltext

_INTO = re.compile(r'^\s*SELECT\s+(?P<cols>.*?)\s+INTO\s+(?P<marks>\?(?:\s*,\s*\?)*)\s+(?P<rest>FROM\b.*)$',
                   re.I | re.S)

_HOST = re.compile(r'(?<![\w:]):(?!=)(?P<name>\w+)(?:\s*(?:INDICATOR\s*)?(?<![\w:]):(?!=)\w+)?', re.I)

# parameter directions of a described statement
PARAM_INPUT_OUTPUT = 2
PARAM_OUTPUT = 4


def hostMarkers(aSql):
    """The text with each host variable and its indicator as one '?' marker."""
    if not aSql or ':' not in aSql:
        return aSql
    return sqltext.mapCode(aSql, lambda aCode: _HOST.sub('?', aCode))


def markerNames(aSql):
    """The name of each marker in order: a host variable's, or None for '?'."""
    sNames = []
    for sKind, sText in sqltext.pieces(aSql):
        if sKind == sqltext.CODE:
            for sMatch in re.finditer(r'\?|' + _HOST.pattern, sText, re.I):
                sNames.append(sMatch.group('name').upper() if sMatch.group('name') else None)
    return sNames


class IntoValue:
    """A value of the first row, turned into the bound type when it is sent."""

    def __init__(self, aValue):
        self.mValue = aValue


def splitSelectInto(aSql):
    """(the SELECT without INTO, number of INTO markers), or None for other text."""
    sMatch = _INTO.match(aSql or '')
    if sMatch is None:
        return None
    return 'SELECT %s %s' % (sMatch.group('cols'), sMatch.group('rest')), sMatch.group('marks').count('?')


def describeSelectInto(aConn, aSplit, aReply, aTotalMarks):
    """Prepare: checks the SELECT; the INTO markers are output parameters."""
    sSelect, sOutCount = aSplit
    aConn.execute('EXPLAIN ' + sSelect, [None] * (aTotalMarks - sOutCount)).fetchall()
    aReply.mParamCount = aTotalMarks
    aReply.mParamTypes = {i + 1: PARAM_OUTPUT for i in range(sOutCount)}
    return aReply


def runSelectInto(aConn, aSplit, aRow, aReply):
    """Execute: the first row becomes the output values."""
    sSelect, sOutCount = aSplit
    sFirst = aConn.execute(sSelect, list(aRow[sOutCount:])).fetchone()
    aReply.mParamTypes = {i + 1: PARAM_OUTPUT for i in range(sOutCount)}
    if sFirst is None:
        aReply.mRowCount = 0
        return aReply
    aReply.mRowCount = 1
    for i, sValue in enumerate(sFirst[:sOutCount]):
        aReply.mOutValues[i + 1] = (None, IntoValue(sValue))
    return aReply
