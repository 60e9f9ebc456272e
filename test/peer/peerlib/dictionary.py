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

from . import images as im
from . import dictionary_grants as grants
from . import sqltext
from . import sqltypes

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

# The definition schema's own tables (ids, owners, physical ids) and the
# fixed tables that hold values per cluster member (CLUSTER_MEMBER_ID).
_ID = 'NATIVE_BIGINT'
# comments may be longer than the 1024 bytes the tool once read
_COMMENT = 'VARCHAR(4000)'
_DEFINITION = 'VARCHAR(4000)'
VIEWS.update({
    ('DEFINITION_SCHEMA', 'AUTHORIZATIONS'): [
        ('AUTH_ID', _ID), ('AUTHORIZATION_NAME', _TEXT), ('AUTHORIZATION_TYPE', _TEXT), ('IS_BUILTIN', _BOOL),
        ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'SCHEMATA'): [
        ('SCHEMA_ID', _ID), ('SCHEMA_NAME', _TEXT), ('OWNER_ID', _ID), ('IS_BUILTIN', _BOOL),
        ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'USER_SCHEMA_PATH'): [('AUTH_ID', _ID), ('SCHEMA_ID', _ID), ('SEARCH_ORDER', _ID)],
    ('DEFINITION_SCHEMA', 'TABLESPACES'): [
        ('TABLESPACE_ID', _ID), ('TABLESPACE_NAME', _TEXT), ('IS_BUILTIN', _BOOL), ('MEDIA_TYPE', _TEXT),
        ('USAGE_TYPE', _TEXT), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'TABLES'): [
        ('OWNER_ID', _ID), ('SCHEMA_ID', _ID), ('TABLE_ID', _ID), ('TABLE_NAME', _TEXT), ('TABLE_TYPE', _TEXT),
        ('TABLESPACE_ID', _ID), ('PHYSICAL_ID', _ID), ('IS_BUILTIN', _BOOL), ('SHARDING_STRATEGY', _TEXT),
        ('SHARD_PLACEMENT', _TEXT), ('SHARD_COUNT', _ID), ('HAS_GSI', _BOOL), ('GSI_TABLESPACE_ID', _ID),
        ('GSI_PHYSICAL_ID', _ID), ('IS_SET_SUPPLOG_PK', _BOOL), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'COLUMNS'): [
        ('OWNER_ID', _ID), ('SCHEMA_ID', _ID), ('TABLE_ID', _ID), ('COLUMN_ID', _ID), ('COLUMN_NAME', _TEXT),
        ('PHYSICAL_ORDINAL_POSITION', _ID), ('LOGICAL_ORDINAL_POSITION', _ID), ('DTD_IDENTIFIER', _ID),
        ('COLUMN_DEFAULT', _LONG_TEXT), ('IS_NULLABLE', _BOOL), ('IS_UNUSED', _BOOL), ('IS_IDENTITY', _BOOL),
        ('IDENTITY_GENERATION', _TEXT), ('IDENTITY_START', _ID), ('IDENTITY_INCREMENT', _ID),
        ('IDENTITY_MAXIMUM', _ID), ('IDENTITY_MINIMUM', _ID), ('IDENTITY_CYCLE', _BOOL),
        ('IDENTITY_CACHE_SIZE', _ID), ('IDENTITY_PHYSICAL_ID', _ID), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'DATA_TYPE_DESCRIPTOR'): [
        ('DTD_IDENTIFIER', _ID), ('DATA_TYPE_ID', _ID), ('STRING_LENGTH_UNIT_ID', _ID),
        ('CHARACTER_MAXIMUM_LENGTH', _ID), ('NUMERIC_PRECISION', _ID), ('NUMERIC_SCALE', _ID),
        ('DATETIME_PRECISION', _ID), ('INTERVAL_TYPE_ID', _ID), ('INTERVAL_PRECISION', _ID)],
    ('DEFINITION_SCHEMA', 'TABLE_CONSTRAINTS'): [
        ('CONSTRAINT_OWNER_ID', _ID), ('CONSTRAINT_SCHEMA_ID', _ID), ('CONSTRAINT_ID', _ID),
        ('CONSTRAINT_NAME', _TEXT), ('TABLE_OWNER_ID', _ID), ('TABLE_SCHEMA_ID', _ID), ('TABLE_ID', _ID),
        ('CONSTRAINT_TYPE', _TEXT), ('IS_DEFERRABLE', _BOOL), ('INITIALLY_DEFERRED', _BOOL),
        ('ASSOCIATED_INDEX_ID', _ID), ('IS_BUILTIN', _BOOL), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'KEY_COLUMN_USAGE'): [
        ('CONSTRAINT_ID', _ID), ('TABLE_ID', _ID), ('COLUMN_ID', _ID), ('ORDINAL_POSITION', _ID)],
    ('DEFINITION_SCHEMA', 'CHECK_COLUMN_USAGE'): [('CONSTRAINT_ID', _ID), ('TABLE_ID', _ID), ('COLUMN_ID', _ID)],
    ('DEFINITION_SCHEMA', 'INDEXES'): [
        ('OWNER_ID', _ID), ('SCHEMA_ID', _ID), ('INDEX_ID', _ID), ('INDEX_NAME', _TEXT), ('TABLESPACE_ID', _ID),
        ('PHYSICAL_ID', _ID), ('INDEX_TYPE', _TEXT), ('IS_UNIQUE', _BOOL), ('BY_CONSTRAINT', _BOOL),
        ('TABLE_SCHEMA_ID', _ID), ('TABLE_ID', _ID), ('IS_BUILTIN', _BOOL), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'INDEX_KEY_COLUMN_USAGE'): [
        ('INDEX_SCHEMA_ID', _ID), ('INDEX_ID', _ID), ('TABLE_ID', _ID), ('COLUMN_ID', _ID),
        ('ORDINAL_POSITION', _ID), ('IS_ASCENDING_ORDER', _BOOL), ('IS_NULLS_FIRST', _BOOL)],
    ('DEFINITION_SCHEMA', 'SHARD_KEY_COLUMN_USAGE'): [
        ('TABLE_ID', _ID), ('COLUMN_ID', _ID), ('ORDINAL_POSITION', _ID)],
    ('DEFINITION_SCHEMA', 'CLUSTER_GROUP'): [('GROUP_ID', _ID), ('GROUP_NAME', _TEXT), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'CLUSTER_MEMBER'): [
        ('GROUP_ID', _ID), ('MEMBER_ID', _ID), ('MEMBER_NAME', _TEXT), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'USERS'): [
        ('AUTH_ID', _ID), ('DEFAULT_DATA_TABLESPACE_ID', _ID), ('DEFAULT_TEMP_TABLESPACE_ID', _ID),
        ('PROFILE_ID', _ID)],
    ('DEFINITION_SCHEMA', 'PROFILES'): [
        ('PROFILE_ID', _ID), ('PROFILE_NAME', _TEXT), ('IS_BUILTIN', _BOOL), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'PROFILE_PASSWORD_PARAMETER'): [
        ('PROFILE_ID', _ID), ('PARAMETER_ID', _ID), ('PARAMETER_NAME', _TEXT), ('PARAMETER_STRING', _LONG_TEXT)],
    ('DEFINITION_SCHEMA', 'PUBLIC_SYNONYMS'): [
        ('SYNONYM_ID', _ID), ('SYNONYM_NAME', _TEXT), ('OBJECT_SCHEMA_NAME', _TEXT), ('OBJECT_NAME', _TEXT),
        ('IS_BUILTIN', _BOOL)],
    ('DEFINITION_SCHEMA', 'CATALOG_NAME'): [('CATALOG_NAME', _TEXT), ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'SHARD_HASH'): [('TABLE_ID', _ID), ('SHARD_NO', _ID), ('GROUP_ID', _ID)],
    ('DEFINITION_SCHEMA', 'TABLE_MEMBER_MAP'): [('TABLE_ID', _ID), ('GROUP_ID', _ID)],
    ('DEFINITION_SCHEMA', 'SHARD_LIST'): [
        ('TABLE_ID', _ID), ('SHARD_NO', _ID), ('SHARD_NAME', _TEXT), ('VALUE_STRING', _LONG_TEXT),
        ('GROUP_ID', _ID)],
    ('DEFINITION_SCHEMA', 'SHARD_RANGE'): [
        ('TABLE_ID', _ID), ('SHARD_NO', _ID), ('SHARD_NAME', _TEXT), ('VALUE_STRING', _LONG_TEXT),
        ('GROUP_ID', _ID)],
    ('DEFINITION_SCHEMA', 'VIEWS'): [('TABLE_ID', _ID), ('VIEW_COLUMNS', _DEFINITION), ('VIEW_DEFINITION', _DEFINITION)],
    ('DEFINITION_SCHEMA', 'ROUTINES'): [
        ('SPECIFIC_ID', _ID), ('SPECIFIC_SCHEMA_ID', _ID), ('SPECIFIC_OWNER_ID', _ID), ('SPECIFIC_NAME', _TEXT),
        ('ROUTINE_TYPE', _TEXT), ('ROUTINE_DEFINITION', _DEFINITION), ('IS_BUILTIN', _BOOL),
        ('COMMENTS', _COMMENT)],
    ('DEFINITION_SCHEMA', 'SYNONYMS'): [
        ('SYNONYM_ID', _ID), ('SCHEMA_ID', _ID), ('OWNER_ID', _ID), ('SYNONYM_NAME', _TEXT),
        ('OBJECT_SCHEMA_NAME', _TEXT), ('OBJECT_NAME', _TEXT), ('IS_BUILTIN', _BOOL)],
    ('DEFINITION_SCHEMA', 'SEQUENCES'): [
        ('SEQUENCE_ID', _ID), ('SCHEMA_ID', _ID), ('OWNER_ID', _ID), ('SEQUENCE_NAME', _TEXT),
        ('PHYSICAL_ID', _ID), ('START_VALUE', _ID), ('INCREMENT', _ID), ('MAXIMUM_VALUE', _ID),
        ('MINIMUM_VALUE', _ID), ('CYCLE_OPTION', _BOOL), ('CACHE_SIZE', _ID), ('IS_BUILTIN', _BOOL),
        ('COMMENTS', _COMMENT)],
    ('FIXED_TABLE_SCHEMA', 'X$CLUSTER_MEMBER'): [
        ('MEMBER_ID', _ID), ('MEMBER_NAME', _TEXT), ('IS_ACTIVE', _BOOL), ('IS_LOCAL', _BOOL)],
    # read without a member suffix, a member's fixed-table rows carry its id and name (NULL on a lone server)
    ('FIXED_TABLE_SCHEMA', 'X$TABLESPACE'): [
        ('CLUSTER_MEMBER_ID', _ID), ('CLUSTER_MEMBER_NAME', _TEXT), ('ID', _ID), ('EXTSIZE', _ID),
        ('IS_ONLINE', _BOOL), ('IS_LOGGING', _BOOL)],
    ('FIXED_TABLE_SCHEMA', 'X$DATAFILE'): [
        ('CLUSTER_MEMBER_ID', _ID), ('CLUSTER_MEMBER_NAME', _TEXT), ('TABLESPACE_ID', _ID), ('DATAFILE_ID', _ID),
        ('PATH', _DEFINITION), ('SIZE', _ID)],
    ('FIXED_TABLE_SCHEMA', 'X$CLUSTER_LOCATION'): [('MEMBER_NAME', _TEXT), ('HOST', _TEXT), ('PORT', _ID)],
    ('FIXED_TABLE_SCHEMA', 'X$TABLE_CACHE'): [
        ('CLUSTER_MEMBER_ID', _ID), ('PHYSICAL_ID', _ID), ('TABLE_TYPE', _TEXT), ('PCTFREE', _ID),
        ('PCTUSED', _ID), ('INITRANS', _ID), ('MAXTRANS', _ID)],
    ('FIXED_TABLE_SCHEMA', 'X$INDEX_HEADER'): [
        ('CLUSTER_MEMBER_ID', _ID), ('PHYSICAL_ID', _ID), ('PCTFREE', _ID), ('INITRANS', _ID),
        ('MAXTRANS', _ID), ('IS_LOGGING', _BOOL)],
    ('FIXED_TABLE_SCHEMA', 'X$SEGMENT'): [
        ('CLUSTER_MEMBER_ID', _ID), ('PHYSICAL_ID', _ID), ('INITIAL_EXTENTS', _ID), ('NEXT_EXTENTS', _ID),
        ('MIN_EXTENTS', _ID), ('MAX_EXTENTS', _ID)],
    ('FIXED_TABLE_SCHEMA', 'X$SEQUENCE'): [
        ('CLUSTER_MEMBER_ID', _ID), ('PHYSICAL_ID', _ID), ('RESTART_VALUE', _ID)],
})
VIEWS.update(grants.PRIVILEGE_VIEWS)

# The DATA_TYPE texts of the types whose dictionary name is not that text.
_DATA_TYPES = {'CHAR': 'CHARACTER', 'VARCHAR': 'CHARACTER VARYING', 'LONG VARCHAR': 'CHARACTER LONG VARYING',
               'CLOB': 'CHARACTER LARGE OBJECT', 'VARBINARY': 'BINARY VARYING', 'LONG VARBINARY': 'BINARY LONG VARYING',
               'BLOB': 'BINARY LARGE OBJECT'}
_NATIVE_PRECISION = {'NATIVE_SMALLINT': 16, 'NATIVE_INTEGER': 32, 'NATIVE_BIGINT': 64, 'NATIVE_REAL': 24,
                     'NATIVE_DOUBLE': 53}


def describeType(aDecl):
    """The COLUMNS/PARAMETERS type fields of a declared type, as a dict."""
    sType = sqltext.declaredType(aDecl)
    if sType is None:
        raise ValueError('type %r is not known to the dictionary fixture' % aDecl)
    sName, sArgs = sType.mName, sType.mArgs
    sFields = dict.fromkeys(('CHARACTER_MAXIMUM_LENGTH', 'CHARACTER_OCTET_LENGTH', 'NUMERIC_PRECISION',
                             'NUMERIC_PRECISION_RADIX', 'NUMERIC_SCALE', 'DATETIME_PRECISION',
                             'INTERVAL_PRECISION'))
    if sName in ('CHAR', 'VARCHAR', 'LONG VARCHAR', 'CLOB', 'BINARY', 'VARBINARY', 'LONG VARBINARY', 'BLOB'):
        sLength = sArgs[0] if sArgs else (1 if sName in ('CHAR', 'BINARY') else 2147483647)
        sFields.update(DATA_TYPE=_DATA_TYPES.get(sName, sName), CHARACTER_MAXIMUM_LENGTH=sLength,
                       CHARACTER_OCTET_LENGTH=sLength)
    elif sName in ('NUMBER', 'DECIMAL', 'FLOAT'):
        sFields.update(DATA_TYPE=sName, NUMERIC_PRECISION=sArgs[0] if sArgs else 38,
                       NUMERIC_PRECISION_RADIX=2 if sName == 'FLOAT' else 10,
                       NUMERIC_SCALE=None if sName == 'FLOAT' else (sArgs[1] if len(sArgs) > 1 else 0))
    elif sName in _NATIVE_PRECISION:
        sFields.update(DATA_TYPE=sName, NUMERIC_PRECISION=_NATIVE_PRECISION[sName], NUMERIC_PRECISION_RADIX=2,
                       NUMERIC_SCALE=0 if 'INT' in sName else None)
    elif sName in ('DATE', 'BOOLEAN', 'ROWID'):
        sFields.update(DATA_TYPE=sName)
    elif sName in ('TIME', 'TIMESTAMP'):
        sFields.update(DATA_TYPE='%s %s' % (sName, 'WITH TIME ZONE' if sType.mZone else 'WITHOUT TIME ZONE'),
                       DATETIME_PRECISION=sArgs[0] if sArgs else 6)     # the catalogue's default
    else:
        sFirst, sLast, sLead, sFrac = sType.mInterval
        sDataType = 'INTERVAL ' + sFirst + ('' if sLast == sFirst else ' TO ' + sLast)
        sFields.update(DATA_TYPE=sDataType, INTERVAL_PRECISION=2 if sLead is None else sLead,
                       DATETIME_PRECISION=sFrac if sFrac is not None else (6 if sLast == 'SECOND' else None))
    return sFields


# The sample database: what the catalog functions find on a fresh peer.
DEFAULT_OBJECTS = {
    'tables': [
        {'schema': 'PUBLIC', 'name': 'DESK', 'comment': 'desks',
         'columns': [['DESKNO', 'NUMBER(2)', False], ['TITLE', 'VARCHAR(14)'], ['SITE', 'CHAR(13)']],
         'primary_key': ['DESKNO']},
        {'schema': 'PUBLIC', 'name': 'ENVOY',
         'columns': [['ENVOYNO', 'NUMBER(4)', False], ['EPITHET', 'VARCHAR(10)', True, "'nobody'"],
                     ['HIRED', 'DATE'], ['PAY', 'NUMBER(7,2)'], ['DESKNO', 'NUMBER(2)'],
                     ['SHIFT', 'TIME(3)'], ['SEEN', 'TIMESTAMP WITH TIME ZONE'],
                     ['TENURE', 'INTERVAL DAY(2) TO SECOND(6)'], ['PAUSE', 'INTERVAL DAY(2) TO SECOND(0)'],
                     ['ACTIVE', 'BOOLEAN'], ['PHOTO', 'VARBINARY(100)'], ['NOTE', 'CLOB'],
                     ['CNT', 'NATIVE_INTEGER']],
         'primary_key': ['ENVOYNO'],
         'indexes': [{'name': 'ENVOY_EPITHET_IDX', 'columns': ['EPITHET'], 'unique': False}],
         'foreign_keys': [{'name': 'ENVOY_DESK_FK', 'columns': ['DESKNO'], 'references': 'DESK',
                           'update_rule': 'NO ACTION', 'delete_rule': 'CASCADE'}],
         'grants': [{'grantee': 'U2', 'privilege': 'SELECT', 'grantable': True}]},
        {'schema': 'PUBLIC', 'name': 'envoy', 'columns': [['id', 'NATIVE_INTEGER']]},
        {'schema': 'PUBLIC', 'name': "O'BRIEN", 'columns': [['X', 'VARCHAR(1)']]},
        {'schema': 'PUBLIC', 'name': 'ENVOY_V', 'type': 'VIEW', 'columns': [['ENVOYNO', 'NUMBER(4)']]},
        {'schema': 'SALES', 'name': 'ORDERS', 'columns': [['ORDER_ID', 'NATIVE_BIGINT', False]]},
    ],
    'routines': [
        {'schema': 'PUBLIC', 'name': 'RAISE_PAY', 'type': 'PROCEDURE',
         'parameters': [['P_ENVOYNO', 'NUMBER(4)', 'IN'], ['P_NEW', 'NUMBER(7,2)', 'OUT']]},
        {'schema': 'PUBLIC', 'name': 'NET', 'type': 'FUNCTION',
         'parameters': [['RETURN_VALUE', 'NUMBER(7,2)', 'RESULT'], ['P_GROSS', 'NUMBER(7,2)', 'INOUT']]},
    ],
    # one row per type the server has
    'types': sqltypes.typeCatalogue(),
    # (id, name, integer, text): a few of the server's answers; 10004 holds a NULL text, 30 more than 16 bits,
    # 47 (the user name) is the session's user; isolation 2 is read committed of 1, 2 and 8 offered
    'implementation_info': [
        [17, 'DBMS_NAME', 0, 'VELLUMBASE'], [18, 'DBMS_VER', 0, '03.01.0009'],
        [29, 'IDENTIFIER_QUOTE_CHAR', 0, '"'], [16, 'DATABASE_NAME', 0, CATALOG],
        [47, 'USER_NAME', 0, None], [10004, 'COLLATION_SEQ', 0, None], [10005, 'MAX_IDENTIFIER_LEN', 128, None],
        [26, 'DEFAULT_TXN_ISOLATION', 2, None], [72, 'TXN_ISOLATION_OPTION', 11, None],
        [46, 'TXN_CAPABLE', 2, None], [23, 'CURSOR_COMMIT_BEHAVIOR', 1, None],
        [24, 'CURSOR_ROLLBACK_BEHAVIOR', 1, None], [44, 'SCROLL_OPTIONS', 17, None],
        [30, 'MAX_COLUMN_NAME_LEN', 65536 + 128, None], [19, 'SEARCH_PATTERN_ESCAPE', 0, '\\'],
        [41, 'CATALOG_NAME_SEPARATOR', 0, '.'], [42, 'CATALOG_TERM', 0, 'catalog'],
        [114, 'CATALOG_LOCATION', 1, None], [10002, 'CATALOG_NAME', 0, 'Y'],
    ],
}


# The definition schema's sample: cluster members (id, name, active, local),
# authorizations (id, name, type, built in[, comment]), schemas (id, name,
# owner, built in[, comment]), tablespaces (id, name, built in, extent size[,
# details]), cluster groups (id, name[, comment]) and their members (group,
# id, name, host, port, comment), profiles (id, name, built in, comment,
# password parameters), users (name, default and temporary tablespace,
# profile), public synonyms (name, object schema, object, built in), schema
# paths and privileges.  Tables take their ids in the order they are described.
DEFAULT_OBJECTS.update({
    'members': [[1, 'M1', True, True], [2, 'M2', True, False], [3, 'M3', False, False]],
    'authorizations': [[1, '_SYSTEM', 'USER', True], [2, 'SYS', 'USER', True], [3, 'PUBLIC', 'PUBLIC', True],
                       [4, 'U1', 'USER', False, "sales' owner"], [5, 'U2', 'USER', False],
                       [6, 'U3', 'USER', False], [10, 'AUDITOR', 'ROLE', False, 'reads the logs']],
    'schemas': [[1, 'DEFINITION_SCHEMA', '_SYSTEM', True], [2, 'FIXED_TABLE_SCHEMA', '_SYSTEM', True],
                [3, 'PUBLIC', 'SYS', True], [4, 'SALES', 'U1', False, "it's for sales"]],
    # details: media and usage type, online, logging, comment, and the data files as (member, path, size),
    # each member's first one being its DATAFILE_ID 0
    'tablespaces': [[1, 'CATALOG_VOLUME', True, 65536, {'files': [['M1', 'dict.dat', 1048576]]}],
                    [2, 'RAM_DATA_VOL', True, 65536,
                     {'files': [['M1', 'data.dat', 1048576], ['M1', 'data_1.dat', 524288]]}],
                    [3, 'RAM_UNDO_VOL', True, 65536, {'usage': 'UNDO', 'files': [['M1', 'undo.dat', 1048576]]}],
                    [4, 'USER_TBS', False, 131072,
                     {'comment': "the users' data", 'files': [
                         ['M1', 'user_0.dat', 4194304], ['M1', 'user_1.dat', 2097152],
                         ['M1', "o'neil.dat", 1048576], ['M2', 'user_0.dat', 4194304]]}],
                    [5, 'RAM_TEMP_VOL', False, 32768,
                     {'usage': 'TEMPORARY', 'online': False, 'logging': False,
                      'files': [['M1', 'temp_0', 2097152], ['M2', 'temp_0', 2097152], ['M2', 'temp_1', 1048576]]}]],
    'groups': [[1, 'G1', "the first's group"], [2, 'G2']],
    'cluster_members': [[1, 1, 'M1', '127.0.0.1', 40817, None], [1, 2, 'M2', '127.0.0.2', 40818, "M2's box"],
                        [2, 3, 'M3', '127.0.0.3', 40819, None], [2, 4, 'M4', "host'4", 40820, 'spare']],
    'profiles': [[1, 'DEFAULT', True, 'the default', [['FAILED_LOGIN_ATTEMPTS', '10'],
                                                     ['PASSWORD_LIFE_TIME', 'UNLIMITED']]],
                 [2, 'STRICT', False, "it's strict", [['FAILED_LOGIN_ATTEMPTS', '3'], ['PASSWORD_LIFE_TIME', '90'],
                                                      ['PASSWORD_LOCK_TIME', '1/24']]]],
    'users': [['_SYSTEM', 'CATALOG_VOLUME', 'RAM_TEMP_VOL', None], ['SYS', 'CATALOG_VOLUME', 'RAM_TEMP_VOL', None],
              ['U1', 'USER_TBS', 'RAM_TEMP_VOL', 'STRICT'], ['U2', None, None, None],
              ['U3', 'USER_TBS', None, 'DEFAULT']],
    'public_synonyms': [['ENVOYS', 'PUBLIC', 'ENVOY', False], ['DUAL', 'DEFINITION_SCHEMA', 'DUAL', True],
                        ['o_s', 'SALES', 'a"b', False]],
    'catalog': [[CATALOG, "the sample's database"]],
    # user -> schemas in search order
    'schema_paths': [['U1', ['SALES', 'PUBLIC']], ['PUBLIC', ['PUBLIC']],
                     ['U3', ['SALES', 'PUBLIC', 'DEFINITION_SCHEMA']]],
    # (grantee, privilege, schema or None for the database)
    'privileges': [['U1', 'SELECT TABLE', 'PUBLIC']],
    'synonyms': [],
    'sequences': [],
})

# Physical values of a table or index on each member, unless described: the
# inactive member's are the largest, so a reader that counts it shows.
_TABLE_PHYSICAL = {'table_type': 'HEAP_ROW', 'pctfree': 10, 'pctused': 40, 'initrans': 4, 'maxtrans': 8,
                   'initial': 16, 'next': 16, 'min': 1, 'max': 1024}
_INDEX_PHYSICAL = {'pctfree': 10, 'initrans': 4, 'maxtrans': 8, 'logging': True,
                   'initial': 16, 'next': 16, 'min': 1, 'max': 1024}
_INACTIVE_PHYSICAL = {'pctfree': 99, 'pctused': 99, 'initrans': 99, 'maxtrans': 99, 'initial': 9999,
                      'next': 9999, 'min': 9999, 'max': 9999}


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
    sTypes = dict(VIEWS[(sSchema, sName)])
    aConn.execute('INSERT INTO %s."%s" (%s) VALUES (%s)' % (
        sSchema, sName, ', '.join(aValues), ', '.join('?' * len(aValues))),
        [_bool(v) if sTypes[c] == _BOOL else v for c, v in aValues.items()])


def _bool(aValue):
    # Python's truth values: SQLite keeps them as 1 and 0, PostgreSQL as its booleans
    return None if aValue is None else bool(aValue)


def addTable(aConn, aTable):
    """TABLES, COLUMNS, and the constraint, index and privilege rows of one described table."""
    addDefinition(aConn, aTable)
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
        sConstraint = aTable.get('primary_key_name', sName + '_PK')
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
                COLUMN_NAME=sColumnName, IS_ASCENDING_ORDER=_bool(sColumnName not in sIndex.get('descending', [])),
                CARDINALITY=0, PAGES=1))
    for sKeyDef in aTable.get('foreign_keys', []):
        for sPosition, sColumnName in enumerate(sKeyDef['columns'], 1):
            _insert(aConn, 'INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS', dict(
                CONSTRAINT_CATALOG=CATALOG, CONSTRAINT_SCHEMA=sSchema, CONSTRAINT_NAME=sKeyDef['name'],
                CONSTRAINT_TABLE_NAME=sName, CONSTRAINT_COLUMN_NAME=sColumnName,
                UNIQUE_CONSTRAINT_CATALOG=CATALOG, UNIQUE_CONSTRAINT_SCHEMA=sKeyDef.get('schema', sSchema),
                UNIQUE_CONSTRAINT_NAME=sKeyDef.get('referenced_key', sKeyDef['references'] + '_PK'),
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


def _nextId(aConn, aView, aColumn):
    sSchema, sName = aView.split('.')
    return aConn.execute('SELECT COALESCE(MAX(%s), 0) + 1 FROM %s."%s"' % (aColumn, sSchema, sName)).fetchone()[0]


def _idOf(aConn, aView, aIdColumn, aNameColumn, aName):
    sSchema, sName = aView.split('.')
    sRow = aConn.execute('SELECT %s FROM %s."%s" WHERE %s = ?' % (aIdColumn, sSchema, sName, aNameColumn),
                         (aName,)).fetchone()
    if sRow is None:
        raise ValueError('%s has no %s %r' % (aView, aNameColumn, aName))
    return sRow[0]


def _authId(aConn, aName):
    return _idOf(aConn, 'DEFINITION_SCHEMA.AUTHORIZATIONS', 'AUTH_ID', 'AUTHORIZATION_NAME', aName)


def _spaceId(aConn, aName):
    return _idOf(aConn, 'DEFINITION_SCHEMA.TABLESPACES', 'TABLESPACE_ID', 'TABLESPACE_NAME', aName)


def _memberIds(aConn):
    return [r[0] for r in aConn.execute('SELECT MEMBER_ID, IS_ACTIVE FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" '
                                        'ORDER BY MEMBER_ID')], \
        {r[0]: bool(r[1]) for r in aConn.execute('SELECT MEMBER_ID, IS_ACTIVE FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER"')}


def _perMember(aConn, aGiven, aDefaults):
    """One dict of physical values per member: the described ones in member order, then the first's
    values for the other active members and the inactive default for inactive ones."""
    sIds, sActive = _memberIds(aConn)
    sGiven = aGiven or []
    sOut = {}
    for i, sId in enumerate(sIds):
        sValues = dict(aDefaults)
        if i < len(sGiven):
            sValues.update(sGiven[i])
        elif sActive[sId]:
            sValues.update(sGiven[0] if sGiven else {})
        else:
            sValues.update(_INACTIVE_PHYSICAL)
        sOut[sId] = sValues
    return sOut


def addMember(aConn, aRow):
    sId, sName, sActive, sLocal = aRow
    _insert(aConn, 'FIXED_TABLE_SCHEMA.X$CLUSTER_MEMBER', dict(MEMBER_ID=sId, MEMBER_NAME=sName,
                                                               IS_ACTIVE=_bool(sActive), IS_LOCAL=_bool(sLocal)))


def addAuthorization(aConn, aRow):
    sId, sName, sType, sBuiltin = aRow[:4]
    _insert(aConn, 'DEFINITION_SCHEMA.AUTHORIZATIONS', dict(
        AUTH_ID=sId, AUTHORIZATION_NAME=sName, AUTHORIZATION_TYPE=sType, IS_BUILTIN=_bool(sBuiltin),
        COMMENTS=aRow[4] if len(aRow) > 4 else None))
    if sType == 'USER':
        # every user has its USERS row; 'users' fills in its tablespaces and profile
        _insert(aConn, 'DEFINITION_SCHEMA.USERS', dict(AUTH_ID=sId))


def addSchema(aConn, aRow):
    sId, sName, sOwner, sBuiltin = aRow[:4]
    _insert(aConn, 'DEFINITION_SCHEMA.SCHEMATA', dict(
        SCHEMA_ID=sId, SCHEMA_NAME=sName, OWNER_ID=_authId(aConn, sOwner), IS_BUILTIN=_bool(sBuiltin),
        COMMENTS=aRow[4] if len(aRow) > 4 else None))


def addTablespace(aConn, aRow):
    """A TABLESPACES row, an X$TABLESPACE row per member and the X$DATAFILE rows of the described files
    ('lone': the member names are NULL, as on a server that is not a cluster)."""
    sId, sName, sBuiltin, sExtentSize = aRow[:4]
    sDetails = aRow[4] if len(aRow) > 4 else {}
    _insert(aConn, 'DEFINITION_SCHEMA.TABLESPACES', dict(
        TABLESPACE_ID=sId, TABLESPACE_NAME=sName, IS_BUILTIN=_bool(sBuiltin),
        MEDIA_TYPE=sDetails.get('media', 'MEMORY'), USAGE_TYPE=sDetails.get('usage', 'DATA'),
        COMMENTS=sDetails.get('comment')))
    sNames = dict(aConn.execute('SELECT MEMBER_NAME, MEMBER_ID FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER"'))
    sShown = lambda aMember: None if sDetails.get('lone') else aMember
    for sMember, sMemberId in sNames.items():
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$TABLESPACE', dict(
            CLUSTER_MEMBER_ID=sMemberId, CLUSTER_MEMBER_NAME=sShown(sMember), ID=sId, EXTSIZE=sExtentSize,
            IS_ONLINE=_bool(sDetails.get('online', True)), IS_LOGGING=_bool(sDetails.get('logging', True))))
    sNextFile = {}
    for sMember, sPath, sSize in sDetails.get('files', []):
        sFileId = sNextFile.get(sMember, 0)
        sNextFile[sMember] = sFileId + 1
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$DATAFILE', dict(
            CLUSTER_MEMBER_ID=sNames[sMember], CLUSTER_MEMBER_NAME=sShown(sMember), TABLESPACE_ID=sId,
            DATAFILE_ID=sFileId, PATH=sPath, SIZE=sSize))


def addGroup(aConn, aRow):
    _insert(aConn, 'DEFINITION_SCHEMA.CLUSTER_GROUP', dict(GROUP_ID=aRow[0], GROUP_NAME=aRow[1],
                                                           COMMENTS=aRow[2] if len(aRow) > 2 else None))


def addClusterMember(aConn, aRow):
    """A member of a cluster group and, when it has a name, its location."""
    sGroup, sId, sName, sHost, sPort, sComment = aRow
    _insert(aConn, 'DEFINITION_SCHEMA.CLUSTER_MEMBER', dict(GROUP_ID=sGroup, MEMBER_ID=sId, MEMBER_NAME=sName,
                                                            COMMENTS=sComment))
    if sName is not None:
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION', dict(MEMBER_NAME=sName, HOST=sHost, PORT=sPort))


def addProfile(aConn, aRow):
    sId, sName, sBuiltin, sComment, sParameters = aRow
    _insert(aConn, 'DEFINITION_SCHEMA.PROFILES', dict(PROFILE_ID=sId, PROFILE_NAME=sName,
                                                       IS_BUILTIN=_bool(sBuiltin), COMMENTS=sComment))
    for sNo, (sParameter, sValue) in enumerate(sParameters, 1):
        _insert(aConn, 'DEFINITION_SCHEMA.PROFILE_PASSWORD_PARAMETER', dict(
            PROFILE_ID=sId, PARAMETER_ID=sNo, PARAMETER_NAME=sParameter, PARAMETER_STRING=sValue))


def addUser(aConn, aRow):
    sName, sData, sTemp, sProfile = aRow
    sProfileId = lambda aName: _idOf(aConn, 'DEFINITION_SCHEMA.PROFILES', 'PROFILE_ID', 'PROFILE_NAME', aName)
    aConn.execute('UPDATE DEFINITION_SCHEMA.USERS SET DEFAULT_DATA_TABLESPACE_ID = ?, DEFAULT_TEMP_TABLESPACE_ID = ?, '
                  'PROFILE_ID = ? WHERE AUTH_ID = ?',
                  (sData and _spaceId(aConn, sData), sTemp and _spaceId(aConn, sTemp),
                   sProfile and sProfileId(sProfile), _authId(aConn, sName)))


def addPublicSynonym(aConn, aRow):
    sName, sSchema, sObject, sBuiltin = aRow
    _insert(aConn, 'DEFINITION_SCHEMA.PUBLIC_SYNONYMS', dict(
        SYNONYM_ID=_nextId(aConn, 'DEFINITION_SCHEMA.PUBLIC_SYNONYMS', 'SYNONYM_ID'), SYNONYM_NAME=sName,
        OBJECT_SCHEMA_NAME=sSchema, OBJECT_NAME=sObject, IS_BUILTIN=_bool(sBuiltin)))


def addCatalog(aConn, aRow):
    _insert(aConn, 'DEFINITION_SCHEMA.CATALOG_NAME', dict(CATALOG_NAME=aRow[0], COMMENTS=aRow[1]))


def addSchemaPath(aConn, aRow):
    sUser, sSchemas = aRow
    for sOrder, sSchema in enumerate(sSchemas, 1):
        _insert(aConn, 'DEFINITION_SCHEMA.USER_SCHEMA_PATH', dict(
            AUTH_ID=_authId(aConn, sUser), SEARCH_ORDER=sOrder,
            SCHEMA_ID=_idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', sSchema)))


def addPrivilege(aConn, aRow):
    sGrantee, sPrivilege, sSchema = aRow
    sRow = grants.grantColumns(aConn, '_SYSTEM', sGrantee, sPrivilege)
    if sSchema is None:
        _insert(aConn, 'DEFINITION_SCHEMA.DATABASE_PRIVILEGES', sRow)
    else:
        _insert(aConn, 'DEFINITION_SCHEMA.SCHEMA_PRIVILEGES', dict(
            sRow, SCHEMA_ID=_idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', sSchema)))


NUMBER_WITHOUT_SCALE = -2147483648


def typeDescriptor(aDecl):
    """The DATA_TYPE_DESCRIPTOR fields of a declared type."""
    sFields = describeType(aDecl)
    sType = sqltext.declaredType(aDecl)
    sDataType = sFields['DATA_TYPE']
    sInterval = None
    if sType.mInterval is not None:
        sInterval = im.INTERVAL_INDICATORS[sDataType[len('INTERVAL '):]]
        sTypeId = sType.mWire
    else:
        sTypeId = im.typeId(sType.mName + (' WITH TIME ZONE' if sType.mZone else ''))
    sScale = sFields['NUMERIC_SCALE']
    if sTypeId == im.NUMBER and not sType.mArgs:
        sScale = NUMBER_WITHOUT_SCALE
    sUnit = 0
    if sTypeId in (im.CHARACTER, im.VARCHAR, im.CLOB):
        sUnit = 2 if sType.mUnit == 'OCTETS' else 1
    elif sTypeId == im.LONGVARCHAR:
        sUnit = 2
    return dict(DATA_TYPE_ID=sTypeId, STRING_LENGTH_UNIT_ID=sUnit,
                CHARACTER_MAXIMUM_LENGTH=sFields['CHARACTER_MAXIMUM_LENGTH'],
                NUMERIC_PRECISION=sFields['NUMERIC_PRECISION'], NUMERIC_SCALE=sScale,
                DATETIME_PRECISION=sFields['DATETIME_PRECISION'], INTERVAL_TYPE_ID=sInterval,
                INTERVAL_PRECISION=sFields['INTERVAL_PRECISION'])


def _addIndexPhysical(aConn, aPhysicalId, aGiven):
    for sMember, sValues in _perMember(aConn, aGiven, _INDEX_PHYSICAL).items():
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$INDEX_HEADER', dict(
            CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=aPhysicalId, PCTFREE=sValues['pctfree'],
            INITRANS=sValues['initrans'], MAXTRANS=sValues['maxtrans'], IS_LOGGING=_bool(sValues['logging'])))
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$SEGMENT', dict(
            CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=aPhysicalId, INITIAL_EXTENTS=sValues['initial'],
            NEXT_EXTENTS=sValues['next'], MIN_EXTENTS=sValues['min'], MAX_EXTENTS=sValues['max']))


def _addDefinitionIndex(aConn, aTable, aIds, aIndex, aByConstraint):
    """An INDEXES row and its key columns; the index id."""
    sIndexId = _nextId(aConn, 'DEFINITION_SCHEMA.INDEXES', 'INDEX_ID')
    sPhysicalId = 5000 + sIndexId
    sSchemaId = aIds['schema'] if 'schema' not in aIndex else \
        _idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', aIndex['schema'])
    _insert(aConn, 'DEFINITION_SCHEMA.INDEXES', dict(
        OWNER_ID=aIds['owner'], SCHEMA_ID=sSchemaId, INDEX_ID=sIndexId, INDEX_NAME=aIndex['name'],
        TABLESPACE_ID=_spaceId(aConn, aIndex.get('tablespace', aTable.get('tablespace', 'RAM_DATA_VOL'))),
        PHYSICAL_ID=sPhysicalId, INDEX_TYPE='BTREE', IS_UNIQUE=_bool(aIndex.get('unique', False)),
        BY_CONSTRAINT=_bool(aByConstraint), TABLE_SCHEMA_ID=aIds['schema'], TABLE_ID=aIds['table'],
        IS_BUILTIN=0, COMMENTS=aIndex.get('comment')))
    for sPosition, sColumn in enumerate(aIndex['columns'], 1):
        _insert(aConn, 'DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE', dict(
            INDEX_SCHEMA_ID=sSchemaId, INDEX_ID=sIndexId, TABLE_ID=aIds['table'],
            COLUMN_ID=aIds['columns'][sColumn], ORDINAL_POSITION=sPosition,
            IS_ASCENDING_ORDER=_bool(sColumn not in aIndex.get('descending', [])),
            IS_NULLS_FIRST=_bool(sColumn in aIndex.get('nulls_first', []))))
    _addIndexPhysical(aConn, sPhysicalId, aIndex.get('physical'))
    return sIndexId


def _addConstraint(aConn, aIds, aName, aType, aColumns, aIndexId=None, aComment=None, aDeferrable=False):
    sId = _nextId(aConn, 'DEFINITION_SCHEMA.TABLE_CONSTRAINTS', 'CONSTRAINT_ID')
    _insert(aConn, 'DEFINITION_SCHEMA.TABLE_CONSTRAINTS', dict(
        CONSTRAINT_OWNER_ID=aIds['owner'], CONSTRAINT_SCHEMA_ID=aIds['schema'], CONSTRAINT_ID=sId,
        CONSTRAINT_NAME=aName, TABLE_OWNER_ID=aIds['owner'], TABLE_SCHEMA_ID=aIds['schema'],
        TABLE_ID=aIds['table'], CONSTRAINT_TYPE=aType, IS_DEFERRABLE=_bool(aDeferrable),
        INITIALLY_DEFERRED=0, ASSOCIATED_INDEX_ID=aIndexId, IS_BUILTIN=0, COMMENTS=aComment))
    for sPosition, sColumn in enumerate(aColumns, 1):
        if aType in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY'):
            _insert(aConn, 'DEFINITION_SCHEMA.KEY_COLUMN_USAGE', dict(
                CONSTRAINT_ID=sId, TABLE_ID=aIds['table'], COLUMN_ID=aIds['columns'][sColumn],
                ORDINAL_POSITION=sPosition))
        else:
            _insert(aConn, 'DEFINITION_SCHEMA.CHECK_COLUMN_USAGE', dict(
                CONSTRAINT_ID=sId, TABLE_ID=aIds['table'], COLUMN_ID=aIds['columns'][sColumn]))


def addDefinition(aConn, aTable):
    """The definition schema's rows of one described table: ids, columns and their types, constraints,
    indexes, sharding and the physical values of every member."""
    if aConn.execute('SELECT 1 FROM DEFINITION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?',
                     (aTable['schema'],)).fetchone() is None:
        addSchema(aConn, [_nextId(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID'), aTable['schema'], 'SYS', False])
    sSchemaId = _idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', aTable['schema'])
    sSchemaOwner = aConn.execute('SELECT OWNER_ID FROM DEFINITION_SCHEMA.SCHEMATA WHERE SCHEMA_ID = ?',
                                 (sSchemaId,)).fetchone()[0]
    sOwner = _authId(aConn, aTable['owner']) if 'owner' in aTable else sSchemaOwner
    sTableId = _nextId(aConn, 'DEFINITION_SCHEMA.TABLES', 'TABLE_ID')
    sPhysicalId = 1000 + sTableId
    sShard = aTable.get('sharding') or {}
    sGsi = aTable.get('gsi')
    _insert(aConn, 'DEFINITION_SCHEMA.TABLES', dict(
        OWNER_ID=sOwner, SCHEMA_ID=sSchemaId, TABLE_ID=sTableId, TABLE_NAME=aTable['name'],
        TABLE_TYPE=aTable.get('type', 'BASE TABLE'),
        TABLESPACE_ID=_spaceId(aConn, aTable.get('tablespace', 'RAM_DATA_VOL')), PHYSICAL_ID=sPhysicalId,
        IS_BUILTIN=_bool(aTable.get('builtin', False)), SHARDING_STRATEGY=sShard.get('strategy'),
        SHARD_PLACEMENT=sShard.get('placement'), SHARD_COUNT=sShard.get('count'), HAS_GSI=_bool(bool(sGsi)),
        GSI_TABLESPACE_ID=_spaceId(aConn, sGsi.get('tablespace', 'RAM_DATA_VOL')) if sGsi else None,
        GSI_PHYSICAL_ID=9000 + sTableId if sGsi else None,
        IS_SET_SUPPLOG_PK=_bool(aTable.get('supplemental', False)), COMMENTS=aTable.get('comment')))
    sIds = {'schema': sSchemaId, 'owner': sOwner, 'table': sTableId, 'columns': {}}
    if aTable.get('type') == 'VIEW':
        _insert(aConn, 'DEFINITION_SCHEMA.VIEWS', dict(
            TABLE_ID=sTableId,
            VIEW_COLUMNS=aTable.get('view_columns', '( %s )' % ', '.join(
                '"%s"' % c[0].replace('"', '""') for c in aTable['columns'])),
            VIEW_DEFINITION=aTable.get('definition', 'SELECT %s FROM DUAL' % ', '.join(
                '"%s"' % c[0].replace('"', '""') for c in aTable['columns']))))
    for sMember, sValues in _perMember(aConn, aTable.get('physical'), _TABLE_PHYSICAL).items():
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$TABLE_CACHE', dict(
            CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=sPhysicalId, TABLE_TYPE=sValues['table_type'],
            PCTFREE=sValues['pctfree'], PCTUSED=sValues['pctused'], INITRANS=sValues['initrans'],
            MAXTRANS=sValues['maxtrans']))
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$SEGMENT', dict(
            CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=sPhysicalId, INITIAL_EXTENTS=sValues['initial'],
            NEXT_EXTENTS=sValues['next'], MIN_EXTENTS=sValues['min'], MAX_EXTENTS=sValues['max']))
    if sGsi:
        _addIndexPhysical(aConn, 9000 + sTableId, sGsi.get('physical'))

    sNotNull = []
    for sPosition, sColumn in enumerate(aTable['columns'], 1):
        sName, sDecl = sColumn[0], sColumn[1]
        sNullable = sColumn[2] if len(sColumn) > 2 else True
        sDefault = sColumn[3] if len(sColumn) > 3 else None
        sExtra = sColumn[4] if len(sColumn) > 4 else {}
        sColumnId = _nextId(aConn, 'DEFINITION_SCHEMA.COLUMNS', 'COLUMN_ID')
        sIds['columns'][sName] = sColumnId
        _insert(aConn, 'DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR', dict(DTD_IDENTIFIER=sColumnId, **typeDescriptor(sDecl)))
        sIdentity = sExtra.get('identity')
        _insert(aConn, 'DEFINITION_SCHEMA.COLUMNS', dict(
            OWNER_ID=sOwner, SCHEMA_ID=sSchemaId, TABLE_ID=sTableId, COLUMN_ID=sColumnId, COLUMN_NAME=sName,
            PHYSICAL_ORDINAL_POSITION=sPosition, LOGICAL_ORDINAL_POSITION=sPosition, DTD_IDENTIFIER=sColumnId,
            COLUMN_DEFAULT=sDefault, IS_NULLABLE=_bool(sNullable), IS_UNUSED=_bool(sExtra.get('unused', False)),
            IS_IDENTITY=_bool(bool(sIdentity)),
            IDENTITY_GENERATION=sIdentity.get('generation', 'ALWAYS') if sIdentity else None,
            IDENTITY_START=sIdentity.get('start', 1) if sIdentity else None,
            IDENTITY_INCREMENT=sIdentity.get('increment', 1) if sIdentity else None,
            IDENTITY_MAXIMUM=sIdentity.get('max', 9223372036854775807) if sIdentity else None,
            IDENTITY_MINIMUM=sIdentity.get('min', 1) if sIdentity else None,
            IDENTITY_CYCLE=_bool(sIdentity.get('cycle', False)) if sIdentity else None,
            IDENTITY_CACHE_SIZE=sIdentity.get('cache', 20) if sIdentity else None,
            IDENTITY_PHYSICAL_ID=8000 + sColumnId if sIdentity else None, COMMENTS=sExtra.get('comment')))
        if sIdentity:
            sIdsMembers, sActive = _memberIds(aConn)
            for i, sMember in enumerate(sIdsMembers):
                sRestarts = sIdentity.get('restart', [1])
                sValue = sRestarts[i] if i < len(sRestarts) else (sRestarts[0] if sActive[sMember] else 999999)
                _insert(aConn, 'FIXED_TABLE_SCHEMA.X$SEQUENCE', dict(
                    CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=8000 + sColumnId, RESTART_VALUE=sValue))
        if not sNullable and aTable.get('type', 'BASE TABLE') == 'BASE TABLE':
            sNotNull.append(sName)

    for sName in sNotNull:
        _addConstraint(aConn, sIds, '%s_%s_NOT_NULL' % (aTable['name'], sName), 'NOT NULL', [sName])
    sKey = aTable.get('primary_key')
    if sKey:
        sKeyName = aTable.get('primary_key_name', aTable['name'] + '_PK')
        sIndexId = _addDefinitionIndex(aConn, aTable, sIds, dict(
            aTable.get('primary_key_index', {}), name=sKeyName, columns=sKey, unique=True), True)
        _addConstraint(aConn, sIds, sKeyName, 'PRIMARY KEY', sKey, sIndexId,
                       aTable.get('primary_key_comment'))
    for sUnique in aTable.get('unique', []):
        sIndexId = _addDefinitionIndex(aConn, aTable, sIds, dict(sUnique, unique=True), True)
        _addConstraint(aConn, sIds, sUnique['name'], 'UNIQUE', sUnique['columns'], sIndexId,
                       sUnique.get('constraint_comment'), sUnique.get('deferrable', False))
    for sForeign in aTable.get('foreign_keys', []):
        _addConstraint(aConn, sIds, sForeign['name'], 'FOREIGN KEY', sForeign['columns'])
    for sCheck in aTable.get('checks', []):
        _addConstraint(aConn, sIds, sCheck['name'], 'CHECK', sCheck['columns'])
    for sIndex in aTable.get('indexes', []):
        _addDefinitionIndex(aConn, aTable, sIds, sIndex, False)

    # the owner's privileges come from the system; described grants from the owner unless said
    sOwnerName = aConn.execute('SELECT AUTHORIZATION_NAME FROM DEFINITION_SCHEMA.AUTHORIZATIONS WHERE AUTH_ID = ?',
                               (sOwner,)).fetchone()[0]
    sTablePrivilege = dict(SCHEMA_ID=sSchemaId, TABLE_ID=sTableId)
    _insert(aConn, 'DEFINITION_SCHEMA.TABLE_PRIVILEGES', dict(
        sTablePrivilege, **grants.grantColumns(aConn, '_SYSTEM', sOwnerName, 'SELECT', True)))
    for sGrant in aTable.get('grants', []):
        _insert(aConn, 'DEFINITION_SCHEMA.TABLE_PRIVILEGES', dict(sTablePrivilege, **grants.grantColumns(
            aConn, sGrant.get('grantor', sOwnerName), sGrant['grantee'], sGrant['privilege'],
            sGrant.get('grantable', False))))

    for sPosition, sColumn in enumerate(sShard.get('keys', []), 1):
        _insert(aConn, 'DEFINITION_SCHEMA.SHARD_KEY_COLUMN_USAGE', dict(
            TABLE_ID=sTableId, COLUMN_ID=sIds['columns'][sColumn], ORDINAL_POSITION=sPosition))
    sGroupId = lambda aName: _idOf(aConn, 'DEFINITION_SCHEMA.CLUSTER_GROUP', 'GROUP_ID', 'GROUP_NAME', aName)
    for sNo, sGroup in enumerate(sShard.get('groups', []), 1):
        sView = 'DEFINITION_SCHEMA.TABLE_MEMBER_MAP' if sShard['strategy'] == 'CLONED' else \
            'DEFINITION_SCHEMA.SHARD_HASH'
        sRow = dict(TABLE_ID=sTableId, GROUP_ID=sGroupId(sGroup))
        if sView.endswith('SHARD_HASH'):
            sRow['SHARD_NO'] = sNo
        _insert(aConn, sView, sRow)
    for sNo, (sName, sValue, sGroup) in enumerate(sShard.get('shards', []), 1):
        _insert(aConn, 'DEFINITION_SCHEMA.SHARD_LIST' if sShard['strategy'] == 'LIST SHARDING'
                else 'DEFINITION_SCHEMA.SHARD_RANGE', dict(
                    TABLE_ID=sTableId, SHARD_NO=sNo, SHARD_NAME=sName, VALUE_STRING=sValue,
                    GROUP_ID=sGroupId(sGroup)))


def describeRelation(aConn, aSchema, aTable, aUser):
    """The result columns of SELECT * on a table (the user's schema path when aSchema is None), as
    dicts of the definition schema's values, or None when there is no such table."""
    if aSchema is None:
        sRow = aConn.execute(
            'SELECT T.TABLE_ID, S.SCHEMA_NAME FROM DEFINITION_SCHEMA.TABLES T '
            'JOIN DEFINITION_SCHEMA.SCHEMATA S ON S.SCHEMA_ID = T.SCHEMA_ID '
            'JOIN DEFINITION_SCHEMA.USER_SCHEMA_PATH P ON P.SCHEMA_ID = T.SCHEMA_ID '
            'JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A ON A.AUTH_ID = P.AUTH_ID '
            'WHERE T.TABLE_NAME = ? AND A.AUTHORIZATION_NAME IN (?, \'PUBLIC\') '
            'ORDER BY A.AUTHORIZATION_NAME = \'PUBLIC\', P.SEARCH_ORDER', (aTable, aUser)).fetchone()
    else:
        sRow = aConn.execute(
            'SELECT T.TABLE_ID, S.SCHEMA_NAME FROM DEFINITION_SCHEMA.TABLES T '
            'JOIN DEFINITION_SCHEMA.SCHEMATA S ON S.SCHEMA_ID = T.SCHEMA_ID '
            'WHERE T.TABLE_NAME = ? AND S.SCHEMA_NAME = ?', (aTable, aSchema)).fetchone()
    if sRow is None:
        return None
    sColumns = []
    for sValues in aConn.execute(
            'SELECT C.COLUMN_NAME, D.DATA_TYPE_ID, D.STRING_LENGTH_UNIT_ID, D.CHARACTER_MAXIMUM_LENGTH, '
            'D.NUMERIC_PRECISION, D.NUMERIC_SCALE, D.DATETIME_PRECISION, D.INTERVAL_TYPE_ID, '
            'D.INTERVAL_PRECISION, C.IS_NULLABLE FROM DEFINITION_SCHEMA.COLUMNS C '
            'JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR D ON D.DTD_IDENTIFIER = C.DTD_IDENTIFIER '
            'WHERE C.TABLE_ID = ? AND C.IS_UNUSED = FALSE ORDER BY C.LOGICAL_ORDINAL_POSITION', (sRow[0],)):
        sColumns.append(dict(zip(('name', 'type', 'unit', 'length', 'precision', 'scale', 'fraction', 'interval',
                                  'leading', 'nullable'), sValues), schema=sRow[1], table=aTable))
    return sColumns


def _schemaIds(aConn, aObject):
    """The schema id and the owner id (the schema's owner unless described) of a described object."""
    sSchemaId = _idOf(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID', 'SCHEMA_NAME', aObject['schema'])
    if 'owner' in aObject:
        return sSchemaId, _authId(aConn, aObject['owner'])
    return sSchemaId, aConn.execute('SELECT OWNER_ID FROM DEFINITION_SCHEMA.SCHEMATA WHERE SCHEMA_ID = ?',
                                    (sSchemaId,)).fetchone()[0]


def addRoutine(aConn, aRoutine):
    """ROUTINES and PARAMETERS rows of one described procedure or function."""
    sSchemaId, sOwner = _schemaIds(aConn, aRoutine)
    _insert(aConn, 'DEFINITION_SCHEMA.ROUTINES', dict(
        SPECIFIC_ID=_nextId(aConn, 'DEFINITION_SCHEMA.ROUTINES', 'SPECIFIC_ID'), SPECIFIC_SCHEMA_ID=sSchemaId,
        SPECIFIC_OWNER_ID=sOwner, SPECIFIC_NAME=aRoutine['name'], ROUTINE_TYPE=aRoutine['type'],
        ROUTINE_DEFINITION=aRoutine.get('definition', '%s "%s"."%s"\nIS\nBEGIN\n    NULL;\nEND;\n' % (
            aRoutine['type'], aRoutine['schema'], aRoutine['name'])),
        IS_BUILTIN=_bool(aRoutine.get('builtin', False)), COMMENTS=aRoutine.get('comment')))
    sWhere = dict(SPECIFIC_CATALOG=CATALOG, SPECIFIC_SCHEMA=aRoutine['schema'], SPECIFIC_NAME=aRoutine['name'])
    _insert(aConn, 'INFORMATION_SCHEMA.ROUTINES', dict(sWhere, ROUTINE_TYPE=aRoutine['type']))
    for sPosition, (sName, sDecl, sMode) in enumerate(aRoutine.get('parameters', []), 1):
        _insert(aConn, 'INFORMATION_SCHEMA.PARAMETERS', dict(
            sWhere, ORDINAL_POSITION=sPosition, PARAMETER_NAME=sName, IS_RESULT=_bool(sMode == 'RESULT'),
            PARAMETER_MODE=None if sMode == 'RESULT' else sMode, **describeType(sDecl)))


def addSynonym(aConn, aSynonym):
    sSchemaId, sOwner = _schemaIds(aConn, aSynonym)
    _insert(aConn, 'DEFINITION_SCHEMA.SYNONYMS', dict(
        SYNONYM_ID=_nextId(aConn, 'DEFINITION_SCHEMA.SYNONYMS', 'SYNONYM_ID'), SCHEMA_ID=sSchemaId,
        OWNER_ID=sOwner, SYNONYM_NAME=aSynonym['name'], OBJECT_SCHEMA_NAME=aSynonym['object_schema'],
        OBJECT_NAME=aSynonym['object'], IS_BUILTIN=_bool(aSynonym.get('builtin', False))))


def addSequence(aConn, aSequence):
    """A SEQUENCES row and its X$SEQUENCE row per member ('restart': one value per member, the first
    repeated for the other active ones; None for a sequence no member holds)."""
    sSchemaId, sOwner = _schemaIds(aConn, aSequence)
    sId = _nextId(aConn, 'DEFINITION_SCHEMA.SEQUENCES', 'SEQUENCE_ID')
    _insert(aConn, 'DEFINITION_SCHEMA.SEQUENCES', dict(
        SEQUENCE_ID=sId, SCHEMA_ID=sSchemaId, OWNER_ID=sOwner, SEQUENCE_NAME=aSequence['name'],
        PHYSICAL_ID=7000 + sId, START_VALUE=aSequence.get('start', 1), INCREMENT=aSequence.get('increment', 1),
        MAXIMUM_VALUE=aSequence.get('max', 9223372036854775807), MINIMUM_VALUE=aSequence.get('min', 1),
        CYCLE_OPTION=_bool(aSequence.get('cycle', False)), CACHE_SIZE=aSequence.get('cache', 20),
        IS_BUILTIN=_bool(aSequence.get('builtin', False)), COMMENTS=aSequence.get('comment')))
    sRestarts = aSequence.get('restart', [1])
    if sRestarts is None:
        return
    sMembers, sActive = _memberIds(aConn)
    for i, sMember in enumerate(sMembers):
        sValue = sRestarts[i] if i < len(sRestarts) else (sRestarts[0] if sActive[sMember] else 999999)
        _insert(aConn, 'FIXED_TABLE_SCHEMA.X$SEQUENCE', dict(
            CLUSTER_MEMBER_ID=sMember, PHYSICAL_ID=7000 + sId, RESTART_VALUE=sValue))


def addType(aConn, aRow):
    if isinstance(aRow, dict):      # a whole TYPE_INFO row
        _insert(aConn, 'DEFINITION_SCHEMA.TYPE_INFO', aRow)
        return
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

_REWRITES = [
    (re.compile(r'\(\s*(\d+)\s+(?:OCTETS|CHARACTERS)\s*\)', re.I), r'(\1)'),
    (re.compile(r'\bUSER_ID\s*\(\s*\)', re.I),
     '(SELECT UID.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS UID WHERE UID.AUTHORIZATION_NAME = CURRENT_USER)'),
    (re.compile(r'\bCURRENT_USER\b(?!\s*\()', re.I), 'VELPEER_CURRENT_USER()'),
]

# The member suffix after a table's name: @LOCAL, @GLOBAL[IGNORE_INACTIVE_MEMBER].
MEMBER_SUFFIX_RE = re.compile(r'\s*@\s*(?:LOCAL|GLOBAL)(?:\s*\[[A-Z_ ,]*\])?', re.I)

# A member suffix on a name, and what follows it (an alias or a keyword).
_MEMBER_RE = re.compile(r'\b(\w+)\.("?)([\w$]+)\2@(LOCAL|GLOBAL)(?:\s*\[[A-Z_ ]*\])?(?=(\s+(?:AS\s+)?(\w+))?)', re.I)
_NOT_ALIASES = {'WHERE', 'JOIN', 'ON', 'GROUP', 'ORDER', 'INNER', 'LEFT', 'RIGHT', 'CROSS', 'FULL', 'UNION',
                'HAVING', 'LIMIT', 'FETCH', 'OFFSET', 'NATURAL', 'USING', 'INTO', 'SET', 'VALUES'}
_ACTIVE_MEMBERS = 'SELECT MEMBER_ID FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" WHERE IS_ACTIVE = 1'
_LOCAL_MEMBER = 'SELECT MEMBER_ID FROM FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" WHERE IS_LOCAL = 1'
# tables with values of the reading session: the user name is the session's user
_SESSION_TABLES = {
    ('DICTIONARY_SCHEMA', 'IMPLEMENTATION_INFO'):
        '(SELECT IMPLEMENTATION_INFO_ID, IMPLEMENTATION_INFO_NAME, INTEGER_VALUE, CASE IMPLEMENTATION_INFO_ID '
        'WHEN 47 THEN VELPEER_CURRENT_USER() ELSE CHARACTER_VALUE END AS CHARACTER_VALUE '
        'FROM DICTIONARY_SCHEMA."IMPLEMENTATION_INFO")',
}


def _memberTable(aMatch):
    """A dictionary table read from the local member or from every active member: the fixture's
    per-member tables are filtered by CLUSTER_MEMBER_ID; the shared ones read globally get one copy
    per active member.  Other names just lose the suffix."""
    sSchema, sQuote, sName, sWhere = aMatch.group(1), aMatch.group(2), aMatch.group(3), aMatch.group(4).upper()
    sColumns = VIEWS.get((sSchema.upper(), sName.upper()))
    sPlain = '%s.%s%s%s' % (sSchema, sQuote, sName, sQuote)
    if sColumns is None:
        return sPlain
    sPerMember = any(c == 'CLUSTER_MEMBER_ID' for c, _ in sColumns)
    if (sSchema.upper(), sName.upper()) in _SESSION_TABLES:
        sText = _SESSION_TABLES[(sSchema.upper(), sName.upper())]
    elif sPerMember:
        sText = '(SELECT * FROM %s.\"%s\" WHERE CLUSTER_MEMBER_ID IN (%s))' % (
            sSchema, sName, _ACTIVE_MEMBERS if sWhere == 'GLOBAL' else _LOCAL_MEMBER)
    elif sWhere == 'GLOBAL':
        sText = '(SELECT VELPEER_M.MEMBER_ID AS CLUSTER_MEMBER_ID, VELPEER_D.* FROM %s.\"%s\" VELPEER_D, ' \
                'FIXED_TABLE_SCHEMA."X$CLUSTER_MEMBER" VELPEER_M WHERE VELPEER_M.IS_ACTIVE = 1)' % (sSchema, sName)
    else:
        return sPlain
    sAlias = aMatch.group(6)
    if sAlias is None or sAlias.upper() in _NOT_ALIASES:
        sText += ' AS "%s"' % sName
    return sText


def _mapCode(aSql, aFunction):
    """The text with aFunction applied to its code, a member suffix after a quoted name
    ("S"."T"@LOCAL) left out; literals, quoted names and comments stay as they are."""
    sOut = []
    sAfterName = False
    for sKind, sText in sqltext.pieces(aSql):
        if sKind == sqltext.CODE:
            if sAfterName:
                sAfter = MEMBER_SUFFIX_RE.match(sText)
                sText = sText[sAfter.end():] if sAfter else sText
            sText = aFunction(sText)
        sOut.append(sText)
        sAfterName = sKind == sqltext.NAME
    return ''.join(sOut)


def _rewriteCode(aCode):
    aCode = MEMBER_SUFFIX_RE.sub('', _MEMBER_RE.sub(_memberTable, aCode))
    for sPattern, sReplacement in _REWRITES:
        aCode = sPattern.sub(sReplacement, aCode)
    return aCode


def rewrite(aSql):
    """The dictionary SQL as SQLite reads it."""
    return _mapCode(aSql, _rewriteCode)


def stripMemberSuffixes(aSql):
    """The text without member suffixes, for a server of its own: its one member is the
    local one and the only active one, so either suffix names its own table."""
    return _mapCode(aSql, lambda aCode: MEMBER_SUFFIX_RE.sub('', aCode))


_DICTIONARY_RE = re.compile(r'\b(?:%s)\b' % '|'.join(SCHEMAS), re.I)


def readsDictionary(aSql):
    """Whether the text names a dictionary schema."""
    return _DICTIONARY_RE.search(aSql) is not None


# SELECT * of one table that returns no row: the way a client asks for a table's columns.
RELATION_RE = re.compile(r'^\s*SELECT\s+\*\s+FROM\s+(?:"((?:[^"]|"")*)"\s*\.\s*)?"((?:[^"]|"")*)"\s+'
                         r'WHERE\s+1\s*=\s*0\s*$', re.I)


_CAST_RE = re.compile(r'^CAST\s*\((.*)\bAS\s+([A-Z_][A-Z_ ]*?(?:\s*\([^()]*\))?)\s*\)(?:\s+(?:AS\s+)?"?\w+"?)?$',
                      re.I | re.S)


def selectListItems(aSql):
    """The texts of a SELECT's select-list items ([] for other statements)."""
    sText = sqltext.withoutComments(aSql)
    sMatch = re.match(r'\s*SELECT\s+(?:DISTINCT\s+)?', sText, re.I)
    if not sMatch:
        return []
    sDepth, i, sEnd = 0, sMatch.end(), None
    while i < len(sText):
        c = sText[i]
        if c in '\'"':
            i = sqltext.skipQuoted(sText, i)
            continue
        if c == '(':
            sDepth += 1
        elif c == ')':
            sDepth -= 1
        elif sDepth == 0 and re.match(r'FROM\b', sText[i:i + 5], re.I) and not sText[i - 1].isalnum() \
                and sText[i - 1] != '_':
            sEnd = i
            break
        i += 1
    return sqltext.splitTopLevel(sText[sMatch.end():sEnd])


def selectListTypes(aSql):
    """Per select-list item, the type of its outermost CAST ('' when it has none).

    SQLite gives an expression no declared type; the server gives it the
    type of the cast, so that is the result column's type.
    """
    sTypes = []
    for sItem in selectListItems(aSql):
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


def _rowName(aRow):
    """The name of a described row: a dict's 'name', else the list's second item."""
    if isinstance(aRow, dict):
        return aRow.get('name')
    return aRow[1] if len(aRow) > 1 else None


def fill(aConn, aObjects=None):
    """The fixture's rows, with the described objects aObjects (the rules' "dictionary"), through aConn:
    an SQLite connection the schemas are attached to, or anything that runs the same statements."""
    sObjects = aObjects if aObjects is not None else {}
    sAdders = {'members': addMember, 'authorizations': addAuthorization, 'schemas': addSchema,
               'tablespaces': addTablespace, 'groups': addGroup, 'cluster_members': addClusterMember,
               'profiles': addProfile, 'users': addUser, 'public_synonyms': addPublicSynonym,
               'catalog': addCatalog, 'schema_paths': addSchemaPath,
               'privileges': addPrivilege, 'tables': addTable, 'routines': addRoutine,
               'synonyms': addSynonym, 'sequences': addSequence, 'types': addType,
               'implementation_info': addImplementationInfo, 'grants': grants.addGrant}
    # 'replace': the keys whose sample rows the described ones replace instead of joining
    sReplaced = set(sObjects.get('replace', []))
    # 'leave_out': per key, the names of rows (sample or described) not to add
    sLeftOut = sObjects.get('leave_out', {})
    for sKey, sAdd in sAdders.items():
        sRows = ([] if sKey in sReplaced else DEFAULT_OBJECTS.get(sKey, [])) + sObjects.get(sKey, [])
        for sRow in sRows:
            if _rowName(sRow) not in sLeftOut.get(sKey, []):
                sAdd(aConn, sRow)


class Dictionary:
    """The dictionary schemas of one peer, shared by its sessions."""

    _gCounter = itertools.count(1)

    def __init__(self, aObjects=None):
        import sqlite3          # the SQLite store's alone: the PostgreSQL store's dictionary is PostgreSQL's
        sId = '%d-%d' % (os.getpid(), next(self._gCounter))
        self.mUris = {s: 'file:velpeer-dict-%s-%s?mode=memory&cache=shared' % (sId, s) for s in SCHEMAS}
        self.mKeeper = sqlite3.connect(':memory:', uri=True, isolation_level=None, check_same_thread=False)
        self.attach(self.mKeeper, '')
        _create(self.mKeeper)
        fill(self.mKeeper, aObjects)

    def attach(self, aConn, aUser):
        """Makes a session's connection see the dictionary as the server's sessions do."""
        for sSchema, sUri in self.mUris.items():
            aConn.execute('ATTACH DATABASE ? AS %s' % sSchema, (sUri,))
        self.functions(aConn, aUser)

    def sessionText(self, aConn, aUser, aSql):
        """A session's SQL as SQLite reads it."""
        return rewrite(aSql)

    def ownStatement(self, aSession, aSql, aPrepare, aParamRows=None):
        """The reply to a statement the dictionary carries out itself, or None."""
        return None

    def describesStore(self, aName):
        """Whether the store's table or view of that name, if there is one, is in the dictionary."""
        return False

    def functions(self, aConn, aUser):
        aConn.execute('PRAGMA case_sensitive_like = ON')
        aConn.create_function('CURRENT_CATALOG', 0, lambda: CATALOG, deterministic=True)
        aConn.create_function('VELPEER_CURRENT_USER', 0, lambda: aUser)
        aConn.create_function('SPLIT_PART', 3, _splitPart, deterministic=True)
        aConn.create_function('TO_NUMBER', 1, _toNumber, deterministic=True)

    def close(self):
        self.mKeeper.close()
