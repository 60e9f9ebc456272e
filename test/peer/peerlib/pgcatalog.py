"""The PostgreSQL store's dictionary: the dictionary schemas read from PostgreSQL's catalog.

The fixture of dictionary.py (users, grants, tablespaces, cluster members and
its sample tables) lies in tables of the store's database; the store's own
tables, views, columns, keys, checks, indexes and comments are PostgreSQL's
catalog of the user's schema, read through views of the store's (SCHEMA) that
say them as the dictionary says them: names mapped back (pgnames), PostgreSQL's
types read back as the system's declared types, the system's text of a
default. A dictionary table is a view of the fixture's rows and the store's
objects as the reading user sees them (the user its session's connection names,
USER_SETTING, whose current schema, owner id and tablespace the store's objects
show): each session sees its own uncommitted DDL as PostgreSQL's catalog shows
it, and nothing is copied or made again when the catalog changes. All of it is
made by the store's set-up role once for each version of what it holds
(install).

The store session hands each statement to ownStatement first: a client's
description of a table (SELECT * ... WHERE 1 = 0) is answered from the
dictionary, the statements the DDL commands print are run without what only
the server keeps (serverText), and a view's query is kept in the system's own
text with the view (keepViewText), for DESC and the DDL commands to show.
"""
import hashlib
import inspect
import re
import threading
import types
import weakref

from . import dictionary
from . import dictionary_grants
from . import images as im
from . import livedict
from . import names
from . import pgnames
from . import pgsql
from . import pgstore
from . import pgtypes
from . import sqltext
from . import store as st

# the dictionary's tables, views and functions, the set-up role's; the store role reads and calls them
SCHEMA = 'vel_dictionary'

# ------------------------------------------------------------ types read back

# PostgreSQL keeps no leading precision of an interval: the dictionary says the system's default
_INTERVAL_LEADING = 2


def systemType(aOid, aTypmod, aDomain=None, aModule=None):
    """The system's declared type of a store column of PostgreSQL's type aOid and modifier aTypmod
    (the base type's, for a domain) and of the store's domain aDomain, or of the module's type aModule
    (pgtypes.MODULE_TYPES), by the store's table of types; None for a type the system has no name for."""
    if aModule is not None:
        sColumn = pgtypes.moduleColumn(aModule, aTypmod)
    elif aDomain is None and aOid in _LONG:
        return _LONG[aOid]          # no value decides: the column is declared long
    else:
        sColumn = pgtypes.resultColumn('', aOid, aTypmod, aDomain, [])
    if sColumn is None:
        return None
    sType, sPrecision, sScale, sUnit, sIndicator = sColumn
    if sType in (im.INTERVAL_YM, im.INTERVAL_DS):
        sPrecision = _INTERVAL_LEADING
    return st.declarationOf(st.Column('', sType, sPrecision, sScale, sUnit, sIndicator))


_LONG = {pgtypes.OID_TEXT: 'LONG VARCHAR', pgtypes.OID_BYTEA: 'LONG VARBINARY'}

# The same reading in PostgreSQL's SQL, over b.base (the column's type, a domain's base type), b.mod (its
# modifier) and b.dom (the domain's name, or NULL): the column's image type, precision, scale, length unit
# and interval indicator as an array (NULL for a type the system has no name for), then the dictionary's
# fields of its declared type (dictionary.describeType and typeDescriptor).

_SIMPLE_OIDS = ((pgtypes.OID_INT2, im.NATIVE_SMALLINT), (pgtypes.OID_INT4, im.NATIVE_INTEGER),
                (pgtypes.OID_INT8, im.NATIVE_BIGINT), (pgtypes.OID_FLOAT4, im.NATIVE_REAL),
                (pgtypes.OID_FLOAT8, im.NATIVE_DOUBLE), (pgtypes.OID_BOOL, im.BOOLEAN))
_TIME_OIDS = ((pgtypes.OID_TIME, im.TIME), (pgtypes.OID_TIMETZ, im.TIME_TZ), (pgtypes.OID_TIMESTAMP, im.TIMESTAMP),
              (pgtypes.OID_TIMESTAMPTZ, im.TIMESTAMP_TZ))
# PostgreSQL's interval fields, in the order the system's qualifiers name them, and their modifier bits
_INTERVAL_FIELDS = (('YEAR', 4), ('MONTH', 2), ('DAY', 8), ('HOUR', 1024), ('MINUTE', 2048), ('SECOND', 4096))


def _image(aType, aPrecision='NULL', aScale='NULL', aUnit=0, aIndicator=0):
    return 'ARRAY[%d, %s, %s, %d, %s]' % (aType, aPrecision, aScale, aUnit, aIndicator)


def _moduleCases():
    """The image array of a column of the module's types (b.own its name), as pgtypes.moduleColumn reads
    their modifiers."""
    sOut = []
    sNone = 'b.mod < 0'
    for sName, sType in pgtypes.MODULE_TYPES.items():
        sOwn = "b.own = '%s'" % sName
        if sType == im.NUMBER:
            sOut += ['WHEN %s AND %s THEN %s' % (sOwn, sNone, _image(im.NUMBER, '38')),
                     'WHEN %s AND b.mod & %d <> 0 THEN %s' % (sOwn, pgtypes.MODULE_FLOAT,
                                                             _image(im.FLOAT, 'b.mod & 65535')),
                     'WHEN %s THEN %s' % (sOwn, _image(im.NUMBER, 'b.mod >> 8', '(b.mod & 255) - 128'))]
        elif sType in (im.CHARACTER, im.VARCHAR, im.BINARY, im.VARBINARY):
            sWidest, _, _, sUnit, _ = pgtypes.moduleColumn(sName, -1)
            sOut += ['WHEN %s AND %s THEN %s' % (sOwn, sNone, _image(sType, str(sWidest), 'NULL', sUnit))]
            if sUnit:
                sOut += ['WHEN %s AND b.mod & %d <> 0 THEN %s' % (sOwn, pgtypes.MODULE_OCTETS, _image(
                    sType, 'b.mod & %d' % (pgtypes.MODULE_OCTETS - 1), 'NULL', 2))]
            sOut += ['WHEN %s THEN %s' % (sOwn, _image(sType, 'b.mod', 'NULL', sUnit))]
        elif sType in (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ):
            sOut += ['WHEN %s THEN %s' % (sOwn, _image(sType, 'CASE WHEN b.mod BETWEEN 0 AND 6 THEN b.mod ELSE 6 END'))]
        elif sType in (im.INTERVAL_YM, im.INTERVAL_DS):
            _, sLead, sScale, _, sIndicator = pgtypes.moduleColumn(sName, -1)
            sOut += ['WHEN %s THEN ARRAY[%d, CASE WHEN %s THEN %d ELSE (b.mod >> 4) & 15 END, CASE WHEN iq.seconds '
                     'THEN CASE WHEN %s THEN %s ELSE b.mod & 15 END END, 0, iq.indicator]' % (
                         sOwn, sType, sNone, sLead, sNone, 'NULL' if sScale is None else sScale)]
        else:
            sOut += ['WHEN %s THEN %s' % (sOwn, _image(sType))]
    return sOut


def _moduleIndicator():
    """The SQL of the interval indicator of a column of the module's interval types (b.own, b.mod), else
    NULL."""
    return ("CASE WHEN b.own IN ('INTERVAL YEAR TO MONTH', 'INTERVAL DAY TO SECOND') THEN CASE WHEN b.mod >= 0 "
            "THEN b.mod >> 8 WHEN b.own = 'INTERVAL YEAR TO MONTH' THEN %d ELSE %d END END"
            % (im.INTERVAL_INDICATORS['YEAR TO MONTH'], im.INTERVAL_INDICATORS['DAY TO SECOND']))


def _imageCase():
    """The SQL of the image array, over b.base, b.mod, b.dom, b.pre and b.digits (a domain's name without
    the digits it ends with, and those digits), b.own (the module's type's name, or NULL) and iq
    (_intervalQualifiers)."""
    sOut = ["CASE WHEN b.dom = '%s' THEN %s" % (pgtypes.DATE_DOMAIN, _image(im.DATE))] + _moduleCases()
    sOut += ['WHEN b.dom IS NULL AND b.base = %d THEN %s' % (pgtypes.OID_TEXT, _image(im.LONGVARCHAR)),
             'WHEN b.dom IS NULL AND b.base = %d THEN %s' % (pgtypes.OID_BYTEA, _image(im.LONGVARBINARY)),
             # the scale is 11 bits, signed (PostgreSQL keeps scales below zero)
             'WHEN b.base = %d AND b.mod >= 4 THEN %s' % (pgtypes.OID_NUMERIC, _image(
                 im.NUMBER, '((b.mod - 4) >> 16) & 65535', '(((b.mod - 4) & 2047) # 1024) - 1024')),
             'WHEN b.base = %d THEN %s' % (pgtypes.OID_NUMERIC, _image(im.NUMBER, '38'))]
    sOut += ['WHEN b.base = %d THEN %s' % (o, _image(t)) for o, t in _SIMPLE_OIDS]
    sOut += ['WHEN b.base = %d AND b.mod >= 4 THEN %s'
             % (pgtypes.OID_BPCHAR, _image(im.CHARACTER, 'b.mod - 4', 'NULL', 1)),
             'WHEN b.base = %d AND b.mod >= 4 THEN %s'
             % (pgtypes.OID_VARCHAR, _image(im.VARCHAR, 'b.mod - 4', 'NULL', 1)),
             'WHEN b.base IN (%d, %d, %d, %d) THEN %s' % (pgtypes.OID_BPCHAR, pgtypes.OID_TEXT, pgtypes.OID_UNKNOWN,
                                                          pgtypes.OID_VARCHAR, _image(im.VARCHAR, '4000', 'NULL', 1)),
             'WHEN b.base = %d THEN %s' % (pgtypes.OID_BYTEA, _image(im.VARBINARY, '4000'))]
    sOut += ['WHEN b.base = %d THEN %s' % (o, _image(t, 'CASE WHEN b.mod BETWEEN 0 AND 6 THEN b.mod ELSE 6 END'))
             for o, t in _TIME_OIDS]
    sOut += ['WHEN b.base = %d THEN %s' % (pgtypes.OID_DATE, _image(im.DATE)),
             'WHEN b.base = %d AND iq.indicator IS NOT NULL THEN ARRAY[CASE WHEN iq.indicator IN (%s) THEN %d ELSE %d '
             'END, %d, CASE WHEN iq.seconds THEN CASE WHEN b.mod >= 0 AND b.mod & 65535 <> 65535 THEN b.mod & 65535 '
             'ELSE 6 END END, 0, iq.indicator]' % (
                 pgtypes.OID_INTERVAL, ', '.join(map(str, im.YEAR_MONTH_INDICATORS)), im.INTERVAL_YM, im.INTERVAL_DS,
                 _INTERVAL_LEADING),
             'END']
    return '\n         '.join(sOut)


def _qualifierRows():
    """(modifier bits, qualifier, indicator, whether it ends in SECOND) of each of the system's interval
    qualifiers: PostgreSQL's bits of its fields, from the first to the last; no bits are DAY TO SECOND."""
    sFields = [f for f, _ in _INTERVAL_FIELDS]
    sRows = []
    for sQualifier, sIndicator in im.INTERVAL_INDICATORS.items():
        sFirst, sLast = sQualifier.split(' TO ')[0], sQualifier.split(' TO ')[-1]
        sBits = sum(b for f, b in _INTERVAL_FIELDS[sFields.index(sFirst):sFields.index(sLast) + 1])
        sRows.append((sBits, sQualifier, sIndicator, sLast == 'SECOND'))
        if sQualifier == 'DAY TO SECOND':
            sRows.append((0, sQualifier, sIndicator, True))
    return sRows


def _intervalQualifiers():
    """The SQL of iq(bits, qualifier, indicator, seconds), _qualifierRows."""
    return '(VALUES %s) iq(bits, qualifier, indicator, seconds)' % ', '.join(
        "(%d, '%s', %d, %s)" % (b, q, i, str(e).lower()) for b, q, i, e in _qualifierRows())


_MODULE_NAMESPACE = "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = '%s')" % pgtypes.MODULE_SCHEMA


def _known():
    """The SQL of whether a column (pg_attribute a of pg_type t) is of a type the system has a name for: what
    _imageCase reads as an image type."""
    sBase = "CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END"
    sMod = "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END"
    sOids = sorted({o for o, _ in _SIMPLE_OIDS + _TIME_OIDS} | {
        pgtypes.OID_NUMERIC, pgtypes.OID_BPCHAR, pgtypes.OID_VARCHAR, pgtypes.OID_TEXT, pgtypes.OID_UNKNOWN,
        pgtypes.OID_BYTEA, pgtypes.OID_DATE})
    sBits = sorted({b for b, _, _, _ in _qualifierRows()})
    return ("(%s IN (%s) OR (t.typtype = 'b' AND t.typnamespace = %s AND t.typname IN (%s)) OR "
            "(%s = %d AND (%s < 0 OR ((%s) >> 16) & 32767 IN (%s))))" % (
                sBase, ', '.join(map(str, sOids)), _MODULE_NAMESPACE,
                ', '.join("'%s'" % n for n in pgtypes.MODULE_TYPES), sBase, pgtypes.OID_INTERVAL, sMod, sMod,
                ', '.join(map(str, sBits))))


def _typeFields():
    """f: the dictionary's fields of the image type i.t (precision i.p, scale i.s, unit i.u, indicator i.ind)."""
    sChars = (im.CHARACTER, im.VARCHAR, im.BINARY, im.VARBINARY)
    sLongs = (im.LONGVARCHAR, im.LONGVARBINARY)
    sNatives = dict((n, p) for n, p in ((im.NATIVE_SMALLINT, 16), (im.NATIVE_INTEGER, 32), (im.NATIVE_BIGINT, 64),
                                        (im.NATIVE_REAL, 24), (im.NATIVE_DOUBLE, 53)))
    sIntegers = (im.NATIVE_SMALLINT, im.NATIVE_INTEGER, im.NATIVE_BIGINT)
    sTimes = (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ)
    sIntervals = (im.INTERVAL_YM, im.INTERVAL_DS)
    sNames = {t: dictionary.describeType(n)['DATA_TYPE'] for t, n in (
        (im.BOOLEAN, 'BOOLEAN'), (im.NATIVE_SMALLINT, 'NATIVE_SMALLINT'), (im.NATIVE_INTEGER, 'NATIVE_INTEGER'),
        (im.NATIVE_BIGINT, 'NATIVE_BIGINT'), (im.NATIVE_REAL, 'NATIVE_REAL'), (im.NATIVE_DOUBLE, 'NATIVE_DOUBLE'),
        (im.NUMBER, 'NUMBER'), (im.CHARACTER, 'CHAR(1)'), (im.VARCHAR, 'VARCHAR(1)'), (im.LONGVARCHAR, 'LONG VARCHAR'),
        (im.BINARY, 'BINARY(1)'), (im.VARBINARY, 'VARBINARY(1)'), (im.LONGVARBINARY, 'LONG VARBINARY'),
        (im.DATE, 'DATE'), (im.TIME, 'TIME'), (im.TIMESTAMP, 'TIMESTAMP'), (im.TIME_TZ, 'TIME WITH TIME ZONE'),
        (im.TIMESTAMP_TZ, 'TIMESTAMP WITH TIME ZONE'))}
    sList = lambda aTypes: ', '.join(str(t) for t in aTypes)
    sLength = 'CASE WHEN i.t IN (%s) THEN i.p WHEN i.t IN (%s) THEN %d END' % (sList(sChars), sList(sLongs), 2147483647)
    sScale = 'CASE WHEN i.t = %d THEN coalesce(i.s, 0) WHEN i.t IN (%s) THEN 0 END' % (im.NUMBER, sList(sIntegers))
    return """CROSS JOIN LATERAL (SELECT i.t AS data_type_id,
                             CASE WHEN i.t IN (%(chars)s) THEN i.u WHEN i.t = %(longvarchar)d THEN 2 ELSE 0 END
                             AS string_length_unit_id,
                             %(length)s AS character_maximum_length,
                             CASE WHEN i.t = %(number)d THEN i.p %(natives)s END AS numeric_precision,
                             CASE WHEN i.t = %(number)d THEN 10 WHEN i.t IN (%(nativelist)s) THEN 2 END
                             AS numeric_precision_radix,
                             %(scale)s AS numeric_scale,
                             CASE WHEN i.t = %(number)d AND i.s IS NULL THEN %(noscale)d ELSE %(scale)s END
                             AS descriptor_scale,
                             CASE WHEN i.t IN (%(times)s) THEN i.p WHEN i.t IN (%(intervals)s) THEN i.s END
                             AS datetime_precision,
                             CASE WHEN i.t IN (%(intervals)s) THEN i.ind END AS interval_type_id,
                             CASE WHEN i.t IN (%(intervals)s) THEN i.p END AS interval_precision,
                             CASE WHEN i.t IN (%(intervals)s) THEN 'INTERVAL ' || i.qualifier %(names)s END
                             AS data_type) f""" % dict(
        chars=sList((im.CHARACTER, im.VARCHAR)), longvarchar=im.LONGVARCHAR, length=sLength, number=im.NUMBER,
        natives=' '.join('WHEN i.t = %d THEN %d' % (t, p) for t, p in sNatives.items()),
        nativelist=sList(sNatives), scale=sScale, noscale=dictionary.NUMBER_WITHOUT_SCALE, times=sList(sTimes),
        intervals=sList(sIntervals), names=' '.join("WHEN i.t = %d THEN '%s'" % (t, n) for t, n in sNames.items()))


# ------------------------------------------------------------ names

_LOWER = 'abcdefghijklmnopqrstuvwxyz'
_SWAPPED = "'%s%s', '%s%s'" % (_LOWER, _LOWER.upper(), _LOWER.upper(), _LOWER)


def _systemName(aExpression):
    """The SQL of the system's name of what PostgreSQL keeps as aExpression (pgnames.systemName)."""
    return 'pg_catalog.translate(%s, %s)' % (aExpression, _SWAPPED)


def _hidden(aExpression):
    """The SQL of whether the name aExpression (either side's, the test ignores the case) is one of the
    peer's own, never shown as the user's (livedict._hidden)."""
    sUpper = 'pg_catalog.upper(%s COLLATE "C")' % aExpression
    return "(%s IN (%s) OR %s LIKE 'VELPEER\\_%%')" % (sUpper, ', '.join("'%s'" % n for n in livedict._HIDDEN), sUpper)


# ------------------------------------------------------------ default clauses read back

def _defaultFunction():
    """default_text: the system's text of a default PostgreSQL keeps as an expression: its casts left out
    (a number PostgreSQL quoted written as a number), its quoted names mapped back, the store's conversion
    of the value to its column's type (pgsql.CONVERSIONS, around the value as the user wrote it, its first
    argument) left out, and no parentheses around a lone number or string."""
    return r"""
CREATE FUNCTION %(schema)s.code_end(aText text, aFrom int4, aStop text) RETURNS int4
LANGUAGE plpgsql IMMUTABLE STRICT AS $vel$
-- Where the code of aText from aFrom on (its literals and quoted names passed over) reaches the
-- character aStop at depth 0 of its parentheses: ')' the one that closes the '(' at aFrom, ',' the first
-- comma outside parentheses; 0 where it does not.
DECLARE
    sAt int4 := aFrom;
    sDepth int4 := 0;
    sChar text;
    sQuoted text;
BEGIN
    WHILE sAt <= length(aText) LOOP
        sChar := substr(aText, sAt, 1);
        IF sChar IN ('''', '"') THEN
            sQuoted := substring(substr(aText, sAt) FROM '^(''(?:[^'']|'''')*''|"(?:[^"]|"")*")');
            IF sQuoted IS NULL THEN
                RETURN 0;
            END IF;
            sAt := sAt + length(sQuoted);
            CONTINUE;
        END IF;
        IF sChar = '(' THEN
            sDepth := sDepth + 1;
        ELSIF sChar = ')' THEN
            sDepth := sDepth - 1;
        END IF;
        IF sChar = aStop AND sDepth = 0 THEN
            RETURN sAt;
        END IF;
        IF sDepth < 0 THEN
            RETURN 0;
        END IF;
        sAt := sAt + 1;
    END LOOP;
    RETURN 0;
END
$vel$;

CREATE FUNCTION %(schema)s.default_text(aExpression text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $vel$
DECLARE
    sOut text := '';
    sRest text := aExpression;
    sPiece text;
    sMatch text[];
    sCast boolean := false;
    sText text;
    sInner text;
    sEnd int4;
BEGIN
    WHILE sRest <> '' LOOP
        -- a number PostgreSQL quoted and cast: the number
        sMatch := regexp_match(sRest, '^(''([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?)''::\s*'
                                      '(?:integer|bigint|smallint|numeric|real|double\s+precision)\y(?:\([^()]*\))?)');
        IF sMatch IS NOT NULL THEN
            sOut := sOut || sMatch[2];
            sRest := substr(sRest, length(sMatch[1]) + 1);
            CONTINUE;
        END IF;
        sPiece := substring(sRest FROM '^(''(?:[^'']|'''')*''|"(?:[^"]|"")*"|[^''"]+)');
        IF sPiece IS NULL THEN
            sPiece := sRest;
        END IF;
        sRest := substr(sRest, length(sPiece) + 1);
        IF left(sPiece, 1) = '"' THEN
            -- a cast to a type of a quoted name goes with its name
            IF NOT sCast THEN
                sOut := sOut || '"' || replace(pg_catalog.translate(replace(substr(sPiece, 2, length(sPiece) - 2),
                                                                            '""', '"'), %(swapped)s), '"', '""') || '"';
            END IF;
        ELSIF left(sPiece, 1) = '''' THEN
            sOut := sOut || sPiece;
        ELSE
            sPiece := regexp_replace(sPiece, '::\s*(?:"(?:[^"]|"")*"|[a-z_][a-z0-9_]*(?:\s+(?:varying|precision))?)'
                                             '(?:\s*\([^()]*\))?(?:\s+with(?:out)?\s+time\s+zone)?(?:\[\])?', '', 'gi');
            sCast := sPiece ~ '::\s*$';
            sOut := sOut || CASE WHEN sCast THEN left(regexp_replace(sPiece, '\s+$', ''), -2) ELSE sPiece END;
            CONTINUE;
        END IF;
        sCast := false;
    END LOOP;
    sText := regexp_replace(sOut, '^\s+|\s+$', '', 'g');
    -- the store's conversion around the value: the value, its first argument
    LOOP
        sMatch := regexp_match(sText, '^((?:%(rules)s\.)?([a-z_]+)\()');
        EXIT WHEN sMatch IS NULL OR NOT sMatch[2] = ANY (ARRAY[%(conversions)s])
                  OR %(schema)s.code_end(sText, length(sMatch[1]), ')') <> length(sText);
        sEnd := %(schema)s.code_end(substr(sText, 1, length(sText) - 1), length(sMatch[1]) + 1, ',');
        IF sEnd = 0 THEN
            sEnd := length(sText);
        END IF;
        sText := regexp_replace(substr(sText, length(sMatch[1]) + 1, sEnd - length(sMatch[1]) - 1),
                                '^\s+|\s+$', '', 'g');
    END LOOP;
    -- a number or a string the casts were around needs no parentheses of its own
    sInner := sText;
    WHILE left(sInner, 1) = '(' AND right(sInner, 1) = ')' AND %(schema)s.code_end(sInner, 1, ')') = length(sInner) LOOP
        sInner := regexp_replace(substr(sInner, 2, length(sInner) - 2), '^\s+|\s+$', '', 'g');
    END LOOP;
    IF sInner ~ '^(?:[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?|''(?:[^'']|'''')*'')$' THEN
        RETURN sInner;
    END IF;
    RETURN sText;
END
$vel$;
""" % dict(schema=SCHEMA, swapped=_SWAPPED, rules=pgsql.RULES_SCHEMA,
           conversions=', '.join("'%s'" % c for c in sorted(pgsql.CONVERSIONS)))


# ------------------------------------------------------------ the store's objects in PostgreSQL's catalog

_USER_SCHEMA = "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = '%s')" % pgnames.USER_SCHEMA
_RELATION_KINDS = "('r', 'p', 'v', 'm')"
_DESCRIPTION = ('LEFT JOIN pg_catalog.pg_description %(d)s ON %(d)s.objoid = %(oid)s '
                "AND %(d)s.classoid = 'pg_catalog.%(catalog)s'::pg_catalog.regclass AND %(d)s.objsubid = %(sub)s")


def _description(aAlias, aOid, aCatalog, aSub='0'):
    return _DESCRIPTION % dict(d=aAlias, oid=aOid, catalog=aCatalog, sub=aSub)


def _typesOf(aRelid):
    """The SQL of a relation's columns (the relation of oid aRelid, an expression of the query around) and what
    the dictionary says of their types: attnum and the fields of _typeFields, to be read LATERAL. Each step
    stands alone (OFFSET 0): the planner takes its columns as they are, not the expressions they are of."""
    return """(SELECT i.attnum, f.*
  FROM (SELECT b.attnum, iq.qualifier, {image} AS a
          FROM (SELECT a.attnum,
                       CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END AS base,
                       CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END AS mod,
                       CASE WHEN t.typtype = 'd' THEN t.typname::text END AS dom,
                       CASE WHEN t.typtype = 'b' AND t.typnamespace = {module} THEN t.typname::text END AS own,
                       CASE WHEN t.typtype = 'd' THEN rtrim(t.typname, '0123456789') END AS pre,
                       CASE WHEN t.typtype = 'd' THEN substr(t.typname, length(rtrim(t.typname, '0123456789')) + 1)
                       END AS digits
                  FROM pg_catalog.pg_attribute a
                  JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
                 WHERE a.attrelid = {relid} AND a.attnum > 0 AND NOT a.attisdropped
                OFFSET 0) b
          LEFT JOIN {qualifiers} ON CASE WHEN b.own IS NULL
                                         THEN iq.bits = CASE WHEN b.mod >= 0 THEN (b.mod >> 16) & 32767 ELSE 0 END
                                         ELSE iq.bits <> 0 AND iq.indicator = {indicator} END
        OFFSET 0) i0
  CROSS JOIN LATERAL (SELECT i0.attnum, i0.qualifier, i0.a[1] AS t, i0.a[2] AS p, i0.a[3] AS s, i0.a[4] AS u,
                             i0.a[5] AS ind) i
  {fields})""".format(image=_imageCase(), relid=aRelid, qualifiers=_intervalQualifiers(), fields=_typeFields(),
                      module=_MODULE_NAMESPACE, indicator=_moduleIndicator())


def _storeViews():
    """The views of the store's objects as PostgreSQL's catalog has them, whoever reads them: the system's
    names, types and defaults; no function that reads a catalog again for each row, and nothing that opens
    a relation (which would wait for another session's lock on it) but PostgreSQL's text of a view whose
    system's text was not kept."""
    return """
-- the columns, their names and ids, read joined to the store's relations (by their index, relation by
-- relation, where few are read)
CREATE VIEW {s}.store_attributes AS
SELECT a.attrelid AS relid, a.attnum, (a.attrelid::int8 << 16) + a.attnum AS column_id, {attname} AS column_name,
       a.attnotnull
  FROM pg_catalog.pg_attribute a
 WHERE a.attnum > 0 AND NOT a.attisdropped;

-- the store's tables and views the dictionary can describe: not the peer's own, and every column of a
-- type the system has a name for (_known)
CREATE VIEW {s}.store_relations AS
SELECT c.oid AS relid, {relname} AS table_name, c.relkind IN ('v', 'm') AS is_view, d.description AS comments
  FROM pg_catalog.pg_class c
  {tabledesc}
 WHERE c.relnamespace = {user} AND c.relkind IN {kinds} AND NOT {hidden}
   -- each relation's own columns by their index, not a join of every column there is; none is not true
   AND (SELECT every({known}) FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
         WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped);

-- their places among the columns there are (counted, not numbered over every column: a reading of one
-- table's columns reads that table's alone)
CREATE VIEW {s}.store_columns AS
SELECT sa.*, (SELECT count(*) FROM pg_catalog.pg_attribute p
               WHERE p.attrelid = sa.relid AND p.attnum > 0 AND p.attnum <= sa.attnum AND NOT p.attisdropped)
               AS position,
       {s}.default_text(pg_catalog.pg_get_expr(ad.adbin, 0)) AS default_text, d.description AS comments
  FROM {s}.store_attributes sa
  LEFT JOIN pg_catalog.pg_attrdef ad ON ad.adrelid = sa.relid AND ad.adnum = sa.attnum
  {columndesc};

-- the keys and checks of the store's tables and views: their ids (a table's own after its NOT NULL
-- constraints: its primary key, its unique keys, foreign keys and checks, each kind in the order made)
-- and those of the indexes of its keys
CREATE VIEW {s}.store_constraints AS
SELECT k.oid, k.conrelid AS relid, {conname} AS constraint_name, {conhidden} AS hidden, k.contype, k.conkey,
       k.confrelid, k.confkey, k.confupdtype, k.confdeltype, k.condeferrable, k.condeferred, k.conindid,
       (k.conrelid::int8 << 20) + (CASE k.contype WHEN 'p' THEN 1 WHEN 'u' THEN 2 WHEN 'f' THEN 3 ELSE 4 END << 16)
         + row_number() OVER (PARTITION BY k.conrelid, k.contype ORDER BY k.oid) AS constraint_id,
       (k.conrelid::int8 << 20) + (CASE k.contype WHEN 'p' THEN 0 ELSE 1 END << 16)
         + row_number() OVER (PARTITION BY k.conrelid, k.contype ORDER BY k.oid) AS index_id
  FROM pg_catalog.pg_constraint k
  JOIN pg_catalog.pg_class c ON c.oid = k.conrelid
 WHERE c.relnamespace = {user} AND c.relkind IN {kinds} AND k.contype IN ('p', 'u', 'f', 'c');

-- the key columns of the store's indexes, their order and where their NULLs go; an index on an expression or
-- on part of the rows has none to list
CREATE VIEW {s}.store_index_keys AS
SELECT x.indexrelid, x.indrelid AS relid, o.n AS ordinal_position, o.attnum,
       (o.opt & {desc}) <> 0 AS descending, (o.opt & {nullsfirst}) <> 0 AS nulls_first
  FROM pg_catalog.pg_index x
  JOIN pg_catalog.pg_class ic ON ic.oid = x.indexrelid
  CROSS JOIN LATERAL unnest(x.indkey::int2[], x.indoption::int2[]) WITH ORDINALITY AS o(attnum, opt, n)
 WHERE ic.relnamespace = {user} AND o.n <= x.indnkeyatts AND x.indexprs IS NULL AND x.indpred IS NULL;

-- the store's indexes that are no key's: their ids after the keys' indexes, in the order made
CREATE VIEW {s}.store_indexes AS
SELECT x.indexrelid, x.indrelid AS relid, {indexname} AS index_name, x.indisunique, d.description AS comments,
       (x.indrelid::int8 << 20) + (2 << 16) + row_number() OVER (PARTITION BY x.indrelid ORDER BY x.indexrelid)
         AS index_id
  FROM pg_catalog.pg_index x
  JOIN pg_catalog.pg_class ic ON ic.oid = x.indexrelid
  {indexdesc}
 WHERE ic.relnamespace = {user} AND x.indexprs IS NULL AND x.indpred IS NULL AND NOT {indexhidden}
   AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k
                    WHERE k.conindid = x.indexrelid AND k.conrelid = x.indrelid AND k.contype IN ('p', 'u'));
""".format(s=SCHEMA, user=_USER_SCHEMA, kinds=_RELATION_KINDS, relname=_systemName('c.relname'),
           tabledesc=_description('d', 'c.oid', 'pg_class'), hidden=_hidden('c.relname'),
           columndesc=_description('d', 'sa.relid', 'pg_class', 'sa.attnum'), conname=_systemName('k.conname'),
           conhidden=_hidden('k.conname'), desc=_INDOPTION_DESC, nullsfirst=_INDOPTION_NULLS_FIRST,
           attname=_systemName('a.attname'), known=_known(), indexname=_systemName('ic.relname'),
           indexdesc=_description('d', 'x.indexrelid', 'pg_class'), indexhidden=_hidden('ic.relname'))


_INDOPTION_DESC = 1
_INDOPTION_NULLS_FIRST = 2


# ------------------------------------------------------------ the dictionary's tables in PostgreSQL


def relationName(aSchema, aTable):
    """PostgreSQL's name (unquoted) of the dictionary table aSchema.aTable, the system's names: both
    names, each as the store keeps a name (pgnames), in one name of SCHEMA's."""
    return '%s.%s' % (pgnames.pgName(aSchema), pgnames.pgName(aTable))


def fixtureTable(aRelation):
    """The table of the fixture's rows of a relationName, as PostgreSQL's text."""
    return '%s.%s' % (SCHEMA, names.quote('fixture:' + aRelation))


def dictionaryTable(aRelation):
    """The dictionary table of a relationName as PostgreSQL's text: the view of its rows as the session's
    user reads them."""
    return '%s.%s' % (SCHEMA, names.quote(aRelation))


def _columnType(aDeclared):
    """PostgreSQL's type of a dictionary column of the system's declared type: the type the store's
    results read back as that type."""
    sType = sqltext.declaredType(aDeclared)
    if sType.mName == 'VARCHAR':
        return 'varchar(%d)' % sType.mArgs[0]
    return pgtypes.pgType(sType)


def _fixture(aSchema, aTable):
    return fixtureTable(relationName(aSchema, aTable))


# the session's setting that names the user reading the dictionary (PostgresStore.connect)
USER_SETTING = pgstore.DICTIONARY_USER


def _viewerViews():
    """viewer: the reading user (USER_SETTING)'s authorization, current schema (the first of its schema path;
    a user the fixture does not know gets a schema of its name) and default tablespace, which the store's
    objects show (livedict.userSchema), read once for every user of the fixture (viewers) and for any
    other (viewer_defaults); live_relations: the store's tables and views the user sees in that schema (a
    table of the fixture's there keeps its name)."""
    sAuth, sSchemata = _fixture('DEFINITION_SCHEMA', 'AUTHORIZATIONS'), _fixture('DEFINITION_SCHEMA', 'SCHEMATA')
    return """
CREATE TABLE {s}.viewer_defaults AS
SELECT (SELECT coalesce(max(x.auth_id), 0) + 1 FROM {auth} x)::int8 AS auth_id,
       (SELECT coalesce(max(x.schema_id), 0) + 1 FROM {schemata} x)::int8 AS schema_id,
       (SELECT x.tablespace_id FROM {spaces} x WHERE x.tablespace_name = '{space}')::int8 AS tablespace_id;

CREATE TABLE {s}.viewers AS
SELECT a.authorization_name::text AS user_name, a.auth_id, coalesce(p.schema_id, s.schema_id, d.schema_id) AS schema_id,
       coalesce(p.schema_name, a.authorization_name)::text AS schema_name, s.schema_id IS NOT NULL AS schema_known,
       p.schema_id IS NOT NULL AS path_known, coalesce(t.tablespace_id, d.tablespace_id) AS tablespace_id
  FROM {auth} a
  CROSS JOIN {s}.viewer_defaults d
  LEFT JOIN LATERAL (SELECT x.schema_id, x.schema_name FROM {path} y JOIN {schemata} x ON x.schema_id = y.schema_id
                      WHERE y.auth_id = a.auth_id ORDER BY y.search_order LIMIT 1) p ON true
  LEFT JOIN {schemata} s ON s.schema_name = a.authorization_name
  LEFT JOIN LATERAL (SELECT x.tablespace_id FROM {users} y
                       JOIN {spaces} x ON x.tablespace_id = y.default_data_tablespace_id
                      WHERE y.auth_id = a.auth_id LIMIT 1) t ON true;

CREATE VIEW {s}.viewer AS
SELECT v.n AS user_name, coalesce(k.auth_id, d.auth_id) AS auth_id, k.auth_id IS NOT NULL AS auth_known,
       coalesce(k.schema_id, s.schema_id, d.schema_id) AS schema_id, coalesce(k.schema_name, v.n) AS schema_name,
       coalesce(k.schema_known, s.schema_id IS NOT NULL) AS schema_known, coalesce(k.path_known, false) AS path_known,
       coalesce(k.tablespace_id, d.tablespace_id) AS tablespace_id
  -- a session that names no user reads no dictionary: its setting missing is PostgreSQL's error
  FROM (SELECT pg_catalog.current_setting('{setting}') AS n OFFSET 0) v
  CROSS JOIN {s}.viewer_defaults d
  LEFT JOIN {s}.viewers k ON k.user_name = v.n
  LEFT JOIN {schemata} s ON s.schema_name = v.n;

CREATE VIEW {s}.live_relations AS
SELECT r.relid, r.table_name, r.is_view, CASE WHEN r.is_view THEN 'VIEW' ELSE 'BASE TABLE' END AS table_type,
       r.comments, v.auth_id AS owner_id, v.schema_id, v.schema_name, v.tablespace_id
  FROM {s}.store_relations r CROSS JOIN {s}.viewer v
 WHERE NOT EXISTS (SELECT 1 FROM {tables} x WHERE x.schema_id = v.schema_id AND x.table_name = r.table_name);
""".format(s=SCHEMA, auth=sAuth, schemata=sSchemata, path=_fixture('DEFINITION_SCHEMA', 'USER_SCHEMA_PATH'),
           users=_fixture('DEFINITION_SCHEMA', 'USERS'), spaces=_fixture('DEFINITION_SCHEMA', 'TABLESPACES'),
           space=livedict._DEFAULT_TABLESPACE, tables=_fixture('DEFINITION_SCHEMA', 'TABLES'), setting=USER_SETTING)


# the constraints of the user's store tables (live_relations lr): a foreign key to a table of another schema
# is none of the store's
_LIVE_CONSTRAINTS = """SELECT r.relid, r.table_name, r.owner_id, r.schema_id, r.schema_name, r.tablespace_id, k.oid,
       k.constraint_name, k.contype, k.conkey, k.confrelid, k.confkey, k.confupdtype, k.confdeltype, k.condeferrable,
       k.condeferred, k.conindid, k.constraint_id, k.index_id
  FROM lr r JOIN {s}.store_constraints k ON k.relid = r.relid
 WHERE NOT r.is_view AND NOT k.hidden
   AND (k.contype <> 'f' OR EXISTS (SELECT 1 FROM pg_catalog.pg_class c WHERE c.oid = k.confrelid
                                      AND c.relnamespace = {user} AND c.relkind IN {kinds}))""".format(
    s=SCHEMA, user=_USER_SCHEMA, kinds=_RELATION_KINDS)


def _lateral(aView, aAlias, aRelid, aAttnum=None):
    """The SQL of the columns aView (store_attributes, store_columns) has of the relation aRelid (and only
    of its column aAttnum), read LATERAL as aAlias: the relation's own by their index, not a join of every
    column there is."""
    return 'CROSS JOIN LATERAL (SELECT * FROM %s.%s x WHERE x.relid = %s%s OFFSET 0) %s' % (
        SCHEMA, aView, aRelid, '' if aAttnum is None else ' AND x.attnum = %s' % aAttnum, aAlias)


def _physical(aValues, aActive):
    """A member's physical value of a table or an index (dictionary._perMember, no value described)."""
    sInactive = dict(aValues, **{k: v for k, v in dictionary._INACTIVE_PHYSICAL.items() if k in aValues})
    sValue = lambda aTable: str(aTable[aActive]).lower() if isinstance(aTable[aActive], bool) else str(aTable[aActive])
    return 'CASE WHEN m.is_active THEN %s ELSE %s END' % (sValue(aValues), sValue(sInactive))


_RULE_NAMES = "CASE %s WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' WHEN 'c' THEN 'CASCADE' " \
              "WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT' END"


def _liveRows():
    """(schema, table) -> [(the columns' SQL by name, the FROM clause)]: the rows of the store's objects in each
    dictionary table (dictionary.addTable and livedict.addLiveObject of what PostgreSQL's catalog describes),
    and those of the reading user's authorization and schema where the fixture has none."""
    s = SCHEMA
    sLr = 'lr'
    sLc = 'lc'
    sMembers = '%s m' % _fixture('FIXED_TABLE_SCHEMA', 'X$CLUSTER_MEMBER')
    # a key's columns in its order and its index's order of each; with their names (sKeyOf) or without
    sKeyOrder = ('LEFT JOIN %s.store_index_keys ik ON ik.indexrelid = lc.conindid AND ik.ordinal_position = kc.n' % s)
    sKeyOf = '%s %s' % (_lateral('store_attributes', 'sa', 'lc.relid', 'kc.attnum'), sKeyOrder)
    sKeyColumns = 'CROSS JOIN LATERAL unnest(lc.conkey) WITH ORDINALITY AS kc(attnum, n)'
    # the other indexes' key columns, with their names (sPlain) or without
    sPlainKeys = ('%s JOIN %s.store_indexes si ON si.relid = lr.relid JOIN %s.store_index_keys ik '
                  'ON ik.indexrelid = si.indexrelid' % (sLr, s, s))
    sPlain = '%s %s' % (sPlainKeys, _lateral('store_attributes', 'sa', 'si.relid', 'ik.attnum'))
    sTable = dict(OWNER_ID='lr.owner_id', SCHEMA_ID='lr.schema_id', TABLE_ID='lr.relid::int8')
    sWhere = dict(TABLE_CATALOG="'%s'" % dictionary.CATALOG, TABLE_SCHEMA='lr.schema_name', TABLE_NAME='lr.table_name')
    sKeyWhere = dict(TABLE_CATALOG="'%s'" % dictionary.CATALOG, TABLE_SCHEMA='lc.schema_name',
                     TABLE_NAME='lc.table_name')
    sConstraint = dict(CONSTRAINT_OWNER_ID='lc.owner_id', CONSTRAINT_SCHEMA_ID='lc.schema_id',
                       TABLE_OWNER_ID='lc.owner_id', TABLE_SCHEMA_ID='lc.schema_id', TABLE_ID='lc.relid::int8',
                       INITIALLY_DEFERRED='false', IS_BUILTIN='false')
    sNotNull = ('%s %s WHERE sa.attnotnull AND NOT lr.is_view' % (sLr, _lateral('store_attributes', 'sa', 'lr.relid')))
    sNotNullId = '(lr.relid::int8 << 20) + sa.attnum'
    sKeyIndex = dict(OWNER_ID='lc.owner_id', SCHEMA_ID='lc.schema_id', INDEX_ID='lc.index_id',
                     INDEX_NAME='lc.constraint_name', TABLESPACE_ID='lc.tablespace_id', PHYSICAL_ID='lc.conindid::int8',
                     INDEX_TYPE="'BTREE'", IS_UNIQUE='true', BY_CONSTRAINT='true', TABLE_SCHEMA_ID='lc.schema_id',
                     TABLE_ID='lc.relid::int8', IS_BUILTIN='false')
    sIndexes = ("(SELECT lc.conindid AS physical_id, lc.relid, lc.index_id FROM %s WHERE lc.contype IN ('p', 'u') "
                "UNION ALL SELECT si.indexrelid, si.relid, si.index_id FROM %s JOIN %s.store_indexes si "
                "ON si.relid = lr.relid) x CROSS JOIN %s" % (sLc, sLr, s, sMembers))
    sViewer = '%s.viewer v' % s
    sReferenced = ("(SELECT k.constraint_name FROM %s.store_constraints k WHERE k.conindid = lc.conindid "
                   "AND k.contype IN ('p', 'u') ORDER BY k.oid DESC LIMIT 1)" % s)
    sParent = "(SELECT %s FROM pg_catalog.pg_class c WHERE c.oid = lc.confrelid)" % _systemName('c.relname')
    return {
        ('DEFINITION_SCHEMA', 'TABLES'): [(dict(
            sTable, TABLE_NAME='lr.table_name', TABLE_TYPE='lr.table_type', TABLESPACE_ID='lr.tablespace_id',
            PHYSICAL_ID='lr.relid::int8', IS_BUILTIN='false', HAS_GSI='false', IS_SET_SUPPLOG_PK='false',
            COMMENTS='lr.comments'), sLr, ['lr.relid'])],
        ('DEFINITION_SCHEMA', 'VIEWS'): [(dict(
            TABLE_ID='lr.relid::int8',
            VIEW_COLUMNS="(SELECT '( ' || string_agg('\"' || replace(sa.column_name, '\"', '\"\"') || '\"', ', ' "
                         'ORDER BY sa.attnum) || \' )\' FROM %s.store_attributes sa WHERE sa.relid = lr.relid)' % s,
            # PostgreSQL's own reading of the view's query only where the system's text is not kept
            VIEW_DEFINITION="regexp_replace(regexp_replace(regexp_replace(coalesce((SELECT CASE WHEN d.description IS "
                            "NULL THEN pg_catalog.pg_get_viewdef(lr.relid) ELSE d.description END FROM "
                            "pg_catalog.pg_rewrite rw %s WHERE rw.ev_class = lr.relid "
                            "AND rw.rulename = '_RETURN'), ''), "
                            "'^\\s+|\\s+$', '', 'g'), ';+$', ''), '^\\s+|\\s+$', '', 'g')"
                            % _description('d', 'rw.oid', 'pg_rewrite')),
            '%s WHERE lr.is_view' % sLr, ['lr.relid'])],
        ('DEFINITION_SCHEMA', 'COLUMNS'): [(dict(
            sTable, COLUMN_ID='sc.column_id', COLUMN_NAME='sc.column_name', PHYSICAL_ORDINAL_POSITION='sc.position',
            LOGICAL_ORDINAL_POSITION='sc.position', DTD_IDENTIFIER='sc.column_id',
            COLUMN_DEFAULT="'DEFAULT ' || sc.default_text", IS_NULLABLE='lr.is_view OR NOT sc.attnotnull',
            IS_UNUSED='false', IS_IDENTITY='false', COMMENTS='sc.comments'),
            '%s %s' % (sLr, _lateral('store_columns', 'sc', 'lr.relid')), ['lr.relid', 'sc.attnum'])],
        ('DEFINITION_SCHEMA', 'DATA_TYPE_DESCRIPTOR'): [(dict(
            DTD_IDENTIFIER='(lr.relid::int8 << 16) + st.attnum', DATA_TYPE_ID='st.data_type_id',
            STRING_LENGTH_UNIT_ID='st.string_length_unit_id', CHARACTER_MAXIMUM_LENGTH='st.character_maximum_length',
            NUMERIC_PRECISION='st.numeric_precision', NUMERIC_SCALE='st.descriptor_scale',
            DATETIME_PRECISION='st.datetime_precision', INTERVAL_TYPE_ID='st.interval_type_id',
            INTERVAL_PRECISION='st.interval_precision'),
            '%s CROSS JOIN LATERAL %s st' % (sLr, _typesOf('lr.relid')), ['lr.relid', 'st.attnum'])],
        ('DEFINITION_SCHEMA', 'TABLE_CONSTRAINTS'): [
            (dict(CONSTRAINT_OWNER_ID='lr.owner_id', CONSTRAINT_SCHEMA_ID='lr.schema_id', CONSTRAINT_ID=sNotNullId,
                  CONSTRAINT_NAME="lr.table_name || '_' || sa.column_name || '_NOT_NULL'",
                  TABLE_OWNER_ID='lr.owner_id', TABLE_SCHEMA_ID='lr.schema_id', TABLE_ID='lr.relid::int8',
                  CONSTRAINT_TYPE="'NOT NULL'", IS_DEFERRABLE='false', INITIALLY_DEFERRED='false', IS_BUILTIN='false'),
             sNotNull, [sNotNullId]),
            (dict(sConstraint, CONSTRAINT_ID='lc.constraint_id', CONSTRAINT_NAME='lc.constraint_name',
                  CONSTRAINT_TYPE="CASE lc.contype WHEN 'p' THEN 'PRIMARY KEY' WHEN 'u' THEN 'UNIQUE' "
                                  "WHEN 'f' THEN 'FOREIGN KEY' ELSE 'CHECK' END",
                  IS_DEFERRABLE="lc.contype = 'u' AND lc.condeferrable",
                  ASSOCIATED_INDEX_ID="CASE WHEN lc.contype IN ('p', 'u') THEN lc.index_id END"), sLc,
             ['lc.constraint_id'])],
        ('DEFINITION_SCHEMA', 'KEY_COLUMN_USAGE'): [(dict(
            CONSTRAINT_ID='lc.constraint_id', TABLE_ID='lc.relid::int8',
            COLUMN_ID='(lc.relid::int8 << 16) + kc.attnum', ORDINAL_POSITION='kc.n'),
            "%s %s WHERE lc.contype IN ('p', 'u', 'f')" % (sLc, sKeyColumns), ['lc.constraint_id', 'kc.n'])],
        ('DEFINITION_SCHEMA', 'CHECK_COLUMN_USAGE'): [
            (dict(CONSTRAINT_ID=sNotNullId, TABLE_ID='lr.relid::int8', COLUMN_ID='sa.column_id'), sNotNull,
             [sNotNullId]),
            (dict(CONSTRAINT_ID='lc.constraint_id', TABLE_ID='lc.relid::int8',
                  COLUMN_ID='(lc.relid::int8 << 16) + kc.attnum'),
             "%s CROSS JOIN LATERAL unnest(lc.conkey) AS kc(attnum) WHERE lc.contype = 'c'" % sLc,
             ['lc.constraint_id', 'kc.attnum'])],
        ('DEFINITION_SCHEMA', 'INDEXES'): [
            (sKeyIndex, "%s WHERE lc.contype IN ('p', 'u')" % sLc, ['lc.index_id']),
            (dict(sKeyIndex, OWNER_ID='lr.owner_id', SCHEMA_ID='lr.schema_id', INDEX_ID='si.index_id',
                  INDEX_NAME='si.index_name', TABLESPACE_ID='lr.tablespace_id', PHYSICAL_ID='si.indexrelid::int8',
                  IS_UNIQUE='si.indisunique', BY_CONSTRAINT='false', TABLE_SCHEMA_ID='lr.schema_id',
                  TABLE_ID='lr.relid::int8', COMMENTS='si.comments'),
             '%s JOIN %s.store_indexes si ON si.relid = lr.relid' % (sLr, s), ['si.index_id'])],
        ('DEFINITION_SCHEMA', 'INDEX_KEY_COLUMN_USAGE'): [
            (dict(INDEX_SCHEMA_ID='lc.schema_id', INDEX_ID='lc.index_id', TABLE_ID='lc.relid::int8',
                  COLUMN_ID='(lc.relid::int8 << 16) + kc.attnum', ORDINAL_POSITION='kc.n',
                  IS_ASCENDING_ORDER='NOT coalesce(ik.descending, false)',
                  IS_NULLS_FIRST='coalesce(ik.nulls_first, false)'),
             "%s %s %s WHERE lc.contype IN ('p', 'u')" % (sLc, sKeyColumns, sKeyOrder), ['lc.index_id', 'kc.n']),
            (dict(INDEX_SCHEMA_ID='lr.schema_id', INDEX_ID='si.index_id', TABLE_ID='lr.relid::int8',
                  COLUMN_ID='(lr.relid::int8 << 16) + ik.attnum', ORDINAL_POSITION='ik.ordinal_position',
                  IS_ASCENDING_ORDER='NOT ik.descending', IS_NULLS_FIRST='ik.nulls_first'), sPlainKeys,
             ['si.index_id', 'ik.ordinal_position'])],
        ('DEFINITION_SCHEMA', 'TABLE_PRIVILEGES'): [(dict(
            SCHEMA_ID='lr.schema_id', TABLE_ID='lr.relid::int8',
            GRANTOR_ID="(SELECT x.auth_id FROM %s x WHERE x.authorization_name = '_SYSTEM')"
                       % _fixture('DEFINITION_SCHEMA', 'AUTHORIZATIONS'),
            GRANTEE_ID='lr.owner_id', PRIVILEGE_TYPE_ID=str(dictionary_grants.PRIVILEGE_TYPE_IDS['SELECT']),
            PRIVILEGE_TYPE="'SELECT'", IS_GRANTABLE='true', IS_BUILTIN='false'), sLr, ['lr.relid'])],
        ('FIXED_TABLE_SCHEMA', 'X$TABLE_CACHE'): [(dict(
            CLUSTER_MEMBER_ID='m.member_id', PHYSICAL_ID='lr.relid::int8',
            TABLE_TYPE="'%s'" % dictionary._TABLE_PHYSICAL['table_type'],
            **{k.upper(): _physical(dictionary._TABLE_PHYSICAL, k) for k in ('pctfree', 'pctused', 'initrans',
                                                                             'maxtrans')}),
            '%s CROSS JOIN %s' % (sLr, sMembers), ['lr.relid', 'm.member_id'])],
        ('FIXED_TABLE_SCHEMA', 'X$SEGMENT'): [
            (dict(CLUSTER_MEMBER_ID='m.member_id', PHYSICAL_ID='lr.relid::int8',
                  **{'%s_EXTENTS' % k.upper(): _physical(dictionary._TABLE_PHYSICAL, k)
                     for k in ('initial', 'next', 'min', 'max')}),
             '%s CROSS JOIN %s' % (sLr, sMembers), ['lr.relid', '0', 'm.member_id']),
            (dict(CLUSTER_MEMBER_ID='m.member_id', PHYSICAL_ID='x.physical_id::int8',
                  **{'%s_EXTENTS' % k.upper(): _physical(dictionary._INDEX_PHYSICAL, k)
                     for k in ('initial', 'next', 'min', 'max')}), sIndexes, ['x.relid', 'x.index_id', 'm.member_id'])],
        ('FIXED_TABLE_SCHEMA', 'X$INDEX_HEADER'): [(dict(
            CLUSTER_MEMBER_ID='m.member_id', PHYSICAL_ID='x.physical_id::int8',
            IS_LOGGING=_physical(dictionary._INDEX_PHYSICAL, 'logging'),
            **{k.upper(): _physical(dictionary._INDEX_PHYSICAL, k) for k in ('pctfree', 'initrans', 'maxtrans')}),
            sIndexes, ['x.relid', 'x.index_id', 'm.member_id'])],
        ('INFORMATION_SCHEMA', 'TABLES'): [(dict(
            sWhere, TABLE_TYPE='lr.table_type', DBC_TABLE_TYPE="CASE WHEN lr.is_view THEN 'VIEW' ELSE 'TABLE' END",
            COMMENTS='lr.comments'), sLr, ['lr.relid'])],
        ('INFORMATION_SCHEMA', 'COLUMNS'): [(dict(
            sWhere, COLUMN_NAME='sc.column_name', ORDINAL_POSITION='sc.position', COLUMN_DEFAULT='sc.default_text',
            IS_NULLABLE="CASE WHEN lr.is_view OR NOT sc.attnotnull THEN 'TRUE' ELSE 'FALSE' END",
            DATA_TYPE='st.data_type', CHARACTER_MAXIMUM_LENGTH='st.character_maximum_length',
            CHARACTER_OCTET_LENGTH='st.character_maximum_length', NUMERIC_PRECISION='st.numeric_precision',
            NUMERIC_PRECISION_RADIX='st.numeric_precision_radix', NUMERIC_SCALE='st.numeric_scale',
            DATETIME_PRECISION='st.datetime_precision', INTERVAL_PRECISION='st.interval_precision',
            COMMENTS='sc.comments'),
            '%s %s CROSS JOIN LATERAL %s st WHERE st.attnum = sc.attnum'
            % (sLr, _lateral('store_columns', 'sc', 'lr.relid'), _typesOf('lr.relid')), ['lr.relid', 'sc.attnum'])],
        ('INFORMATION_SCHEMA', 'TABLE_CONSTRAINTS'): [(dict(
            sKeyWhere, CONSTRAINT_CATALOG="'%s'" % dictionary.CATALOG, CONSTRAINT_SCHEMA='lc.schema_name',
            CONSTRAINT_NAME='lc.constraint_name', CONSTRAINT_TYPE="'PRIMARY KEY'"), "%s WHERE lc.contype = 'p'" % sLc,
            ['lc.relid'])],
        ('INFORMATION_SCHEMA', 'KEY_COLUMN_USAGE'): [(dict(
            sKeyWhere, CONSTRAINT_CATALOG="'%s'" % dictionary.CATALOG, CONSTRAINT_SCHEMA='lc.schema_name',
            CONSTRAINT_NAME='lc.constraint_name', COLUMN_NAME='sa.column_name', ORDINAL_POSITION='kc.n'),
            "%s %s %s WHERE lc.contype = 'p'" % (sLc, sKeyColumns, sKeyOf), ['lc.relid', 'kc.n'])],
        ('INFORMATION_SCHEMA', 'STATISTICS'): [
            (dict(sKeyWhere, NON_UNIQUE='false', INDEX_SCHEMA='lc.schema_name', INDEX_NAME='lc.constraint_name',
                  STAT_TYPE="'INDEX OTHER'", ORDINAL_POSITION='kc.n', COLUMN_NAME='sa.column_name',
                  # the primary key's own rows say every column ascending
                  IS_ASCENDING_ORDER="lc.contype = 'p' OR NOT coalesce(ik.descending, false)", CARDINALITY='0',
                  PAGES='1'),
             "%s %s %s WHERE lc.contype IN ('p', 'u')" % (sLc, sKeyColumns, sKeyOf),
             ['lc.relid', "CASE lc.contype WHEN 'p' THEN 0 ELSE 2 END", 'lc.index_id', 'kc.n']),
            (dict(sWhere, NON_UNIQUE='NOT si.indisunique', INDEX_SCHEMA='lr.schema_name', INDEX_NAME='si.index_name',
                  STAT_TYPE="'INDEX OTHER'", ORDINAL_POSITION='ik.ordinal_position', COLUMN_NAME='sa.column_name',
                  IS_ASCENDING_ORDER='NOT ik.descending', CARDINALITY='0', PAGES='1'), sPlain,
             ['lr.relid', '1', 'si.index_id', 'ik.ordinal_position'])],
        ('INFORMATION_SCHEMA', 'REFERENTIAL_CONSTRAINTS'): [(dict(
            CONSTRAINT_CATALOG="'%s'" % dictionary.CATALOG, CONSTRAINT_SCHEMA='lc.schema_name',
            CONSTRAINT_NAME='lc.constraint_name', CONSTRAINT_TABLE_NAME='lc.table_name',
            CONSTRAINT_COLUMN_NAME='sa.column_name', UNIQUE_CONSTRAINT_CATALOG="'%s'" % dictionary.CATALOG,
            UNIQUE_CONSTRAINT_SCHEMA='lc.schema_name',
            UNIQUE_CONSTRAINT_NAME="coalesce(%s, %s || '_PK')" % (sReferenced, sParent),
            UNIQUE_CONSTRAINT_TABLE_NAME=sParent, UNIQUE_CONSTRAINT_COLUMN_NAME=_systemName('pa.attname'),
            ORDINAL_POSITION='kc.n', IS_PRIMARY_KEY='true', UPDATE_RULE=_RULE_NAMES % 'lc.confupdtype',
            DELETE_RULE=_RULE_NAMES % 'lc.confdeltype', IS_DEFERRABLE='lc.condeferrable',
            INITIALLY_DEFERRED='lc.condeferred'),
            "%s CROSS JOIN LATERAL unnest(lc.conkey, lc.confkey) WITH ORDINALITY AS kc(attnum, parent, n) "
            "%s "
            "JOIN pg_catalog.pg_attribute pa ON pa.attrelid = lc.confrelid AND pa.attnum = kc.parent "
            "WHERE lc.contype = 'f'" % (sLc, _lateral('store_attributes', 'sa', 'lc.relid', 'kc.attnum')),
            ['lc.constraint_id', 'kc.n'])],
        ('DEFINITION_SCHEMA', 'AUTHORIZATIONS'): [(dict(
            AUTH_ID='v.auth_id', AUTHORIZATION_NAME='v.user_name', AUTHORIZATION_TYPE="'USER'", IS_BUILTIN='false'),
            '%s WHERE NOT v.auth_known' % sViewer, [])],
        ('DEFINITION_SCHEMA', 'USERS'): [(dict(AUTH_ID='v.auth_id'), '%s WHERE NOT v.auth_known' % sViewer, [])],
        ('DEFINITION_SCHEMA', 'SCHEMATA'): [(dict(
            SCHEMA_ID='v.schema_id', SCHEMA_NAME='v.schema_name', OWNER_ID='v.auth_id', IS_BUILTIN='false'),
            '%s WHERE NOT v.path_known AND NOT v.schema_known' % sViewer, [])],
        ('DEFINITION_SCHEMA', 'USER_SCHEMA_PATH'): [(dict(
            AUTH_ID='v.auth_id', SCHEMA_ID='v.schema_id', SEARCH_ORDER='1'), '%s WHERE NOT v.path_known' % sViewer,
            [])],
    }


# the user name of the implementation's information is the reading user's
_USER_NAME_INFO = 47


def _dictionaryViews():
    """Per dictionary table, the view of its rows as the session's user reads them: the fixture's and those of
    the store's objects, the latter in the order they were made and each one's rows as the fixture writes
    them (some readers take rows in the order they come)."""
    sLive = _liveRows()
    sOut = []
    for (sSchema, sTable), sColumns in dictionary.VIEWS.items():
        sRelation = relationName(sSchema, sTable)
        sTypes = [(pgnames.pgName(c), _columnType(t)) for c, t in sColumns]
        if (sSchema, sTable) == ('DICTIONARY_SCHEMA', 'IMPLEMENTATION_INFO'):
            sSelects = ['SELECT %s FROM %s' % (', '.join(
                "CASE implementation_info_id WHEN %d THEN pg_catalog.current_setting('%s')::%s ELSE %s END AS %s"
                % (_USER_NAME_INFO, USER_SETTING, t, c, c) if c == 'character_value' else c for c, t in sTypes),
                fixtureTable(sRelation))]
        else:
            sSelects = ['SELECT * FROM %s' % fixtureTable(sRelation)]
        sLegs = []
        for sValues, sFrom, sKeys in sLive.get((sSchema, sTable), []):
            sUnknown = set(sValues) - {c for c, _ in sColumns}
            if sUnknown:
                raise KeyError('%s.%s has no column %s' % (sSchema, sTable, ', '.join(sorted(sUnknown))))
            sLegs.append('SELECT %s FROM %s' % (', '.join(
                ['(%s)::%s AS %s' % (sValues.get(c, 'NULL'), t, names.quote(n))
                 for (c, _), (n, t) in zip(sColumns, sTypes)] +
                ['(%s)::int8 AS vel_k%d' % (k, i) for i, k in enumerate((sKeys + ['0'] * 4)[:4])]), sFrom))
        if sLegs:
            sText = '\nUNION ALL\n'.join(sLegs)
            # the user's relations and their constraints, read once for every part that needs them
            sWith = ['lr AS (SELECT * FROM %s.live_relations)' % SCHEMA]
            if re.search(r'\blc\b', sText):
                sWith.append('lc AS (%s)' % _LIVE_CONSTRAINTS)
            sSelects.append('(WITH %s\nSELECT %s FROM (%s) l ORDER BY vel_k0, vel_k1, vel_k2, vel_k3)' % (
                ',\n'.join(sWith), ', '.join(names.quote(c) for c, _ in sTypes), sText))
        sOut.append('CREATE VIEW %s.%s AS\n%s;' % (SCHEMA, names.quote(sRelation), '\nUNION ALL\n'.join(sSelects)))
    return '\n'.join(sOut)


# the dictionary's own statements (dictionary.fill and its add* functions: SQLite's text with ? markers):
# a dictionary table's name, and the table a statement writes
_TABLE_RE = re.compile(r'\b(%s)\s*\.\s*(?:"([^"]+)"|([A-Za-z_][A-Za-z0-9_$]*))' % '|'.join(dictionary.SCHEMAS))
_WRITES_RE = re.compile(r'\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+', re.I)


class DictionaryConn:
    """Runs the dictionary's own statements on a PostgreSQL cursor: each dictionary table's name made
    aTable(relation) (relationName's name), its ? markers PostgreSQL's $k."""

    def __init__(self, aCursor, aTable):
        self.mCursor = aCursor
        self.mTable = aTable

    def execute(self, aSql, aValues=()):
        def table(aMatch):
            sName = aMatch.group(2) if aMatch.group(2) is not None else aMatch.group(3).upper()
            return self.mTable(relationName(aMatch.group(1).upper(), sName))
        sParts = _TABLE_RE.sub(table, aSql).split('?')
        sText = sParts[0] + ''.join('$%d%s' % (i, p) for i, p in enumerate(sParts[1:], 1))
        self.mCursor.execute(sText, list(aValues) or None)
        return self

    def fetchone(self):
        return self.mCursor.fetchone()

    def fetchall(self):
        return self.mCursor.fetchall()

    def __iter__(self):
        return iter(self.mCursor.fetchall())


def _sources():
    """The texts that decide what install makes."""
    return [inspect.getsource(m) for m in (dictionary, dictionary_grants)] + [repr(dictionary.DEFAULT_OBJECTS)]


def _objects():
    """The statements making the dictionary's functions and views, after its tables."""
    return '\n'.join([_defaultFunction(), _storeViews(), _viewerViews(), _dictionaryViews()])


def version(aRole):
    """What the dictionary installed for the store role aRole is made of: install makes it again when this
    changed."""
    sHash = hashlib.sha256()
    for sText in _sources() + [_objects(), aRole]:
        sHash.update(sText.encode('utf-8'))
        sHash.update(b'\0')
    return 'the store\'s dictionary, version %s' % sHash.hexdigest()


def installed(aCursor):
    """The version of the dictionary in the store's database, or None."""
    aCursor.execute("SELECT pg_catalog.obj_description(n.oid, 'pg_namespace') FROM pg_catalog.pg_namespace n "
                    'WHERE n.nspname = $1', [SCHEMA])
    sRow = aCursor.fetchone()
    return sRow[0] if sRow else None


def install(aCursor, aRole):
    """The dictionary made anew in SCHEMA by the role of aCursor (the set-up role) unless the one there is of
    this version: its tables filled with the fixture, the views and functions reading PostgreSQL's catalog
    through them; read and called by the store role aRole (as PostgreSQL keeps its name) and by no other.
    Whether it was made."""
    sVersion = version(aRole)
    if installed(aCursor) == sVersion:
        return False
    sRole = names.quote(aRole)
    aCursor.execute('DROP SCHEMA IF EXISTS %s CASCADE' % SCHEMA)
    aCursor.execute('CREATE SCHEMA %s' % SCHEMA)
    aCursor.execute('REVOKE ALL ON SCHEMA %s FROM PUBLIC' % SCHEMA)
    for (sSchema, sTable), sColumns in dictionary.VIEWS.items():
        aCursor.execute('CREATE TABLE %s (%s)' % (fixtureTable(relationName(sSchema, sTable)), ', '.join(
            '%s %s' % (names.quote(pgnames.pgName(c)), _columnType(t)) for c, t in sColumns)))
    dictionary.fill(DictionaryConn(aCursor, fixtureTable))
    aCursor.execute(_objects())
    aCursor.execute('REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %s FROM PUBLIC' % SCHEMA)
    aCursor.execute('REVOKE ALL ON ALL TABLES IN SCHEMA %s FROM PUBLIC' % SCHEMA)
    aCursor.execute('GRANT USAGE ON SCHEMA %s TO %s' % (SCHEMA, sRole))
    aCursor.execute('GRANT SELECT ON ALL TABLES IN SCHEMA %s TO %s' % (SCHEMA, sRole))
    aCursor.execute('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %s TO %s' % (SCHEMA, sRole))
    # the planner's estimates of the dictionary's own tables, which a plan of a dictionary read multiplies
    aCursor.execute('ANALYZE %s' % ', '.join([fixtureTable(relationName(*k)) for k in dictionary.VIEWS] +
                                            ['%s.viewers' % SCHEMA, '%s.viewer_defaults' % SCHEMA]))
    aCursor.execute('COMMENT ON SCHEMA %s IS %s' % (SCHEMA, pgsql.quotedString(sVersion)))
    return True


def keepViewText(aCursor, aPgView, aText):
    """Keeps the system's text of a view's query with the view (PostgreSQL keeps only its own
    reading of it): as the comment of the view's rule, which goes with the view. The view is found
    by its name bound as a value; COMMENT names it as PostgreSQL quotes the name it keeps."""
    aCursor.execute('SELECT quote_ident(c.relname) FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class '
                    'WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = $1) '
                    "AND c.relname = $2 AND c.relkind = 'v' AND r.rulename = '_RETURN'", [pgnames.USER_SCHEMA, aPgView])
    sRow = aCursor.fetchone()
    if sRow is not None:
        aCursor.execute('COMMENT ON RULE "_RETURN" ON %s.%s IS %s' % (pgnames.USER_SCHEMA, sRow[0],
                                                                     pgsql.quotedString(aText)))


# ------------------------------------------------------------ the dictionary of the store's sessions

class PgDictionary:
    """The dictionary of the PostgreSQL store: SCHEMA's functions, read by the statements of the store's
    sessions; per session only what a client's description of a table asks (DictionarySession)."""

    def __init__(self, aObjects=None):
        # the fixture is the store's, made once by its set-up role: a peer's own objects have no place in it
        if any(v for k, v in (aObjects or {}).items()):
            raise ValueError('the PostgreSQL store\'s dictionary describes no objects of the rules')
        self.mSessions = weakref.WeakKeyDictionary()     # a store session -> its DictionarySession
        self.mLock = threading.Lock()

    def ownStatement(self, aSession, aSql, aPrepare, aParamRows=None):
        """The reply to a statement of a store session that the dictionary answers (a client describing a
        table the dictionary has) or that the store is to run otherwise (serverText), or None. A statement
        reading the dictionary runs as any other."""
        sDictionary = self.sessionOf(aSession)
        if sDictionary.mBusy:
            return None              # the statement run in another's place
        if sDictionary.handles(aSql):
            return sDictionary.describe(aSql, aPrepare)
        sText = serverText(aSql, sDictionary.schema() if _mayNameSchema(aSql) else None)
        sView = _CREATE_VIEW_RE.match(sText if sText else aSql)
        if sText is None and (sView is None or aPrepare):
            return None
        if sText == '':
            sReply = st.Reply()
            sReply.mFunctionCode = st.functionCode(aSql)
            return sReply
        sDictionary.mBusy = True
        try:
            sRun = aSql if sText is None else sText
            if aPrepare:
                return aSession.prepare(sRun)
            sReply = aSession.execute(sRun, aParamRows)
            if sView is not None:
                with aSession.mConn.cursor() as sCursor:
                    keepViewText(sCursor, pgnames.pgName(livedict.lastPart(sView.group(1))), _viewQuery(sRun))
            return sReply
        finally:
            sDictionary.mBusy = False

    def sessionOf(self, aSession):
        """The dictionary of a store session (made at its first statement, gone with it)."""
        with self.mLock:
            sDictionary = self.mSessions.get(aSession)
            if sDictionary is None:
                sDictionary = self.mSessions[aSession] = DictionarySession(aSession)
            return sDictionary

    def close(self):
        pass


# the client's transaction states
_INTRANS = 2


class DictionarySession:
    """What a client's description of a table asks of the dictionary in one peer session (handles,
    describe), read through the session's own connection, and the session's current schema."""

    def __init__(self, aSession):
        # not the session itself: the dictionary's map of sessions would keep every session for ever
        self.mSession = weakref.proxy(aSession)
        self.mBusy = False           # running a statement in another's place
        self.mSchema = None

    def _read(self, aRead):
        """What aRead(DictionaryConn) reads, leaving the session's transaction as it was: inside one,
        under a savepoint, so that a reading that fails fails alone, with the server's error; outside,
        in a transaction of its own, whose reads see one state of the catalog."""
        sPg = self.mSession.mConn
        try:
            if sPg.info.transaction_status != _INTRANS:
                with sPg.transaction(), sPg.cursor() as sCursor:
                    return aRead(DictionaryConn(sCursor, dictionaryTable))
            with sPg.cursor() as sCursor:
                sCursor.execute('SAVEPOINT vel_dictionary')
                try:
                    sRead = aRead(DictionaryConn(sCursor, dictionaryTable))
                except BaseException:
                    sCursor.execute('ROLLBACK TO SAVEPOINT vel_dictionary')
                    sCursor.execute('RELEASE SAVEPOINT vel_dictionary')
                    raise
                sCursor.execute('RELEASE SAVEPOINT vel_dictionary')
                return sRead
        except pgstore.Error as sErr:
            raise pgstore.pgError(sErr) from sErr

    def handles(self, aSql):
        """Whether the statement is a client's description of a table or view the dictionary describes
        (SELECT * FROM "S"."T" WHERE 1 = 0); asking for the columns of one that is neither there nor one
        of the peer's own is the server's error."""
        sRelation = self._relation(aSql)
        if sRelation is None:
            return False
        if sRelation[2] is not None:
            return True
        if not livedict._hidden(sRelation[1]):
            # neither the dictionary nor the store has it: the server's error
            raise livedict.noObject(sRelation[1])
        return False

    def _relation(self, aSql):
        """(schema or None, name, its columns as st.Column or None) of a SELECT * ... WHERE 1 = 0, or None."""
        sText = dictionary.stripMemberSuffixes(aSql)
        sMatch = dictionary.RELATION_RE.match(sText)
        if not sMatch:
            return None
        sSchema = sMatch.group(1).replace('""', '"') if sMatch.group(1) is not None else None
        sName = sMatch.group(2).replace('""', '"')

        def describe(aConn):
            # the SQLite store's description of a dictionary's table, read from the dictionary's tables
            sDescriber = types.SimpleNamespace(mConn=aConn, mUser=self.mSession.mUser,
                                               mDictionary=types.SimpleNamespace(describesStore=lambda aName: True))
            try:
                return st.SqliteSession._describeRelation(sDescriber, sText)
            except st.StoreError:
                return None
        return sSchema, sName, self._read(describe)

    def describe(self, aSql, aPrepare):
        """The reply to a client's description of a table: its columns, no row."""
        sReply = st.Reply()
        sReply.mFunctionCode = st.functionCode(aSql)
        sReply.mColumns = self._relation(aSql)[2]
        if not aPrepare:
            sReply.mRowCount = -1
        return sReply

    def schema(self):
        """The session's current schema, which names the store's objects (the user's, read once)."""
        if self.mSchema is None:
            self.mSchema = self._read(lambda aConn: aConn.mCursor.execute(
                'SELECT schema_name FROM %s.viewer' % SCHEMA).fetchone()[0])
        return self.mSchema


# ------------------------------------------------------------ the writer's names of the dictionary

_PER_MEMBER = {k for k, c in dictionary.VIEWS.items() if any(n == 'CLUSTER_MEMBER_ID' for n, _ in c)}
_MEMBERS = ('FIXED_TABLE_SCHEMA', 'X$CLUSTER_MEMBER')
_READS = ('SELECT', 'WITH', 'VALUES', '(')
# the copies of a table and of the members @GLOBAL reads, where no user's name can be
_COPY = pgnames.privateName('vel', 'copy')
_MEMBER = pgnames.privateName('vel', 'member')


def writeDictionaryNames(aWriter, aTables):
    """The writer's text of the statement's dictionary tables (aTables: its tables' token spans,
    sqlgrammar.tableNames), of member suffixes and of USER_ID(): a dictionary table is its function of
    the session's user, which only a query reads; a member suffix (the store is a server of its own, the
    fixture's members its cluster) reads the local member's or every active member's rows of a table that
    has rows per member, and every active member's copy of another read @GLOBAL."""
    sReads = aWriter.up(0) in _READS
    sMembers = dictionaryTable(relationName(*_MEMBERS))
    for sFirst, sLast in aTables:
        sSuffix = sLast + 1 if aWriter.tok(sLast + 1) is not None and aWriter.tok(sLast + 1).mText == '@' else None
        sDictionary = sFirst != sLast and aWriter._systemName(sFirst) in dictionary.SCHEMAS
        if not sDictionary:
            if sSuffix is not None:
                _blank(aWriter, sSuffix, _suffixEnd(aWriter, sSuffix))
            continue
        if not sReads:
            aWriter.refuse(sFirst)        # the dictionary is read only
        sKey = (aWriter._systemName(sFirst), aWriter._systemName(sLast))
        if sKey in dictionary.VIEWS:
            sTable = dictionaryTable(relationName(*sKey))
        else:
            # no table of the dictionary's: PostgreSQL finds none of that name, and says so
            sTable = 'pg_temp.%s' % names.quote(relationName(*sKey))
        sNext = aWriter.tok(sLast + 1)
        if sNext is not None and sNext.mText == '.':
            # schema.table.column: the table's name in the query
            aWriter.mSchemaAt[sFirst] = pgsql.rangeName(sKey[1])
            _blank(aWriter, sFirst + 1, sLast)
            continue
        sEnd = sLast
        if sSuffix is not None:
            sEnd = _suffixEnd(aWriter, sSuffix)
            sGlobal = aWriter.up(sSuffix + 1) == 'GLOBAL'
            if sKey in _PER_MEMBER:
                sTable = '(SELECT * FROM %s WHERE "cluster_member_id" IN (SELECT "member_id" FROM %s WHERE %s))' % (
                    sTable, sMembers, '"is_active"' if sGlobal else '"is_local"')
            elif sGlobal:
                sTable = ('(SELECT %(m)s."member_id" AS "cluster_member_id", %(d)s.* FROM %(t)s %(d)s, %(ms)s %(m)s '
                          'WHERE %(m)s."is_active")' % {'t': sTable, 'ms': sMembers, 'd': _COPY, 'm': _MEMBER})
        # named in the query as any table is (the writer's alias)
        aWriter.mSchemaAt[sFirst] = sTable
        _blank(aWriter, sFirst + 1, sEnd)
    i = 0
    while aWriter.tok(i + 2) is not None:
        if aWriter.tok(i).mKind == 'word' and aWriter.up(i) == 'USER_ID' and aWriter.up(i + 1) == '(' and \
                aWriter.up(i + 2) == ')' and (i == 0 or aWriter.up(i - 1) != '.'):
            aWriter.mSchemaAt[i] = '(SELECT "auth_id" FROM %s WHERE "authorization_name" = %s)' % (
                dictionaryTable(relationName('DEFINITION_SCHEMA', 'AUTHORIZATIONS')),
                pgsql.quotedString(aWriter.mUser))
            _blank(aWriter, i + 1, i + 2)
        elif aWriter.tok(i).mKind == 'word' and aWriter.up(i) == 'CURRENT_CATALOG' and aWriter.up(i + 1) == '(' and \
                aWriter.up(i + 2) == ')':
            aWriter.mSchemaAt[i] = pgsql.quotedString(dictionary.CATALOG)
            _blank(aWriter, i + 1, i + 2)
        i += 1


def _suffixEnd(aWriter, aAt):
    """The last token of the member suffix starting at aAt ("@")."""
    if aWriter.up(aAt + 2) == '[':
        j = aAt + 2
        while aWriter.up(j) != ']':
            j += 1
        return j
    return aAt + 1


def _blank(aWriter, aFrom, aTo):
    for j in range(aFrom, aTo + 1):
        aWriter.mSchemaAt[j] = ''
# ------------------------------------------------------------ statements of the DDL commands

_QNAME = livedict._QNAME
_NOTHING_RE = re.compile(r'^\s*(?:SET\s+SESSION\s+AUTHORIZATION\b.*|ALTER\s+VIEW\s+%s\s+COMPILE\s*;?\s*)$' % _QNAME,
                         re.I | re.S)
_NOT_NULL_RE = re.compile(
    r'^(\s*ALTER\s+TABLE\s+%s\s+ALTER\s+COLUMN\s+%s\s+SET)\s+(?:CONSTRAINT\s+%s\s+)?(NOT\s+NULL)'
    r'(?:\s+NOT\s+DEFERRABLE)?(?:\s+INITIALLY\s+IMMEDIATE)?\s*;?\s*$' % (_QNAME, livedict._NAME, _QNAME), re.I | re.S)
_ADD_KEY_RE = re.compile(r'^\s*ALTER\s+TABLE\s+%s\s+ADD\s+(?:CONSTRAINT\s+%s\s+)?(?:PRIMARY\s+KEY|UNIQUE)\s*\('
                         % (_QNAME, _QNAME), re.I | re.S)
_KEY_TAIL_RE = re.compile(r'^\s*(?:INDEX\s+%s)?\s*(.*?)\s*((?:NOT\s+)?DEFERRABLE\b.*|INITIALLY\b.*)?;?\s*$'
                          % livedict._NAME, re.I | re.S)
_FORCE_VIEW_RE = re.compile(r'^(\s*CREATE\s+(?:OR\s+REPLACE\s+)?)(?:NO\s+)?FORCE\s+(?=VIEW\b)', re.I)
_PHYSICAL_TAIL_RE = re.compile(r'^(?:\s*(?:PCTFREE|PCTUSED|INITRANS|MAXTRANS)\s+\d+|\s*STORAGE\s*\([^()]*\)|'
                               r'\s*TABLESPACE\s+%s|\s*(?:NO)?LOGGING)*\s*;?\s*$' % livedict._NAME, re.I)


def _physicalCut(aSql, aOpen):
    """The text without the physical clauses after the list whose "(" is at aOpen, or None."""
    sClose = sqltext.matchParen(aSql, aOpen)
    if sClose < 0 or not _PHYSICAL_TAIL_RE.match(aSql[sClose + 1:]):
        return None
    return aSql[:sClose + 1]


_CREATE_VIEW_RE = re.compile(r'^\s*CREATE\s+(?:OR\s+REPLACE\s+)?VIEW\s+(%s)' % _QNAME, re.I)


def _mayNameSchema(aSql):
    """Whether the text holds a qualified name at all (the schema is looked up only then)."""
    return '.' in aSql


def _viewQuery(aSql):
    """The query of a CREATE VIEW text: what follows its first AS outside parentheses."""
    sDepth = 0
    for t in sqltext.tokenize(aSql):
        if t.mText == '(':
            sDepth += 1
        elif t.mText == ')':
            sDepth -= 1
        elif sDepth == 0 and t.mKind == 'word' and t.mText.upper() == 'AS':
            return aSql[t.mEnd:].strip().rstrip(';').strip()
    return ''


def serverText(aSql, aSchema):
    """The statement as the store is to run it, where the DDL commands print what only the server takes:
    '' for a statement with nothing to do in the store (SET SESSION AUTHORIZATION, ALTER VIEW ... COMPILE);
    else the text with the session's own schema qualifier and the physical clauses (PCTFREE ... STORAGE,
    TABLESPACE, LOGGING, an index's name and the key's order) left out, NOT NULL without the constraint
    name PostgreSQL does not keep, FORCE of a view left out; None when nothing of that is in it."""
    if _NOTHING_RE.match(aSql):
        return ''
    sText = livedict.stripSchema(aSql, aSchema) if aSchema and aSchema.upper() in aSql.upper() else aSql
    sNotNull = _NOT_NULL_RE.match(sText)
    if sNotNull:
        return '%s %s' % (sNotNull.group(1), sNotNull.group(2))
    sKey = _ADD_KEY_RE.match(sText)
    if sKey:
        sClose = sqltext.matchParen(sText, sKey.end() - 1)
        sTail = _KEY_TAIL_RE.match(sText[sClose + 1:]) if sClose >= 0 else None
        if sTail and _PHYSICAL_TAIL_RE.match(sTail.group(1)):
            sColumns = re.sub(r'\s+(?:ASC|DESC)\b|\s+NULLS\s+(?:FIRST|LAST)\b', '', sText[sKey.end():sClose],
                              flags=re.I)
            sText = '%s%s)%s' % (sText[:sKey.end()], sColumns, ' ' + sTail.group(2) if sTail.group(2) else '')
    sCreate = livedict._CREATE_TABLE_RE.match(sText) or livedict._CREATE_INDEX_RE.match(sText)
    if sCreate:
        sOpen = sqltext.firstParen(sText, sCreate.end())
        if sOpen >= 0 and not re.search(r'\bAS\b', sText[sCreate.end():sOpen], re.I):
            sText = _physicalCut(sText, sOpen) or sText
    sText = _FORCE_VIEW_RE.sub(r'\1', sText)
    return None if sText == aSql else sText
