"""Names as the server resolves them, over a store that resolves them as SQLite does.

The server takes a quoted name as exactly its text and folds an unquoted one to
capitals, ASCII letters only. SQLite finds a table or column by a name of any case
(ASCII letters folded), and has names and statements of its own that the server
does not know. Here:

- the true name of what the store holds (serverName): an object whose definition
  wrote its name quoted is named as written, any other in capitals;
- Resolver, SQLite's authorizer of a session's connection: while a statement of the
  session runs, it refuses to let SQLite reach a table, view or column that the
  statement names only by a name SQLite folds to it but the server does not (the
  quoted "keepme" for KEEPME, the unquoted lower for "lower");
- refuseForeignWays: SQLite's own SQL that would pass by the store's checks
  (REPLACE INTO, INSERT OR ..., triggers, names qualified by SQLite's databases);
- rowidName: a name under which SQLite still gives a table's own row number when a
  column of the table is named rowid;
- runBesideBrokenViews: an ALTER TABLE that SQLite refuses because some other view
  reads a table that is gone.
"""
import itertools
import re
import sqlite3

from . import sqltext

# ------------------------------------------------------------ true names


def quote(aName):
    return '"%s"' % aName.replace('"', '""')


def serverName(aName, aSql):
    """The name a server keeps for what SQLite holds (aSql: the definition that made it): one written
    quoted there as it is, any other with its ASCII letters in capitals."""
    if aSql and quote(aName) in aSql:
        return aName
    return sqltext.asciiUpper(aName)


def _textNames(aSql):
    """The names a statement writes, by their folded form: {FOLDED: {true names}}. A word is a name in
    capitals, a quoted name its text; literals, comments and hints name nothing. Worked out once a text."""
    sReading = sqltext.read(aSql)
    sNames = sReading.mKept.get('names')
    if sNames is not None:
        return sNames
    sNames = sReading.mKept['names'] = {}
    for sKind, sStart, sEnd in sReading.spans():
        if sKind == 'word':
            sName = sqltext.asciiUpper(aSql[sStart:sEnd])
        elif sKind == 'qname':
            sName = aSql[sStart + 1:sEnd - 1]
        else:
            continue
        sNames.setdefault(sqltext.asciiUpper(sName), set()).add(sName)
    return sNames


# what each authorized action names: the index of its table among the arguments, and whether a column follows
_TABLE_ARGUMENT = {
    sqlite3.SQLITE_READ: (0, True), sqlite3.SQLITE_UPDATE: (0, True), sqlite3.SQLITE_INSERT: (0, False),
    sqlite3.SQLITE_DELETE: (0, False), sqlite3.SQLITE_DROP_TABLE: (0, False), sqlite3.SQLITE_DROP_VIEW: (0, False),
    sqlite3.SQLITE_CREATE_INDEX: (1, False), sqlite3.SQLITE_DROP_INDEX: (1, False),
    sqlite3.SQLITE_ALTER_TABLE: (1, False),
}


class Resolver:
    """The authorizer of one session's connection. Between begin and end (one statement of the session,
    the peer's own statements for it included) SQLite may reach a table, view or column of the store only
    when the statement names it by its true name, or does not name it at all (SELECT *, a view's own
    reads): a name that SQLite folds to the object's but that is another name to the server is denied,
    and the statement fails with the server's error for that name."""

    def __init__(self, aConn):
        self.mConn = aConn
        self.mVersion = None          # the schema version the true names below are of
        self.mTables = {}             # stored name -> true name, of the tables and views of main
        self.mColumns = {}            # (stored table, stored column) -> true name
        self.mFolds = {}              # folded name -> the true names of the tables, views and columns of that fold
        self.mNames = None            # the running statement's names (_textNames), None between statements
        self.mDenied = None           # (kind, name) of the first name denied in the running statement

    def begin(self, aSql):
        """Checks what the statement reaches until end(), when one of its names may be taken for an object
        of another true name (the authorizer costs each statement SQLite compiles: it is set only then)."""
        self.mDenied = None
        sVersion = self.mConn.execute('PRAGMA main.schema_version').fetchone()[0]
        if sVersion != self.mVersion:
            self._read()
            self.mVersion = sVersion
        sNames = _textNames(aSql)
        sKept = sqltext.read(aSql).mKept
        sAsked = sKept.get('names asked')         # (the store's names it was asked of, whether to check)
        if sAsked is None or sAsked[0] is not self.mFolds:
            sAsked = sKept['names asked'] = (self.mFolds, any(
                not sTrue <= sWritten for sTrue, sWritten in ((self.mFolds.get(f), n) for f, n in sNames.items())
                if sTrue is not None))
        if sAsked[1]:
            self.mNames = sNames
            self.mConn.set_authorizer(self)

    def end(self):
        if self.mNames is not None:
            self.mNames = None
            self.mConn.set_authorizer(None)

    def _read(self):
        self.mTables, self.mColumns, self.mFolds = {}, {}, {}
        for sName, sSql in self.mConn.execute(
                "SELECT name, sql FROM main.sqlite_master WHERE type IN ('table', 'view')").fetchall():
            self.mTables[sName] = serverName(sName, sSql)
            try:
                sInfo = self.mConn.execute('PRAGMA main.table_info(%s)' % quote(sName)).fetchall()
            except sqlite3.Error:
                sInfo = []          # a view of a table that is gone has no columns to name
            for sRow in sInfo:
                self.mColumns[(sName, sRow[1])] = serverName(sRow[1], sSql)
        for sTrue in list(self.mTables.values()) + list(self.mColumns.values()):
            self.mFolds.setdefault(sqltext.asciiUpper(sTrue), set()).add(sTrue)

    def _misnamed(self, aTrue):
        """The statement's name that SQLite takes for aTrue and the server does not, or None."""
        sNames = self.mNames.get(sqltext.asciiUpper(aTrue))
        if sNames is None or aTrue in sNames:
            return None
        return min(sNames)

    def __call__(self, aAction, aArg1, aArg2, aDatabase, aInner):
        if self.mNames is None or aInner is not None:
            return sqlite3.SQLITE_OK
        sWhere = _TABLE_ARGUMENT.get(aAction)
        if sWhere is None:
            return sqlite3.SQLITE_OK
        if (aArg1 if aAction == sqlite3.SQLITE_ALTER_TABLE else aDatabase) != 'main':
            return sqlite3.SQLITE_OK
        sTable = (aArg1, aArg2)[sWhere[0]]
        sTrue = self.mTables.get(sTable)
        if sTrue is None:
            return sqlite3.SQLITE_OK
        sName = self._misnamed(sTrue)
        if sName is not None:
            self.mDenied = self.mDenied or ('table', sName)
            return sqlite3.SQLITE_DENY
        if sWhere[1] and aArg2:
            sColumn = self.mColumns.get((sTable, aArg2))
            sName = self._misnamed(sColumn) if sColumn is not None else None
            if sName is not None:
                self.mDenied = self.mDenied or ('column', sName)
                return sqlite3.SQLITE_DENY
        return sqlite3.SQLITE_OK


# ------------------------------------------------------------ SQLite's own ways

_SQLITE_DATABASES = ('MAIN', 'TEMP')


def refuseForeignWays(aSql):
    """(message, whether it is a name the server does not have) of SQLite's own SQL in the statement, or
    None; worked out once a text (_foreignWays)."""
    sReading = sqltext.read(aSql)
    if 'foreign' not in sReading.mKept:
        sReading.mKept['foreign'] = _foreignWays(aSql)
    return sReading.mKept['foreign']


def _foreignWays(aSql):
    """(message, whether it is a name the server does not have) of SQLite's own SQL in the statement, or
    None. The server has no REPLACE statement, no conflict clause after INSERT or UPDATE, runs no trigger
    the store could check, and knows no schema MAIN or TEMP: a name qualified by one of SQLite's
    databases names no table (unless the statement makes it an alias)."""
    sCode = (t for t in sqltext.read(aSql).spans() if t[0] not in ('space', 'comment', 'hint'))
    sHead = list(itertools.islice(sCode, 3))
    sWords = [sqltext.asciiUpper(aSql[s:e]) if k == 'word' else None for k, s, e in sHead]
    if sWords[:1] == ['REPLACE']:
        return 'near "%s": syntax error' % aSql[sHead[0][1]:sHead[0][2]], False
    if sWords[:1] in (['INSERT'], ['UPDATE']) and sWords[1:2] == ['OR']:
        return 'near "%s": syntax error' % aSql[sHead[1][1]:sHead[1][2]], False
    if sWords[:1] == ['CREATE'] and 'TRIGGER' in sWords[1:3]:
        return 'the peer runs no triggers: their statements would pass by its checks of the rows', False
    sLower = aSql.lower()
    if 'main' not in sLower and 'temp' not in sLower:
        return None
    sCode = sHead + list(sCode)
    sQualified, sAlone = [], set()
    for i, (sKind, sStart, sEnd) in enumerate(sCode):
        if sKind not in ('word', 'qname'):
            continue
        sName = sqltext.asciiUpper(aSql[sStart:sEnd]) if sKind == 'word' else aSql[sStart + 1:sEnd - 1]
        sName = sqltext.asciiUpper(sName)         # SQLite's databases are found in any case, quoted or not
        if sName not in _SQLITE_DATABASES:
            continue
        if i + 2 < len(sCode) and aSql[sCode[i + 1][1]:sCode[i + 1][2]] == '.' and \
                sCode[i + 2][0] in ('word', 'qname') and not (i > 0 and aSql[sCode[i - 1][1]:sCode[i - 1][2]] == '.'):
            sQualified.append('%s.%s' % (aSql[sStart:sEnd], aSql[sCode[i + 2][1]:sCode[i + 2][2]]))
        else:
            sAlone.add(sName)
    for sName in sQualified:
        if sqltext.asciiUpper(sName.split('.')[0].strip('"')) not in sAlone:
            return 'table or view does not exist: %s' % sName, True
    return None


def renamedAsTheServerNamesIt(aSql):
    """ALTER TABLE ... RENAME TO with an unquoted new name given to SQLite quoted, in capitals: SQLite writes
    the new name into the table's definition quoted, where it would read as a quoted name. Other texts
    as they are."""
    if not sqltext.asciiUpper(aSql.lstrip()[:5]) == 'ALTER':
        return aSql
    sCode = [(k, s, e) for k, s, e in sqltext.read(aSql).spans() if k not in ('space', 'comment', 'hint')]
    sWords = [sqltext.asciiUpper(aSql[s:e]) if k == 'word' else None for k, s, e in sCode]
    if sWords[:2] != ['ALTER', 'TABLE']:
        return aSql
    for i in range(2, len(sCode) - 2):
        if sWords[i] == 'RENAME' and sWords[i + 1] == 'TO' and sCode[i + 2][0] == 'word':
            _, sStart, sEnd = sCode[i + 2]
            return aSql[:sStart] + quote(sWords[i + 2]) + aSql[sEnd:]
    return aSql


def rowidName(aColumns):
    """A name under which SQLite gives the row number of a table with these columns: rowid, unless a column
    takes that name (then _rowid_ or oid), or None when the columns take all three."""
    sTaken = {sqltext.asciiUpper(c) for c in aColumns}
    return next((n for n in ('rowid', '_rowid_', 'oid') if n.upper() not in sTaken), None)


# ------------------------------------------------------------ views of dropped tables

_BROKEN_VIEW_RE = re.compile(r'error in view .+: no such (?:table|column): ')
_ALTER_RE = re.compile(r'\s*ALTER\s+TABLE\b', re.I | re.A)


def runBesideBrokenViews(aConn, aRun, aRow, aErr):
    """An ALTER TABLE that SQLite refused (aErr) because a view reads a table or column that is no more:
    to the server such a view is invalid and holds up no other table. The views that no longer compile
    are set aside while the statement runs again, then made again as they were; its cursor. Anything
    else raises aErr."""
    if not (_BROKEN_VIEW_RE.match(str(aErr)) and _ALTER_RE.match(aRun)):
        raise aErr
    sBroken = []
    for sName, sSql in aConn.execute("SELECT name, sql FROM main.sqlite_master WHERE type = 'view'").fetchall():
        try:
            aConn.execute('EXPLAIN SELECT * FROM main.%s' % quote(sName)).fetchall()
        except sqlite3.Error:
            sBroken.append((sName, sSql))
    if not sBroken:
        raise aErr
    aConn.execute('SAVEPOINT velpeer_broken_views')
    try:
        for sName, _ in sBroken:
            aConn.execute('DROP VIEW main.%s' % quote(sName))
        sCursor = aConn.execute(aRun, aRow)
        for _, sSql in sBroken:
            aConn.execute(sSql)
    except BaseException:
        aConn.execute('ROLLBACK TO velpeer_broken_views')
        aConn.execute('RELEASE velpeer_broken_views')
        raise
    aConn.execute('RELEASE velpeer_broken_views')
    return sCursor
