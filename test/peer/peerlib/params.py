"""Parameter statements the SQLite store answers on the server's behalf.

SELECT cols INTO ?, ... FROM ... runs as the SELECT without INTO; the
first row's values are the statement's output parameters 1..n (the INTO
markers), the markers after FROM are its input parameters. No row gives
row count 0 and NULL outputs.

Host variables (":" and a name, white space or comments between them
allowed, with an optional [INDICATOR] :name after it, sqltext.references)
are parameter markers like '?'; the indicator belongs to its variable.
PSM blocks are psm.py's.
"""

from . import sqltext


# parameter directions of a described statement
PARAM_INPUT_OUTPUT = 2
PARAM_OUTPUT = 4


def hostMarkers(aSql):
    """The text with each host variable and its indicator as one '?' marker, and its comments in
    the forms SQLite reads."""
    if not aSql:
        return aSql
    sOut, sAt = [], 0
    for sRef in sqltext.references(aSql):
        if sRef.mName is not None:
            sOut += [aSql[sAt:sRef.mStart], '?']
            sAt = sRef.mEnd
    return sqltext.forSqlite(''.join(sOut) + aSql[sAt:])


def _nameOf(aName):
    """A host variable's name: a quoted one as written inside its quotes, any other in capitals."""
    return aName[1:-1] if aName.startswith('"') else sqltext.asciiUpper(aName)


def markerNames(aSql):
    """The name of each marker in order: a host variable's, or None for '?'."""
    return [None if r.mName is None else _nameOf(r.mName) for r in sqltext.references(aSql)]


class IntoValue:
    """A value of the first row, turned into the bound type when it is sent."""

    def __init__(self, aValue):
        self.mValue = aValue


def splitSelectInto(aSql):
    """(the SELECT without INTO, number of INTO markers), or None for other text: SELECT, white space,
    the columns, white space, INTO, white space, '?' markers separated by commas, white space and the
    rest from FROM on."""
    sTokens = sqltext.scan(aSql)
    sFirst = 1 if sTokens and sTokens[0][0] == 'space' else 0

    def isWord(i, aWord):
        return i < len(sTokens) and sTokens[i][0] == 'word' and \
            sqltext.asciiUpper(aSql[sTokens[i][1]:sTokens[i][2]]) == aWord

    def isSpace(i):
        return i < len(sTokens) and sTokens[i][0] == 'space'

    if not (isWord(sFirst, 'SELECT') and isSpace(sFirst + 1)):
        return None
    for i in range(sFirst + 3, len(sTokens)):
        if not (isWord(i, 'INTO') and isSpace(i - 1) and isSpace(i + 1)):
            continue
        j, sMarks = i + 2, 0
        while j < len(sTokens) and sTokens[j][0] == 'mark':
            sMarks += 1
            j += 1
            k = j + 1 if isSpace(j) else j
            if k < len(sTokens) and aSql[sTokens[k][1]:sTokens[k][2]] == ',':
                j = k + 2 if isSpace(k + 1) else k + 1
                continue
            break
        if sMarks and (j < len(sTokens) and sTokens[j - 1][0] == 'mark' and isSpace(j) and isWord(j + 1, 'FROM')):
            # a line of its own after the columns: a comment among them ends before FROM
            return 'SELECT %s\n%s' % (aSql[sTokens[sFirst + 2][1]:sTokens[i - 1][1]], aSql[sTokens[j + 1][1]:]), sMarks
    return None


def compiles(aConn, aSql, aArgs=()):
    """Has SQLite compile the text, as a Prepare does, and raises its error. The program's operands are
    read as bytes: a binary literal's are no text."""
    sFactory = aConn.text_factory
    aConn.text_factory = bytes
    try:
        aConn.execute('EXPLAIN ' + aSql, aArgs).fetchall()
    finally:
        aConn.text_factory = sFactory


def describeSelectInto(aConn, aSplit, aReply, aTotalMarks):
    """Prepare: checks the SELECT; the INTO markers are output parameters."""
    sSelect, sOutCount = aSplit
    compiles(aConn, sSelect, [None] * (aTotalMarks - sOutCount))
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
