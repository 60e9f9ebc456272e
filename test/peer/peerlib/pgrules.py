"""The server's value rules where they differ from PostgreSQL's, kept inside PostgreSQL as the store's own
operators and functions, so that every place two values meet (WHERE, ON, HAVING, BETWEEN, IN, CASE,
CHECK, joins, either operand order) decides alike.

- A DOUBLE (float8) or REAL (float4) meeting a NUMBER (numeric, or an integer literal: the domain
  pgtypes.INTEGER_LITERAL_DOMAIN) is compared as the operator library compares a native number with a
  NUMERIC one: the native value reduced to 15 (REAL: 6) significant digits, half away from zero, and that
  decimal compared exactly.
- An integer (int2, int4, int8) meeting a DOUBLE or REAL is converted to the float's precision (to nearest)
  and the two compared as IEEE numbers: INTEGER 16777217 equals REAL 16777216.
- CHAR, VARCHAR and LONG VARCHAR are the module's types, compared by the library (a text the writer reads as
  a CHARACTER where it meets a CHAR column); two character literals or bound texts meet blank-padded.
- A number against a character value: the text read as NUMBER, which then meets a DOUBLE or REAL by the
  rule above; BOOLEAN against one: the text read as TRUE or FALSE; text that is neither is 22018.
- NUMBER arithmetic keeps 20 base-100 digits; division where integers or NUMBER values meet is NUMBER
  division (10 / 4 is 2.5); a zero divisor is 22012. A result that needs rounding is the module's NUMBER
  arithmetic's (pgtypes.moduleType), and a value made text the module's cast of it to a character type.
- The datetimes are the module's types (pgtypes.moduleType): the layer compares, orders, casts and moves them;
  PostgreSQL's own timestamps, times and intervals that meet them are the module's values of their fields
  (_ZONE_BRIDGES), a DATE or TIMESTAMP moved by a numeric's days as the store's NUMBER arithmetic left them
  (the fraction in microseconds, the rest cut off).
- TO_NUMBER(text).

install(aCursor) creates them, idempotently, as the role that owns the store's schema (no superuser):
the operators and the system-named functions in the current schema (the first of search_path), the
functions behind the operators in the schema RULES_SCHEMA, which the dictionary is not to show. A
session must set
    search_path = <store schema>, pg_catalog
naming pg_catalog last: the operators on pairs PostgreSQL has no operator for are found anyway, but
those on PostgreSQL's own pairs (integer division, NUMBER + - * /) win only so.

PostgreSQL merges an IN list of two or more items that hold no column into one array of a type common
with the left operand before it chooses an operator: a DOUBLE column with NUMBER literals becomes a
double array, a CHAR column with text literals a CHAR array, and the rules above are lost. The store
writes such a list as the left side compared with each item (pgsql: OR, NOT IN as <> and AND).

An error the rules raise carries the server's SQLSTATE, the data-type layer's message text, and its code
as DETAIL, for the store to report as the server would.
"""
import re

from .pgtypes import (COMPARED_TEXT_DOMAIN, DATE_DOMAIN, INTEGER_LITERAL_DOMAIN,
                      LITERAL_DOMAIN, NUMBER_TEXT_DOMAIN, createDomains, fixedDomains, floatDomainDigits, floatTypmod,
                      intervalTypmod, moduleType, moduleTypeName)
from .sqltypes import DATA_ERRORS
from . import pglibrary

RULES_SCHEMA = 'vel_rules'
# one installer at a time per database (an arbitrary, fixed key)
_LOCK_KEY = 0x76656c72

# a number's text read as NUMBER (vel_rules.text_number), written out where an operator's body reads one: a
# literal's is read once, while PostgreSQL plans the statement, by the module's functions themselves (a
# function of SQL given constants is run, its body parsed and planned, at every place it is written)
_TEXT_NUMBER = 'pg_catalog.trim_scale(%s::vel_rules."NUMBER"::pg_catalog.text::pg_catalog.numeric)'

# -------------------------------------------------------------------- functions

_FUNCTIONS = [r'''
-- NUMBER from text, as the server converts a character value it compares with a number: the library's
-- reading of it (the module's NUMBER)
create or replace function vel_rules.text_number(t text) returns numeric
language sql immutable strict parallel safe as $$
select %s
$$''' % (_TEXT_NUMBER % 't'), r'''
-- a CHAR value as the column keeps it, with its blank padding (PostgreSQL's text of it drops the blanks)
create or replace function vel_rules.char_text(c bpchar) returns text
language sql immutable strict parallel safe as $$
select c::text || repeat(' ', octet_length(c) - octet_length(c::text))
$$''', r'''
-- a NUMBER the store keeps as numeric, as the module's NUMBER with every digit: the module reads a number's text
-- to 38 digits, as the system reads a literal, where the store's arithmetic keeps up to 20 base-100 digits. Such a
-- value is n * 100^k, n an integer of at most 40 digits: n is read in two halves of 20 and the NUMBER made by the
-- module's arithmetic, exact for a value the NUMBER holds
create or replace function vel_rules.number_exact(v numeric) returns vel_rules."NUMBER"
language plpgsql immutable strict parallel safe set search_path = pg_catalog as $$
declare
    e int := -min_scale(v);
    t text;
    n numeric;
    k int;
    r vel_rules."NUMBER";
begin
    if v = 0 then
        return 0::numeric;
    end if;
    if e = 0 then
        t := trunc(abs(v))::text;
        e := length(t) - length(rtrim(t, '0'));
    end if;
    e := 2 * floor(e / 2.0)::int;
    n := trunc(abs(v) * ('1e' || -e)::numeric);
    r := div(n, 1e20)::vel_rules."NUMBER" operator(vel_rules.*) 1e20::vel_rules."NUMBER"
         operator(vel_rules.+) mod(n, 1e20)::vel_rules."NUMBER";
    if e > 0 then
        r := r operator(vel_rules.*) ('1e' || e)::numeric::vel_rules."NUMBER";
    end if;
    while e < 0 loop
        k := greatest(e, -124);
        r := r operator(vel_rules./) ('1e' || -k)::numeric::vel_rules."NUMBER";
        e := e - k;
    end loop;
    if v < 0 then
        r := operator(vel_rules.-) r;
    end if;
    return r;
end $$''', r'''
-- the common case (at most 38 digits) read as it is; away from the range's ends, the digits past the 38th are the
-- difference from the 38 read, which the module's addition puts back; inlined where it is called (nothing set, each
-- name qualified)
create or replace function vel_rules.number_of(v numeric) returns vel_rules."NUMBER"
language sql immutable parallel safe as $$
select case when pg_catalog.abs(v) operator(pg_catalog.<) 1e20 and pg_catalog.min_scale(v) operator(pg_catalog.<=) 18
            then v::vel_rules."NUMBER"
            when pg_catalog.abs(v) operator(pg_catalog.<) 1e125 and pg_catalog.abs(v) operator(pg_catalog.>) 1e-85
            then v::vel_rules."NUMBER" operator(vel_rules.+)
                 (v operator(pg_catalog.-) v::vel_rules."NUMBER"::pg_catalog.text::pg_catalog.numeric)::vel_rules."NUMBER"
            else vel_rules.number_exact(v) end
$$''', r'''
-- NUMBER division: the module's NUMBER division (20 base-100 digits from the leading one, the next rounding half
-- away from zero; a zero divisor refused), of every digit of each operand (number_of); inlined where it is called
create or replace function vel_rules.number_divide(a numeric, b numeric) returns numeric
language sql immutable parallel safe as $$
select pg_catalog.trim_scale((vel_rules.number_of(a) operator(vel_rules./) vel_rules.number_of(b))
                             ::pg_catalog.text::pg_catalog.numeric)
$$''', r'''
-- a NUMBER product: the module's NUMBER multiplication (20 base-100 digits from the leading one, the next rounding
-- half away from zero; beyond the range 22003, below it zero), the common case (at most 38 digits, nothing to round)
-- decided in the query itself; inlined where it is called
create or replace function vel_rules.number_product(a numeric, b numeric) returns numeric
language sql immutable parallel safe as $$
select case when pg_catalog.abs(a operator(pg_catalog.*) b) operator(pg_catalog.<) 1e20
                 and pg_catalog.min_scale(a operator(pg_catalog.*) b) operator(pg_catalog.<=) 18
            then a operator(pg_catalog.*) b
            else pg_catalog.trim_scale((vel_rules.number_of(a) operator(vel_rules.*) vel_rules.number_of(b))
                                       ::pg_catalog.text::pg_catalog.numeric) end
$$''', r'''
-- a timestamp n days later: the whole days as days, the fraction in microseconds, the rest cut off
create or replace function vel_rules.plus_days(t timestamp, n numeric) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.in_range(t + make_interval(days => trunc(n)::int,
                                            secs => trunc((n - trunc(n)) * 86400000000) / 1000000.0))
$$''', r'''
-- a NUMBER sum a + b (b negated for a difference) where q, the exact sum, needs rounding: the module's NUMBER
-- addition (an operand whose lead stands more than 20 base-100 places below the other's leaves the other as it is)
create or replace function vel_rules.number_sum_rounded(a numeric, b numeric, q numeric, code int) returns numeric
language sql immutable parallel safe as $$
select pg_catalog.trim_scale((vel_rules.number_of(a) operator(vel_rules.+) vel_rules.number_of(b))
                             ::pg_catalog.text::pg_catalog.numeric)
$$''', r'''
-- a value a NUMBER column without precision keeps: the module's cast of it to NUMBER (38 significant digits, the
-- next rounding half away from zero; beyond the range 22003, below it zero; a text read as the library reads one)
create or replace function vel_rules.number_column(q numeric) returns numeric
language sql immutable strict parallel safe as $$
select pg_catalog.trim_scale(q::vel_rules."NUMBER"::pg_catalog.text::pg_catalog.numeric)
$$'''] + [r'''
create or replace function vel_rules.number_column(a %s) returns numeric
language sql immutable strict parallel safe as $$
select pg_catalog.trim_scale(vel_rules.vpg_to_number(a, -1, true)::pg_catalog.text::pg_catalog.numeric)
$$''' % t for t in ('float8', 'float4', 'text')] + [r'''
-- any other value: as it is, for PostgreSQL's assignment to take or refuse
create or replace function vel_rules.number_column(a anyelement) returns anyelement
language sql immutable parallel safe as $$
select a
$$''', r'''
-- a NUMBER sum, the common case (at most 38 digits, nothing to round) decided in the query itself (not strict, and
-- so inlined; NULL gives NULL through the CASE)
create or replace function vel_rules.number_summed(a numeric, b numeric, q numeric, code int) returns numeric
language sql immutable parallel safe as $$
select case when abs(q) < 1e20 and min_scale(q) <= 18 then q else vel_rules.number_sum_rounded(a, b, q, code) end
$$''']

# A native number x met by an exact number v held by numeric is compared by the module (the library's
# comparison, vel_rules.vpg_native_number_<word>); its equality is written out in the operator's body, which
# PostgreSQL inlines into the query, as the one NUMBER x equals (vel_rules.vpg_native_key, NaN for none)
# equal to v (a NUMBER, never NaN), and x within v's bounds: a join hashes or merges on the key, a lookup by
# the NUMBER finds it through an index on v, one by the native number through an index on x. p, the
# significant digits the native number keeps (15 DOUBLE, 6 REAL), is written in.


def _pg(aOp):
    return 'operator(pg_catalog.%s)' % aOp


def _nativeBound(v, aDigits, aLow):
    """The low (aLow) or high bound of the native numbers the library can find equal to the exact number v, for
    an index on the native number to find them (the module's vel_rules.vpg_native_bound). (A constant NUMBER the
    module bounds itself: vel_rules.vpg_native_text_support.)"""
    return 'vel_rules.vpg_native_bound(%s, %d, %s)' % (v, aDigits, 'true' if aLow else 'false')


# PostgreSQL's native types, and the significant digits each keeps against a NUMBER
_NATIVE = {'float8': 15, 'float4': 6}
_EXACT = {'numeric': '$%d', 'int2': '$%d::numeric', 'int4': '$%d::numeric', 'int8': '$%d::numeric'}
# the NUMBER values a DOUBLE or REAL meets by the NUMBER rule (a number's text read as one), so that an index
# on the native number finds the range of those its key can be
_NUMBERS_MET = {'numeric': '$%d', INTEGER_LITERAL_DOMAIN: '$%d::numeric',
                NUMBER_TEXT_DOMAIN: _TEXT_NUMBER % '$%d'}
_INTEGERS = ('int2', 'int4', 'int8')
# those of them that are a literal or a bound value, never a column (so that no join hashes on a key): compared
# by the module itself, vel_rules.vpg_native_text_<word>(native, text), which reads the text as the library's
# NUMBER (an integer's text exactly), compares by the library, and gives an index on the native number the
# bounds of a constant one; written as the one call it is, PostgreSQL plans it as a single function (no body
# of SQL is parsed again and folded for each use)
_LIBRARY_NUMBERS = (INTEGER_LITERAL_DOMAIN, NUMBER_TEXT_DOMAIN)


def _libraryComparison(aOp, x, v):
    """The body of operator aOp of a native number ($x, a REAL as itself, for its index) with a literal's or bound
    value's NUMBER ($v)."""
    return 'vel_rules.vpg_native_text_%s($%d, $%d::pg_catalog.text)' % (_OPERATORS[aOp][0], x, v)


# operator: (word, commutator, negator, restrict, join)
_OPERATORS = {
    '=': ('eq', '=', '<>', 'eqsel', 'eqjoinsel'),
    '<>': ('ne', '<>', '=', 'neqsel', 'neqjoinsel'),
    '<': ('lt', '>', '>=', 'scalarltsel', 'scalarltjoinsel'),
    '<=': ('le', '>=', '>', 'scalarlesel', 'scalarlejoinsel'),
    '>': ('gt', '<', '<=', 'scalargtsel', 'scalargtjoinsel'),
    '>=': ('ge', '<=', '<', 'scalargesel', 'scalargejoinsel'),
}


class _Operator:
    """One operator of the store's schema and the SQL function behind it (in RULES_SCHEMA)."""

    def __init__(self, aOp, aLeft, aRight, aWord, aBody, aResult='boolean', aStrict=True, aParsed=False,
                 aKept=False):
        self.mOp, self.mLeft, self.mRight, self.mResult, self.mBody = aOp, aLeft, aRight, aResult, aBody
        # aKept: a parsed body the module's planner support inlines as kept by the backend (no tree read again
        # for each statement that meets the operator); every comparison is, so that it is inlined where a simple
        # CASE meets its operand with it too (DECODE, IN), which PostgreSQL's own inlining leaves a call per row
        aKept = aKept or aOp in _OPERATORS
        self.mStrict, self.mParsed, self.mKept = aStrict, aParsed or aKept, aKept
        self.mHashes = False
        # a name of the types' words alone (the module's are quoted, with blanks)
        self.mFunction = re.sub(r'[^A-Za-z0-9_]', '_', '%s_%s_%s' % (aWord, aLeft, aRight)).lower()

    def functionSql(self):
        # a prefix operator (no left type) takes its operand as $1; a parsed body (aParsed) is kept as
        # PostgreSQL's tree, its names bound when it is made
        return ('create or replace function %s.%s(%s) returns %s language sql immutable %s'
                'parallel safe %s%s'
                % (RULES_SCHEMA, self.mFunction, ', '.join(t for t in (self.mLeft, self.mRight) if t),
                   self.mResult, 'strict ' if self.mStrict else '',
                   'support %s.%s ' % (pglibrary.SCHEMA, pglibrary.KEPT_BODY_SUPPORT) if self.mKept else '',
                   ('return %s' if self.mParsed else 'as $$select %s$$') % self.mBody))

    def operatorSql(self, aSchema):
        sText = 'create operator %s (function = %s.%s, %srightarg = %s' % (
            self.mOp, RULES_SCHEMA, self.mFunction,
            'leftarg = %s, ' % self.mLeft if self.mLeft else '', self.mRight)
        if self.mOp in _OPERATORS:
            # no HASHES or MERGES: these equalities are not transitive across the types (two doubles
            # can equal one NUMBER), and the operator families are PostgreSQL's own
            _, sCommutator, sNegator, sRestrict, sJoin = _OPERATORS[self.mOp]
            # the partners named in the schema: unqualified, PostgreSQL's own of a pair it has (timetz) is found
            sText += ', commutator = operator(%s.%s), negator = operator(%s.%s), restrict = %s, join = %s' % (
                aSchema, sCommutator, aSchema, sNegator, sRestrict, sJoin)
        if self.mHashes:
            sText += ', hashes, merges'
        return sText + ')'


def _direct(aLeft, aRight, aTemplate, aStrict=True, aKept=False):
    """The six comparisons of a type pair as one of PostgreSQL's own, on $1 and $2 as aTemplate takes
    them (a template of $1, $2 and the operator)."""
    return [_Operator(sOp, aLeft, aRight, sWord, aTemplate.replace('{op}', sOp), aStrict=aStrict, aKept=aKept)
            for sOp, (sWord, _, _, _, _) in _OPERATORS.items()]


def _operators():
    sOut = []
    # DOUBLE and REAL meeting NUMBER or an integer
    for sNative, sDigits in _NATIVE.items():
        for sExact, sExactTaken in _NUMBERS_MET.items():
            for sLeft, sRight, x, v in ((sNative, sExact, 1, 2), (sExact, sNative, 2, 1)):
                # ordered (and unequal) by the module: a literal's or bound value's NUMBER read from its text, a
                # numeric's by the library as it is (not strict, to be inlined into the one call)
                for sOp in ('<', '<=', '>', '>=', '<>'):
                    sNativeOp = sOp if x == 1 else _OPERATORS[sOp][1]
                    if sExact in _LIBRARY_NUMBERS:
                        sBody = _libraryComparison(sNativeOp, x, v)
                    else:
                        sBody = 'vel_rules.vpg_native_number_%s($%d, $%d)' % (_OPERATORS[sNativeOp][0], x, v)
                    sOut.append(_Operator(sOp, sLeft, sRight, _OPERATORS[sOp][0], sBody, aStrict=False,
                                          aParsed=True))
                # equal: the one NUMBER the native number equals is the NUMBER, and the native number lies
                # within the bounds of that NUMBER (not strict, to be inlined: a join hashes or merges on the
                # key, a lookup by either side finds it through an index; a key of none gives false, a NULL
                # operand NULL) (a number's text, never a column, by the module: _libraryComparison)
                if sExact == NUMBER_TEXT_DOMAIN:
                    sEqual = _libraryComparison('=', x, v)
                else:
                    sKey = 'vel_rules.vpg_native_key($%d)' % x
                    sEqual = "%s %s %s and $%d %s %s and $%d %s %s and %s %s 'NaN'::numeric" % (
                        sKey, _pg('='), sExactTaken % v, x, _pg('>='), _nativeBound(sExactTaken % v, sDigits, True),
                        x, _pg('<='), _nativeBound(sExactTaken % v, sDigits, False), sExactTaken % v, _pg('<>'))
                sOut.append(_Operator('=', sLeft, sRight, 'eq', sEqual, aStrict=False, aParsed=True))
        # an integer converted to the float's precision, compared IEEE: a NaN meets no integer, unequal to
        # every one (inlined: PostgreSQL's own comparison, whose NaN is above every number and equal to itself)
        sNotNan = '%%s %s \'NaN\'::%s' % (_pg('<>'), sNative)
        for sInteger in _INTEGERS:
            for sLeft, sRight, sTemplate, x in ((sNative, sInteger, '$1 %%s $2::%s' % sNative, '$1'),
                                                (sInteger, sNative, '$1::%s %%s $2' % sNative, '$2')):
                for sOp, (sWord, _, _, _, _) in _OPERATORS.items():
                    sOut.append(_Operator(sOp, sLeft, sRight, sWord, ('(%s or not (%s))' if sOp == '<>' else
                                                                      '%s and %s') % (sTemplate % _pg(sOp),
                                                                                      sNotNan % x),
                                          aStrict=False))
    # a minus sign before an integer literal keeps it a literal
    sOut.append(_Operator('-', None, INTEGER_LITERAL_DOMAIN, 'negate', '(-$1::int8)::%s' % INTEGER_LITERAL_DOMAIN,
                          INTEGER_LITERAL_DOMAIN))
    # a CHAR of a store made before (PostgreSQL's char) with text or varchar: the CHAR value with its padding,
    # byte by byte, the shorter the smaller on an equal prefix
    sOrders = ('<', '<=', '>', '>=')
    for sText in ('text', 'varchar'):
        sOut += [o for o in _direct('bpchar', sText, 'vel_rules.char_text($1) operator(pg_catalog.{op}) $2::text '
                                    'collate "C"') if o.mOp in sOrders]
        sOut += [o for o in _direct(sText, 'bpchar', '$1::text operator(pg_catalog.{op}) vel_rules.char_text($2) '
                                    'collate "C"') if o.mOp in sOrders]
    # equal: the same text without trailing blanks (PostgreSQL's CHAR equality) and the same length, so
    # that an index on the CHAR serves (not strict, to be inlined: NULL gives NULL on both sides of AND)
    for sLeft, sRight, sChar, sText in (('bpchar', 'text', '$1', '$2'), ('text', 'bpchar', '$2', '$1'),
                                        ('bpchar', 'varchar', '$1', '$2'), ('varchar', 'bpchar', '$2', '$1')):
        sEqual = '%s = %s::bpchar and octet_length(%s) = octet_length(%s)' % (sChar, sText, sChar, sText)
        sOut.append(_Operator('=', sLeft, sRight, 'eq', sEqual, aStrict=False))
        sOut.append(_Operator('<>', sLeft, sRight, 'ne', 'not (%s)' % sEqual, aStrict=False))
    # CHAR with a literal: PostgreSQL's blank-padded CHAR comparison (not strict, to be inlined, so that
    # an index on the CHAR serves)
    for sLiteral in (LITERAL_DOMAIN, NUMBER_TEXT_DOMAIN, COMPARED_TEXT_DOMAIN):
        sOut += _direct('bpchar', sLiteral, '$1 {op} $2::bpchar', aStrict=False)
        sOut += _direct(sLiteral, 'bpchar', '$1::bpchar {op} $2', aStrict=False)
    # a number with a character value: both NUMBER (a REAL too, by its 6 digits), or both DOUBLE (met by every
    # literal a NUMBER column is compared with: inlined from the body the backend keeps)
    for sExact in _EXACT:
        sOut += _direct(sExact, 'text', '$1::numeric {op} %s' % (_TEXT_NUMBER % '$2'), aKept=True)
        sOut += _direct('text', sExact, '%s {op} $2::numeric' % (_TEXT_NUMBER % '$1'), aKept=True)
    # an integer with the module's character value: as with the text it is (the module leaves an integer to its
    # NUMBER, and PostgreSQL would find the two ways alike)
    for sInteger in _INTEGERS:
        for sCharacter in _MODULE_CHARACTERS:
            sOut += _direct(sInteger, moduleType(sCharacter), '$1 {op} $2::pg_catalog.text')
            sOut += _direct(moduleType(sCharacter), sInteger, '$1::pg_catalog.text {op} $2')
    # a native number with a character value: the text read as the library's NUMBER, compared by the module
    for sNative in _NATIVE:
        for sOp in _OPERATORS:
            sOut.append(_Operator(sOp, sNative, 'text', _OPERATORS[sOp][0], _libraryComparison(sOp, 1, 2),
                                  aStrict=False, aParsed=True))
            sOut.append(_Operator(sOp, 'text', sNative, _OPERATORS[sOp][0],
                                  _libraryComparison(_OPERATORS[sOp][1], 2, 1), aStrict=False, aParsed=True))
    # a number's text compared (pgsql writes it as the store's number text) meets a datetime, an interval or a
    # binary value through no operator: PostgreSQL refuses it when it reads the statement (no such text is one
    # of the system's datetime literals)
    # BOOLEAN with a character value: both BOOLEAN
    sOut += _direct('boolean', 'text', '$1 {op} vel_rules.vpg_text_bool($2)')
    sOut += _direct('text', 'boolean', 'vel_rules.vpg_text_bool($1) {op} $2')
    # numeric with an integer type: PostgreSQL's own comparison as numeric, named here only so that the
    # pairs above leave its resolution alone (an exact match wins); the body is inlined into the query,
    # so an index on the numeric side still serves
    for sInteger in _INTEGERS:
        sOut += _direct('numeric', sInteger, '$1 {op} $2::numeric')
        sOut += _direct(sInteger, 'numeric', '$1::numeric {op} $2')
    # NUMBER arithmetic keeps 20 base-100 digits (PostgreSQL's own operators named, not these)
    for sOp, sRight in (('+', '$2'), ('-', 'operator(pg_catalog.-) $2')):
        sOut.append(_Operator(sOp, 'numeric', 'numeric', {'+': 'add', '-': 'subtract'}[sOp],
                              'vel_rules.number_summed($1, %s, $1 operator(pg_catalog.%s) $2, 12075)' % (sRight, sOp),
                              'numeric', aStrict=False))
    sOut.append(_Operator('*', 'numeric', 'numeric', 'multiply',
                          'vel_rules.number_product($1, $2)', 'numeric', aStrict=False))
    # division where NUMBER values meet, integers included (10 / 4 is 2.5)
    for sLeft in _INTEGERS + ('numeric',):
        for sRight in _INTEGERS + ('numeric',):
            if 'numeric' in (sLeft, sRight) and sLeft != sRight:
                continue
            sOut.append(_Operator('/', sLeft, sRight, 'divide',
                                  'vel_rules.number_divide($1::numeric, $2::numeric)', 'numeric'))
    # TIME WITH TIME ZONE by its instant alone, the UTC time it holds not brought into the day (PostgreSQL
    # orders equal instants by their zone, and finds them unequal); inlined, so that PostgreSQL hashes or merges
    # a join on the instants
    sOut += _direct('timetz', 'timetz', 'extract(epoch from $1) {op} extract(epoch from $2)', aStrict=False)
    # a number of days added to or taken from a DATE or TIMESTAMP (PostgreSQL adds no number to a
    # timestamp); a DATE stays a DATE, with an interval too
    for sWhen in (DATE_DOMAIN, 'timestamp'):
        for sNumber in _INTEGERS + ('numeric', 'float4', 'float8'):
            sOut.append(_Operator('+', sWhen, sNumber, 'add', 'vel_rules.plus_days($1, $2::numeric)::%s' % sWhen,
                                  sWhen))
            sOut.append(_Operator('+', sNumber, sWhen, 'add', 'vel_rules.plus_days($2, $1::numeric)::%s' % sWhen,
                                  sWhen))
            sOut.append(_Operator('-', sWhen, sNumber, 'subtract',
                                  'vel_rules.plus_days($1, -($2::numeric))::%s' % sWhen, sWhen))
    sOut.append(_Operator('+', DATE_DOMAIN, 'interval', 'add',
                          'vel_rules.in_range($1 operator(pg_catalog.+) $2)::%s' % DATE_DOMAIN, DATE_DOMAIN))
    sOut.append(_Operator('+', 'interval', DATE_DOMAIN, 'add',
                          'vel_rules.in_range($1 operator(pg_catalog.+) $2)::%s' % DATE_DOMAIN, DATE_DOMAIN))
    sOut.append(_Operator('-', DATE_DOMAIN, 'interval', 'subtract',
                          'vel_rules.in_range($1 operator(pg_catalog.-) $2)::%s' % DATE_DOMAIN, DATE_DOMAIN))
    # a TIMESTAMP moved by an interval stays within the system's range too
    for sWhen in ('timestamp', 'timestamptz'):
        sOut.append(_Operator('+', sWhen, 'interval', 'add', 'vel_rules.in_range($1 operator(pg_catalog.+) $2)',
                              sWhen))
        sOut.append(_Operator('+', 'interval', sWhen, 'add', 'vel_rules.in_range($1 operator(pg_catalog.+) $2)',
                              sWhen))
        sOut.append(_Operator('-', sWhen, 'interval', 'subtract',
                              'vel_rules.in_range($1 operator(pg_catalog.-) $2)', sWhen))
    sOut += _renderingOperators()
    return sOut


# the operator library's functions the store offers, by the system's names (in the store's schema)
_LIBRARY = [r'''
-- TO_NUMBER of a character value: NUMBER by the server's reading of numeric text; all blanks is NULL
create or replace function to_number(t text) returns numeric
language sql immutable strict parallel safe as $$
select case when t ~ '^[ \t\n\v\f\r]*$' then null else vel_rules.text_number(t) end
$$''', r'''
-- NVL: the first value unless it is NULL (not strict, to be inlined)
create or replace function nvl(a anycompatible, b anycompatible) returns anycompatible
language sql immutable parallel safe as $$
select coalesce(a, b)
$$''', r'''
-- NVL2: the second value where the first is not NULL, else the third (a NULL written first is text)
create or replace function nvl2(a anyelement, b anycompatible, c anycompatible) returns anycompatible
language sql immutable parallel safe as $$
select case when a is not null then b else c end
$$''', r'''
create or replace function nvl2(a text, b anycompatible, c anycompatible) returns anycompatible
language sql immutable parallel safe as $$
select case when a is not null then b else c end
$$''', r'''
-- ADD_MONTHS: the same time of day n whole months later; the last day of a month, or a day the month
-- reached has not, gives the last day of the month reached
create or replace function add_months(d timestamp, n numeric) returns timestamp
language sql immutable strict parallel safe as $$
select case when (d + interval '1 day')::date = (date_trunc('month', d) + interval '1 month')::date
    then date_trunc('month', d) + make_interval(months => trunc(n)::int + 1) - interval '1 day'
         + (d - date_trunc('day', d))
    else d + make_interval(months => trunc(n)::int) end
$$''', r'''
create or replace function add_months(d timestamp, n int4) returns timestamp
language sql immutable strict parallel safe as $$
select add_months(d, n::numeric)
$$''', r'''
-- of a DATE, a DATE
create or replace function add_months(d vel_date, n numeric) returns vel_date
language sql immutable strict parallel safe as $$
select add_months(d::timestamp, n)::vel_date
$$''', r'''
create or replace function add_months(d vel_date, n int4) returns vel_date
language sql immutable strict parallel safe as $$
select add_months(d::timestamp, n::numeric)::vel_date
$$''', r'''
-- TO_CHAR of a datetime without a model: the system's default model of its type (PostgreSQL's TO_CHAR
-- needs one); a year before 1 with its sign
create or replace function to_char(d vel_date) returns text
language sql immutable strict parallel safe as $$
select case when d < '0001-01-01' then '-' else '' end || to_char(d::timestamp, 'YYYY-MM-DD HH24:MI:SS')
$$''', r'''
create or replace function to_char(t timestamp) returns text
language sql immutable strict parallel safe as $$
select case when t < '0001-01-01' then '-' else '' end || to_char(t, 'YYYY-MM-DD HH24:MI:SS.FF6')
$$''', r'''
create or replace function to_char(t timestamptz) returns text
language sql stable strict parallel safe as $$
select case when t < '0001-01-01 00:00:00+00' then '-' else '' end || to_char(t, 'YYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM')
$$''', r'''
create or replace function to_char(t time) returns text
language sql immutable strict parallel safe as $$
select to_char('2000-01-01'::timestamp + t, 'HH24:MI:SS.FF6')
$$''', r'''
-- TO_DATE: a DATE, its time of day kept (PostgreSQL's own gives a date without one), by a model or by
-- the system's default model of a DATE
create or replace function to_date(t text, f text) returns vel_date
language sql stable strict parallel safe as $$
select pg_catalog.to_timestamp(t, f)::timestamp::vel_date
$$''', r'''
create or replace function to_date(t text) returns vel_date
language sql stable strict parallel safe as $$
select pg_catalog.to_timestamp(t, 'YYYY-MM-DD HH24:MI:SS')::timestamp::vel_date
$$''', r'''
-- TO_TIMESTAMP by a model: a TIMESTAMP (PostgreSQL's own gives one with a time zone)
create or replace function to_timestamp(t text, f text) returns timestamp
language sql stable strict parallel safe as $$
select pg_catalog.to_timestamp(t, f)::timestamp
$$''', r'''
-- MIN and MAX of DATE values: a DATE (PostgreSQL's own give the timestamp under it)
create or replace function vel_rules.date_smaller(a vel_date, b vel_date) returns vel_date
language sql immutable strict parallel safe as $$
select least(a, b)
$$''', r'''
create or replace function vel_rules.date_larger(a vel_date, b vel_date) returns vel_date
language sql immutable strict parallel safe as $$
select greatest(a, b)
$$''', r'''
create or replace aggregate min(vel_date) (sfunc = vel_rules.date_smaller, stype = vel_date,
    combinefunc = vel_rules.date_smaller, parallel = safe)''', r'''
create or replace aggregate max(vel_date) (sfunc = vel_rules.date_larger, stype = vel_date,
    combinefunc = vel_rules.date_larger, parallel = safe)''', r'''
-- AVG of exact numbers: the exact sum divided by the count as NUMBER divides (PostgreSQL's own keeps
-- some 16 digits)
create or replace function vel_rules.number_avg_combine(a numeric[], b numeric[]) returns numeric[]
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select array[a[1] + b[1], a[2] + b[2]]
$$''', r'''
create or replace function vel_rules.number_avg_final(s numeric[]) returns numeric
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when s[2] = 0 then null else vel_rules.number_divide(s[1], s[2]) end
$$'''] + [sSql for sType in ('numeric', 'int2', 'int4', 'int8') for sSql in (r'''
create or replace function vel_rules.number_avg_step(s numeric[], v %s) returns numeric[]
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select array[s[1] + v, s[2] + 1]
$$''' % sType, r'''
create or replace aggregate avg(%s) (sfunc = vel_rules.number_avg_step, stype = numeric[], initcond = '{0,0}',
    finalfunc = vel_rules.number_avg_final, combinefunc = vel_rules.number_avg_combine, parallel = safe)''' % sType)] + [
r'''
-- INSTR: where the n-th occurrence of t begins, searching from position p (from the end backwards when
-- p is negative); 0 when there is none; an empty t (NULL to the server) NULL
create or replace function instr(s text, t text, p numeric default 1, n numeric default 1) returns numeric
language plpgsql immutable strict parallel safe set search_path = pg_catalog as $$
declare
    i int := trunc(p);
    k int := trunc(n);
    w int := length(t);
    step int := case when p < 0 then -1 else 1 end;
begin
    if w = 0 then
        return null;
    end if;
    if i < 0 then
        i := length(s) + i + 1;
    end if;
    if i = 0 or k < 1 then
        return 0;
    end if;
    while i >= 1 and i <= length(s) loop
        if substr(s, i, w) = t then
            k := k - 1;
            if k = 0 then
                return i;
            end if;
        end if;
        i := i + step;
    end loop;
    return 0;
end $$''', r'''
-- the rows of a view whose table was dropped: none, the table's absence told (the view stays, invalid,
-- as on the server, until it is made again)
create or replace function vel_rules.broken_view(t text) returns setof int4
language plpgsql volatile parallel safe set search_path = pg_catalog as $$
begin
    raise exception using errcode = '42P01', message = format('relation "%s" does not exist', t);
end $$''', r'''
-- HEX: the bytes of a value in hexadecimal capitals (a text's in UTF-8)
create or replace function hex(b bytea) returns text
language sql immutable strict parallel safe as $$
select upper(encode(b, 'hex'))
$$''', r'''
create or replace function hex(t text) returns text
language sql immutable strict parallel safe as $$
select upper(encode(convert_to(t, 'UTF8'), 'hex'))
$$''']



# ---------------------------------------------------------------- the dictionary's aggregates
# MIN and MAX of BOOLEAN values (FALSE before TRUE), which the tool's DDL commands take of the
# dictionary's flags; PostgreSQL has none of its own
_BOOLEAN_AGGREGATES = [r'''
create or replace aggregate min(boolean) (sfunc = pg_catalog.booland_statefunc, stype = boolean,
    combinefunc = pg_catalog.booland_statefunc, parallel = safe)''', r'''
create or replace aggregate max(boolean) (sfunc = pg_catalog.boolor_statefunc, stype = boolean,
    combinefunc = pg_catalog.boolor_statefunc, parallel = safe)''']


# the data-type layer's errors the rules raise
_ERRORS = (12003, 12006, 12007, 12011, 12013, 12015, 12018, 12019, 12059, 12060, 12072, 12075, 12078, 12116, 12122,
           12123, 12126, 12136, 12137, 12138, 12139, 12141, 12142, 12143, 12152, 12153, 12154, 12156, 12157, 12163)


def _failSql():
    """vel_rules.fail(code[, a, b]): the server's error of a data-type code, from the peer's one table of them:
    its SQLSTATE and text (a and b written into it), the code as DETAIL and a and b as HINT (pgstore reads
    them back)."""
    sRows = ', '.join("(%d, '%s', '%s')" % (c, DATA_ERRORS[c][0], DATA_ERRORS[c][1].replace("'", "''"))
                      for c in _ERRORS)
    return ['''create or replace function vel_rules.fail(code int, a text, b text) returns void
language plpgsql immutable parallel safe set search_path = pg_catalog as $$
declare
    r record;
begin
    select * into r from (values %s) e(code, state, message) where e.code = fail.code;
    if a is null then
        raise exception using errcode = r.state, message = r.message, detail = code::text;
    end if;
    raise exception using errcode = r.state, message = format(replace(r.message, '%%d', '%%s'), a, b),
        detail = code::text, hint = a || chr(31) || b;
end $$''' % sRows, '''create or replace function vel_rules.fail(code int) returns void
language sql immutable parallel safe set search_path = pg_catalog as $$
select vel_rules.fail(code, null, null)
$$''']


def _typeOids(aCursor, aNames):
    aCursor.execute('select t, t::regtype::oid from unnest($1::text[]) t', [sorted(n for n in aNames if n)])
    sOids = dict(aCursor.fetchall())
    sOids[None] = 0                    # no left operand: a prefix operator
    return sOids


def _existingOperators(aCursor):
    aCursor.execute(
        "select o.oprname, o.oprleft, o.oprright from pg_operator o "
        "where o.oprnamespace = current_schema()::regnamespace and o.oprcode <> 0")
    return set(aCursor.fetchall())


# The types PostgreSQL's COALESCE would choose other than the system: a REAL with an integer or NUMBER is a
# DOUBLE (PostgreSQL keeps the REAL). branch_type(x, y) is a NULL of the type of branches of types x and
# y; pgsql adds the fold of it over a conditional call's branches, never evaluated, as one more branch.
# Each pair of numbers and of the datetimes one converts to another has its own (one PostgreSQL need not
# choose among, the store's DATE kept a DATE); any other pair is PostgreSQL's.
_NUMBERS = ('int2', 'int4', 'int8', 'numeric', 'float4', 'float8')
_DATETIMES = ('date', DATE_DOMAIN, 'timestamp')


def _branchType(aLeft, aRight):
    if aLeft == aRight:
        return aLeft
    if aLeft in _DATETIMES:
        return 'timestamp'
    if 'float8' in (aLeft, aRight) or 'float4' in (aLeft, aRight):
        return 'float8'
    if 'numeric' in (aLeft, aRight):
        return 'numeric'
    return max(aLeft, aRight)          # the wider integer


# A character value cast to a datetime, an interval, a number or a BOOLEAN: PostgreSQL would read its own
# forms ('now', 'epoch', 'infinity', 'NaN' ...) into it; the system's forms hold no letter but a number's
# exponent and TRUE or FALSE.
_CAST_TEXT = [r'''
create or replace function vel_rules.foreign_text(t text) returns boolean
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select t ~ '[A-Za-z]'
       and t !~ '^[ \t\n\v\f\r]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n\v\f\r]*$'
       and upper(btrim(t, E' \t\n\v\f\r')) not in ('TRUE', 'FALSE')
$$''', r'''
create or replace function vel_rules.cast_text(a anyelement, code int) returns anyelement
language plpgsql immutable parallel safe set search_path = pg_catalog as $$
begin
    if a is not null and (select typcategory = 'S' from pg_type where oid = pg_typeof(a))
            and vel_rules.foreign_text(a::text) then
        perform vel_rules.fail(code);
    end if;
    return a;
end $$''', r'''
create or replace function vel_rules.cast_text(a text, code int) returns text
language plpgsql immutable parallel safe set search_path = pg_catalog as $$
begin
    if vel_rules.foreign_text(a) then
        perform vel_rules.fail(code);
    end if;
    return a;
end $$''']


# The module's intervals (pgtypes.intervalType) keep the library's rules; what the store adds around them:
# made text by the library's cast to a character type of the room the target leaves (its error where the text
# does not fit), at the value's own leading precision, which the cast reads off the call site: these
# functions are inlined into the query (SQL, not strict, no setting of their own, stable so that a constant
# is not made before, the value named once) so that it sees the value's modifier; a room beyond the longest
# VARCHAR holds any interval's text. EXTRACT of one is PostgreSQL's of its interval of the same length
# (pg_interval: the library's text of it, one sign for all its fields, read by PostgreSQL).
_MODULE_INTERVALS = ('INTERVAL YEAR TO MONTH', 'INTERVAL DAY TO SECOND')
# their keys in the module's function names (vpg_to_<key>)
_INTERVAL_KEYS = ('iym', 'ids')


def _intervalSql():
    sOut = []
    for sName, sKey in zip(_MODULE_INTERVALS, _INTERVAL_KEYS):
        sType = moduleType(sName)
        sOut += [r'''
create or replace function vel_rules.vel_text(v %s, a int, fixed boolean) returns text
language sql stable parallel safe as $$
select CAST(vel_rules.vpg_to_varchar(v, least(a, %d), true) AS pg_catalog.text)
$$''' % (sType, _CONCAT_ROOM), r'''
create or replace function vel_rules.text_operand(v %s) returns text
language sql stable parallel safe as $$
select vel_rules.vel_text(v, %d, false)
$$''' % (sType, _CONCAT_ROOM), r'''
create or replace function vel_rules.pg_interval(v %s) returns interval
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when t like '-%%' then -(substr(t, 2)::interval) else substr(t, 2)::interval end
from (select CAST(v AS text) as t) s
$$''' % sType]
        sOut += ['create or replace function %s(v %s) returns %s language sql stable parallel safe as '
                 '$$select pg_catalog.%s(vel_rules.vel_text(v, %d, false))$$' % (
                     textFunction(n), sType, r, n, _CONCAT_ROOM) for n, r in _TEXT_FUNCTIONS]
        # SUM by the library's addition, AVG its sum divided by the count by the library's division (the count
        # and the sum so far in a row of the type's mean)
        sMean = 'vel_rules.interval_%s_mean' % sKey
        sOut += [r'''
do $$ begin
    create type %s as (s %s, n int8);
exception when duplicate_object then null;
end $$''' % (sMean, sType), r'''
create or replace function vel_rules.interval_mean_step(a %s, v %s) returns %s
language sql immutable parallel safe as $$
select case when v is null then a when a is null then row(v, 1)::%s
            else row(vel_rules.vpg_add((a).s, v), (a).n + 1)::%s end
$$''' % (sMean, sType, sMean, sMean, sMean), r'''
create or replace function vel_rules.interval_mean(a %s) returns %s
language sql immutable strict parallel safe as $$
select vel_rules.vpg_div((a).s, CAST((a).n AS %s))
$$''' % (sMean, sType, moduleType('NUMBER')), r'''
create or replace aggregate vel_rules.sum(%s) (sfunc = vel_rules.vpg_add, stype = %s, parallel = safe)''' % (
            sType, sType), r'''
create or replace aggregate vel_rules.avg(%s) (sfunc = vel_rules.interval_mean_step, stype = %s,
                                              finalfunc = vel_rules.interval_mean, parallel = safe)''' % (sType, sMean)]
        # EXTRACT of one (PostgreSQL calls its own by pg_catalog's name): PostgreSQL's of the interval of the
        # same length
        sOut.append('create or replace function pg_catalog.extract(field text, v %s) returns numeric language sql '
                    'immutable strict parallel safe set search_path = pg_catalog as '
                    '$$select pg_catalog.extract(field, vel_rules.pg_interval(v))$$' % sType)
        # a NUMBER column (PostgreSQL's numeric) takes one by the library's cast to its NUMBER
        sOut.append(r'''
create or replace function vel_rules.interval_number(v %s) returns numeric
language sql stable parallel safe as $$
select CAST(CAST(CAST(v AS %s) AS pg_catalog.text) AS pg_catalog.numeric)
$$''' % (sType, moduleType('NUMBER')))
        # a bound value compared with an interval column (pgsql writes its marker so): a text read as the
        # interval of modifier t the library's comparison reads it as, a value of the column's type an index
        # of it serves; any other value (a number) as it is, which the module's operators compare
        sOut += [r'''
create or replace function vel_rules.%s_operand(v text, t int4) returns %s
language sql stable parallel safe as $$
select vel_rules.vpg_to_%s(v, t, true)
$$''' % (sKey, sType, sKey), r'''
create or replace function vel_rules.%s_operand(v anyelement, t int4) returns anyelement
language sql immutable parallel safe as $$
select v
$$''' % sKey]
    return sOut


def _intervalCasts(aCursor):
    for sName, sKey in zip(_MODULE_INTERVALS, _INTERVAL_KEYS):
        sType = moduleType(sName)
        for sSource, sTarget, sFunction in [(sType, 'numeric', 'vel_rules.interval_number(%s)' % sType)]:
            aCursor.execute('select 1 from pg_cast where castsource = $1::regtype and casttarget = $2::regtype',
                            [sSource, sTarget])
            if not aCursor.fetchone():
                aCursor.execute('create cast (%s as %s) with function %s as assignment'
                                % (sSource, sTarget, sFunction))


# A value rounded or moved past the last day of 9999 is 22008 (the layer's 12126), never kept: PostgreSQL's
# range goes on.
_ROUNDED = [r'''
create or replace function vel_rules.in_range(t timestamp) returns timestamp
language plpgsql immutable strict parallel safe set search_path = pg_catalog as $$
begin
    if t >= '10000-01-01 00:00:00'::timestamp then
        perform vel_rules.fail(12126);
    end if;
    return t;
end $$''', r'''
create or replace function vel_rules.in_range(t timestamptz) returns timestamptz
language plpgsql immutable strict parallel safe set search_path = pg_catalog as $$
begin
    if t at time zone 'UTC' >= '10000-01-01 00:00:00'::timestamp then
        perform vel_rules.fail(12126);
    end if;
    return t;
end $$''', r'''
-- a timestamp at p fractional digits, a half rounded up, as the system rounds (PostgreSQL rounds a time before
-- 2000, below its epoch, half to the earlier value)
create or replace function vel_rules.timestamp_rounded(t timestamp, p int) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.in_range(date_trunc('minute', t)
       + floor((extract(microseconds from t) + 10 ^ (6 - p) / 2) / 10 ^ (6 - p)) * 10 ^ (6 - p) * interval '1 microsecond')
$$''', r'''
-- a DATE keeps the whole seconds of a time, its fraction cut off (not rounded)
create or replace function vel_rules.date_truncated(t timestamp) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select date_trunc('second', t)
$$''']


# the types PostgreSQL reads its untyped literal into as it is, which the compared text meets so too
_LITERAL_READ = ('numeric', 'int2', 'int4', 'int8', 'float4', 'float8', 'boolean', 'interval', 'bytea')


def _comparedTextOperators():
    """The comparisons of the compared text with what PostgreSQL reads its untyped literal into, so read (a
    datetime meets it by the module's comparison with text, PostgreSQL's own datetimes by their implicit casts
    to the module's)."""
    sOut = []
    for sType in _LITERAL_READ:
        # a BOOLEAN's text read by the module's cast (PostgreSQL's reading takes 't', 'yes', '1' ...)
        sRead = 'vel_rules.vpg_text_bool(%s::text)' if sType == 'boolean' else '%%s::text::%s' % sType
        sOut += _direct(sType, COMPARED_TEXT_DOMAIN, '$1 operator(pg_catalog.{op}) %s' % (sRead % '$2'),
                        aStrict=False)
        sOut += _direct(COMPARED_TEXT_DOMAIN, sType, '%s operator(pg_catalog.{op}) $2' % (sRead % '$1'),
                        aStrict=False)
    return sOut


# The WITH TIME ZONE types are the module's (pgtypes.moduleType): it compares, orders, hashes and casts them
# among its own types and text, and moves them by its intervals. Where they meet PostgreSQL's own datetimes and
# intervals, which the store keeps, a value goes by the module's value of it: a TIMESTAMP, DATE or TIME becomes
# one of the zoned types at the session's zone (implicitly, as the system converts it), a zoned value the local
# time, date or time of day it holds, read by the type's model (assignment); an interval moves one as the
# module's interval of its text.
_ZONED = moduleType('TIMESTAMP WITH TIME ZONE')
_ZONED_TIME = moduleType('TIME WITH TIME ZONE')
_TIME = moduleType('TIME WITHOUT TIME ZONE')
_STAMP = moduleType('TIMESTAMP WITHOUT TIME ZONE')
_DATE = moduleType('DATE')
# the module's datetime types the store keeps (pgtypes.pgType)
MODULE_DATETIMES = ('TIMESTAMP WITH TIME ZONE', 'TIME WITH TIME ZONE', 'TIME WITHOUT TIME ZONE',
                    'TIMESTAMP WITHOUT TIME ZONE', 'DATE')
# PostgreSQL's interval (SQL text of one, %s) as the module's year-month or day-second interval at the widest leading
# precision the store describes one with (the fraction's six digits), made from its fields by the module
_PG_YEAR_MONTH = ('cast(vel_rules.vpg_pg_iym(%%s, %d) as vel_rules."INTERVAL YEAR TO MONTH"(\'YEAR TO MONTH\', 6))'
                  % intervalTypmod('YEAR', 'MONTH', 6, 0))
_PG_DAY_SECOND = ('cast(vel_rules.vpg_pg_ids(%%s, %d) as vel_rules."INTERVAL DAY TO SECOND"(\'DAY TO SECOND\', 6, 6))'
                  % intervalTypmod('DAY', 'SECOND', 6, 6))
_ZONE_BRIDGES = [r'''
-- of PostgreSQL's category of datetimes, which COALESCE, CASE and UNION take a TIMESTAMP, DATE or TIME into
update pg_catalog.pg_type set typcategory = 'D'
 where oid in ('@Z@'::pg_catalog.regtype, '@T@'::pg_catalog.regtype, '@M@'::pg_catalog.regtype,
               '@S@'::pg_catalog.regtype, '@D@'::pg_catalog.regtype)
''', r'''
-- a character value written or cast to one of the module's datetimes: text, which the module's cast reads at the
-- target's digits (PostgreSQL reads an untyped literal without them, then rounds); any other value as it is
create or replace function vel_rules.module_text(v text) returns text
language sql immutable strict parallel safe as $$
select v
$$''', r'''
create or replace function vel_rules.module_text(v varchar) returns text
language sql immutable strict parallel safe as $$
select v::text
$$''', r'''
create or replace function vel_rules.module_text(v anyelement) returns anyelement
language sql immutable strict parallel safe as $$
select v
$$''', r'''
-- the module's text of a DATE or TIMESTAMP as PostgreSQL's timestamp: the system's year -n is n BC
create or replace function vel_rules.pg_stamp_of(t text) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when left(t, 1) = '-' then (substr(t, 2) || ' BC')::timestamp else t::timestamp end
$$''', r'''
create or replace function vel_rules.zoned_local(v @Z@) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.pg_stamp_of(cast(cast(v as vel_rules."TIMESTAMP WITHOUT TIME ZONE") as text))
$$''', r'''
create or replace function vel_rules.zoned_time(v @Z@) returns time
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(cast(v as vel_rules."TIME WITHOUT TIME ZONE") as text)::time
$$''', r'''
create or replace function vel_rules.zoned_time(v @T@) returns time
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(cast(v as vel_rules."TIME WITHOUT TIME ZONE") as text)::time
$$''', r'''
create or replace function vel_rules.zoned_of(v timestamp) returns @Z@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(vel_rules.vpg_pg_timestamp(v, -1) as @Z@)
$$''', r'''
create or replace function vel_rules.zoned_of(v timestamptz) returns @Z@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.zoned_of(v at time zone 'UTC')
$$''', r'''
create or replace function vel_rules.zoned_time_of(v time) returns @T@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(vel_rules.vpg_pg_time(v, -1) as @T@)
$$''', r'''
create or replace function vel_rules.zoned_time_of(v timetz) returns @T@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(to_char('2000-01-01'::timestamp + v::time, 'HH24:MI:SS.US') || ' '
       || case when extract(timezone from v) < 0 then '-' else '+' end
       || to_char(abs(extract(timezone from v))::int / 3600, 'FM00') || ':'
       || to_char(abs(extract(timezone from v))::int % 3600 / 60, 'FM00') as @T@)
$$''', r'''
-- the offset's hour or minute (TZH, TZM) of a zoned value's text, the number with the offset's sign
create or replace function vel_rules.zone_part(t text, minutes boolean) returns int
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select (case when substr(right(t, 6), 1, 1) = '-' then -1 else 1 end)
       * substr(right(t, 6), case when minutes then 5 else 2 end, 2)::int
$$''', r'''
create or replace function vel_rules.zone_text(t text, minutes boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when minutes then substr(right(t, 6), 5, 2) else substr(right(t, 6), 1, 3) end
$$'''] + [r'''
-- EXTRACT (PostgreSQL calls its own by pg_catalog's name): the local time's fields, the zone's
create or replace function pg_catalog.extract(field text, v %(t)s) returns numeric
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case lower(field) when 'timezone_hour' then vel_rules.zone_part(v::text, false)::numeric
       when 'timezone_minute' then vel_rules.zone_part(v::text, true)::numeric
       else pg_catalog.extract(field, %(l)s) end
$$''' % {'t': t, 'l': l} for t, l in (('@Z@', 'vel_rules.zoned_local(v)'), ('@T@', 'vel_rules.zoned_time(v)'))] + [r'''
-- TO_CHAR: the system's default form, or the local time by a model, TZH and TZM the zone's
create or replace function to_char(v %s) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v::text
$$''' % t for t in ('@Z@', '@T@')] + [r'''
create or replace function to_char(v %(t)s, f text) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select to_char(%(l)s, replace(replace(f, 'TZH', '"' || vel_rules.zone_text(v::text, false) || '"'),
       'TZM', '"' || vel_rules.zone_text(v::text, true) || '"'))
$$''' % {'t': t, 'l': l} for t, l in (('@Z@', 'vel_rules.zoned_local(v)'),
                                      ('@T@', "'2000-01-01'::timestamp + vel_rules.zoned_time(v)"))] + [r'''
-- made text for || and the functions of one character value: the module's default form
create or replace function vel_rules.text_operand(v @Z@) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)
$$''', r'''
create or replace function vel_rules.text_operand(v @T@) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)
$$''', r'''
create or replace function vel_rules.text_operand(v @M@) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)
$$''', r'''
create or replace function vel_rules.text_operand(v @S@) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)
$$''', r'''
-- TIMESTAMP: PostgreSQL's (SYSDATE, LOCALTIMESTAMP, a DATE, a TIMESTAMP a function gives) as the module's, and
-- back
create or replace function vel_rules.module_timestamp(v timestamp) returns @S@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.vpg_pg_timestamp(v, -1)
$$''', r'''
create or replace function vel_rules.module_timestamp(v timestamptz) returns @S@
language sql stable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.module_timestamp(v at time zone 'UTC')
$$''', r'''
create or replace function vel_rules.pg_timestamp(v @S@) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.pg_stamp_of(cast(v as text))
$$''', r'''
-- DATE likewise
create or replace function vel_rules.module_date(v timestamp) returns @D@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(vel_rules.module_timestamp(v) as @D@)
$$''', r'''
create or replace function vel_rules.module_date(v date) returns @D@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.module_date(v::timestamp)
$$''', r'''
create or replace function vel_rules.pg_date(v @D@) returns timestamp
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.pg_stamp_of(cast(v as text))
$$''', r'''
-- TO_DATE: a DATE, its time of day kept to the whole second, by a model or by the system's default model of
-- a DATE (to_date, of PostgreSQL's timestamp, is kept for the views of a store made before)
create or replace function vel_rules.date_read(t text, f text) returns @D@
language sql stable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.module_date(cast(to_timestamp(t, f)::timestamp as timestamp(0)))
$$''', r'''
create or replace function vel_rules.date_read(t text) returns @D@
language sql stable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.date_read(t, 'YYYY-MM-DD HH24:MI:SS')
$$''', r'''
create or replace function vel_rules.text_operand(v @D@) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)
$$''', r'''
-- moved by the days of PostgreSQL's numeric (a NUMBER the store keeps as one): its digits as the store's
-- NUMBER arithmetic left them, the fraction in microseconds (plus_days), a DATE's rounded to the second
create or replace function vel_rules.date_plus(v @D@, n numeric) returns @D@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.module_date(vel_rules.timestamp_rounded(vel_rules.plus_days(vel_rules.pg_date(v), n), 0))
$$''', r'''
create or replace function vel_rules.stamp_plus(v @S@, n numeric) returns @S@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.module_timestamp(vel_rules.plus_days(vel_rules.pg_timestamp(v), n))
$$''', r'''
-- TIME: PostgreSQL's (LOCALTIME, SYSTIME's, a TIMESTAMP's time of day) as the module's, and back
create or replace function vel_rules.module_time(v time) returns @M@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.vpg_pg_time(v, -1)
$$''', r'''
create or replace function vel_rules.module_time(v timetz) returns @M@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(vel_rules.zoned_time_of(v) as @M@)
$$''', r'''
create or replace function vel_rules.module_time(v timestamp) returns @M@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(to_char(v, 'HH24:MI:SS.US') as @M@)
$$''', r'''
create or replace function vel_rules.pg_time(v @M@) returns time
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select cast(v as text)::time
$$''', r'''
create or replace function vel_rules.time_moved(v @M@, i interval) returns @M@
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v operator(vel_rules.+) %(ds)s
$$''' % {'ds': _PG_DAY_SECOND % 'i'}, r'''
-- a DATE, TIMESTAMP or TIMESTAMP WITH TIME ZONE moved by PostgreSQL's interval (of two datetimes PostgreSQL
-- keeps): by the module's interval of it, a year-month one where it has months
create or replace function vel_rules.point_moved(v anyelement, i interval) returns anyelement
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when extract(year from i) * 12 + extract(month from i) <> 0
       then v operator(vel_rules.+) %(ym)s
       else v operator(vel_rules.+) %(ds)s end
$$''' % {'ym': _PG_YEAR_MONTH % 'i', 'ds': _PG_DAY_SECOND % 'i'}]
# DATE_PART (PostgreSQL's, by pg_catalog's name): of the local time as PostgreSQL's value
_ZONE_BRIDGES += [r'''
create or replace function pg_catalog.date_part(field text, v %s) returns float8
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select pg_catalog.date_part(field, %s)
$$''' % p for p in (('@D@', 'vel_rules.pg_date(v)'), ('@S@', 'vel_rules.pg_timestamp(v)'),
                     ('@M@', 'vel_rules.pg_time(v)'), ('@Z@', 'vel_rules.zoned_local(v)'),
                     ('@T@', 'vel_rules.zoned_time(v)'))]
# EXTRACT (PostgreSQL calls its own by pg_catalog's name) and TO_CHAR of a DATE, TIMESTAMP or TIME: of its
# value as PostgreSQL's, a TO_CHAR without a model the value's own text
_ZONE_BRIDGES += [sSql % {'t': t, 'v': v, 'c': c} for t, v, c in (
    ('@D@', 'vel_rules.pg_date(v)', 'vel_rules.pg_date(v)'),
    ('@S@', 'vel_rules.pg_timestamp(v)', 'vel_rules.pg_timestamp(v)'),
    ('@M@', 'vel_rules.pg_time(v)', "'2000-01-01'::timestamp + vel_rules.pg_time(v)")) for sSql in (r'''
create or replace function pg_catalog.extract(field text, v %(t)s) returns numeric
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select pg_catalog.extract(field, %(v)s)
$$''', r'''
create or replace function to_char(v %(t)s) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v::text
$$''', r'''
create or replace function to_char(v %(t)s, f text) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select to_char(%(c)s, f)
$$''')]
# ADD_MONTHS of a DATE or TIMESTAMP: PostgreSQL's of its value; one moved by a DOUBLE's or REAL's days as by
# the NUMBER the layer makes of it
_ZONE_BRIDGES += [sSql % {'t': t, 'm': m, 'p': p, 'f': f, 'n': n} for t, m, p, f in (
    ('@D@', 'module_date', 'pg_date', 'date_plus'), ('@S@', 'module_timestamp', 'pg_timestamp', 'stamp_plus'))
    for sNumbers, sSql in ((('numeric', 'int4'), r'''
create or replace function add_months(d %(t)s, n %(n)s) returns %(t)s
language sql immutable strict parallel safe as $$
select vel_rules.%(m)s(add_months(vel_rules.%(p)s(d), n))
$$'''), (('float8', 'float4'), r'''
create or replace function vel_rules.%(f)s(v %(t)s, n %(n)s) returns %(t)s
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v operator(vel_rules.+) cast(n as vel_rules."NUMBER")
$$''')) for n in sNumbers]
_ZONE_BRIDGES = [sSql.replace('@Z@', _ZONED).replace('@T@', _ZONED_TIME).replace('@M@', _TIME).replace('@S@', _STAMP)
                 .replace('@D@', _DATE) for sSql in _ZONE_BRIDGES]
# COALESCE's branches of a zoned type and a datetime PostgreSQL keeps: of the zoned type (branch_type), made
# after the casts
_ZONE_BRANCHES = ['create or replace function %s.branch_%s(a %s, b %s) returns %s language sql immutable '
                  'parallel safe as $$select %s$$' % (RULES_SCHEMA, w, x, y, z, b % (z, z))
                  for z, ts in ((_ZONED, ('timestamp', DATE_DOMAIN, 'timestamptz', _STAMP, _DATE, _ZONED)),
                                (_ZONED_TIME, ('time', 'timetz', _TIME, _ZONED_TIME)),
                                (_STAMP, ('timestamp', DATE_DOMAIN, _DATE, _STAMP)), (_TIME, ('time', _TIME)),
                                (_DATE, ('date', DATE_DOMAIN, _DATE)))
                  for t in ts for x, y in ((z, t), (t, z))[:1 if t == z else 2]
                  for w, b in (('type', 'null::%s%.0s'), ('value', 'coalesce(a::%s, b::%s)'))]



def _moduleTextFunctions():
    """The system's functions of one character value of the module's datetimes, made text first."""
    return ['create or replace function %s(v %s) returns %s language sql immutable strict parallel safe as '
            '$$select pg_catalog.%s(cast(v as text))$$' % (textFunction(sName), t, sResult, sName)
            for sName, sResult in _TEXT_FUNCTIONS for t in (_ZONED, _ZONED_TIME, _TIME, _STAMP, _DATE)]


# the casts between PostgreSQL's datetimes and the zoned types: (source, target, function, context)
_ZONE_CASTS = (
    ('timestamp', _ZONED, 'vel_rules.zoned_of', 'assignment'),
    ('timestamptz', _ZONED, 'vel_rules.zoned_of', 'implicit'),
    ('time', _ZONED_TIME, 'vel_rules.zoned_time_of', 'assignment'),
    ('timetz', _ZONED_TIME, 'vel_rules.zoned_time_of', 'implicit'),
    ('time', _TIME, 'vel_rules.module_time', 'implicit'),
    ('timetz', _TIME, 'vel_rules.module_time', 'assignment'),
    ('timestamp', _TIME, 'vel_rules.module_time', 'assignment'),
    ('timestamp', _STAMP, 'vel_rules.module_timestamp', 'implicit'),
    ('timestamptz', _STAMP, 'vel_rules.module_timestamp', 'assignment'),
    ('date', _DATE, 'vel_rules.module_date', 'implicit'),
    ('timestamp', _DATE, 'vel_rules.module_date', 'assignment'),
)


def _zoneCasts(aCursor):
    for sSource, sTarget, sFunction, sContext in _ZONE_CASTS:
        aCursor.execute('select 1 from pg_cast where castsource = $1::regtype and casttarget = $2::regtype',
                        [sSource, sTarget])
        if not aCursor.fetchone():
            aCursor.execute('create cast (%s as %s) with function %s(%s) as %s' % (
                sSource, sTarget, sFunction, sSource, sContext))
        else:
            # a store made before may have it in another context
            aCursor.execute('update pg_cast set castcontext = $3 where castsource = $1::regtype '
                            'and casttarget = $2::regtype', [sSource, sTarget, sContext[0]])


def _zoneOperators():
    """The module's datetimes moved by PostgreSQL's interval, and a DATE or TIMESTAMP by a number's days."""
    sOut = [_Operator('+', _ZONED, 'interval', 'add', 'vel_rules.point_moved($1, $2)', _ZONED),
            _Operator('+', 'interval', _ZONED, 'add', 'vel_rules.point_moved($2, $1)', _ZONED),
            _Operator('-', _ZONED, 'interval', 'subtract', 'vel_rules.point_moved($1, -$2)', _ZONED),
            _Operator('+', _TIME, 'interval', 'add', 'vel_rules.time_moved($1, $2)', _TIME),
            _Operator('+', 'interval', _TIME, 'add', 'vel_rules.time_moved($2, $1)', _TIME),
            _Operator('-', _TIME, 'interval', 'subtract', 'vel_rules.time_moved($1, -$2)', _TIME),
            _Operator('+', _STAMP, 'interval', 'add', 'vel_rules.point_moved($1, $2)', _STAMP),
            _Operator('+', 'interval', _STAMP, 'add', 'vel_rules.point_moved($2, $1)', _STAMP),
            _Operator('-', _STAMP, 'interval', 'subtract', 'vel_rules.point_moved($1, -$2)', _STAMP)]
    for sFloat in ('float8', 'float4', 'numeric'):
        sOut += [_Operator('+', _STAMP, sFloat, 'add', 'vel_rules.stamp_plus($1, $2)', _STAMP),
                 _Operator('+', sFloat, _STAMP, 'add', 'vel_rules.stamp_plus($2, $1)', _STAMP),
                 _Operator('-', _STAMP, sFloat, 'subtract', 'vel_rules.stamp_plus($1, -$2)', _STAMP)]
        for sOperator, sName in zip(sOut[-3:], ('add_stamp_', 'add_%s_stamp', 'subtract_stamp_')):
            sOperator.mFunction = sName % sFloat if '%' in sName else sName + sFloat
        sOut += [_Operator('+', _DATE, sFloat, 'add', 'vel_rules.date_plus($1, $2)', _DATE),
                 _Operator('+', sFloat, _DATE, 'add', 'vel_rules.date_plus($2, $1)', _DATE),
                 _Operator('-', _DATE, sFloat, 'subtract', 'vel_rules.date_plus($1, -$2)', _DATE)]
        for sOperator, sName in zip(sOut[-3:], ('add_date_', 'add_%s_date', 'subtract_date_')):
            sOperator.mFunction = sName % sFloat if '%' in sName else sName + sFloat
    sOut += [_Operator('+', _DATE, 'interval', 'add', 'vel_rules.point_moved($1, $2)', _DATE),
             _Operator('+', 'interval', _DATE, 'add', 'vel_rules.point_moved($2, $1)', _DATE),
             _Operator('-', _DATE, 'interval', 'subtract', 'vel_rules.point_moved($1, -$2)', _DATE)]
    for sOperator, sName in zip(sOut[-3:], ('add_date_interval', 'add_interval_date', 'subtract_date_interval')):
        sOperator.mFunction = sName
    for sOperator, sName in zip(sOut, ('add_zoned_interval', 'add_interval_zoned', 'subtract_zoned_interval',
                                       'add_time_interval', 'add_interval_time', 'subtract_time_interval',
                                       'add_stamp_interval', 'add_interval_stamp', 'subtract_stamp_interval')):
        sOperator.mFunction = sName
    return sOut


# ---------------------------------------------------------------- character and binary values (TYPES)
# A character value written to a binary column is the system's hexadecimal text of its bytes (blanks anywhere
# skipped, an even count of digits), not PostgreSQL's escape text: '10E5' is the two bytes 10 E5 (12011 else),
# as the module's binary types read text when it is assigned (the module's cast of it with explicit false; a
# CAST written as one is the library's, which refuses). CHAR(n) and BINARY(n) are the module's types, which pad
# by themselves. A double written to a REAL that underflows
# is 0 (PostgreSQL refuses it). A binary value meeting a character value compares with the text read as
# hexadecimal, unpadded (the module's operators).
_BYTES = [r'''
create or replace function vel_rules.binary_value(b %s) returns %s
language sql immutable strict parallel safe as $$
select b
$$''' % (t, t) for t in ('bytea', 'vel_rules."BINARY"', 'vel_rules."BINARY VARYING"',
                         'vel_rules."BINARY LONG VARYING"')] + [r'''
create or replace function vel_rules.binary_value(t text) returns vel_rules."BINARY LONG VARYING"
language sql immutable strict parallel safe as $$
select vel_rules.vpg_to_longvarbinary(t, -1, false)
$$''', r'''
-- below half the least single-precision value a double is 0 as a REAL, its sign kept
create or replace function vel_rules.real_value(x float8) returns float4
language sql immutable strict parallel safe as $$
select case when x operator(pg_catalog.<>) 0::float8
                 and abs(x) operator(pg_catalog.<=) 7.006492321624085e-46::float8
            then (case when x operator(pg_catalog.<) 0::float8 then '-0'::float4 else 0::float4 end)
            else x::float4 end
$$''', r'''
create or replace function vel_rules.real_value(x numeric) returns float4
language sql immutable strict parallel safe as $$
select case when x operator(pg_catalog.<>) 0::numeric
                 and abs(x) operator(pg_catalog.<=) 7.006492321624085e-46::numeric then 0::float4
            else x::float4 end
$$''', r'''
-- an empty character value NULL, as the server keeps it; one of blanks alone is no empty one (the store's own
-- text equality would pad it to equal '')
create or replace function vel_rules.empty_null(t text) returns text
language sql immutable parallel safe as $$
select case when pg_catalog.octet_length(t) operator(pg_catalog.=) 0 then null else t end
$$''', r'''
-- a character value as a REAL or a DOUBLE: the library's reading of it (the module's cast), with its errors
create or replace function vel_rules.real_value(t text) returns float4
language sql immutable strict parallel safe as $$
select vel_rules.vpg_text_float4(t)
$$''', r'''
create or replace function vel_rules.double_value(t text) returns float8
language sql immutable strict parallel safe as $$
select vel_rules.vpg_text_float8(t)
$$''', r'''
create or replace function vel_rules.double_value(a anyelement) returns anyelement
language sql immutable parallel safe as $$
select a
$$''']


# A character literal or bound text is text; text meeting text is blank-padded, as two literals meet (a tail of
# blanks only is equal). CHAR, VARCHAR and LONG VARCHAR are the module's types, which meet any character value by
# the library's operators (the writer makes a text met by a CHAR column a CHARACTER). Each is written whole,
# PostgreSQL's own operators named, to be inlined: an equality hashes, and finds a row through an index on either
# side (its bounds).
_PADDED_TO = "(%s operator(pg_catalog.||) pg_catalog.repeat(' ', pg_catalog.octet_length(%s) operator(pg_catalog.-) " \
             "pg_catalog.octet_length(%s)))"


def _charOperators():
    sOut = []
    # equal: PostgreSQL's CHAR equality (trailing blanks aside), which a join hashes as PostgreSQL hashes a CHAR;
    # and within the bounds an index on either side finds the other's equals in: from the value without its
    # trailing blanks (PostgreSQL's CHAR made text) to below the value with '!' after it, a blank ordering
    # below '!'
    sEqual = ' and '.join(['$1::pg_catalog.bpchar operator(pg_catalog.=) $2::pg_catalog.bpchar'] + [
        '%s operator(pg_catalog.>=) %s::pg_catalog.bpchar::pg_catalog.text and %s operator(pg_catalog.<) '
        '(%s operator(pg_catalog.||) \'!\')' % (a, b, a, b) for a, b in (('$1', '$2'), ('$2', '$1'))])
    sOut.append(_Operator('=', 'text', 'text', 'eq', sEqual, aStrict=False))
    sOut.append(_Operator('<>', 'text', 'text', 'ne',
                          '$1::pg_catalog.bpchar operator(pg_catalog.<>) $2::pg_catalog.bpchar', aStrict=False))
    # the shorter padded with blanks to the other's length (repeat gives nothing for a count below 1)
    sOut += [o for o in _direct('text', 'text', '%s operator(pg_catalog.{op}) %s' % (
        _PADDED_TO % ('$1', '$2', '$1'), _PADDED_TO % ('$2', '$1', '$2')), aStrict=False)
             if o.mOp not in ('=', '<>')]
    # PostgreSQL's own varchar keeps its unpadded answers beside them
    for sLeft, sRight in (('varchar', 'text'), ('text', 'varchar'), ('varchar', 'varchar')):
        sOut += _direct(sLeft, sRight, '$1::text operator(pg_catalog.{op}) $2::text', aStrict=False)
    return sOut


def _byteOperators():
    """PostgreSQL's octets (a binary literal, a bound value) against a character value: as the module's binary
    type meets one, which PostgreSQL would not choose among the module's pairs by itself."""
    return (_direct('bytea', 'text', '$1::%s {op} $2' % _LONG_BINARY) +
            _direct('text', 'bytea', '$1 {op} $2::%s' % _LONG_BINARY))


_LONG_BINARY = 'vel_rules."BINARY LONG VARYING"'

# the module's binary types, which the library has no cast of to a character type: one made text (CAST, ||,
# CONCAT, a character column written) is refused as the module's cast refuses it
# the module's character types (pgtypes.MODULE_TYPES)
_MODULE_CHARACTERS = ('CHARACTER', 'CHARACTER VARYING', 'CHARACTER LONG VARYING')
_MODULE_BINARIES = tuple('vel_rules."%s"' % n for n in ('BINARY', 'BINARY VARYING', 'BINARY LONG VARYING'))


def castValue(aValue, aType):
    """A value CAST to PostgreSQL's type aType as the system casts it, or None where PostgreSQL's own cast is
    the system's: to REAL 0 where a double underflows, a character value to DOUBLE, REAL or BOOLEAN by the
    library's reading."""
    if aType in ('real', 'float4'):
        return 'vel_rules.real_value(%s)' % aValue
    if aType in ('double precision', 'float8'):
        return 'vel_rules.double_value(%s)' % aValue
    if aType in ('int2', 'int4', 'int8', 'smallint', 'integer', 'bigint'):
        return 'vel_rules.integer_value(%s)' % aValue
    if aType in ('bool', 'boolean'):
        return 'vel_rules.boolean_value(%s)' % aValue
    if moduleTypeName(aType) in MODULE_DATETIMES:
        return 'vel_rules.module_text(%s)' % aValue
    return None


def writtenValue(aValue, aType, aNumber=False):
    """A value INSERT ... VALUES or UPDATE ... SET writes into a column of PostgreSQL's type aType as the
    system converts it, or None where PostgreSQL's own conversion is the system's. aNumber: the value is a
    number literal (pgsql reads one as the system does), which number_value would give back as it is."""
    if aType == 'bytea' or moduleTypeName(aType) in ('BINARY', 'BINARY VARYING', 'BINARY LONG VARYING'):
        return 'vel_rules.binary_value(%s)' % aValue
    if aType == 'real':
        return 'vel_rules.real_value(%s)' % aValue
    if aType in ('smallint', 'integer', 'bigint'):
        # a DOUBLE or REAL by the layer's conversion (half away from zero), through the module's cast
        return 'vel_rules.integer_value(%s)' % (aValue if aNumber else 'vel_rules.number_value(%s)' % aValue)
    if aType == 'double precision':
        return aValue if aNumber else 'vel_rules.double_value(%s)' % aValue
    if re.fullmatch(r'numeric\(\d+,-?\d+\)', aType):
        return aValue if aNumber else 'vel_rules.number_value(%s)' % aValue
    if aType == 'boolean':
        return 'vel_rules.boolean_value(%s)' % aValue
    if moduleTypeName(aType) in MODULE_DATETIMES:
        return 'vel_rules.module_text(%s)' % aValue
    return None

# A character value written to a number column is read as the system reads a number's text (22018 else), which
# the column then takes as it takes a NUMBER (an integer or NUMBER(p,s) rounding half away from zero), or, into a
# DOUBLE or REAL, as the library reads that type from a character value (real_value, double_value); a value of
# another type goes to PostgreSQL's assignment as it is, but a DOUBLE or REAL going to an integer, which goes as
# the module's type (pgtypes.MODULE_SCHEMA), whose cast into an integer is the layer's (PostgreSQL's rounds half
# to even). integer_value takes each number type as itself: an anyelement alone would let PostgreSQL choose the
# float8 one for any number.
_ASSIGNMENTS = [r'''
create or replace function vel_rules.integer_value(a anyelement) returns anyelement
language sql immutable parallel safe as $$
select a
$$'''] + [r'''
create or replace function vel_rules.integer_value(a %s) returns %s
language sql immutable parallel safe as $$
select a
$$''' % (t, t) for t in ('int2', 'int4', 'int8', 'numeric')] + [r'''
do $do$
begin
    -- only where the module is declared (a store started without it keeps PostgreSQL's conversion)
    if pg_catalog.to_regtype('vel_rules."NATIVE_DOUBLE"') is not null then
        execute $f$
create or replace function vel_rules.integer_value(a float8) returns vel_rules."NATIVE_DOUBLE"
language sql immutable parallel safe as $$
select a::vel_rules."NATIVE_DOUBLE"
$$$f$;
        execute $f$
create or replace function vel_rules.integer_value(a float4) returns vel_rules."NATIVE_REAL"
language sql immutable parallel safe as $$
select a::vel_rules."NATIVE_REAL"
$$$f$;
    end if;
end
$do$''', r'''
create or replace function vel_rules.number_value(a anyelement) returns anyelement
language sql immutable parallel safe as $$
select a
$$''', r'''
create or replace function vel_rules.number_value(t text) returns numeric
language sql immutable strict parallel safe as $$
select vel_rules.cast_text(t, 12006)::numeric
$$''', r'''
-- BOOLEAN from a character value: the module's cast (TRUE or FALSE in any case, blanks around it; else 22018)
create or replace function vel_rules.boolean_value(t text) returns boolean
language sql immutable strict parallel safe as $$
select vel_rules.vpg_text_bool(t)
$$''', r'''
create or replace function vel_rules.boolean_value(a anyelement) returns anyelement
language sql immutable parallel safe as $$
select a
$$''']


def _branchTypes():
    # TIME alone too: PostgreSQL would find its pairs with the zoned time of day ambiguous
    sPairs = [(x, y) for sFamily in (_NUMBERS, _DATETIMES, ('time',)) for x in sFamily for y in sFamily]
    # branch_value: the first of two branches that is not NULL, of their type by the same rule (inlined by
    # PostgreSQL, the second evaluated only where the first is NULL)
    return ['create or replace function %s.branch_type(a %s, b %s) returns %s language sql immutable '
            'parallel safe as $$select null::%s$$' % ((RULES_SCHEMA, x, y) + (_branchType(x, y),) * 2)
            for x, y in sPairs] + [
        'create or replace function %s.branch_type(a anycompatible, b anycompatible) returns anycompatible '
        'language sql immutable parallel safe as $$select case when false then a end$$' % RULES_SCHEMA] + [
        'create or replace function %s.branch_value(a %s, b %s) returns %s language sql immutable '
        'parallel safe as $$select coalesce(a::%s, b::%s)$$' % ((RULES_SCHEMA, x, y) +
                                                                          (_branchType(x, y),) * 3)
        for x, y in sPairs] + [
        'create or replace function %s.branch_value(a anycompatible, b anycompatible) returns anycompatible '
        'language sql immutable parallel safe as $$select coalesce(a, b)$$' % RULES_SCHEMA]



# ------------------------------------------------------------------ renderings and digits
# A value made text (CAST to a character type, an operand of ||, a value written to a character column) is
# the system's rendering of it, not PostgreSQL's: a NUMBER, DOUBLE, REAL, BOOLEAN or integer is the module's cast of
# it to the character type (the library's rendering, cut and rounded to the room the target leaves, its errors);
# PostgreSQL's own DATE, TIME and TIMESTAMP in the system's default forms; an interval in the system's interval
# text. vel_text(value, room, fixed) takes the room the target leaves (its length) and whether it is a CHAR, which
# refuses a number that does not fit whole; a text is itself. A NUMBER of no precision keeps 38 significant
# digits (number_column), a FLOAT(p) the decimal digits of its binary precision (number_digits), each the module's
# cast of the value to the type.
# the room a value made text by || or a function of one character value has: the longest VARCHAR
_CONCAT_ROOM = 4000
# a value of the module's (SQL text) made text by its cast to the character type of a room of a characters, a CHAR
# where fixed (which refuses what does not fit whole); a longer room renders no value otherwise than the longest
# VARCHAR. The text of a CHAR without its blank padding, as the callers pad it.
_MODULE_RENDERED = ("case when fixed then pg_catalog.rtrim(vel_rules.vpg_to_char(%(v)s, least(a, 4000), true)::pg_catalog.text, "
                    "' ') else vel_rules.vpg_to_varchar(%(v)s, least(a, 4000), true)::pg_catalog.text end")
# a value a FLOAT(p) keeps: the module's cast of it to the FLOAT whose binary precision keeps d decimal digits (the
# precision of its domain, pgtypes.floatTypmod), as the library rounds and refuses, a number the store keeps as
# numeric a NUMBER first (of every digit, number_of); inlined where it is called, so that a constant d picks the
# modifier while PostgreSQL plans
_FLOAT_TYPMODS = "'{%s}'::pg_catalog.int4[]" % ','.join(str(floatTypmod(d)) for d in range(1, 39))
# (a NUMBER's is the module's length cast of its type, which is stable, as a function inlined must be too)
_FLOAT_DIGITS = [r'''
create or replace function vel_rules.number_digits(a %s, d int) returns numeric
language sql %s parallel safe as $$
select pg_catalog.trim_scale(vel_rules.vpg_to_number(%s, (%s)[d], true)::pg_catalog.text::pg_catalog.numeric)
$$''' % ((t, 'stable', 'vel_rules.number_of(a)', _FLOAT_TYPMODS) if t == 'numeric' else (t, 'immutable', 'a', _FLOAT_TYPMODS))
    for t in ('numeric', 'float8', 'float4', 'text', 'int2', 'int4', 'int8')]
_RENDERINGS = [r'''
-- a NUMBER made text by the module's cast to the character type (_MODULE_RENDERED); inlined where it is called
create or replace function vel_rules.vel_text(v numeric, a int, fixed boolean) returns text
language sql immutable parallel safe as $$
select %s
$$''' % (_MODULE_RENDERED % {'v': 'vel_rules.number_of(v)'})] + [r'''
-- a DOUBLE, REAL, BOOLEAN or integer made text by the module's cast likewise
create or replace function vel_rules.vel_text(v %s, a int, fixed boolean) returns text
language sql immutable parallel safe as $$
select %s
$$''' % (t, _MODULE_RENDERED % {'v': 'v'}) for t in ('float8', 'float4', 'boolean', 'int2', 'int4', 'int8')] + [r'''
create or replace function vel_rules.vel_text(v text, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v
$$'''] + [r'''
-- PostgreSQL's TIMESTAMP (LOCALTIMESTAMP, TO_TIMESTAMP), TIME (LOCALTIME) and DATE of the store's domain made
-- text as the module's type of the value renders it
create or replace function vel_rules.vel_text(v timestamp, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select %s
$$''' % (_MODULE_RENDERED % {'v': 'vel_rules.vpg_pg_timestamp(v, -1)'}), r'''
create or replace function vel_rules.vel_text(v time, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select %s
$$''' % (_MODULE_RENDERED % {'v': 'vel_rules.vpg_pg_time(v, -1)'}), r'''
create or replace function vel_rules.vel_text(v %s, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select %s
$$''' % (DATE_DOMAIN, _MODULE_RENDERED % {'v': 'vel_rules.vpg_pg_date(v, -1)'}), r'''
-- PostgreSQL's interval (of two of PostgreSQL's datetimes): the module's interval of it, at the widest leading
-- precision and with the fraction's six digits, as the store describes one, rendered by the module
create or replace function vel_rules.vel_text(v interval, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select case when extract(year from v) * 12 + extract(month from v) <> 0
       then %s
       else %s end
$$''' % (_MODULE_RENDERED % {'v': _PG_YEAR_MONTH % 'v'}, _MODULE_RENDERED % {'v': _PG_DAY_SECOND % 'v'}), r'''
-- any other value (a TIMESTAMP WITH TIME ZONE) as PostgreSQL writes it
create or replace function vel_rules.vel_text(v anyelement, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v::text
$$'''] + [r'''
-- a binary value: the module's cast of it, which refuses (the library has no cast of one to a character type)
create or replace function vel_rules.vel_text(v %s, a int, fixed boolean) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v%s::pg_catalog.text
$$''' % (t, '::' + _LONG_BINARY if t == 'bytea' else '') for t in _MODULE_BINARIES + ('bytea',)] + [r'''
-- an operand of || or CONCAT (the writer wraps each but a literal, a marker or NULL) made text by vel_text
-- where it is no character or binary value, its own type read exactly (a DATE by its domain, which an
-- operator's candidates would take for its base type)
create or replace function vel_rules.text_operand(v %s) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select vel_rules.vel_text(v, %d, false)
$$''' % (t, _CONCAT_ROOM) for t in ('numeric', 'float8', 'float4', 'boolean', 'int2', 'int4', 'int8', 'timestamp',
                                    'time', 'interval', DATE_DOMAIN) + _MODULE_BINARIES + ('bytea',)] + [r'''
create or replace function vel_rules.text_operand(v %s) returns %s
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v%s
$$''' % (t, r, c) for t, r, c in (('text', 'text', ''), ('varchar', 'text', '::text'), ('bpchar', 'text', '::text'),
                                  ('anyelement', 'anyelement', ''))] + [r'''
-- the module's character values are text as they are (its implicit cast), which no other candidate takes first
create or replace function vel_rules.%s(v vel_rules."%s"%s) returns text
language sql immutable strict parallel safe set search_path = pg_catalog as $$
select v::pg_catalog.text
$$''' % (f, t, a) for t in _MODULE_CHARACTERS for f, a in (('text_operand', ''), ('vel_text', ', a int, fixed boolean'))]

# PostgreSQL's own zoned values and DATE (SYSTIMESTAMP, CURRENT_TIMESTAMP, CURRENT_TIME, CURRENT_DATE) made text as
# the module's value of them renders it (made after the bridges into the module's types)
_ZONED_RENDERINGS = [r'''
create or replace function vel_rules.vel_text(v %s, a int, fixed boolean) returns text
language sql stable parallel safe as $$
select %s
$$''' % (t, _MODULE_RENDERED % {'v': m}) for t, m in (
    ('timestamptz', 'vel_rules.zoned_of(v)'), ('timetz', 'vel_rules.zoned_time_of(v)'),
    ('date', 'vel_rules.module_date(v)'))] + [r'''
create or replace function vel_rules.text_operand(v %s) returns text
language sql stable strict parallel safe as $$
select vel_rules.vel_text(v, %d, false)
$$''' % (t, _CONCAT_ROOM) for t in ('timestamptz', 'timetz', 'date')]

# the non-text types a || makes text of (a DATE by its domain)
_RENDERED = ('numeric', 'float8', 'float4', 'boolean', 'int2', 'int4', 'int8', 'timestamp', 'time', DATE_DOMAIN,
             'interval')
# the character types (PostgreSQL's text of them, a domain's name) and the room a value made text has in them
_TEXT_TYPES = [(r'(?:character|char|bpchar)\((\d+)\)', True), (r'(?:character varying|varchar)\((\d+)\)', False),
               (r'(?:character varying|varchar)()', False), (r'text()', False)]
_LONGEST_TEXT = 104857600


# the writer's || (pgsql): the store's own, of a name PostgreSQL has not, whose operand pairs follow
CONCATENATION = 'OPERATOR(%s.|||)' % RULES_SCHEMA


def _renderingOperators():
    """|| of a value and text, or of two values, each made text by vel_text (the system converts each
    operand to a character value); PostgreSQL would write its own text of a number or a BOOLEAN. Two texts,
    two bound binary values, and a text with a value of any other type are joined as PostgreSQL joins them."""
    sOut = [_Operator('|||', 'text', 'text', 'concat', '$1 operator(pg_catalog.||) $2', 'text'),
            _Operator('|||', 'bytea', 'bytea', 'concat', '$1 operator(pg_catalog.||) $2', 'bytea'),
            _Operator('|||', 'text', 'anynonarray', 'concat', '$1 operator(pg_catalog.||) $2', 'text'),
            _Operator('|||', 'anynonarray', 'text', 'concat', '$1 operator(pg_catalog.||) $2', 'text')]
    # bound octets beside text: made text by vel_text, which refuses (text_operand does so for any other
    # binary operand)
    sOut += [_Operator('|||', 'bytea', 'text', 'concat', 'vel_rules.vel_text($1, %d, false) operator(pg_catalog.||) $2'
                       % _CONCAT_ROOM, 'text'),
             _Operator('|||', 'text', 'bytea', 'concat', '$1 operator(pg_catalog.||) vel_rules.vel_text($2, %d, false)'
                       % _CONCAT_ROOM, 'text')]
    sBody = ('vel_rules.vel_text($1, %d, false) operator(pg_catalog.||) vel_rules.vel_text($2, %d, false)'
             % (_CONCAT_ROOM, _CONCAT_ROOM))
    for sLeft in _RENDERED + ('text',):
        for sRight in _RENDERED + ('text',):
            # none of two values of one type: PostgreSQL takes a literal beside a value for the value's type,
            # and would read '' as a number
            if sLeft != sRight:
                sOut.append(_Operator('|||', sLeft, sRight, 'concat', sBody, 'text'))
    return sOut


# the system's functions of one character value, which take any other value made text first (PostgreSQL has
# them for text alone): (name, PostgreSQL's result type)
_TEXT_FUNCTIONS = (('length', 'int4'), ('char_length', 'int4'), ('octet_length', 'int4'), ('upper', 'text'),
                   ('lower', 'text'), ('initcap', 'text'))


# their names as the system's; the writer calls each as the store's own (textFunction), of a name PostgreSQL has not
TEXT_FUNCTIONS = tuple(n.upper() for n, _ in _TEXT_FUNCTIONS)


def textFunction(aWord):
    """The store's function of a system's function of one character value (TEXT_FUNCTIONS)."""
    return '%s.text_%s' % (RULES_SCHEMA, aWord.lower())


def _textFunctions():
    sOut = ['create or replace function %s(v %s) returns %s language sql immutable strict parallel safe as '
            '$$select pg_catalog.%s(vel_rules.vel_text(v, %d, false))$$' % (
                textFunction(sName), sType, sResult, sName, _CONCAT_ROOM)
            for sName, sResult in _TEXT_FUNCTIONS for sType in _RENDERED]
    # a text as PostgreSQL takes it, and the lengths of a binary value
    sOut += ['create or replace function %s(v %s) returns %s language sql immutable strict parallel safe as '
             '$$select pg_catalog.%s(v)$$' % (textFunction(sName), sType, sResult, sName)
             for sName, sResult in _TEXT_FUNCTIONS for sType in ('text', 'bytea')
             if sType == 'text' or sName in ('length', 'octet_length')]
    return sOut


def textOperand(aValue):
    """The SQL of an operand of || or CONCAT (SQL text) made text by the system's rendering (a binary value
    refused), a character value kept."""
    return '%s.text_operand(%s)' % (RULES_SCHEMA, aValue)


def textRoom(aType):
    """(room, fixed) of a character type (PostgreSQL's text of it, or a domain's name): the characters a
    value made text may take and whether it is a CHAR; None for any other type."""
    sModule = moduleTypeName(aType)
    if sModule in _MODULE_CHARACTERS:
        # the module's: the length its modifier gives, none for the long one
        sLength = re.search(r'\((\d+)', aType)
        return (int(sLength.group(1)) if sLength else _LONGEST_TEXT), sModule == 'CHARACTER'
    sType = aType.strip().split('.')[-1].strip('"')
    for sPattern, sFixed in _TEXT_TYPES:
        sMatch = re.fullmatch(sPattern, sType)
        if sMatch:
            return (int(sMatch.group(1)) if sMatch.group(1) else _LONGEST_TEXT), sFixed
    return None


def renderedText(aValue, aType):
    """The SQL of a value (SQL text) made text for a character type (PostgreSQL's text of it): the system's
    rendering of whatever type the value has (vel_text, overloaded); None where aType is no character type."""
    sRoom = textRoom(aType)
    if sRoom is None:
        return None
    sText = 'vel_rules.vel_text(%s, %d, %s)' % (aValue, sRoom[0], 'true' if sRoom[1] else 'false')
    # an empty value is NULL: a CHAR's type would pad it to blanks before the row trigger sees it empty
    return 'vel_rules.empty_null(%s)' % sText if sRoom[1] else sText


def keptDigits(aType):
    """The significant digits a NUMBER of no precision (numeric) or a FLOAT(p) (its domain) keeps, or None."""
    sType = aType.strip().split('.')[-1].strip('"')
    if sType == 'numeric':
        return 38
    return floatDomainDigits(sType)


def keptValue(aValue, aDigits):
    """The SQL of a value rounded to a NUMBER's significant digits (keptDigits)."""
    return 'vel_rules.number_digits(%s, %d)' % (aValue, aDigits)


def install(aCursor):
    """Creates or updates the rules' objects in the cursor's transaction, which the caller commits; the
    cursor's search_path names the store's schema first."""
    aCursor.execute('select pg_advisory_xact_lock(%d)' % _LOCK_KEY)
    aCursor.execute('create schema if not exists %s' % RULES_SCHEMA)
    createDomains(aCursor, fixedDomains())
    for sSql in _failSql() + _CAST_TEXT + _ROUNDED + _BYTES + _FUNCTIONS + _RENDERINGS + _FLOAT_DIGITS + _ASSIGNMENTS + \
            _LIBRARY + _textFunctions() + _BOOLEAN_AGGREGATES + _branchTypes() + _ZONE_BRIDGES + \
            _intervalSql() + _moduleTextFunctions() + _ZONED_RENDERINGS:
        aCursor.execute(sSql)
    _zoneCasts(aCursor)
    _intervalCasts(aCursor)
    for sSql in _ZONE_BRANCHES:
        aCursor.execute(sSql)
    sOperators = _operators() + _byteOperators() + _charOperators() + _zoneOperators() + _comparedTextOperators()
    sOids = _typeOids(aCursor, {o.mLeft for o in sOperators} | {o.mRight for o in sOperators})
    sExisting = _existingOperators(aCursor)
    aCursor.execute('select quote_ident(current_schema())')
    sSchema = aCursor.fetchone()[0]
    for sOperator in sOperators:
        aCursor.execute(sOperator.functionSql())
        # CREATE OPERATOR has no OR REPLACE (and CHECKs may use the operator): made once
        if (sOperator.mOp, sOids[sOperator.mLeft], sOids[sOperator.mRight]) not in sExisting:
            aCursor.execute(sOperator.operatorSql(sSchema))
