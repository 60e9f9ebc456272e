"""Dictionary mode: the privilege tables of the definition schema.

Every privilege row says who granted what to whom: GRANTOR_ID and
GRANTEE_ID (AUTH_IDs), PRIVILEGE_TYPE_ID and PRIVILEGE_TYPE, IS_GRANTABLE,
and IS_BUILTIN for the grants the system made when it created the
database.  Described grants ("grants" in the objects) name their object by
kind:

    {"on": "TABLE", "object": "SALES.ITEMS", "privilege": "SELECT",
     "grantor": "U1", "grantee": "U2", "grantable": true}

with "on" one of DATABASE, TABLESPACE, SCHEMA, TABLE (tables and views),
COLUMN (with "column"), ROUTINE and SEQUENCE.  The rows are inserted in
the order described, so a fixture can store a grant chain backwards.
"""
from . import dictionary as d

_ID = 'NATIVE_BIGINT'
_TEXT = 'VARCHAR(128)'
_BOOL = 'BOOLEAN'

_GRANT = [('GRANTOR_ID', _ID), ('GRANTEE_ID', _ID), ('PRIVILEGE_TYPE_ID', _ID), ('PRIVILEGE_TYPE', _TEXT),
          ('IS_GRANTABLE', _BOOL), ('IS_BUILTIN', _BOOL)]

PRIVILEGE_VIEWS = {
    ('DEFINITION_SCHEMA', 'DATABASE_PRIVILEGES'): list(_GRANT),
    ('DEFINITION_SCHEMA', 'TABLESPACE_PRIVILEGES'): _GRANT + [('TABLESPACE_ID', _ID)],
    ('DEFINITION_SCHEMA', 'SCHEMA_PRIVILEGES'): _GRANT + [('SCHEMA_ID', _ID)],
    ('DEFINITION_SCHEMA', 'TABLE_PRIVILEGES'): _GRANT + [('SCHEMA_ID', _ID), ('TABLE_ID', _ID)],
    ('DEFINITION_SCHEMA', 'COLUMN_PRIVILEGES'): _GRANT + [('SCHEMA_ID', _ID), ('TABLE_ID', _ID), ('COLUMN_ID', _ID)],
    ('DEFINITION_SCHEMA', 'ROUTINE_PRIVILEGES'): _GRANT + [('SCHEMA_ID', _ID), ('SPECIFIC_ID', _ID)],
    ('DEFINITION_SCHEMA', 'USAGE_PRIVILEGES'): _GRANT + [('SCHEMA_ID', _ID), ('OBJECT_ID', _ID),
                                                         ('OBJECT_TYPE', _TEXT)],
}

# The privilege type ids, one numbering for all objects.
PRIVILEGE_TYPE_IDS = {name: i for i, name in enumerate((
    'CREATE SESSION', 'ALTER SYSTEM', 'CREATE USER', 'CREATE ANY TABLE', 'SELECT ANY TABLE',
    'CREATE TABLESPACE', 'CREATE OBJECT',
    'CONTROL SCHEMA', 'CREATE TABLE', 'SELECT TABLE', 'INSERT TABLE', 'DELETE TABLE', 'UPDATE TABLE',
    'LOCK TABLE', 'ALTER TABLE', 'DROP TABLE',
    'CONTROL', 'SELECT', 'INSERT', 'UPDATE', 'DELETE', 'REFERENCES', 'LOCK', 'INDEX', 'ALTER',
    'EXECUTE', 'USAGE'), 1)}


def grantColumns(aConn, aGrantor, aGrantee, aPrivilege, aGrantable=False, aBuiltin=False):
    """The columns every privilege row has, by authorization names."""
    return dict(GRANTOR_ID=d._authId(aConn, aGrantor), GRANTEE_ID=d._authId(aConn, aGrantee),
                PRIVILEGE_TYPE_ID=PRIVILEGE_TYPE_IDS[aPrivilege], PRIVILEGE_TYPE=aPrivilege,
                IS_GRANTABLE=d._bool(aGrantable), IS_BUILTIN=d._bool(aBuiltin))


def _schemaId(aConn, aName):
    return d._idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', aName)


def _objectIds(aConn, aView, aIdColumn, aSchemaColumn, aNameColumn, aQualified):
    sSchema, sName = aQualified.split('.', 1)
    sSchemaId = _schemaId(aConn, sSchema)
    sRow = aConn.execute('SELECT %s FROM DEFINITION_SCHEMA."%s" WHERE %s = ? AND %s = ?' % (
        aIdColumn, aView, aSchemaColumn, aNameColumn), (sSchemaId, sName)).fetchone()
    if sRow is None:
        raise ValueError('no %s %r to grant on' % (aView, aQualified))
    return sSchemaId, sRow[0]


def addGrant(aConn, aGrant):
    """One described grant."""
    sRow = grantColumns(aConn, aGrant['grantor'], aGrant['grantee'], aGrant['privilege'],
                        aGrant.get('grantable', False), aGrant.get('builtin', False))
    sOn = aGrant['on']
    if sOn == 'DATABASE':
        sView = 'DATABASE_PRIVILEGES'
    elif sOn == 'TABLESPACE':
        sView = 'TABLESPACE_PRIVILEGES'
        sRow['TABLESPACE_ID'] = d._spaceId(aConn, aGrant['object'])
    elif sOn == 'SCHEMA':
        sView = 'SCHEMA_PRIVILEGES'
        sRow['SCHEMA_ID'] = _schemaId(aConn, aGrant['object'])
    elif sOn in ('TABLE', 'COLUMN'):
        sRow['SCHEMA_ID'], sRow['TABLE_ID'] = _objectIds(aConn, 'TABLES', 'TABLE_ID', 'SCHEMA_ID', 'TABLE_NAME',
                                                         aGrant['object'])
        sView = 'TABLE_PRIVILEGES'
        if sOn == 'COLUMN':
            sView = 'COLUMN_PRIVILEGES'
            sRow['COLUMN_ID'] = aConn.execute(
                'SELECT COLUMN_ID FROM DEFINITION_SCHEMA.COLUMNS WHERE TABLE_ID = ? AND COLUMN_NAME = ?',
                (sRow['TABLE_ID'], aGrant['column'])).fetchone()[0]
    elif sOn == 'ROUTINE':
        sView = 'ROUTINE_PRIVILEGES'
        sRow['SCHEMA_ID'], sRow['SPECIFIC_ID'] = _objectIds(aConn, 'ROUTINES', 'SPECIFIC_ID', 'SPECIFIC_SCHEMA_ID',
                                                            'SPECIFIC_NAME', aGrant['object'])
    elif sOn == 'SEQUENCE':
        sView = 'USAGE_PRIVILEGES'
        sRow['SCHEMA_ID'], sRow['OBJECT_ID'] = _objectIds(aConn, 'SEQUENCES', 'SEQUENCE_ID', 'SCHEMA_ID',
                                                          'SEQUENCE_NAME', aGrant['object'])
        sRow['OBJECT_TYPE'] = 'SEQUENCE'
    else:
        raise ValueError('grants on %r are not known to the dictionary fixture' % sOn)
    d._insert(aConn, 'DEFINITION_SCHEMA.' + sView, sRow)
