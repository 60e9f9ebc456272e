"""Dictionary mode: the server's dictionary schemas as an SQLite fixture.

Each dictionary schema (INFORMATION_SCHEMA, DEFINITION_SCHEMA,
DICTIONARY_SCHEMA, FIXED_TABLE_SCHEMA) is an SQLite database attached under
its own name to every session's connection, so "SCHEMA.VIEW" resolves as
the server resolves it.  The dictionary SQL is rewritten where SQLite reads
it differently: member suffixes (@LOCAL, @GLOBAL[...]) go, length units in
type names go, CURRENT_USER becomes the session's user, and the server's
dictionary functions are SQLite functions.  LIKE is case-sensitive, as the
server's is.

The fixture is data: VIEWS names every view's columns, and the objects of
the sample database are described once (DEFAULT_OBJECTS, or "dictionary" in
the rules file) and turned into the rows of every view that mentions them by
the add* functions.  Later dictionary readers add their views to VIEWS and
their rows through an add* function of their own.
"""
import itertools
import os
import re
import sqlite3

CATALOG = 'VELLUMDB'

SCHEMAS = ('INFORMATION_SCHEMA', 'DEFINITION_SCHEMA', 'DICTIONARY_SCHEMA', 'FIXED_TABLE_SCHEMA')

_TEXT = 'VARCHAR(128)'
_LONG_TEXT = 'VARCHAR(2048)'
_INT = 'NATIVE_INTEGER'
_BOOL = 'BOOLEAN'

# (schema, view) -> [(column, declared type)]
VIEWS = {
    ('INFORMATION_SCHEMA', 'TABLES'): [
        ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT), ('TABLE_NAME', _TEXT), ('TABLE_TYPE', _TEXT),
        ('DBC_TABLE_TYPE', _TEXT), ('COMMENTS', _LONG_TEXT)],
    ('INFORMATION_SCHEMA', 'COLUMNS'): [
        ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT), ('TABLE_NAME', _TEXT), ('COLUMN_NAME', _TEXT),
        ('ORDINAL_POSITION', _INT), ('COLUMN_DEFAULT', _LONG_TEXT), ('IS_NULLABLE', _TEXT),
        ('DATA_TYPE', _TEXT), ('CHARACTER_MAXIMUM_LENGTH', _INT), ('CHARACTER_OCTET_LENGTH', _INT),
        ('NUMERIC_PRECISION', _INT), ('NUMERIC_PRECISION_RADIX', _INT), ('NUMERIC_SCALE', _INT),
        ('DATETIME_PRECISION', _INT), ('INTERVAL_PRECISION', _INT), ('COMMENTS', _LONG_TEXT)],
    ('INFORMATION_SCHEMA', 'STATISTICS'): [
        ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT), ('TABLE_NAME', _TEXT), ('NON_UNIQUE', _BOOL),
        ('INDEX_SCHEMA', _TEXT), ('INDEX_NAME', _TEXT), ('STAT_TYPE', _TEXT), ('ORDINAL_POSITION', _INT),
        ('COLUMN_NAME', _TEXT), ('IS_ASCENDING_ORDER', _BOOL), ('CARDINALITY', _INT), ('PAGES', _INT),
        ('FILTER_CONDITION', _LONG_TEXT)],
    ('INFORMATION_SCHEMA', 'TABLE_CONSTRAINTS'): [
        ('CONSTRAINT_CATALOG', _TEXT), ('CONSTRAINT_SCHEMA', _TEXT), ('CONSTRAINT_NAME', _TEXT),
        ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT), ('TABLE_NAME', _TEXT), ('CONSTRAINT_TYPE', _TEXT)],
    ('INFORMATION_SCHEMA', 'KEY_COLUMN_USAGE'): [
        ('CONSTRAINT_CATALOG', _TEXT), ('CONSTRAINT_SCHEMA', _TEXT), ('CONSTRAINT_NAME', _TEXT),
        ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT), ('TABLE_NAME', _TEXT), ('COLUMN_NAME', _TEXT),
        ('ORDINAL_POSITION', _INT)],
    ('INFORMATION_SCHEMA', 'REFERENTIAL_CONSTRAINTS'): [
        ('CONSTRAINT_CATALOG', _TEXT), ('CONSTRAINT_SCHEMA', _TEXT), ('CONSTRAINT_NAME', _TEXT),
        ('CONSTRAINT_TABLE_NAME', _TEXT), ('CONSTRAINT_COLUMN_NAME', _TEXT),
        ('UNIQUE_CONSTRAINT_CATALOG', _TEXT), ('UNIQUE_CONSTRAINT_SCHEMA', _TEXT),
        ('UNIQUE_CONSTRAINT_NAME', _TEXT), ('UNIQUE_CONSTRAINT_TABLE_NAME', _TEXT),
        ('UNIQUE_CONSTRAINT_COLUMN_NAME', _TEXT), ('ORDINAL_POSITION', _INT), ('IS_PRIMARY_KEY', _BOOL),
        ('UPDATE_RULE', _TEXT), ('DELETE_RULE', _TEXT), ('IS_DEFERRABLE', _BOOL),
        ('INITIALLY_DEFERRED', _BOOL)],
    ('INFORMATION_SCHEMA', 'TABLE_PRIVILEGES'): [
        ('GRANTOR', _TEXT), ('GRANTEE', _TEXT), ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT),
        ('TABLE_NAME', _TEXT), ('PRIVILEGE_TYPE', _TEXT), ('IS_GRANTABLE', _BOOL)],
    ('INFORMATION_SCHEMA', 'COLUMN_PRIVILEGES'): [
        ('GRANTOR', _TEXT), ('GRANTEE', _TEXT), ('TABLE_CATALOG', _TEXT), ('TABLE_SCHEMA', _TEXT),
        ('TABLE_NAME', _TEXT), ('COLUMN_NAME', _TEXT), ('PRIVILEGE_TYPE', _TEXT), ('IS_GRANTABLE', _BOOL)],
    ('INFORMATION_SCHEMA', 'ROUTINES'): [
        ('SPECIFIC_CATALOG', _TEXT), ('SPECIFIC_SCHEMA', _TEXT), ('SPECIFIC_NAME', _TEXT),
        ('ROUTINE_TYPE', _TEXT)],
    ('INFORMATION_SCHEMA', 'PARAMETERS'): [
        ('SPECIFIC_CATALOG', _TEXT), ('SPECIFIC_SCHEMA', _TEXT), ('SPECIFIC_NAME', _TEXT),
        ('ORDINAL_POSITION', _INT), ('PARAMETER_MODE', _TEXT), ('IS_RESULT', _BOOL),
        ('PARAMETER_NAME', _TEXT), ('DATA_TYPE', _TEXT), ('CHARACTER_MAXIMUM_LENGTH', _INT),
        ('CHARACTER_OCTET_LENGTH', _INT), ('NUMERIC_PRECISION', _INT), ('NUMERIC_PRECISION_RADIX', _INT),
        ('NUMERIC_SCALE', _INT), ('DATETIME_PRECISION', _INT), ('INTERVAL_PRECISION', _INT),
        ('PARAMETER_DEFAULT', _LONG_TEXT)],
    ('DEFINITION_SCHEMA', 'TYPE_INFO'): [
        ('TYPE_NAME', _TEXT), ('ODBC_DATA_TYPE', 'NATIVE_SMALLINT'), ('COLUMN_SIZE', _INT),
        ('LITERAL_PREFIX', _TEXT), ('LITERAL_SUFFIX', _TEXT), ('CREATE_PARAMS', _TEXT),
        ('NULLABLE', 'NATIVE_SMALLINT'), ('CASE_SENSITIVE', 'NATIVE_SMALLINT'),
        ('SEARCHABLE', 'NATIVE_SMALLINT'), ('UNSIGNED_ATTRIBUTE', 'NATIVE_SMALLINT'),
        ('FIXED_PREC_SCALE', 'NATIVE_SMALLINT'), ('AUTO_UNIQUE_VALUE', 'NATIVE_SMALLINT'),
        ('LOCAL_TYPE_NAME', _TEXT), ('MINIMUM_SCALE', 'NATIVE_SMALLINT'),
        ('MAXIMUM_SCALE', 'NATIVE_SMALLINT'), ('SQL_DATA_TYPE', 'NATIVE_SMALLINT'),
        ('SQL_DATETIME_SUB', 'NATIVE_SMALLINT'), ('NUM_PREC_RADIX', _INT),
        ('INTERVAL_PRECISION', 'NATIVE_SMALLINT')],
    ('DICTIONARY_SCHEMA', 'IMPLEMENTATION_INFO'): [
        ('IMPLEMENTATION_INFO_ID', _INT), ('IMPLEMENTATION_INFO_NAME', _TEXT),
        ('INTEGER_VALUE', 'NATIVE_BIGINT'), ('CHARACTER_VALUE', 'VARCHAR(1024)')],
    ('FIXED_TABLE_SCHEMA', 'X$INSTANCE'): [('STATUS', _TEXT), ('IS_CLUSTER', _BOOL)],
}

# Type descriptions: declared type text -> (DATA_TYPE text, lengths).
_CHAR_TYPES = {'CHAR': 'CHARACTER', 'CHARACTER': 'CHARACTER', 'VARCHAR': 'CHARACTER VARYING',
               'CHARACTER VARYING': 'CHARACTER VARYING', 'LONG VARCHAR': 'CHARACTER LONG VARYING',
               'CLOB': 'CHARACTER LARGE OBJECT'}
_BINARY_TYPES = {'BINARY': 'BINARY', 'VARBINARY': 'BINARY VARYING', 'LONG VARBINARY': 'BINARY LONG VARYING',
                 'BLOB': 'BINARY LARGE OBJECT'}
_NATIVE_PRECISION = {'NATIVE_SMALLINT': 16, 'NATIVE_INTEGER': 32, 'NATIVE_BIGINT': 64, 'NATIVE_REAL': 24,
                     'NATIVE_DOUBLE': 53}
_DECL_RE = re.compile(r'^([A-Z_ ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+))?\s*(?:OCTETS|CHARACTERS)?\s*\))?'
                      r'(?:\s+TO\s+([A-Z]+)(?:\s*\(\s*(\d+)\s*\))?)?\s*(WITH(?:OUT)? TIME ZONE)?$')


def describeType(aDecl):
    """The COLUMNS/PARAMETERS type fields of a declared type, as a dict."""
    sMatch = _DECL_RE.match(' '.join(aDecl.upper().split()))
    if not sMatch:
        raise ValueError('type %r is not known to the dictionary fixture' % aDecl)
    sBase, sArg1, sArg2, sTo, sToArg, sZone = sMatch.groups()
    sBase = sBase.strip()
    sFields = dict.fromkeys(('CHARACTER_MAXIMUM_LENGTH', 'CHARACTER_OCTET_LENGTH', 'NUMERIC_PRECISION',
                             'NUMERIC_PRECISION_RADIX', 'NUMERIC_SCALE', 'DATETIME_PRECISION',
                             'INTERVAL_PRECISION'))
    if sBase in _CHAR_TYPES or sBase in _BINARY_TYPES:
        sLength = int(sArg1) if sArg1 else (1 if sBase in ('CHAR', 'CHARACTER', 'BINARY') else 2147483647)
        sFields.update(DATA_TYPE=_CHAR_TYPES.get(sBase) or _BINARY_TYPES[sBase],
                       CHARACTER_MAXIMUM_LENGTH=sLength, CHARACTER_OCTET_LENGTH=sLength)
    elif sBase in ('NUMBER', 'NUMERIC', 'DECIMAL', 'FLOAT'):
        sFields.update(DATA_TYPE=sBase, NUMERIC_PRECISION=int(sArg1) if sArg1 else 38,
                       NUMERIC_PRECISION_RADIX=2 if sBase == 'FLOAT' else 10,
                       NUMERIC_SCALE=None if sBase == 'FLOAT' else int(sArg2 or 0))
    elif sBase in _NATIVE_PRECISION:
        sFields.update(DATA_TYPE=sBase, NUMERIC_PRECISION=_NATIVE_PRECISION[sBase], NUMERIC_PRECISION_RADIX=2,
                       NUMERIC_SCALE=0 if 'INT' in sBase else None)
    elif sBase in ('DATE', 'BOOLEAN', 'ROWID'):
        sFields.update(DATA_TYPE=sBase)
    elif sBase in ('TIME', 'TIMESTAMP'):
        sFields.update(DATA_TYPE='%s %s' % (sBase, sZone or 'WITHOUT TIME ZONE'),
                       DATETIME_PRECISION=int(sArg1) if sArg1 else (0 if sBase == 'TIME' else 6))
    elif sBase.startswith('INTERVAL '):
        sLead = sBase[len('INTERVAL '):]
        sName = 'INTERVAL ' + sLead + (' TO ' + sTo if sTo else '')
        sSecondArg = sToArg if sTo else (sArg2 if sLead == 'SECOND' else None)
        sFields.update(DATA_TYPE=sName, INTERVAL_PRECISION=int(sArg1) if sArg1 else 2,
                       DATETIME_PRECISION=int(sSecondArg) if sSecondArg else
                       (6 if 'SECOND' in sName else None))
    else:
        raise ValueError('type %r is not known to the dictionary fixture' % aDecl)
    return sFields


# The sample database: what the catalog functions find on a fresh peer.
DEFAULT_OBJECTS = {
    'tables': [
        {'schema': 'PUBLIC', 'name': 'DEPT', 'comment': 'departments',
         'columns': [['DEPTNO', 'NUMBER(2)', False], ['DNAME', 'VARCHAR(14)'], ['LOC', 'CHAR(13)']],
         'primary_key': ['DEPTNO']},
        {'schema': 'PUBLIC', 'name': 'EMP',
         'columns': [['EMPNO', 'NUMBER(4)', False], ['ENAME', 'VARCHAR(10)', True, "'nobody'"],
                     ['HIRED', 'DATE'], ['SAL', 'NUMBER(7,2)'], ['DEPTNO', 'NUMBER(2)'],
                     ['SHIFT', 'TIME(3)'], ['SEEN', 'TIMESTAMP WITH TIME ZONE'],
                     ['TENURE', 'INTERVAL DAY(2) TO SECOND(6)'], ['PAUSE', 'INTERVAL DAY(2) TO SECOND(0)'],
                     ['ACTIVE', 'BOOLEAN'], ['PHOTO', 'VARBINARY(100)'], ['NOTE', 'CLOB'],
                     ['CNT', 'NATIVE_INTEGER']],
         'primary_key': ['EMPNO'],
         'indexes': [{'name': 'EMP_ENAME_IDX', 'columns': ['ENAME'], 'unique': False}],
         'foreign_keys': [{'name': 'EMP_DEPT_FK', 'columns': ['DEPTNO'], 'references': 'DEPT',
                           'update_rule': 'NO ACTION', 'delete_rule': 'CASCADE'}],
         'grants': [{'grantee': 'U2', 'privilege': 'SELECT', 'grantable': True}]},
        {'schema': 'PUBLIC', 'name': 'emp', 'columns': [['id', 'NATIVE_INTEGER']]},
        {'schema': 'PUBLIC', 'name': "O'BRIEN", 'columns': [['X', 'VARCHAR(1)']]},
        {'schema': 'PUBLIC', 'name': 'EMP_V', 'type': 'VIEW', 'columns': [['EMPNO', 'NUMBER(4)']]},
        {'schema': 'SALES', 'name': 'ORDERS', 'columns': [['ORDER_ID', 'NATIVE_BIGINT', False]]},
    ],
    'routines': [
        {'schema': 'PUBLIC', 'name': 'RAISE_SAL', 'type': 'PROCEDURE',
         'parameters': [['P_EMPNO', 'NUMBER(4)', 'IN'], ['P_NEW', 'NUMBER(7,2)', 'OUT']]},
        {'schema': 'PUBLIC', 'name': 'NET', 'type': 'FUNCTION',
         'parameters': [['RETURN_VALUE', 'NUMBER(7,2)', 'RESULT'], ['P_GROSS', 'NUMBER(7,2)', 'INOUT']]},
    ],
    'types': [
        ['ROWID', -101, 23, None, None, None, 'ROWID', -101, None, None],
        ['NATIVE_INTEGER', 4, 10, None, None, None, 'NATIVE_INTEGER', 4, None, 10],
        ['CHARACTER VARYING', 12, 4000, "'", "'", 'length', 'CHARACTER VARYING', 12, None, None],
        ['NUMBER', 2, 38, None, None, 'precision,scale', 'NUMBER', 2, None, 10],
        ['DATE', 91, 10, "DATE'", "'", None, 'DATE', 9, 1, None],
    ],
    # (id, name, integer, text): a few of the server's answers; 47 holds a NULL text, 30 more than 16 bits
    'implementation_info': [
        [17, 'DBMS_NAME', 0, 'VELLUMBASE'], [18, 'DBMS_VER', 0, '03.01.0009'],
        [29, 'IDENTIFIER_QUOTE_CHAR', 0, '"'], [16, 'DATABASE_NAME', 0, CATALOG],
        [47, 'USER_NAME', 0, None], [46, 'TXN_CAPABLE', 2, None], [23, 'CURSOR_COMMIT_BEHAVIOR', 1, None],
        [24, 'CURSOR_ROLLBACK_BEHAVIOR', 1, None], [44, 'SCROLL_OPTIONS', 17, None],
        [30, 'MAX_COLUMN_NAME_LEN', 65536 + 128, None], [19, 'SEARCH_PATTERN_ESCAPE', 0, '\\'],
        [41, 'CATALOG_NAME_SEPARATOR', 0, '.'], [42, 'CATALOG_TERM', 0, 'catalog'],
        [114, 'CATALOG_LOCATION', 1, None], [10002, 'CATALOG_NAME', 0, 'Y'],
    ],
}


def _create(aConn):
    for (sSchema, sView), sColumns in VIEWS.items():
        aConn.execute('CREATE TABLE IF NOT EXISTS %s."%s" (%s)' % (
            sSchema, sView, ', '.join('%s %s' % (c, t) for c, t in sColumns)))


def _insert(aConn, aView, aValues):
    sSchema, sName = aView.split('.')
    sColumns = [c for c, _ in VIEWS[(sSchema, sName)]]
    unknown = set(aValues) - set(sColumns)
    if unknown:
        raise ValueError('%s has no column %s' % (aView, ', '.join(sorted(unknown))))
    aConn.execute('INSERT INTO %s."%s" (%s) VALUES (%s)' % (
        sSchema, sName, ', '.join(aValues), ', '.join('?' * len(aValues))), list(aValues.values()))


def _bool(aValue):
    return None if aValue is None else (1 if aValue else 0)


def addTable(aConn, aTable):
    """TABLES, COLUMNS, and the constraint, index and privilege rows of one described table."""
    sSchema, sName = aTable['schema'], aTable['name']
    sType = aTable.get('type', 'BASE TABLE')
    sWhere = dict(TABLE_CATALOG=CATALOG, TABLE_SCHEMA=sSchema, TABLE_NAME=sName)
    _insert(aConn, 'INFORMATION_SCHEMA.TABLES', dict(
        sWhere, TABLE_TYPE=sType, DBC_TABLE_TYPE='TABLE' if sType == 'BASE TABLE' else sType,
        COMMENTS=aTable.get('comment')))
    for sPosition, sColumn in enumerate(aTable['columns'], 1):
        sColumnName, sDecl = sColumn[0], sColumn[1]
        sNullable = sColumn[2] if len(sColumn) > 2 else True
        _insert(aConn, 'INFORMATION_SCHEMA.COLUMNS', dict(
            sWhere, COLUMN_NAME=sColumnName, ORDINAL_POSITION=sPosition,
            COLUMN_DEFAULT=sColumn[3] if len(sColumn) > 3 else None,
            IS_NULLABLE='TRUE' if sNullable else 'FALSE', **describeType(sDecl)))
    sKey = aTable.get('primary_key')
    if sKey:
        sConstraint = sName + '_PK'
        _insert(aConn, 'INFORMATION_SCHEMA.TABLE_CONSTRAINTS', dict(
            sWhere, CONSTRAINT_CATALOG=CATALOG, CONSTRAINT_SCHEMA=sSchema, CONSTRAINT_NAME=sConstraint,
            CONSTRAINT_TYPE='PRIMARY KEY'))
        for sPosition, sColumnName in enumerate(sKey, 1):
            _insert(aConn, 'INFORMATION_SCHEMA.KEY_COLUMN_USAGE', dict(
                sWhere, CONSTRAINT_CATALOG=CATALOG, CONSTRAINT_SCHEMA=sSchema, CONSTRAINT_NAME=sConstraint,
                COLUMN_NAME=sColumnName, ORDINAL_POSITION=sPosition))
            _insert(aConn, 'INFORMATION_SCHEMA.STATISTICS', dict(
                sWhere, NON_UNIQUE=0, INDEX_SCHEMA=sSchema, INDEX_NAME=sConstraint, STAT_TYPE='INDEX OTHER',
                ORDINAL_POSITION=sPosition, COLUMN_NAME=sColumnName, IS_ASCENDING_ORDER=1, CARDINALITY=0,
                PAGES=1))
    for sIndex in aTable.get('indexes', []):
        for sPosition, sColumnName in enumerate(sIndex['columns'], 1):
            _insert(aConn, 'INFORMATION_SCHEMA.STATISTICS', dict(
                sWhere, NON_UNIQUE=_bool(not sIndex.get('unique', False)), INDEX_SCHEMA=sSchema,
                INDEX_NAME=sIndex['name'], STAT_TYPE='INDEX OTHER', ORDINAL_POSITION=sPosition,
                COLUMN_NAME=sColumnName, IS_ASCENDING_ORDER=_bool(sIndex.get('ascending', False)),
                CARDINALITY=0, PAGES=1))
    for sKeyDef in aTable.get('foreign_keys', []):
        for sPosition, sColumnName in enumerate(sKeyDef['columns'], 1):
            _insert(aConn, 'INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS', dict(
                CONSTRAINT_CATALOG=CATALOG, CONSTRAINT_SCHEMA=sSchema, CONSTRAINT_NAME=sKeyDef['name'],
                CONSTRAINT_TABLE_NAME=sName, CONSTRAINT_COLUMN_NAME=sColumnName,
                UNIQUE_CONSTRAINT_CATALOG=CATALOG, UNIQUE_CONSTRAINT_SCHEMA=sKeyDef.get('schema', sSchema),
                UNIQUE_CONSTRAINT_NAME=sKeyDef['references'] + '_PK',
                UNIQUE_CONSTRAINT_TABLE_NAME=sKeyDef['references'],
                UNIQUE_CONSTRAINT_COLUMN_NAME=sKeyDef.get('referenced_columns', sKeyDef['columns'])[sPosition - 1],
                ORDINAL_POSITION=sPosition, IS_PRIMARY_KEY=1, UPDATE_RULE=sKeyDef.get('update_rule'),
                DELETE_RULE=sKeyDef.get('delete_rule'), IS_DEFERRABLE=_bool(sKeyDef.get('deferrable', False)),
                INITIALLY_DEFERRED=_bool(sKeyDef.get('initially_deferred', False))))
    for sGrant in aTable.get('grants', []):
        sRow = dict(sWhere, GRANTOR='SYS', GRANTEE=sGrant['grantee'], PRIVILEGE_TYPE=sGrant['privilege'],
                    IS_GRANTABLE=_bool(sGrant.get('grantable')))
        _insert(aConn, 'INFORMATION_SCHEMA.TABLE_PRIVILEGES', sRow)
        for sColumn in aTable['columns']:
            _insert(aConn, 'INFORMATION_SCHEMA.COLUMN_PRIVILEGES', dict(sRow, COLUMN_NAME=sColumn[0]))


def addRoutine(aConn, aRoutine):
    """ROUTINES and PARAMETERS rows of one described procedure or function."""
    sWhere = dict(SPECIFIC_CATALOG=CATALOG, SPECIFIC_SCHEMA=aRoutine['schema'], SPECIFIC_NAME=aRoutine['name'])
    _insert(aConn, 'INFORMATION_SCHEMA.ROUTINES', dict(sWhere, ROUTINE_TYPE=aRoutine['type']))
    for sPosition, (sName, sDecl, sMode) in enumerate(aRoutine.get('parameters', []), 1):
        _insert(aConn, 'INFORMATION_SCHEMA.PARAMETERS', dict(
            sWhere, ORDINAL_POSITION=sPosition, PARAMETER_NAME=sName, IS_RESULT=_bool(sMode == 'RESULT'),
            PARAMETER_MODE=None if sMode == 'RESULT' else sMode, **describeType(sDecl)))


def addType(aConn, aRow):
    sName, sCode, sSize, sPrefix, sSuffix, sParams, sLocal, sSqlType, sSub, sRadix = aRow
    _insert(aConn, 'DEFINITION_SCHEMA.TYPE_INFO', dict(
        TYPE_NAME=sName, ODBC_DATA_TYPE=sCode, COLUMN_SIZE=sSize, LITERAL_PREFIX=sPrefix, LITERAL_SUFFIX=sSuffix,
        CREATE_PARAMS=sParams, NULLABLE=1, CASE_SENSITIVE=0, SEARCHABLE=3, UNSIGNED_ATTRIBUTE=0,
        FIXED_PREC_SCALE=0, AUTO_UNIQUE_VALUE=0, LOCAL_TYPE_NAME=sLocal, MINIMUM_SCALE=0, MAXIMUM_SCALE=0,
        SQL_DATA_TYPE=sSqlType, SQL_DATETIME_SUB=sSub, NUM_PREC_RADIX=sRadix, INTERVAL_PRECISION=None))


def addImplementationInfo(aConn, aRow):
    sId, sName, sInteger, sText = aRow
    _insert(aConn, 'DICTIONARY_SCHEMA.IMPLEMENTATION_INFO', dict(
        IMPLEMENTATION_INFO_ID=sId, IMPLEMENTATION_INFO_NAME=sName, INTEGER_VALUE=sInteger, CHARACTER_VALUE=sText))


# ------------------------------------------------------------ the rewrites

_LITERAL_RE = re.compile(r"'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"")
_REWRITES = [
    (re.compile(r'@(?:LOCAL|GLOBAL)(?:\s*\[[A-Z_ ]*\])?', re.I), ''),
    (re.compile(r'\(\s*(\d+)\s+(?:OCTETS|CHARACTERS)\s*\)', re.I), r'(\1)'),
    (re.compile(r'\bCURRENT_USER\b(?!\s*\()', re.I), 'VELPEER_CURRENT_USER()'),
]


def rewrite(aSql):
    """The dictionary SQL as SQLite reads it; literals and quoted names stay as they are."""
    sOut = []
    sAt = 0
    for sMatch in itertools.chain(_LITERAL_RE.finditer(aSql), [None]):
        sEnd = sMatch.start() if sMatch else len(aSql)
        sPiece = aSql[sAt:sEnd]
        for sPattern, sReplacement in _REWRITES:
            sPiece = sPattern.sub(sReplacement, sPiece)
        sOut.append(sPiece)
        if sMatch:
            sOut.append(sMatch.group(0))
            sAt = sMatch.end()
    return ''.join(sOut)


def _splitTopLevel(aText):
    sItems, sDepth, sStart, i = [], 0, 0, 0
    while i < len(aText):
        c = aText[i]
        if c in '\'"':
            sMatch = _LITERAL_RE.match(aText, i)
            i = sMatch.end() if sMatch else len(aText)
            continue
        if c == '(':
            sDepth += 1
        elif c == ')':
            sDepth -= 1
        elif c == ',' and sDepth == 0:
            sItems.append(aText[sStart:i])
            sStart = i + 1
        i += 1
    sItems.append(aText[sStart:])
    return sItems


_CAST_RE = re.compile(r'^CAST\s*\((.*)\bAS\s+([A-Z_][A-Z_ ]*?(?:\s*\([^()]*\))?)\s*\)(?:\s+(?:AS\s+)?"?\w+"?)?$',
                      re.I | re.S)


def selectListTypes(aSql):
    """Per select-list item, the type of its outermost CAST ('' when it has none).

    SQLite gives an expression no declared type; the server gives it the
    type of the cast, so that is the result column's type.
    """
    sText = re.sub(r'/\*.*?\*/', ' ', aSql, flags=re.S)
    sMatch = re.match(r'\s*SELECT\s+(?:DISTINCT\s+)?', sText, re.I)
    if not sMatch:
        return []
    sDepth, i, sEnd = 0, sMatch.end(), None
    while i < len(sText):
        c = sText[i]
        if c in '\'"':
            sLiteral = _LITERAL_RE.match(sText, i)
            i = sLiteral.end() if sLiteral else len(sText)
            continue
        if c == '(':
            sDepth += 1
        elif c == ')':
            sDepth -= 1
        elif sDepth == 0 and re.match(r'\bFROM\b', sText[i:i + 5], re.I) and not sText[i - 1].isalnum() \
                and sText[i - 1] != '_':
            sEnd = i
            break
        i += 1
    sTypes = []
    for sItem in _splitTopLevel(sText[sMatch.end():sEnd]):
        sCast = _CAST_RE.match(sItem.strip())
        sTypes.append(' '.join(sCast.group(2).upper().split()) if sCast else '')
    return sTypes


# ------------------------------------------------------------ the fixture

def _splitPart(aText, aSeparator, aIndex):
    if aText is None:
        return None
    sParts = str(aText).split(aSeparator)
    return sParts[aIndex - 1] if 0 < aIndex <= len(sParts) else ''


def _toNumber(aText):
    if aText is None or str(aText).strip() == '':
        return None
    sText = str(aText).strip()
    return int(sText) if re.fullmatch(r'[-+]?\d+', sText) else float(sText)


class Dictionary:
    """The dictionary schemas of one peer, shared by its sessions."""

    _gCounter = itertools.count(1)

    def __init__(self, aObjects=None):
        sId = '%d-%d' % (os.getpid(), next(self._gCounter))
        self.mUris = {s: 'file:velpeer-dict-%s-%s?mode=memory&cache=shared' % (sId, s) for s in SCHEMAS}
        self.mKeeper = sqlite3.connect(':memory:', uri=True, isolation_level=None, check_same_thread=False)
        self.attach(self.mKeeper, '')
        _create(self.mKeeper)
        sObjects = aObjects if aObjects is not None else {}
        for sKey in ('tables', 'routines', 'types', 'implementation_info'):
            sRows = DEFAULT_OBJECTS[sKey] + sObjects.get(sKey, [])
            sAdd = {'tables': addTable, 'routines': addRoutine, 'types': addType,
                    'implementation_info': addImplementationInfo}[sKey]
            for sRow in sRows:
                sAdd(self.mKeeper, sRow)

    def attach(self, aConn, aUser):
        """Makes a session's connection see the dictionary as the server's sessions do."""
        for sSchema, sUri in self.mUris.items():
            aConn.execute('ATTACH DATABASE ? AS %s' % sSchema, (sUri,))
        aConn.execute('PRAGMA case_sensitive_like = ON')
        aConn.create_function('CURRENT_CATALOG', 0, lambda: CATALOG, deterministic=True)
        aConn.create_function('VELPEER_CURRENT_USER', 0, lambda: aUser)
        aConn.create_function('SPLIT_PART', 3, _splitPart, deterministic=True)
        aConn.create_function('TO_NUMBER', 1, _toNumber, deterministic=True)

    def close(self):
        self.mKeeper.close()
