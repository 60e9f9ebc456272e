"""Names of what the SQLite store holds, and SQLite's own SQL it refuses.

The server takes a quoted name as exactly its text and folds an unquoted one to
capitals, ASCII letters only; SQLite finds a table or column by a name of any
case. The store resolves names as SQLite does (the server's resolution is the
PostgreSQL store's). Here:

- the true name of what the store holds (serverName): an object whose definition
  wrote its name quoted is named as written, any other in capitals;
- refuseForeignWays: SQLite's own SQL that would pass by the store's checks
  (REPLACE INTO, INSERT OR ..., triggers, names qualified by SQLite's databases);
- rowidName: a name under which SQLite still gives a table's own row number when a
  column of the table is named rowid;
- runBesideBrokenViews: an ALTER TABLE that SQLite refuses because some other view
  reads a table that is gone.
"""
import itertools
import re
from .lazysqlite import sqlite3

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
