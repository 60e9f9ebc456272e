"""The server's value rules where they differ from PostgreSQL's, kept inside PostgreSQL as the store's own
operators and functions, so that every place two values meet (WHERE, ON, HAVING, BETWEEN, IN, CASE,
CHECK, joins, either operand order) decides alike.

- A DOUBLE (float8) or REAL (float4) meeting an exact number (numeric, int2, int4, int8) is compared as
  the operator library compares a native number with a NUMERIC one: the native value reduced to 15
  (REAL: 6) significant digits, half away from zero, and that decimal compared exactly.

install(aCursor) creates them, idempotently, as the role that owns the store's schema (no superuser):
the operators in the current schema (the first of search_path), the functions behind them in the schema
RULES_SCHEMA, which the dictionary does not show. A session must set
    search_path = <store schema>, pg_catalog
so that the operators defined on exact type pairs here are found before PostgreSQL's.

An error the rules raise carries the server's SQLSTATE, the data-type layer's message text, and its code
as DETAIL, for the store to report as the server would.
"""

RULES_SCHEMA = 'vel_rules'
# one installer at a time per database (an arbitrary, fixed key)
_LOCK_KEY = 0x76656c72

# -------------------------------------------------------------------- functions

_FUNCTIONS = [r'''
-- decimal exponent of a non-zero finite numeric: the power of ten of its first significant digit
create or replace function vel_rules.decimal_exponent(v numeric) returns int
language plpgsql immutable strict parallel safe as $$
declare
    a numeric := abs(v);
    t text;
begin
    if a >= 1 then
        return length(trunc(a)::text) - 1;
    end if;
    t := substr(a::text, 3);
    return -(length(t) - length(ltrim(t, '0')) + 1);
end $$''', r'''
-- -1, 0 or 1 as a native number x is below, equal to or above the exact number v; p is the significant
-- digits x keeps against an exact number (15 DOUBLE, 6 REAL); NULL when x is a NaN
create or replace function vel_rules.native_cmp(x float8, v numeric, p int) returns int
language plpgsql immutable strict parallel safe as $$
declare
    s int;
    a float8;
    k float8;
    d int;
    e int;
    r int8;
begin
    if x = 'NaN'::float8 or v = 'NaN'::numeric then
        return null;
    end if;
    if v = 0 then
        return sign(x)::int;
    end if;
    if x = 0 then
        return -sign(v)::int;
    end if;
    if (x > 0) <> (v > 0) then
        return sign(x)::int;
    end if;
    s := sign(v)::int;
    a := abs(x);
    if a = 'Infinity'::float8 or abs(v) = 'Infinity'::numeric then
        return s * sign(a - abs(v)::float8)::int;
    end if;
    d := vel_rules.decimal_exponent(v);
    if d > 125 or d < -130 then
        -- beyond NUMBER's range (a literal no NUMBER keeps): the two met as doubles
        if d > 308 then
            return -s;
        elsif d < -324 then
            return s;
        end if;
        return s * sign(a - abs(v)::float8)::int;
    end if;
    -- v's base-100 exponent E spans the decimal exponents 2E and 2E + 1
    e := floor(d / 2.0)::int;
    if p = 6 then
        k := floor(log(a)::float4);     -- the exponent as single precision takes it
    else
        k := floor(log(a));
    end if;
    if k < 2 * e then
        return -s;
    elsif k > 2 * e + 1 then
        return s;
    end if;
    -- a scaled to p + 1 digits in double precision and truncated, then rounded on its last digit
    r := (trunc(a * ('1e' || (p - k::int))::float8)::int8 + 5) / 10;
    return s * sign(r::numeric * ('1e' || (k::int - p + 1))::numeric - abs(v))::int;
end $$''']

# (PostgreSQL type, how it is taken as a native number or as numeric, significant digits when native)
_NATIVE = {'float8': ('$%d', 15), 'float4': ('$%d::float8', 6)}
_EXACT = {'numeric': '$%d', 'int2': '$%d::numeric', 'int4': '$%d::numeric', 'int8': '$%d::numeric'}

# operator: (word, commutator, negator, restrict, join, test of the comparison's -1/0/1 or NULL)
_OPERATORS = {
    '=': ('eq', '=', '<>', 'eqsel', 'eqjoinsel', 'coalesce(%s = 0, false)'),
    '<>': ('ne', '<>', '=', 'neqsel', 'neqjoinsel', 'coalesce(%s <> 0, true)'),
    '<': ('lt', '>', '>=', 'scalarltsel', 'scalarltjoinsel', 'coalesce(%s < 0, false)'),
    '<=': ('le', '>=', '>', 'scalarlesel', 'scalarlejoinsel', 'coalesce(%s <= 0, false)'),
    '>': ('gt', '<', '<=', 'scalargtsel', 'scalargtjoinsel', 'coalesce(%s > 0, false)'),
    '>=': ('ge', '<=', '<', 'scalargesel', 'scalargejoinsel', 'coalesce(%s >= 0, false)'),
}


def _nativeExactOperators():
    """(operator, left type, right type, function name, SQL body) of every native/exact pair, both orders."""
    sOut = []
    for sNative, (sTaken, sDigits) in _NATIVE.items():
        for sExact, sExactTaken in _EXACT.items():
            for sLeft, sRight in ((sNative, sExact), (sExact, sNative)):
                if sLeft == sNative:
                    sCmp = 'vel_rules.native_cmp(%s, %s, %d)' % (sTaken % 1, sExactTaken % 2, sDigits)
                else:
                    sCmp = '-vel_rules.native_cmp(%s, %s, %d)' % (sTaken % 2, sExactTaken % 1, sDigits)
                for sOp, (sWord, _, _, _, _, sTest) in _OPERATORS.items():
                    sOut.append((sOp, sLeft, sRight, '%s_%s_%s' % (sWord, sLeft, sRight), sTest % sCmp))
    return sOut


def _exactOperators():
    """numeric with an integer type, both orders: PostgreSQL's own comparison of the two as numeric, named
    here only so that the native pairs above leave its resolution alone (an exact match wins); the body
    is inlined into the query, so an index on the numeric side still serves."""
    sOut = []
    for sInteger in ('int2', 'int4', 'int8'):
        for sLeft, sRight in (('numeric', sInteger), (sInteger, 'numeric')):
            sBody = '$1::numeric %s $2::numeric'
            for sOp, (sWord, _, _, _, _, _) in _OPERATORS.items():
                sOut.append((sOp, sLeft, sRight, '%s_%s_%s' % (sWord, sLeft, sRight), sBody % sOp))
    return sOut


def _comparisonSql(aOp, aLeft, aRight, aFunction, aBody):
    """The function and the CREATE OPERATOR of one comparison; the operator's text is None when it
    exists already (CREATE OPERATOR has no OR REPLACE, and CHECKs may use it)."""
    sWord, sCommutator, sNegator, sRestrict, sJoin, _ = _OPERATORS[aOp]
    sFunction = ('create or replace function %s.%s(%s, %s) returns boolean language sql immutable strict '
                 'parallel safe as $$select %s$$' % (RULES_SCHEMA, aFunction, aLeft, aRight, aBody))
    sOperator = ('create operator %s (function = %s.%s, leftarg = %s, rightarg = %s, commutator = %s, '
                 'negator = %s, restrict = %s, join = %s)'
                 % (aOp, RULES_SCHEMA, aFunction, aLeft, aRight, sCommutator, sNegator, sRestrict, sJoin))
    return sFunction, sOperator


def _existingOperators(aCursor):
    aCursor.execute(
        "select o.oprname, o.oprleft::regtype::text, o.oprright::regtype::text from pg_operator o "
        "where o.oprnamespace = current_schema()::regnamespace and o.oprcode <> 0")
    return set(aCursor.fetchall())


_TYPE_NAMES = {'float8': 'double precision', 'float4': 'real', 'int2': 'smallint', 'int4': 'integer',
               'int8': 'bigint', 'numeric': 'numeric'}


def install(aCursor):
    """Creates or updates the rules' objects in the cursor's transaction, which the caller commits; the
    cursor's search_path names the store's schema first."""
    aCursor.execute('select pg_advisory_xact_lock(%d)' % _LOCK_KEY)
    aCursor.execute('create schema if not exists %s' % RULES_SCHEMA)
    for sSql in _FUNCTIONS:
        aCursor.execute(sSql)
    sExisting = _existingOperators(aCursor)
    for sOp, sLeft, sRight, sFunction, sBody in _nativeExactOperators() + _exactOperators():
        sFunctionSql, sOperatorSql = _comparisonSql(sOp, sLeft, sRight, sFunction, sBody)
        aCursor.execute(sFunctionSql)
        if (sOp, _TYPE_NAMES[sLeft], _TYPE_NAMES[sRight]) not in sExisting:
            aCursor.execute(sOperatorSql)
